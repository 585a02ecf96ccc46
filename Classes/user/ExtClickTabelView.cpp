/*
 * Builds a table view bound to its data source and turns finger moves into scrolling or zooming.
 * One tracked finger drags the content by its step since the last move, within the scroll limits;
 * two fingers scale it by the change in the distance between them. The drag switch is checked
 * first, so turning it off stops both.
 */
#include "user/ExtClickTabelView.h"

#include <cmath>

#include "engine/input/Touch.h"

using engine::Point;

ExtClickTabelView* ExtClickTabelView::create(engine::TableViewDataSource* dataSource, const engine::Size& size) {
    auto* view = new ExtClickTabelView();
    if (!view->initWithViewSize(size)) {
        delete view;
        return nullptr;
    }
    view->autorelease();
    view->setDataSource(dataSource);
    view->updateContentSize();
    return view;
}

void ExtClickTabelView::onTouchMoved(engine::Touch* touch) {
    if (!touch || !isVisible() || !m_drag) return;
    if (!isTracking(touch)) return;
    const std::vector<engine::Touch*>& touches = getTouches();
    if (touches.size() == 1 && m_dragging) {
        // Assume a drag first; the step test below takes it back when both axes moved less than
        // 10, so (9, 9) is still a tap and (10, 0) is not.
        m_touchMoved = true;
        const Point origin = getParent() ? getParent()->convertToWorldSpace(getPosition()) : getPosition();
        const engine::Rect frame(origin.x, origin.y, m_viewSize.width, m_viewSize.height);
        const Point now = convertTouchToNodeSpace(touch);
        Point move = now - m_touchPoint;
        // Stored before the frame test, so a finger that leaves the view and comes back continues
        // from its latest point instead of making the list jump.
        m_touchPoint = now;
        // Only the latest step decides whether the release is a tap.
        if (std::fabs(move.x) < kTapStep && std::fabs(move.y) < kTapStep) m_touchMoved = false;
        if (!frame.containsPoint(convertToWorldSpace(now))) return;
        move = restrictToDirection(move);
        const Point before = getContentOffset();
        const Point next = clampToScrollInsets(before + move);
        m_scrollDistance = next - before;
        setContentOffset(next, false);
    } else if (touches.size() == 2 && !m_dragging && m_touchLength > 0) {
        const float length = convertTouchToNodeSpace(touches[0]).distance(convertTouchToNodeSpace(touches[1]));
        setZoomScale(getZoomScale() * length / m_touchLength);
    }
}
