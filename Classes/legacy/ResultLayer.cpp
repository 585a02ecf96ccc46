/*
 * A popup built in two steps: init lays down the dim layer and claims touches, and setProperty
 * must then be called to write the green gain lines. It keeps no state of its own, and the end of
 * a touch passes the layer to ScreenParts::removeHeld.
 */
#include "legacy/ResultLayer.h"

#include "engine/director/Director.h"
#include "engine/nodes/LayerColor.h"
#include "ui/ScreenParts.h"

bool ResultLayer::init() {
    if (!GameLayer::init()) return false;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    if (engine::LayerColor* dim = engine::LayerColor::create(engine::Color4B{0, 0, 0, 125}, win.width, win.height))
        addChild(dim);
    setTouchPriority(kTouchPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    return true;
}

void ResultLayer::setProperty() {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const char* formats[] = {"血量: +%d", "统: +%d", "勇: +%d", "治: +%d"};
    // Lines run downward in steps of 30, from 30 below the centre at i = 0 to 120 below it at i =
    // 3.
    for (int i = 0; i < 4; ++i)
        ScreenParts::label(this, ScreenParts::fill(formats[i], {std::to_string(kGain)}), 19,
                           engine::Point(win.width / 2, win.height / 2 - 30 - 30 * i), engine::colors::green);
}

bool ResultLayer::onTouchBegan(engine::Touch*) { return true; }

void ResultLayer::onTouchEnded(engine::Touch*) { ScreenParts::removeHeld(this); }
