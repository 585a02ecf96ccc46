#pragma once
// Scroll and table views inside a screen or dialog that claims and swallows
// every touch at its priority. As standard delegates such views would never
// be asked (standard delegates come after targeted ones, and the owner's
// claim ends the touch), so they register again as targeted delegates that
// do not swallow, at the owner's priority. Registered after the owner, a
// view is asked first (the newest first among equal priorities) and the
// owner still gets the touch.

namespace engine {
class ScrollView;
}

class ScrollTouch {
public:
    // Null is ignored. On a running view the new registration takes effect
    // at once, else when the view enters the scene.
    static void registerInside(engine::ScrollView* view, int priority);
};
