/*
 * Scrolls a background without end by moving two copies of one picture together and, when one
 * passes a limit, placing it on the far side of the other. Drawing is cut to the clip rectangle
 * given at creation, which also decides the limits.
 */
#include "user/RollPartVisibleLayer.h"

#include "engine/director/Director.h"
#include "engine/drawing/ScissorScope.h"
#include "engine/sprites/Sprite.h"

RollPartVisibleLayer* RollPartVisibleLayer::create(const engine::Rect& clip) {
    auto* layer = new RollPartVisibleLayer();
    if (!layer->initWithRect(clip)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool RollPartVisibleLayer::initWithRect(const engine::Rect& clip) {
    if (!GameLayer::init()) return false;
    m_clip = clip;
    m_win = engine::Director::getInstance()->getWinSize();
    m_a = engine::Sprite::create("MainView/0022_0011.png");
    m_b = engine::Sprite::create("MainView/0022_0011.png");
    // Both copies are required, since the scrolling code uses them without a check.
    if (!m_a || !m_b) return false;
    for (engine::Sprite* s : {m_a, m_b}) {
        s->setAnchorPoint(engine::Point(0.5f, 0));
        addChild(s);
    }
    m_a->setPosition(m_win.width / 2, m_win.height / 2 + 177);
    m_b->setPosition(m_win.width / 2, m_a->getPositionY() - m_a->getContentSize().height);
    setTouchEnabled(true);
    return true;
}

void RollPartVisibleLayer::reflushBgPosition(float dy) {
    m_a->setPositionY(m_a->getPositionY() + dy);
    m_b->setPositionY(m_b->getPositionY() + dy);
    // In a window 480 high, a clip starting above 240 gives limits 480 and 0; otherwise they are
    // 240 and -240.
    const bool upper = m_clip.origin.y > m_win.height / 2;
    const float top = upper ? m_win.height : m_win.height / 2;
    const float bottom = upper ? 0 : -m_win.height / 2;
    auto below = [](engine::Sprite* s, engine::Sprite* other) {
        s->setPositionY(other->getPositionY() - other->getContentSize().height);
    };
    auto above = [](engine::Sprite* s, engine::Sprite* other) {
        s->setPositionY(other->getPositionY() + other->getContentSize().height);
    };
    // With pictures 200 high and the upper limits, copies at 485 and 285 become 85 and 285. Later
    // checks see the moved position.
    if (m_a->getPositionY() > top) below(m_a, m_b);
    if (m_b->getPositionY() > top) below(m_b, m_a);
    if (m_a->getPositionY() < bottom) above(m_a, m_b);
    if (m_b->getPositionY() < bottom) above(m_b, m_a);
}

void RollPartVisibleLayer::visit(engine::RenderContext& ctx) {
    if (!isVisible()) return;
    // Must be created before the base visit, so that the clip holds while the children draw; it
    // ends with the scope.
    engine::ScissorScope clip(ctx, *this, m_clip);
    GameLayer::visit(ctx);
}
