/*
 * Makes a horizontal scroll view stop on one cell at a time. A touch records the starting offset
 * and cell, dragging is held within the reachable cells, and the release slides to a neighbour or
 * back, then reports the position to the owner.
 */
#include "activity/MyScrollView.h"

#include <algorithm>
#include <cmath>

#include "activity/GambleLayer.h"
#include "engine/base/RetainScope.h"

MyScrollView* MyScrollView::create(GambleLayer* owner, const engine::Size& viewSize, engine::Node* container) {
    auto* view = new MyScrollView();
    if (!view->initWithViewSize(viewSize, container)) {
        delete view;
        return nullptr;
    }
    view->m_owner = owner;
    view->setDirection(engine::ScrollViewDirection::Horizontal);
    view->autorelease();
    return view;
}

void MyScrollView::setReachable(int positions) { m_reachable = std::clamp(positions, 1, kPositions); }

float MyScrollView::cellWidth() const { return getContentSize().width / kPositions; }

// The last reachable cell whose left edge lies left of the view's middle wins. With cells and view
// 100 wide and offset -160, the edges are -160, -60 and 40, so the result is 2.
int MyScrollView::positionAt(float offsetX) const {
    int position = 0;
    for (int i = 0; i < m_reachable; ++i) {
        if (cellWidth() * static_cast<float>(i) + offsetX < getViewSize().width / 2) position = i;
    }
    return position;
}

bool MyScrollView::onTouchBegan(engine::Touch* touch) {
    if (!isVisibleInTree()) return false;
    m_downOffset = getContentOffset();
    m_position = positionAt(m_downOffset.x);
    return engine::ScrollView::onTouchBegan(touch);
}

void MyScrollView::onTouchMoved(engine::Touch* touch) {
    engine::ScrollView::onTouchMoved(touch);
    // With 3 reachable cells and a view 100 wide, a drag stops at -199.
    const float lowest = m_reachable > 1 ? -static_cast<float>(m_reachable - 1) * getViewSize().width + 1 : 0;
    engine::Point offset = getContentOffset();
    const float x = std::clamp(offset.x, lowest, 0.0f);
    if (x != offset.x) applyContentOffset(engine::Point(x, offset.y));
}

void MyScrollView::onTouchEnded(engine::Touch* touch) {
    if (!isTracking(touch)) return;
    // Read before the base class handles the release, which can change the touch state.
    const bool dragged = getTouches().size() == 1 && isTouchMoved();
    engine::RetainScope keep(this);
    engine::ScrollView::onTouchEnded(touch);
    // The carousel snaps instead of flinging.
    stopDeceleration();
    stopAnimatedScroll();
    if (dragged) {
        const engine::Point offset = getContentOffset();
        // However long the drag, it moves one cell at most; a shorter one slides back.
        if (std::fabs(m_downOffset.x - offset.x) >= kSnapDistance) {
            m_position = offset.x < m_downOffset.x ? std::min(m_position + 1, m_reachable - 1) : std::max(m_position - 1, 0);
        }
        setContentOffsetInDuration(engine::Point(-static_cast<float>(m_position) * cellWidth(), offset.y), kSnapSeconds);
    }
    tellOwner();
}

void MyScrollView::tellOwner() {
    if (!m_owner) return;
    m_owner->resetNeedGold(m_position);
    m_owner->showArrows(m_position);
}
