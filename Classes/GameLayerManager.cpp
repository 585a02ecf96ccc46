/*
 * Keeps the game's screens as an ordered child list of one main layer and plays its music and
 * effects through the shared audio engine. The static operations reach the state through
 * m_instance, which init sets and the destructor clears. addLayer and removeLayer mirror each
 * other: a full screen makes the screens beneath it leave and removing it makes them enter again,
 * while a smaller screen only takes the touches of the one beneath. m_topFull remembers which full
 * screen currently covers the rest, and m_lastEffect which sound to unload when another is asked
 * for.
 */
#include "GameLayerManager.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "base/GameLayer.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/Values.h"
#include "engine/nodes/Layer.h"
#include "engine/platform/MessageBox.h"
#include "engine/platform/UserDefault.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/sprites/TextureCache.h"
#include "login/LoginBackLayer.h"
#include "platform/PlatformHelper.h"

GameLayerManager* GameLayerManager::m_instance = nullptr;

namespace {

const char* const kAssertFile = "jni/../../../Classes/GameLayerManager";

// Sheets the screens load on the way and that stay until the program ends.
const char* const kSharedSheets[] = {
    "Base2/gongyong.plist", "Base2/biaoti.plist",  "Base2/gongyong2.plist", "Base2/zbqh-gold.plist",
    "Base/zb-blue.plist",   "Base/zb-purple.plist", "Base/zb-yellow.plist",  "Base/zbtx-red.plist",
    "Base/cz-gold.plist",   "Base/zbtx-orange.plist", "Base/sj-yh.plist",
};

// The line is printed as given and changes nothing else; snprintf cuts the text to fit the
// 160-byte buffer.
void assertBox(const char* operation, int line) {
    char text[160];
    std::snprintf(text, sizeof text, "%s function:%s line:%d", kAssertFile, operation, line);
    engine::messageBox(text, "Assert error");
}

// Index of child in parent's list, or -1.
int indexOf(const engine::Node* parent, const engine::Node* child) {
    const std::vector<engine::Node*>& children = parent->getChildren();
    for (std::size_t i = 0; i < children.size(); ++i) {
        if (children[i] == child) return static_cast<int>(i);
    }
    return -1;
}

} // namespace

GameLayerManager* GameLayerManager::create(engine::Layer* mainLayer) {
    auto* manager = new GameLayerManager();
    if (!manager->init(mainLayer)) {
        delete manager;
        return nullptr;
    }
    manager->autorelease();
    return manager;
}

bool GameLayerManager::init(engine::Layer* mainLayer) {
    if (!mainLayer) return false;
    // The main layer is held as a plain pointer, so the scene has to keep it alive for as long as
    // the manager is used.
    m_mainLayer = mainLayer;
    // This has to come before addLayer below, which finds the main layer through m_instance and
    // would otherwise show the assert box instead of adding the login screen.
    m_instance = this;
    m_lastEffect = engine::String::create("");
    m_lastEffect->retain();
    addLayer(LoginBackLayer::getInstance());
    playBackgroundMusic();
    PlatformHelper::SharedInstance()->Init();
    return true;
}

GameLayerManager::~GameLayerManager() {
    // The test keeps a newer manager registered when an older one is destroyed after it.
    if (m_instance == this) m_instance = nullptr;
    engine::safeRelease(m_lastEffect);
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    for (const char* sheet : kSharedSheets) cache->removeSpriteFramesFromFile(sheet);
}

// managerLine and layerLine only tell the box which of the two checks failed. Callers return at
// once on false, so they can use m_instance and its main layer without further tests.
bool GameLayerManager::checkStack(const char* operation, int managerLine, int layerLine) {
    if (!m_instance) {
        assertBox(operation, managerLine);
        return false;
    }
    if (!m_instance->m_mainLayer) {
        assertBox(operation, layerLine);
        return false;
    }
    return true;
}

