/*
 * Supplies a table view with one button per entry and changes its dragging and offset, either at
 * once or on a later frame. Delayed requests record what is wanted in flags and go through
 * queue(); applyScroll and applyForceToOrigin then clear the pending flag and act. A request made
 * off the scene stays in its flag until onEnter schedules it.
 */
#include "ui/TableViewLayer.h"

#include "engine/scheduler/Scheduler.h"
#include "engine/views/TableView.h"
#include "engine/views/TableViewCell.h"
#include "ui/BaseButton.h"

TableViewLayer* TableViewLayer::create(const engine::Point& position, const engine::Size& viewSize, float cellWidth,
                                       int count, engine::Array* normals, engine::Array* pressed, bool frameFlag,
                                       engine::Ref* target, engine::SEL_EventHandler selector,
                                       const engine::Rect& clipRect, engine::Array* pairs, int touchPriority) {
    auto* bar = new TableViewLayer();
    if (bar->initBar(position, viewSize, cellWidth, count, normals, pressed, frameFlag, target, selector, clipRect,
                     pairs, touchPriority)) {
        bar->autorelease();
        return bar;
    }
    delete bar;
    return nullptr;
}

bool TableViewLayer::initBar(const engine::Point& position, const engine::Size& viewSize, float cellWidth, int count,
                             engine::Array* normals, engine::Array* pressed, bool frameFlag, engine::Ref* target,
                             engine::SEL_EventHandler selector, const engine::Rect& clipRect, engine::Array* pairs,
                             int touchPriority) {
    // tableCellAtIndex reads this, so it has to be set before the bar builds a cell.
    m_touchPriority = touchPriority;
    return initButtonBar(position, viewSize, cellWidth, count, normals, pressed, nullptr, frameFlag, target, selector,
                         clipRect, pairs, true);
}

engine::TableViewCell* TableViewLayer::tableCellAtIndex(engine::TableView*, int idx) {
    engine::TableViewCell* cell = engine::TableViewCell::create();
    // An index without an entry still gets a cell, only an empty one.
    if (!cell || !hasEntry(idx)) return cell;
    BaseButton* button = BaseButton::create(normalAt(idx), secondaryAt(idx), m_frameFlag);
    if (!button) return cell;
    button->setID(idForIndex(idx));
    button->setXYTouch(kCellTolerance, kCellTolerance);
    button->setTouchPriority(m_touchPriority);
    button->setTouchEvent(m_target, m_selector);
    button->setTouchRect(m_clipRect);
    button->setAnchorPoint(engine::Point(0, 0));
    button->setPosition(0, 0);
    cell->addChild(button);
    return cell;
}

void TableViewLayer::updatePosition() {
    if (m_tableView) m_tableView->setContentOffset(engine::Point(0, 0), false);
}

void TableViewLayer::addScroll() {
    if (m_tableView) m_tableView->setTouchEnabled(true);
}

void TableViewLayer::removeScroll() {
    if (m_tableView) m_tableView->setTouchEnabled(false);
}

void TableViewLayer::queue(engine::SEL_SCHEDULE selector) {
    // Dropping an earlier request first leaves a single run, however often it is asked for before
    // the frame.
    unschedule(selector);
    // Off the scene the change waits for the first frame in it.
    if (isRunning()) scheduleOnce(selector, 0);
}

void TableViewLayer::setScroll() {
    // Both setters share these flags and one callback, so the last call wins: setScroll followed
    // by setNotScroll in the same frame only turns dragging off.
    m_scrollWanted = true;
    m_scrollPending = true;
    queue(schedule_selector(TableViewLayer::applyScroll));
}

void TableViewLayer::setNotScroll() {
    m_scrollWanted = false;
    m_scrollPending = true;
    queue(schedule_selector(TableViewLayer::applyScroll));
}

void TableViewLayer::applyScroll(float) {
    // Cleared here so that entering the scene again does not repeat a finished change.
    m_scrollPending = false;
    if (m_scrollWanted) {
        addScroll();
    } else {
        removeScroll();
    }
}

void TableViewLayer::isForceToOriginP(bool on) {
    m_forceToOrigin = on;
    // Turning it off also clears a request still waiting for onEnter, which unscheduling alone
    // would not do.
    m_forcePending = on;
    if (on) {
        queue(schedule_selector(TableViewLayer::applyForceToOrigin));
    } else {
        unschedule(schedule_selector(TableViewLayer::applyForceToOrigin));
    }
}

void TableViewLayer::applyForceToOrigin(float) {
    m_forcePending = false;
    if (!m_forceToOrigin || !m_tableView) return;
    // Only x counts: at x 0 the call ends and leaves any motion running.
    if (m_tableView->getContentOffset().x == 0) return;
    // Motion is stopped before the offset is set; otherwise a running glide or animation could
    // carry the content away again.
    m_tableView->stopDeceleration();
    m_tableView->stopAnimatedScroll();
    m_tableView->setContentOffset(engine::Point(0, 0), false);
}

void TableViewLayer::onEnter() {
    engine::Layer::onEnter();
    engine::Scheduler* s = getScheduler();
    // A request queued before the bar left the scene may still be scheduled, and the test avoids
    // scheduling it twice.
    if (m_scrollPending && !s->isScheduled(schedule_selector(TableViewLayer::applyScroll), this))
        scheduleOnce(schedule_selector(TableViewLayer::applyScroll), 0);
    if (m_forcePending && !s->isScheduled(schedule_selector(TableViewLayer::applyForceToOrigin), this))
        scheduleOnce(schedule_selector(TableViewLayer::applyForceToOrigin), 0);
}
