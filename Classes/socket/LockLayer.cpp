#include "socket/LockLayer.h"

#include <climits>

#include "engine/actions/IntervalActions.h"
#include "engine/actions/RepeatForever.h"

bool LockLayer::init() {
    if (!engine::Layer::init()) return false;
    setTouchPriority(INT_MIN);
    setSwallowsTouches(true);
    setTouchMode(engine::TouchMode::OneByOne);

    m_spinner = createSpinner();
    if (!m_spinner) return false;
    const engine::Size& size = getContentSize();
    m_spinner->setPosition(size.width / 2, size.height / 2);
    addChild(m_spinner);
    m_spinner->runAction(engine::RepeatForever::create(engine::RotateBy::create(kTurnSeconds, 360)));
    return true;
}

engine::Node* LockLayer::createSpinner() {
    // A stand-in of the image's size until the sprite class is in.
    engine::Node* node = engine::Node::create();
    if (!node) return nullptr;
    node->setContentSize(engine::Size(40, 40));
    node->setAnchorPoint(engine::Point(0.5f, 0.5f));
    return node;
}

bool LockLayer::onTouchBegan(engine::Touch*) { return true; }
