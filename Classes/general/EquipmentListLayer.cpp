/*
 * Fills a table with candidate items from a reply, tracks one radio choice and reports the
 * confirmed id through the notification center. init must run before showList, which places its
 * parts around the centre computed there and stores the rows that the table callbacks read later.
 * A radio press moves m_selectedId and notes whether that item has a wearer. Confirming compares
 * the choice with m_currentId, then asks for a choice, closes, opens a dialog or posts the id.
 */
#include "general/EquipmentListLayer.h"

#include <algorithm>

#include "base/GuideNotices.h"
#include "base/JsonRead.h"
#include "base/RecordDict.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/labels/LabelTTF.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/views/TableViewCell.h"
#include "general/EquipmentListBar.h"
#include "socket/InputMessage.h"
#include "socket/SocketDataAndLoad.h"
#include "ui/BaseButton.h"
#include "ui/GeneralNotioceDialog.h"
#include "ui/ScreenParts.h"
#include "ui/VariableLabelTTF.h"

using engine::Point;

namespace {
// The width also serves as the width of each cell. At 70 per cell the height of 310 shows a little
// over four rows.
const engine::Size kTableSize(299, 310);

// Per slot 1-8: the counter's word, the slot's name, where such items come from.
struct SlotWords {
    // Follows the item count directly, so three weapons read "当前有3件武器".
    const char* counter;
    const char* name;
    const char* source;
};
// Indexed by slot - 1, so the order must follow the slot numbers: slot 5 reads entry 4, the "披风"
// words.
const SlotWords kSlotWords[] = {
    {"件武器", "武器", "任务"}, {"件衣服", "衣服", "任务"}, {"件坐骑", "坐骑", "任务"},
    {"件策书", "策书", "任务"}, {"件披风", "披风", "活动-三国战役"}, {"件兵符", "兵符", "任务"},
    {"件帽子", "帽子", "活动-三国战役"}, {"件宝物", "宝物", "任务"},
};
const SlotWords kNoWords = {"", "", ""};
// A slot outside 1-8 gets empty words, so the labels lose those pieces and the array is not read
// out of range.
const SlotWords& wordsOf(int slot) { return slot >= 1 && slot <= 8 ? kSlotWords[slot - 1] : kNoWords; }

// Accepts a null child but leaves the caller's pointer as it was, so the caller must assign that
// pointer again afterwards.
void removeFrom(engine::Node* parent, engine::Node* child) {
    if (child) parent->removeChild(child, true);
}
} // namespace

EquipmentListLayer::~EquipmentListLayer() = default;

bool EquipmentListLayer::init() {
    if (!GameBackLayer::init()) return false;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    m_centre = Point(win.width / 2, win.height / 2);
    // The inherited panel is not wanted here; clearing the pointer keeps it from referring to a
    // removed child.
    if (m_panel) {
        removeChild(m_panel, true);
        m_panel = nullptr;
    }
    // A window height of 568 puts the picture at y = 568 - 70 = 498; any other height puts it 25
    // below the top.
    ScreenParts::frameSprite(this, "0002_0030.png", Point(m_centre.x, win.height - (win.height == 568 ? 70 : 25)), 1);
    return true;
}

void EquipmentListLayer::showList(InputMessage* reply, int slot, int wornId) {
    const float cx = m_centre.x;
    const float cy = m_centre.y;
    m_rows.reset(reply, {"m", "equipdto"});
    const int n = m_rows.count();
    const SlotWords& words = wordsOf(slot);

    // The counter, hint and table are replaced on each call, so the list can be shown again with a
    // new reply without stacking old labels.
    removeFrom(this, m_counter);
    m_counter = VariableLabelTTF::create();
    if (m_counter) {
        m_counter->addTTF(ScreenParts::tr("当前有"), ScreenParts::kFont, 12);
        m_counter->addTTF(std::to_string(n), ScreenParts::kFont, 12, engine::colors::green);
        m_counter->addTTF(ScreenParts::tr(words.counter), ScreenParts::kFont, 12);
        m_counter->setPosition(cx - 10, cy + 165);
        addChild(m_counter, 1);
    }
    removeFrom(this, m_hint);
    // Must be cleared here, because the next step assigns it only for an empty list; otherwise it
    // would still point to the removed label.
    m_hint = nullptr;
    if (n == 0 && (m_hint = VariableLabelTTF::create())) {
        m_hint->addTTF(ScreenParts::tr("您当前没有"), ScreenParts::kFont, 14);
        m_hint->addTTF(ScreenParts::tr(words.name), ScreenParts::kFont, 14, engine::colors::green);
        m_hint->addTTF(ScreenParts::tr(",完成"), ScreenParts::kFont, 14);
        m_hint->addTTF(ScreenParts::tr(words.source), ScreenParts::kFont, 14, engine::colors::green);
        m_hint->addTTF(ScreenParts::tr("即有机会获得"), ScreenParts::kFont, 14);
        // Centred by its total width, which is known only once all five pieces have been added.
        m_hint->setPosition(cx - m_hint->getTotalWidth() / 2, cy);
        addChild(m_hint, 1);
    }

    m_generalName = reply ? jsonString(reply->value, {"m", "generalName"}) : std::string();
    // The worn item becomes the initial choice only if the reply lists it. Otherwise both ids keep
    // their values, kNone on a first showing, and confirming asks for a choice.
    for (int i = 0; i < n; ++i) {
        if (jsonInt(m_rows.record(i), "equipId") == wornId) m_selectedId = m_currentId = wornId;
    }

    // Built once and kept over repeated calls, unlike the labels and the table.
    if (!m_ensureBtn) {
        m_ensureBtn = ScreenParts::button(this, "0008_0060.png", "0008_0061.png", Point(cx - 110, cy + 172), this,
                                          event_selector(EquipmentListLayer::pressEnsureBtn), 0,
                                          ScreenParts::tr("确 定"), 12, 1);
        if (m_ensureBtn) m_ensureBtn->setXYTouch(25, 25);
    }
    // Comes last because the cells are built from m_rows and m_selectedId, which must already hold
    // the new reply and choice.
    removeFrom(this, m_table);
    m_table = ScreenParts::table(this, this, kTableSize, Point(cx - 155.375f, cy - 160),
                                 engine::ScrollViewDirection::Vertical, true);
}

