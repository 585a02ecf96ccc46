/*
 * Sets up a screen with a backdrop and a strip, claims touches that start inside a fixed
 * rectangle, and clips drawing to a band at the window's bottom. init() stores the window size
 * that both the touch test and the clipping use later, so it has to run first.
 */
#include "base/PartVisibleLayer.h"

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/drawing/ScissorScope.h"
#include "engine/input/Touch.h"
#include "engine/nodes/RenderContext.h"
#include "engine/sprites/Sprite.h"

engine::Rect PartVisibleLayer::touchRect(const engine::Size& window) {
    if (window.height == 568) return engine::Rect(0, 98, window.width, 311);
    return engine::Rect(0, 60, window.width, 300);
}

PartVisibleLayer::~PartVisibleLayer() = default;

bool PartVisibleLayer::init() {
    if (!GameLayer::init()) return false;
    m_winSize = engine::Director::getInstance()->getWinSize();
    const float w = m_winSize.width;
    const float h = m_winSize.height;
    // A subclass must call setClipHeight() after this init(), or its value is overwritten here.
    m_clipHeight = h / 2 + 110;

    m_background = engine::Sprite::create("MainView/0000_0111.jpg");
    if (m_background) {
        m_background->setPosition(w / 2, h / 2);
        addChild(m_background, 0);
    }
    m_bottomStrip = engine::Sprite::create("MainView/0000_0113.png");
    if (m_bottomStrip) {
        // The anchor is the top edge, so the strip hangs down from h/2 - 170.
        m_bottomStrip->setAnchorPoint(engine::Point(0.5f, 1));
        m_bottomStrip->setPosition(w / 2, h / 2 - 170);
        addChild(m_bottomStrip, 100);
    }
    setTouchPriority(kTouchPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    return true;
}

bool PartVisibleLayer::onTouchBegan(engine::Touch* touch) {
    const engine::Point p = convertTouchToNodeSpace(touch);
    engine::log("PartVisibleLayer touch (%.1f, %.1f)", static_cast<double>(p.x), static_cast<double>(p.y));
    return touchRect(m_winSize).containsPoint(p);
}

void PartVisibleLayer::visit(engine::RenderContext& ctx) {
    if (!isVisible()) return;
    // The band is fixed on the window, wherever the layer itself moves.
    const engine::Point origin = convertToNodeSpace(engine::Point(0, 0));
    // For a layer moved up by 50 the window's corner is at y -50 in its own coordinates, so the
    // band shifts back by as much.
    const engine::Rect band(origin.x, origin.y, m_winSize.width, m_clipHeight);
    engine::ScissorScope clip(ctx, *this, band);
    GameLayer::visit(ctx);
}
