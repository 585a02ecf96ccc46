/*
 * Makes a scroll view take touches one by one and leave them unswallowed.
 */
#include "ui/ScrollTouch.h"

#include "engine/views/ScrollView.h"

void ScrollTouch::registerInside(engine::ScrollView* view, int priority) {
    if (!view) return;
    view->setTouchMode(engine::TouchMode::OneByOne);
    view->setSwallowsTouches(false);
    view->setTouchPriority(priority);
}
