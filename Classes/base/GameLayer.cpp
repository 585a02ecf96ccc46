/*
 * Switches touch and keypad input for a whole subtree of nodes and clears guide overlays from the
 * main layer. setGameLayerTouch guards each layer with its flag and hands the walk to
 * setLayerTouchExit, which calls back into setGameLayerTouch for child layers of this class, so
 * the two recurse through each other. The main layer comes from a provider shared by the whole
 * class.
 */
#include "base/GameLayer.h"

#include <utility>

#include "base/GlobalData.h"
#include "engine/base/RefPtr.h"
#include "engine/base/RetainScope.h"
#include "engine/director/Director.h"
#include "engine/input/KeypadDispatcher.h"

namespace {
GameLayer::MainLayerProvider g_mainLayer;

void removeChildTagged(engine::Node* parent, int tag) {
    if (engine::Node* child = parent->getChildByTag(tag)) parent->removeChild(child, true);
}
} // namespace

void GameLayer::setMainLayerProvider(MainLayerProvider provider) { g_mainLayer = std::move(provider); }

engine::Node* GameLayer::getMainLayer() { return g_mainLayer ? g_mainLayer() : nullptr; }

void GameLayer::removeGuideOverlays(bool keepFirst, bool keepSecond) {
    engine::Node* main = getMainLayer();
    if (!main) return;
    // Holds the main layer across both removals, since removing a child runs its cleanup.
    engine::RetainScope keep(main);
    if (!keepFirst) removeChildTagged(main, kGuideOverlayTag);
    if (!keepSecond) removeChildTagged(main, kGuideOverlayTag2);
}

GameLayer::GameLayer() {
    // Read at construction, so a guide that wants its overlay kept must set the flag before the
    // new layer is made.
    const bool keep = GlobalData::Instance()->getIsbowGuide();
    removeGuideOverlays(keep, keep);
}

void GameLayer::onEnter() {
    engine::Layer::onEnter();
    m_inputOn = true;
}

bool GameLayer::isFull() { return true; }

void GameLayer::setGameLayerTouch(bool on) {
    if (on == m_inputOn) return;
    // Stored before the walk, so a nested call with the same value returns at once.
    m_inputOn = on;
    setLayerTouchExit(this, on);
}

void setLayerTouchExit(engine::Node* node, bool on) {
    if (!node) return;
    engine::RetainScope keep(node);
    if (auto* layer = dynamic_cast<engine::Layer*>(node)) {
        engine::KeypadDispatcher* keys = engine::Director::getInstance()->getKeypadDispatcher();
        if (on) {
            // A layer out of the scene registers when it enters.
            if (layer->isRunning()) {
                if (layer->isTouchEnabled()) layer->registerWithTouchDispatcher();
                if (layer->isKeypadEnabled()) keys->addDelegate(layer);
            }
        } else {
            // The enabled settings stay as they are; they tell a later switch-on what to register
            // again.
            if (layer->isTouchEnabled()) layer->unregisterWithTouchDispatcher();
            if (layer->isKeypadEnabled()) keys->removeDelegate(layer);
        }
    }
    // The children as they are now; a switch may change the tree.
    const std::vector<engine::RefPtr<engine::Node>> children(node->getChildren().begin(), node->getChildren().end());
    for (engine::Node* c : children) {
        // An earlier visit may have removed or moved this child; the copied list keeps it alive,
        // and the parent test skips it.
        if (c->getParent() == node) {
            if (auto* game = dynamic_cast<GameLayer*>(c)) {
                game->setGameLayerTouch(on);
            } else {
                setLayerTouchExit(c, on);
            }
        }
    }
}
