#pragma once
// The root screen stack and the game's audio.
//
// The stack is the child list of the scene's main layer: the last child is
// the top. Pushing a full screen tells the screen below that it leaves the
// scene (it stays in the tree, its timers, touches and message handlers
// stop); removing the top tells it that it enters again. Overlays added with
// addTopLayer take no part in that bookkeeping.
//
// One manager per process, made by the scene (SocketDataAndLoad) through its
// root-stack factory and retained by it. Every static operation works on
// that instance; the stack operations show the "Assert error" box and do
// nothing while it or its main layer is missing.

#include <string>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

namespace engine {
class Layer;
class Node;
class String;
}
class GameLayer;

class GameLayerManager : public engine::Ref {
public:
    static constexpr const char* kBackgroundMusic = "Music/default1.mp3";
    static constexpr const char* kFightMusic = "Music/battle.mp3";

    // Auto-released; the scene retains it.
    static GameLayerManager* create(engine::Layer* mainLayer);
    bool init(engine::Layer* mainLayer);
    ~GameLayerManager() override;

    static GameLayerManager* m_instance;
    // The live manager, or null.
    static GameLayerManager* getInstance() { return m_instance; }

    // ---- the stack ------------------------------------------------------------
    static void addLayer(GameLayer* screen);
    static void removeLayer(GameLayer* screen);
    // Removes the main layer's last child when it is a GameLayer.
    static void removeToplayer();
    // Adds an overlay above every screen without switching anything below off,
    // at the overlay's own z order, or at z.
    static void addTopLayer(engine::Node* overlay);
    static void addTopLayer(engine::Node* overlay, int z);
    // The main layer's last child when it is a GameLayer, else null.
    static GameLayer* getTopLayer();
    static engine::Layer* getMainLayer();
    // Every child of the main layer, with clean-up (back to the login screen).
    static void removeAllChild();

    // ---- audio ------------------------------------------------------------------
    static void playBackgroundMusic();
    static void playFightMusic();
    // Stops the music, keeping its data.
    static void stopMusic();
    // Plays an effect once while effects are on ("effectMusic" 0). Switching to
    // another effect unloads the previous one first; the name is remembered
    // either way.
    static void playSoundEffects(const char* fileName);
    static void unloadEffect(const char* fileName);
    // The user default "AudioOpen" (true when unset).
    static bool isAudioOpen();
    // Kept for callers; the switch is the user defaults' business.
    static void setAudioOpen(bool flag);

    // The last effect asked for ("" at start).
    std::string getLastEffect() const;
    // The screen pushed last while covering everything, when it is still on
    // the stack; null otherwise.
    GameLayer* getTopFullLayer() const;

private:
    GameLayerManager() = default;
    // Shows the "Assert error" box for a missing manager or main layer; true
    // when both exist.
    static bool checkStack(const char* operation, int managerLine, int layerLine);
    bool isChild(const engine::Node* node) const;

    engine::RefPtr<engine::String> m_lastEffect;
    engine::Layer* m_mainLayer = nullptr;
    // Not retained; only trusted while it is still a child of the main layer.
    GameLayer* m_topFull = nullptr;
};
