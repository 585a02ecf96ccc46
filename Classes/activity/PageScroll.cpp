/*
 * Sets a scroll view to one-by-one, non-swallowing touches at the screen's priority, and does
 * nothing for null.
 */
#include "activity/PageScroll.h"

#include "base/TouchPriority.h"
#include "engine/views/ScrollView.h"

void PageScroll::takeTouchesInScreen(engine::ScrollView* view) {
    if (!view) return;
    view->setTouchMode(engine::TouchMode::OneByOne);
    view->setSwallowsTouches(false);
    view->setTouchPriority(TouchPriority::kScreen);
}
