#pragma once
// Base of every screen, dialog, row and guide overlay: a layer with an input
// flag. Switching input off (setGameLayerTouch(false)) takes the touch and
// keypad registrations of the layer and of every layer below it off the
// dispatchers; switching it on puts them back, each through the layer's own
// registration, so every class keeps its priority. Actions, timers and
// message handlers keep running either way. Entering the scene sets the
// flag again.
//
// Making any GameLayer ends a soft guide's overlay: the constructor removes
// the main layer's children tagged kGuideOverlayTag and kGuideOverlayTag2
// unless a guide has asked to keep them (GlobalData::getIsbowGuide()).
//
// A screen removes its message handlers and observers when it leaves the
// scene; should it not, they still end with it (the link and the
// notification centre forget a node when it is destroyed).

#include <functional>

#include "base/SharedTags.h"
#include "engine/nodes/Layer.h"

class GameLayer : public engine::Layer {
public:
    static constexpr int kGuideOverlayTag = SharedTags::kGuideOverlay;
    static constexpr int kGuideOverlayTag2 = SharedTags::kWideGuideOverlay;

    // Seam: the root stack's main layer, parent of the guide overlays, which
    // the screen bases cannot include (GameLayerManager::getMainLayer,
    // installed by AppDelegate::installSeams). Without a provider, or an
    // empty one to reset, getMainLayer() is null and no overlay is removed.
    using MainLayerProvider = std::function<engine::Node*()>;
    static void setMainLayerProvider(MainLayerProvider provider);
    static engine::Node* getMainLayer();

    // Removes the guide overlays from the main layer: kGuideOverlayTag
    // unless keepFirst, kGuideOverlayTag2 unless keepSecond.
    static void removeGuideOverlays(bool keepFirst, bool keepSecond);

    GameLayer();

    void onEnter() override;

    // When `on` differs from the input flag: stores it and switches input
    // for this layer and its subtree.
    void setGameLayerTouch(bool on);
    bool getGameLayerTouch() const { return m_inputOn; }
    // Whether the layer covers the whole window.
    virtual bool isFull();

    std::string typeName() const override { return "GameLayer"; }

private:
    bool m_inputOn = true;
};

// The subtree walk of GameLayer::setGameLayerTouch: a layer's registrations
// go off or back on (a layer not in the scene is not registered), then its
// children are visited in order; a child GameLayer switches itself, and
// stops where its flag already has the value.
void setLayerTouchExit(engine::Node* node, bool on);
