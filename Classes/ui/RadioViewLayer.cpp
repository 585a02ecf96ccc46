#include "ui/RadioViewLayer.h"

#include "engine/labels/LabelTTF.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/views/TableView.h"
#include "engine/views/TableViewCell.h"
#include "ui/RadioButton.h"
#include "ui/RadioGroup.h"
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

RadioViewLayer* RadioViewLayer::create(const engine::Point& position, const engine::Size& viewSize, float cellWidth,
                                       int count, engine::Array* normals, engine::Array* selecteds, bool frameFlag,
                                       engine::Array* labels, engine::Ref* target, engine::SEL_EventHandler selector,
                                       bool scrollable, const std::string& group, int selectedId,
                                       const engine::Rect& clipRect) {
    auto* bar = new RadioViewLayer();
    if (bar->initBar(position, viewSize, cellWidth, count, normals, selecteds, frameFlag, labels, target, selector,
                     scrollable, group, selectedId, clipRect, false, nullptr)) {
        bar->autorelease();
        return bar;
    }
    delete bar;
    return nullptr;
}

RadioViewLayer* RadioViewLayer::create(const engine::Point& position, const engine::Size& viewSize, float cellWidth,
                                       int count, engine::Array* normals, engine::Array* selecteds, bool frameFlag,
                                       engine::Array* labels, engine::Ref* target, engine::SEL_EventHandler selector,
                                       const std::string& group, int selectedId, const engine::Rect& clipRect,
                                       bool topImageMode, engine::Array* pairs) {
    auto* bar = new RadioViewLayer();
    if (bar->initBar(position, viewSize, cellWidth, count, normals, selecteds, frameFlag, labels, target, selector,
                     true, group, selectedId, clipRect, topImageMode, pairs)) {
        bar->autorelease();
        return bar;
    }
    delete bar;
    return nullptr;
}

RadioViewLayer::~RadioViewLayer() {
    engine::NotificationCenter::getInstance()->removeAllObservers(this);
    engine::safeRelease(m_normals);
    engine::safeRelease(m_selecteds);
    engine::safeRelease(m_labels);
    engine::safeRelease(m_pairs);
}

bool RadioViewLayer::initBar(const engine::Point& position, const engine::Size& viewSize, float cellWidth, int count,
                             engine::Array* normals, engine::Array* selecteds, bool frameFlag, engine::Array* labels,
                             engine::Ref* target, engine::SEL_EventHandler selector, bool scrollable,
                             const std::string& group, int selectedId, const engine::Rect& clipRect,
                             bool topImageMode, engine::Array* pairs) {
    if (!engine::Layer::init()) return false;
    m_position = position;
    m_viewSize = viewSize;
    m_cellWidth = cellWidth;
    m_frameFlag = frameFlag;
    m_scrollable = scrollable;
    m_target = target;
    m_selector = selector;
    m_group = group;
    m_selectedId = selectedId;
    m_clipRect = clipRect;
    m_topImageMode = topImageMode;
    if (pairs) {
        TabFilter::Result kept = TabFilter::apply(count, pairs, normals, selecteds, labels);
        engine::assignRetained(m_normals, kept.normals);
        engine::assignRetained(m_selecteds, kept.secondary);
        engine::assignRetained(m_labels, kept.labels);
        engine::assignRetained(m_pairs, kept.ids);
        m_cellCount = kept.count;
    } else {
        engine::assignRetained(m_normals, copyOf(normals));
        engine::assignRetained(m_selecteds, copyOf(selecteds));
        engine::assignRetained(m_labels, labels);
        m_cellCount = count < 0 ? 0 : count;
    }

    engine::TableView* table = engine::TableView::create(this, viewSize);
    if (!table) return false;
    m_tableView = table;
    table->setDirection(engine::ScrollViewDirection::Horizontal);
    table->setDelegate(this);
    table->setTouchEnabled(scrollable);
    table->setPosition(position.x - viewSize.width / 2, position.y);
    addChild(table);
    table->reloadData();
    return true;
}

int RadioViewLayer::idForIndex(int idx) const {
    if (m_pairs) {
        auto* id = m_pairs->objectAt<engine::String>(static_cast<std::size_t>(idx));
        return id ? id->intValue() : idx;
    }
    return idx;
}

engine::Size RadioViewLayer::cellSizeForTable(engine::TableView*) { return engine::Size(m_cellWidth, m_viewSize.height); }

int RadioViewLayer::numberOfCellsInTableView(engine::TableView*) { return m_cellCount; }

engine::TableViewCell* RadioViewLayer::tableCellAtIndex(engine::TableView*, int idx) {
    engine::TableViewCell* cell = engine::TableViewCell::create();
    if (!cell || idx < 0 || static_cast<std::size_t>(idx) >= m_normals->count()) return cell;
    const char* normal = nameAt(m_normals, idx);
    const char* second = nameAt(m_selecteds, idx);
    RadioButton* button = m_topImageMode ? RadioButton::create(normal, second, m_frameFlag, m_group, true)
                                         : RadioButton::create(normal, second, m_frameFlag, m_group);
    if (!button) return cell;
    button->setID(idForIndex(idx));
    if (m_labels) {
        if (auto* label = m_labels->objectAt<engine::LabelTTF>(static_cast<std::size_t>(idx))) button->setBtnName(label);
    }
    button->setTouchRect(m_clipRect);
    button->setTouchEvent(m_target, m_selector);
    button->setXYTouch(kCellTolerance, kCellTolerance);
    button->setAnchorPoint(engine::Point(0, 0));
    button->setPosition(0, 0);
    if (button->getID() == m_selectedId) button->recoverBtnDisFrame();
    cell->addChild(button);
    return cell;
}

void RadioViewLayer::waitGroupMsg(engine::Ref* sender) {
    if (auto* button = dynamic_cast<BaseButton*>(sender)) m_selectedId = button->getID();
}

void RadioViewLayer::waitGroupPlusMsg(engine::Ref* idString) {
    if (auto* text = dynamic_cast<engine::String*>(idString)) m_selectedId = text->intValue();
}

void RadioViewLayer::onEnter() {
    engine::Layer::onEnter();
    auto* nc = engine::NotificationCenter::getInstance();
    nc->addObserver(this, callfuncO_selector(RadioViewLayer::waitGroupMsg), m_group);
    nc->addObserver(this, callfuncO_selector(RadioViewLayer::waitGroupPlusMsg), RadioGroup::plus(m_group));
}

void RadioViewLayer::onExit() {
    auto* nc = engine::NotificationCenter::getInstance();
    nc->removeObserver(this, m_group);
    nc->removeObserver(this, RadioGroup::plus(m_group));
    engine::Layer::onExit();
}
