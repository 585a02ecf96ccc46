#pragma once
// What a scroll view tells its owner. Both calls come on the rendering
// thread, after the change. A delegate that is also a Ref is retained around
// every call; the view does not keep it alive otherwise.

namespace engine {

class ScrollView;

class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    // The content offset changed (drag, deceleration, animation or code).
    virtual void scrollViewDidScroll(ScrollView* view) {}
    // The zoom scale changed.
    virtual void scrollViewDidZoom(ScrollView* view) {}
};

} // namespace engine
