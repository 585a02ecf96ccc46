#pragma once
// Scroll views on the activity pages sit in a screen that swallows every
// touch of its band: they take touches one by one, before the screen and
// without swallowing, so the buttons in them still see the same touches.

namespace engine {
class ScrollView;
}

class PageScroll {
public:
    static void takeTouchesInScreen(engine::ScrollView* view);
};
