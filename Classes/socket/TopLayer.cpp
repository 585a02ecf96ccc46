#include "socket/TopLayer.h"

#include <climits>

bool TopLayer::init() {
    if (!engine::Layer::init()) return false;
    setTouchPriority(INT_MIN);
    setSwallowsTouches(true);
    setTouchMode(engine::TouchMode::OneByOne);
    setTouchEnabled(true);
    return true;
}

bool TopLayer::onTouchBegan(engine::Touch*) { return true; }
