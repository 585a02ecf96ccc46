/*
 * Builds a touch-driven table and slows its horizontal drag. onTouchMoved handles a tracked drag
 * by a single finger itself and leaves every other case to the base class.
 */
#include "login/ExtTabelView.h"

#include "engine/director/Director.h"
#include "engine/input/Touch.h"

ExtTabelView* ExtTabelView::create(engine::TableViewDataSource* dataSource, const engine::Size& size) {
    auto* table = new ExtTabelView();
    if (!table->initWithViewSize(size, nullptr)) {
        delete table;
        return nullptr;
    }
    table->autorelease();
    table->setTouchMode(engine::TouchMode::OneByOne);
    table->setSwallowsTouches(false);
    table->setTouchPriority(kTouchPriority);
    table->setDataSource(dataSource);
    table->updateContentSize();
    return table;
}

void ExtTabelView::onTouchMoved(engine::Touch* touch) {
    const bool halfDrag = touch && getDirection() == engine::ScrollViewDirection::Horizontal && isVisibleInTree() &&
                          isTracking(touch) && getTouches().size() == 1 && m_dragging;
    if (!halfDrag) {
        engine::TableView::onTouchMoved(touch);
        return;
    }
    const engine::Point now = convertTouchToNodeSpace(touch);
    engine::Point move = now - m_touchPoint;
    // Updated before the bounds test below, so a finger that leaves the view and returns moves the
    // strip by its last step, not by the whole way outside.
    m_touchPoint = now;
    if (move.x == 0 && move.y == 0) return;
    m_touchMoved = true;
    m_lastMoveTime = engine::Director::getInstance()->getTotalTime();
    if (!engine::Rect(0, 0, m_viewSize.width, m_viewSize.height).containsPoint(now)) return;
    move = restrictToDirection(move);
    // A finger step of 20 moves the strip by 10.
    move.x *= 0.5f;
    const engine::Point before = getContentOffset();
    const engine::Point next = clampToScrollInsets(before + move);
    // The distance after clamping: at the end of the strip it is 0 although the finger moved.
    m_scrollDistance = next - before;
    if (next != before) applyContentOffset(next);
}