engine::Size EquipmentListLayer::cellSizeForTable(engine::TableView*) {
    return engine::Size(kTableSize.width, kCellHeight);
}

// Short lists are padded with blank cells: two items give four cells, and seven items give seven.
int EquipmentListLayer::numberOfCellsInTableView(engine::TableView*) { return std::max(m_rows.count(), kMinCells); }

engine::TableViewCell* EquipmentListLayer::tableCellAtIndex(engine::TableView* table, int idx) {
    engine::TableViewCell* cell = ScreenParts::emptyCell(table);
    engine::Dictionary* row = m_rows.at(idx);
    // A cell without a row stays blank, as the padding cells from numberOfCellsInTableView do.
    if (!row) return cell;
    EquipmentListBar* bar = EquipmentListBar::create();
    if (!bar) {
        engine::log("EquipmentListLayer: no row picture %s", EquipmentListBar::kImage);
        return cell;
    }
    bar->setAnchorPoint(Point(0, 0));
    // Passes the present choice, not the worn id, so a cell rebuilt after a radio press still
    // marks the row last chosen.
    bar->addEquipmentListInfo(m_selectedId, row, this, event_selector(EquipmentListLayer::waitRadioBtnPressedMsg));
    cell->addChild(bar);
    return cell;
}

// The cast gives null for a cell whose content is not an item row, so callers must check the
// result.
EquipmentListBar* EquipmentListLayer::rowAt(int idx) const {
    return dynamic_cast<EquipmentListBar*>(ScreenParts::cellContent(m_table, idx));
}

// The button's id is an equipId, not a row index, so the record is found by searching for that id.
void EquipmentListLayer::waitRadioBtnPressedMsg(engine::Ref* sender, unsigned int) {
    auto* button = dynamic_cast<BaseButton*>(sender);
    if (!button) return;
    m_selectedId = button->getID();
    // Reset before the search so that a flag from the previous choice cannot carry over to an item
    // that has no wearer.
    m_wornElsewhere = false;
    for (int i = 0; i < m_rows.count(); ++i) {
        if (jsonInt(m_rows.record(i), "equipId") != m_selectedId) continue;
        engine::Dictionary* row = m_rows.at(i);
        // A non-empty wearer name is what marks the item as worn by a general.
        m_wornElsewhere = !RecordDict::text(row, "generalName").empty();
        m_selectedName = RecordDict::text(row, "equipname");
        break;
    }
    GuideNotices::postWhileGuiding();
}

void EquipmentListLayer::pressEnsureBtn(engine::Ref*, unsigned int) {
    GuideNotices::postWhileGuiding();
    // With items on offer the player is asked to choose one; with an empty list there is nothing
    // to choose, so the button just closes it.
    if (m_selectedId == kNone) {
        if (m_rows.count() > 0)
            SocketDataAndLoad::popMessage(ScreenParts::tr("请先选择装备"), 10);
        else
            ScreenParts::removeHeld(this);
        return;
    }
    // Confirming the item already worn changes nothing, so the list closes without posting
    // kChosenMsg.
    if (m_selectedId == m_currentId) {
        ScreenParts::removeHeld(this);
        return;
    }
    if (!m_wornElsewhere) {
        announceAndClose();
        return;
    }
    GeneralNotioceDialog* dialog = GeneralNotioceDialog::create();
    if (!dialog) return;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    // The first gap takes the chosen item's name, stored by the radio press, and the second the
    // general's name from the reply.
    const std::string text = ScreenParts::fill("确定将(%s)装备替换给(%s)武将装备吗？", {m_selectedName, m_generalName});
    if (engine::LabelTTF* body = engine::LabelTTF::create(text, ScreenParts::kFont, 12, engine::Size(0.8f * win.width, 0),
                                                          engine::TextHAlignment::Center)) {
        body->setPosition(win.width / 2, win.height / 2 + 10);
        dialog->addTTF(body);
    }
    dialog->addBtn(this, event_selector(EquipmentListLayer::pressDialogEnsureBtn));
    // Depth 10 puts the dialog above the list's own parts, which are added at depth 1. The list
    // stays open until the dialog's button is pressed.
    addChild(dialog, 10);
}

void EquipmentListLayer::pressDialogEnsureBtn(engine::Ref*, unsigned int) { announceAndClose(); }

void EquipmentListLayer::announceAndClose() {
    // Removal can drop the last reference to this layer, and an observer may remove it during the
    // post. The extra reference keeps it alive until both steps are done.
    retain();
    engine::NotificationCenter::getInstance()->postNotification(
        kChosenMsg, engine::String::create(std::to_string(m_selectedId)));
    ScreenParts::removeHeld(this);
    release();
}
