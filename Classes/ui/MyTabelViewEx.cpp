/*
 * Turns a row of table cells into a carousel: cells shrink, fade and rise with their distance from
 * the middle, and the row snaps to one cell when a drag ends. A drag moves the content offset, and
 * setScaleAndOpacity() then derives the look of the cells and the middle index from it. Lifting
 * the finger scrolls the middle cell into place and announces its index. Styling reads the current
 * offset, so the offset has to be changed before it runs.
 */
#include "ui/MyTabelViewEx.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/Action.h"

#include "engine/base/RetainScope.h"
#include "engine/base/Values.h"
#include "engine/director/Director.h"
#include "engine/input/Touch.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/views/TableViewCell.h"

namespace {
float winWidth() { return engine::Director::getInstance()->getWinSize().width; }
// The band whose cells are styled by their distance from the middle.
constexpr float kStyledBand = 320;
} // namespace

MyTabelViewEx* MyTabelViewEx::create(engine::TableViewDataSource* dataSource, const engine::Size& viewSize,
                                     const engine::Size& cellSize, int count) {
    auto* t = new MyTabelViewEx();
    // Starts without a data source; the source is attached below, once the count and the cell size
    // are stored.
    if (!t->initWithViewSize(viewSize, nullptr)) {
        delete t;
        return nullptr;
    }
    t->autorelease();
    t->m_count = count < 0 ? 0 : count;
    t->m_viewWidth = viewSize.width;
    t->m_cellSize = cellSize;
    t->setDataSource(dataSource);
    t->updateContentSize();
    return t;
}

// Picks the cell whose left edge lies less than half a cell from the window's middle. With a
// window 320 wide, cells 100 wide and an offset of -60, cell 2 starts at 140, 20 from the middle,
// and is chosen. When no cell is that near, the old index stays.
void MyTabelViewEx::updateMiddle() {
    const float offsetX = getContentOffset().x;
    const float half = winWidth() / 2;
    for (int i = 0; i < m_count; ++i) {
        engine::TableViewCell* cell = cellAtIndex(i);
        if (!cell || cell->getChildrenCount() == 0) continue;
        const float x = static_cast<float>(i) * m_cellSize.width + offsetX;
        if (std::fabs(x - half) < m_cellSize.width / 2) m_midFlag = i;
    }
}

void MyTabelViewEx::setScaleAndOpacity() {
    const float offsetX = getContentOffset().x;
    const float half = winWidth() / 2;
    const float halfView = m_viewWidth / 2;
    for (int i = 0; i < m_count; ++i) {
        engine::TableViewCell* cell = cellAtIndex(i);
        // An absent cell or one without children is passed over, so it cannot become the middle.
        if (!cell || cell->getChildrenCount() == 0) continue;
        const float x = static_cast<float>(i) * m_cellSize.width + offsetX;
        if (std::fabs(x - half) < m_cellSize.width / 2) m_midFlag = i;
        // The look of a cell outside the band: smallest, faint and raised by 20.
        float scale = 0.6f, opacity = 100, y = 20;
        if (x >= 0 && x <= kStyledBand && halfView > 0) {
            // In a view 320 wide a cell at x = 80 has r = 0.5, which gives scale 0.65, opacity 155
            // and y 10. From r of about 0.57 on, the lower bound of 0.6 decides the scale.
            const float r = std::fabs(halfView - x) / halfView;
            scale = 1 - 0.7f * r;
            // In a view narrower than the band r can exceed 1, so the opacity is held at 0 before
            // it is cast to an unsigned byte.
            opacity = std::max(0.0f, 255 - 200 * r);
            y = 20 * r;
        }
        if (scale >= 1) scale = 0.9f;
        if (scale <= 0.6f) scale = 0.6f;
        const auto alpha = static_cast<uint8_t>(std::min(255.0f, opacity));
        for (engine::Node* child : cell->getChildren()) child->setOpacity(alpha);
        cell->setScale(scale);
        cell->setPositionY(y);
    }
}

void MyTabelViewEx::initContenOffsetByIndex(int idx) {
    // The offset brings the cell's left edge to the middle of the view: with a view of 320 and
    // cells of 100, index 2 needs -40, since 200 - 40 = 160.
    m_midFlag = idx;
    setContentOffset(engine::Point(m_viewWidth / 2 - static_cast<float>(idx) * m_cellSize.width, getContentOffset().y),
                     false);
    setScaleAndOpacity();
}

void MyTabelViewEx::initContenOffsetAnimationByIndex(int idx, float seconds) {
    m_midFlag = idx;
    setContentOffsetInDuration(
        engine::Point(m_viewWidth / 2 - static_cast<float>(idx) * m_cellSize.width, getContentOffset().y), seconds);
    // Restyling runs 0.1 s longer than the scroll, so that a step still falls after the cells have
    // come to rest.
    m_restyleLeft = seconds + 0.1f;
    schedule(schedule_selector(MyTabelViewEx::restyleStep));
    setScaleAndOpacity();
}

void MyTabelViewEx::restyleStep(float dt) {
    setScaleAndOpacity();
    m_restyleLeft -= dt;
    // The small tolerance keeps a rounding remainder of the subtractions from costing another
    // step.
    if (m_restyleLeft <= engine::kActionTimeEpsilon) unschedule(schedule_selector(MyTabelViewEx::restyleStep));
}

void MyTabelViewEx::onTouchMoved(engine::Touch* touch) {
    if (!touch) return;
    engine::RetainScope keep(this);
    // The free drag needs a single tracked finger on a visible carousel; other moves go to the
    // base table.
    if (m_outOfDrag && isTracking(touch) && getTouches().size() == 1 && m_dragging && isVisibleInTree()) {
        // The engine's drag, without the horizontal limits.
        const engine::Point now = convertTouchToNodeSpace(touch);
        engine::Point move = now - m_touchPoint;
        // Updated even when the finger is outside the view, so the row does not jump when the
        // finger comes back in.
        m_touchPoint = now;
        if (move.x != 0 || move.y != 0) {
            m_touchMoved = true;
            m_lastMoveTime = engine::Director::getInstance()->getTotalTime();
            if (engine::Rect(0, 0, m_viewSize.width, m_viewSize.height).containsPoint(now)) {
                move = restrictToDirection(move);
                const engine::Point before = getContentOffset();
                engine::Point next = before + move;
                // Only y is limited; x may run past the ends, which lets the first and last cells
                // reach the middle.
                next.y = clampToScrollInsets(next).y;
                // Taken after the limit, so it holds the distance really moved.
                m_scrollDistance = next - before;
                if (next != before) applyContentOffset(next);
            }
        }
    } else {
        engine::TableView::onTouchMoved(touch);
    }
    setScaleAndOpacity();
}

void MyTabelViewEx::onTouchEnded(engine::Touch* touch) {
    if (!touch || !isTracking(touch)) return;
    // Observers of the message posted below may remove the carousel.
    engine::RetainScope keep(this);
    updateMiddle();
    // An ended touch is always forgotten, so a carousel hidden mid-drag
    // still takes the next touch.
    forgetTouch(touch);
    if (getTouches().empty()) {
        m_dragging = false;
        m_touchMoved = false;
    }
    // A hidden carousel neither snaps nor posts. Otherwise the message goes out as the snap
    // starts, not when it has finished.
    if (isVisibleInTree()) {
        initContenOffsetAnimationByIndex(m_midFlag, kSnapSeconds);
        setScaleAndOpacity();
        engine::NotificationCenter::getInstance()->postNotification(
            kMiddleMsg, engine::String::createWithFormat("%d", m_midFlag));
    }
}
