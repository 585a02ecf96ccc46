/*
 * Claims touches one by one at the lock priority and accepts each, wherever it lands, swallowing
 * it.
 */
#include "socket/TopLayer.h"

#include "base/TouchPriority.h"

bool TopLayer::init() {
    if (!engine::Layer::init()) return false;
    setTouchPriority(TouchPriority::kLock);
    setSwallowsTouches(true);
    setTouchMode(engine::TouchMode::OneByOne);
    setTouchEnabled(true);
    return true;
}

bool TopLayer::onTouchBegan(engine::Touch*) { return true; }
