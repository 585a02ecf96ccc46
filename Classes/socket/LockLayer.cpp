/*
 * Blocks input behind a turning spinner by claiming and swallowing each touch offered to it.
 */
#include "socket/LockLayer.h"

#include "base/TouchPriority.h"
#include "engine/actions/IntervalActions.h"
#include "engine/actions/RepeatForever.h"
#include "engine/sprites/Sprite.h"

bool LockLayer::init() {
    if (!engine::Layer::init()) return false;
    setTouchPriority(TouchPriority::kLock);
    setSwallowsTouches(true);
    setTouchMode(engine::TouchMode::OneByOne);

    m_spinner = createSpinner();
    if (!m_spinner) return false;
    const engine::Size& size = getContentSize();
    m_spinner->setPosition(size.width / 2, size.height / 2);
    addChild(m_spinner);
    // One turn of 360 degrees takes kTurnSeconds, and repeating it ends each turn at the starting
    // angle, so the motion shows no jump.
    m_spinner->runAction(engine::RepeatForever::create(engine::RotateBy::create(kTurnSeconds, 360)));
    return true;
}

engine::Node* LockLayer::createSpinner() {
    if (engine::Sprite* sprite = engine::Sprite::create(kSpinnerImage)) return sprite;
    // Without its picture the layer must still block input.
    return engine::Sprite::create();
}

// Claiming the touch is what makes swallowing take effect; returning false would let it pass to
// the layers below.
bool LockLayer::onTouchBegan(engine::Touch*) { return true; }
