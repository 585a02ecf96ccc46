#include "ui/TableViewLayer.h"

#include "engine/scheduler/Scheduler.h"
#include "engine/views/TableView.h"
#include "engine/views/TableViewCell.h"
#include "ui/BaseButton.h"
#include "ui/TabFilter.h"

namespace {
constexpr float kCellTolerance = 25;

engine::Array* copyOf(const engine::Array* a) {
    engine::Array* c = engine::Array::create();
    if (a) {
        for (engine::Ref* o : *a) c->addObject(o);
    }
    return c;
}

const char* nameAt(const engine::Array* a, int idx) {
    auto* s = a ? a->objectAt<engine::String>(static_cast<std::size_t>(idx)) : nullptr;
    return s ? s->getCString() : nullptr;
}
} // namespace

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

TableViewLayer::~TableViewLayer() {
    engine::safeRelease(m_normals);
    engine::safeRelease(m_pressed);
    engine::safeRelease(m_pairs);
}

bool TableViewLayer::initBar(const engine::Point& position, const engine::Size& viewSize, float cellWidth, int count,
                             engine::Array* normals, engine::Array* pressed, bool frameFlag, engine::Ref* target,
                             engine::SEL_EventHandler selector, const engine::Rect& clipRect, engine::Array* pairs,
                             int touchPriority) {
    if (!engine::Layer::init()) return false;
    m_position = position;
    m_viewSize = viewSize;
    m_cellWidth = cellWidth;
    m_frameFlag = frameFlag;
    m_target = target;
    m_selector = selector;
    m_clipRect = clipRect;
    m_touchPriority = touchPriority;
    if (pairs) {
        TabFilter::Result kept = TabFilter::apply(count, pairs, normals, pressed, nullptr);
        engine::assignRetained(m_normals, kept.normals);
        engine::assignRetained(m_pressed, kept.secondary);
        engine::assignRetained(m_pairs, kept.ids);
        m_cellCount = kept.count;
    } else {
        engine::assignRetained(m_normals, copyOf(normals));
        engine::assignRetained(m_pressed, copyOf(pressed));
        m_cellCount = count < 0 ? 0 : count;
    }

    engine::TableView* table = engine::TableView::create(this, viewSize);
    if (!table) return false;
    m_tableView = table;
    table->setDirection(engine::ScrollViewDirection::Horizontal);
    table->setDelegate(this);
    table->setPosition(position.x - viewSize.width / 2, position.y);
    addChild(table);
    table->reloadData();
    return true;
}

int TableViewLayer::idForIndex(int idx) const {
    if (m_pairs) {
        auto* id = m_pairs->objectAt<engine::String>(static_cast<std::size_t>(idx));
        return id ? id->intValue() : idx;
    }
    return idx;
}

engine::Size TableViewLayer::cellSizeForTable(engine::TableView*) { return engine::Size(m_cellWidth, m_viewSize.height); }

int TableViewLayer::numberOfCellsInTableView(engine::TableView*) { return m_cellCount; }

engine::TableViewCell* TableViewLayer::tableCellAtIndex(engine::TableView*, int idx) {
    engine::TableViewCell* cell = engine::TableViewCell::create();
    if (!cell || idx < 0 || static_cast<std::size_t>(idx) >= m_normals->count()) return cell;
    BaseButton* button = BaseButton::create(nameAt(m_normals, idx), nameAt(m_pressed, idx), m_frameFlag);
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
    unschedule(selector);
    // Off the scene the change waits for the first frame in it.
    if (isRunning()) scheduleOnce(selector, 0);
}

void TableViewLayer::setScroll() {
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
    m_scrollPending = false;
    if (m_scrollWanted) {
        addScroll();
    } else {
        removeScroll();
    }
}

void TableViewLayer::isForceToOriginP(bool on) {
    m_forceToOrigin = on;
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
    if (m_tableView->getContentOffset().x == 0) return;
    m_tableView->stopDeceleration();
    m_tableView->stopAnimatedScroll();
    m_tableView->setContentOffset(engine::Point(0, 0), false);
}

void TableViewLayer::onEnter() {
    engine::Layer::onEnter();
    engine::Scheduler* s = getScheduler();
    if (m_scrollPending && !s->isScheduled(schedule_selector(TableViewLayer::applyScroll), this))
        scheduleOnce(schedule_selector(TableViewLayer::applyScroll), 0);
    if (m_forcePending && !s->isScheduled(schedule_selector(TableViewLayer::applyForceToOrigin), this))
        scheduleOnce(schedule_selector(TableViewLayer::applyForceToOrigin), 0);
}
