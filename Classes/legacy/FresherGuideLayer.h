#pragma once
// An early newbie-guide overlay that stops short of its job: a button of
// "error.png" at the window centre under a layer that claims and swallows
// every touch, so neither the button nor anything below reacts. No screen
// constructs it: there is no create function.

#include "base/GameLayer.h"
#include "base/TouchPriority.h"

class FresherGuideLayer : public GameLayer {
public:
    static constexpr int kTouchPriority = TouchPriority::kNotice;

    FresherGuideLayer();
    // The set-up; false when the layer cannot be made.
    // Registered (at kTouchPriority, swallowing) while in the scene.
    bool initGuide();
    bool onTouchBegan(engine::Touch* touch) override { return true; }

    std::string typeName() const override { return "FresherGuideLayer"; }
};
