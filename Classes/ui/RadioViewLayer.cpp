/*
 * Builds the cells of a tab bar on demand and remembers which tab is selected. Both create
 * overloads end in initBar, which stores the selection state and leaves the layout to the base.
 * The table then asks tableCellAtIndex for cells, while the two notification handlers keep
 * m_selectedId current. Buttons in built cells restyle themselves from the same messages, so the
 * stored id matters for cells made later.
 */
#include "ui/RadioViewLayer.h"

#include "engine/base/Values.h"
#include "engine/labels/LabelTTF.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/views/TableViewCell.h"
#include "ui/RadioButton.h"
#include "ui/RadioGroup.h"

// Passes false and null for the last two arguments of initBar: the selected pictures are full
// button images and no entry is filtered out.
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

// Differs from the other overload in its arguments: there is no scroll flag, as true is passed on,
// and the overlay mode and filter pairs take its place.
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

bool RadioViewLayer::initBar(const engine::Point& position, const engine::Size& viewSize, float cellWidth, int count,
                             engine::Array* normals, engine::Array* selecteds, bool frameFlag, engine::Array* labels,
                             engine::Ref* target, engine::SEL_EventHandler selector, bool scrollable,
                             const std::string& group, int selectedId, const engine::Rect& clipRect,
                             bool topImageMode, engine::Array* pairs) {
    // Stored before the base set-up, so a cell requested during that call would already find the
    // group, the mode and the selected id.
    m_scrollable = scrollable;
    m_group = group;
    m_selectedId = selectedId;
    m_topImageMode = topImageMode;
    return initButtonBar(position, viewSize, cellWidth, count, normals, selecteds, labels, frameFlag, target, selector,
                         clipRect, pairs, scrollable);
}

engine::TableViewCell* RadioViewLayer::tableCellAtIndex(engine::TableView*, int idx) {
    engine::TableViewCell* cell = engine::TableViewCell::create();
    // An index without an entry still gets a cell, just an empty one. The same happens below when
    // the button cannot be made, so the table keeps its spacing.
    if (!cell || !hasEntry(idx)) return cell;
    const char* normal = normalAt(idx);
    const char* second = secondaryAt(idx);
    // The second name means the selected picture in one mode and the overlay in the other, so the
    // mode decides which overload reads it.
    RadioButton* button = m_topImageMode ? RadioButton::create(normal, second, m_frameFlag, m_group, true)
                                         : RadioButton::create(normal, second, m_frameFlag, m_group);
    if (!button) return cell;
    // Must come before the comparison with m_selectedId below, and before recoverBtnDisFrame,
    // which copies this id as the button's selected one.
    button->setID(idForIndex(idx));
    if (m_labels) {
        // The label is the node from the bar's own array, not a copy, so a cell that is made again
        // gets the same node.
        if (auto* label = m_labels->objectAt<engine::LabelTTF>(static_cast<std::size_t>(idx))) button->setBtnName(label);
    }
    button->setTouchRect(m_clipRect);
    button->setTouchEvent(m_target, m_selector);
    button->setXYTouch(kCellTolerance, kCellTolerance);
    button->setAnchorPoint(engine::Point(0, 0));
    button->setPosition(0, 0);
    // Restores the look without a callback or a post, so scrolling a tab back into view does not
    // count as a press. If id 2 was selected and the player then pressed 3, a re-made cell for 2
    // compares 2 with 3 and stays unselected.
    if (button->getID() == m_selectedId) button->recoverBtnDisFrame();
    cell->addChild(button);
    return cell;
}

// Takes the id from the pressed button. A sender that is not a button leaves the selection as it
// was.
void RadioViewLayer::waitGroupMsg(engine::Ref* sender) {
    if (auto* button = dynamic_cast<BaseButton*>(sender)) m_selectedId = button->getID();
}

// The text "2" selects id 2 even when that tab has no cell at the moment; it shows as selected
// once its cell is made.
void RadioViewLayer::waitGroupPlusMsg(engine::Ref* idString) {
    if (auto* text = dynamic_cast<engine::String*>(idString)) m_selectedId = text->intValue();
}

void RadioViewLayer::onEnter() {
    engine::Layer::onEnter();
    auto* nc = engine::NotificationCenter::getInstance();
    // Uses m_group, which initBar has set by then. Both messages are needed: one for presses, the
    // other for selection from code.
    nc->addObserver(this, callfuncO_selector(RadioViewLayer::waitGroupMsg), m_group);
    nc->addObserver(this, callfuncO_selector(RadioViewLayer::waitGroupPlusMsg), RadioGroup::plus(m_group));
}

void RadioViewLayer::onExit() {
    auto* nc = engine::NotificationCenter::getInstance();
    // The names must match those in onEnter. Messages posted while the bar is out of the scene do
    // not reach it, and m_selectedId keeps its last value.
    nc->removeObserver(this, m_group);
    nc->removeObserver(this, RadioGroup::plus(m_group));
    engine::Layer::onExit();
}
