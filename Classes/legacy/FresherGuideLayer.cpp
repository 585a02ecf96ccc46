/*
 * Sets up a touch-blocking layer through initGuide, which runs the base init itself. A picture
 * that fails to load only leaves out the button; the blocking still takes effect.
 */
#include "legacy/FresherGuideLayer.h"

#include "engine/director/Director.h"
#include "ui/BaseButton.h"

FresherGuideLayer::FresherGuideLayer() = default;

bool FresherGuideLayer::initGuide() {
    if (!GameLayer::init()) return false;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    if (BaseButton* button = BaseButton::create("error.png", false)) {
        button->setPosition(win.width / 2, win.height / 2);
        addChild(button);
    }
    setTouchPriority(kTouchPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    return true;
}