bool GameLayerManager::isChild(const engine::Node* node) const {
    return node && m_mainLayer && indexOf(m_mainLayer, node) >= 0;
}

// isChild only compares addresses, so a remembered screen that has already been destroyed is not
// dereferenced here; it simply yields null.
GameLayer* GameLayerManager::getTopFullLayer() const { return isChild(m_topFull) ? m_topFull : nullptr; }

std::string GameLayerManager::getLastEffect() const {
    return m_lastEffect ? m_lastEffect->getString() : std::string();
}

// ---- the stack ------------------------------------------------------------------

void GameLayerManager::addLayer(GameLayer* screen) {
    if (!checkStack("addLayer", 214, 215)) return;
    if (!screen) return;
    GameLayerManager* self = m_instance;
    engine::Layer* main = self->m_mainLayer;
    const bool full = screen->isFull();
    if (main->getChildrenCount() > 0) {
        // Example: on a stack of full A with popup B on top, pushing full C makes B leave, then A,
        // and stops at A. Whatever lies under A already left when A was pushed.
        if (full) {
            // Copy: a screen's leave code may change the main layer's children.
            const std::vector<engine::Node*> children = main->getChildren();
            for (auto it = children.rbegin(); it != children.rend(); ++it) {
                auto* layer = dynamic_cast<GameLayer*>(*it);
                if (!layer) continue;
                // Screens that are already off are skipped, so that none gets a second onExit
                // without an onEnter between.
                if (layer->isRunning()) layer->onExit();
                if (layer->isFull()) break;
            }
            self->m_topFull = screen;
        } else if (auto* top = dynamic_cast<GameLayer*>(main->getChildren().back())) {
            // A screen that does not cover everything leaves the old top running and visible, and
            // only its touches go off. removeLayer turns them on again.
            top->setGameLayerTouch(false);
        }
    } else if (full) {
        self->m_topFull = screen;
    }
    main->addChild(screen, 0);
}

void GameLayerManager::removeLayer(GameLayer* screen) {
    if (!checkStack("removeLayer", 253, 254)) return;
    if (!screen) return;
    GameLayerManager* self = m_instance;
    engine::Layer* main = self->m_mainLayer;
    const int index = indexOf(main, screen);
    // A screen that is not on the stack is ignored, so removing the same one twice does no harm to
    // the others.
    if (index < 0) return;
    // What it showed goes with it, once nothing else holds it.
    engine::TextureCache::getInstance()->removeUnusedTexturesNextFrame();
    const bool isTop = main->getChildren().back() == screen;
    // A screen in the middle that is not the covering one goes without any switching: the screens
    // above it still decide what is on.
    if (!isTop && screen != self->getTopFullLayer()) {
        main->removeChild(screen, true);
        return;
    }

    // Read before removeChild, which may drop the last reference to the screen.
    const bool full = screen->isFull();
    if (self->m_topFull == screen) self->m_topFull = nullptr;
    main->removeChild(screen, true);

    if (!full) {
        if (main->getChildrenCount() > 0) {
            if (auto* top = dynamic_cast<GameLayer*>(main->getChildren().back())) top->setGameLayerTouch(true);
        }
        return;
    }
    // The screens that were below it, from the top down, until a full one.
    const std::vector<engine::Node*> children = main->getChildren();
    // After the removal, the screens that were below sit at 0 to index - 1. The clamp covers leave
    // code that shortened the list further. Example: removing C at index 2 from A, B, C visits B
    // at 1, then A at 0.
    const int below = std::min(index, static_cast<int>(children.size()));
    for (int i = below - 1; i >= 0; --i) {
        auto* layer = dynamic_cast<GameLayer*>(children[static_cast<std::size_t>(i)]);
        if (!layer || !self->isChild(layer)) continue;
        // Entering may change the touch state, so it is noted first. A screen that was off, such
        // as A under popup B, is switched off again after it enters.
        const bool wasOn = layer->getGameLayerTouch();
        if (!layer->isRunning()) layer->onEnter();
        if (!wasOn) layer->setGameLayerTouch(false);
        if (layer->isFull()) {
            // The walk stops at the first full screen, because it hides the rest; it becomes the
            // covering screen again.
            self->m_topFull = layer;
            break;
        }
    }
}

