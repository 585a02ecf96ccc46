#pragma once
// What receives touches. A delegate registers with the touch dispatcher in
// one of two ways:
//  - targeted (one touch at a time): onTouchBegan answers whether it claims
//    the touch; only a claimer gets that touch's onTouchMoved, onTouchEnded
//    and onTouchCancelled;
//  - standard (all at once): the onTouches* handlers get every touch of the
//    event that no swallowing targeted delegate took.
// Locations are in design points (Touch::getLocation). A delegate that is
// also a Ref is retained while it is registered and around every call.

#include <vector>

namespace engine {

class Touch;

class TouchDelegate {
public:
    virtual ~TouchDelegate() = default;

    // Targeted.
    virtual bool onTouchBegan(Touch* touch) { return false; }
    virtual void onTouchMoved(Touch* touch) {}
    virtual void onTouchEnded(Touch* touch) {}
    virtual void onTouchCancelled(Touch* touch) {}

    // Standard.
    virtual void onTouchesBegan(const std::vector<Touch*>& touches) {}
    virtual void onTouchesMoved(const std::vector<Touch*>& touches) {}
    virtual void onTouchesEnded(const std::vector<Touch*>& touches) {}
    virtual void onTouchesCancelled(const std::vector<Touch*>& touches) {}
};

} // namespace engine