void GameLayerManager::removeToplayer() {
    if (!checkStack("removeToplayer", 297, 298)) return;
    engine::Layer* main = m_instance->m_mainLayer;
    // back() on an empty child list is undefined, hence this test before it.
    if (main->getChildrenCount() == 0) return;
    if (auto* top = dynamic_cast<GameLayer*>(main->getChildren().back())) removeLayer(top);
}

void GameLayerManager::addTopLayer(engine::Node* overlay) {
    // Unlike the screen operations, overlays are dropped silently when there is no manager or main
    // layer; no box appears.
    if (!overlay || !m_instance || !m_instance->m_mainLayer) return;
    m_instance->m_mainLayer->addChild(overlay);
}

void GameLayerManager::addTopLayer(engine::Node* overlay, int z) {
    if (!overlay || !m_instance || !m_instance->m_mainLayer) return;
    m_instance->m_mainLayer->addChild(overlay, z);
}

GameLayer* GameLayerManager::getTopLayer() {
    engine::Layer* main = getMainLayer();
    if (!main || main->getChildrenCount() == 0) return nullptr;
    return dynamic_cast<GameLayer*>(main->getChildren().back());
}

engine::Layer* GameLayerManager::getMainLayer() { return m_instance ? m_instance->m_mainLayer : nullptr; }

void GameLayerManager::removeAllChild() {
    engine::Layer* main = getMainLayer();
    if (!main) return;
    // Forgotten before the children go, so code that runs during their clean-up already gets null
    // from getTopFullLayer.
    m_instance->m_topFull = nullptr;
    main->removeAllChildrenWithCleanup(true);
}

// ---- audio --------------------------------------------------------------------------

void GameLayerManager::playBackgroundMusic() {
    engine::SimpleAudioEngine::getInstance()->playBackgroundMusic(kBackgroundMusic, true);
}

void GameLayerManager::playFightMusic() {
    engine::SimpleAudioEngine::getInstance()->playBackgroundMusic(kFightMusic, true);
}

void GameLayerManager::stopMusic() { engine::SimpleAudioEngine::getInstance()->stopBackgroundMusic(false); }

void GameLayerManager::playSoundEffects(const char* fileName) {
    if (!fileName || !m_instance) return;
    GameLayerManager* self = m_instance;
    const std::string last = self->getLastEffect();
    // An unset "effectMusic" reads as 0, so effects are on by default.
    if (engine::UserDefault::getInstance()->getIntegerForKey("effectMusic", 0) == 0) {
        engine::SimpleAudioEngine* audio = engine::SimpleAudioEngine::getInstance();
        // The start value "" is too short to pass, so nothing is unloaded before the first effect.
        // Repeating a sound keeps it loaded: BUTTON, BUTTON, X unloads BUTTON once, just before X
        // plays.
        if (last.size() > 1 && last != fileName) {
            engine::log("musicName:%s", last.c_str());
            audio->unloadEffect(last.c_str());
        }
        audio->playEffect(fileName, false);
    }
    engine::String* name = engine::String::create(fileName);
    name->retain();
    engine::safeRelease(self->m_lastEffect);
    self->m_lastEffect = name;
}

void GameLayerManager::unloadEffect(const char* fileName) {
    if (!fileName) return;
    engine::SimpleAudioEngine::getInstance()->unloadEffect(fileName);
}

bool GameLayerManager::isAudioOpen() { return engine::UserDefault::getInstance()->getBoolForKey("AudioOpen", true); }

void GameLayerManager::setAudioOpen(bool flag) {}
