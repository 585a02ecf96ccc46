/*
 * Lets the player pick one general or several and hands the choice back by notification.
 * generalUpgrade sets the mode and alreadySelectedID brings in earlier picks; both should run
 * before the rows are built, because each row gets the mode and the picks at that moment. A list
 * reply goes through reflushFormation, which rebuilds the rows and the table. Presses change
 * m_chosenId in single mode or m_chosenIds in multiple mode. The confirm button posts the matching
 * answer and closes the layer.
 */
#include "general/GeneralUpgradeLayer.h"

#include <algorithm>

#include "MainMenuLayer.h"
#include "base/GuideNotices.h"
#include "base/JsonRead.h"
#include "base/RecordDict.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/views/TableViewCell.h"
#include "general/GeneralUpgradeListBar.h"
#include "socket/InputMessage.h"
#include "socket/MessageRoutes.h"
#include "socket/SocketDataAndLoad.h"
#include "team/TeamButtonMsgLayer.h"
#include "ui/BaseButton.h"
#include "ui/MultipleButton.h"
#include "ui/ScreenParts.h"
#include "ui/VariableLabelTTF.h"

using engine::Point;

namespace {
engine::NotificationCenter* notices() { return engine::NotificationCenter::getInstance(); }
const engine::Size kTableSize(299, 310);

// The general the picker leaves out.
bool notMasked(const Json::Value& general, int maskId) { return jsonInt(general, "generalid") != maskId; }

// "<before><n in green><after>", "Thonburi" 12, at a place; replaces *label.
void showCount(engine::Node* parent, VariableLabelTTF** label, const char* before, int n, const char* after,
               const Point& at) {
    // The label is passed by address so that the caller's member follows the replacement: the old
    // label leaves its parent first, and the member ends up as the new label or null. A count of 3
    // in the chosen label reads "已选择3个" with a green 3.
    if (*label) parent->removeChild(*label, true);
    *label = VariableLabelTTF::create();
    if (!*label) return;
    (*label)->addTTF(ScreenParts::tr(before), ScreenParts::kFont, 12);
    (*label)->addTTF(std::to_string(n), ScreenParts::kFont, 12, engine::colors::green);
    (*label)->addTTF(ScreenParts::tr(after), ScreenParts::kFont, 12);
    (*label)->setPosition(at);
    parent->addChild(*label, 1);
}
} // namespace

GeneralUpgradeLayer::~GeneralUpgradeLayer() = default;

bool GeneralUpgradeLayer::init() {
    if (!GameBackLayer::init()) return false;
    m_win = engine::Director::getInstance()->getWinSize();
    setBgVisible(false);
    // The title sits lower on a window 568 high: y is 568 - 68 = 500 there, while a height of 480
    // gives 480 - 23 = 457.
    ScreenParts::frameSprite(this, "0008_0000.png",
                             Point(m_win.width / 2, m_win.height - (m_win.height == 568 ? 68 : 23)), 1);
    m_ensureBtn = ScreenParts::button(this, "0008_0060.png", "0008_0061.png",
                                      Point(m_win.width / 2 - 115, m_win.height / 2 + 172), this,
                                      event_selector(GeneralUpgradeLayer::ensureBtnPress), kEnsureId,
                                      ScreenParts::tr("确 定"), 12, 1);
    if (m_ensureBtn) m_ensureBtn->expansionTouchRect(0, -7, 0, 20);
    return true;
}

const MessageRoutes& GeneralUpgradeLayer::routes() {
    // Both list messages lead to the same handler, since each reply carries its generals under the
    // same path.
    static const MessageRoutes r{{{kFormationListMsg, msg_selector(GeneralUpgradeLayer::reflushFormation)},
                                  {kRankUpListMsg, msg_selector(GeneralUpgradeLayer::reflushFormation)}},
                                 {{MultipleButton::kWarnMsg,
                                   callfuncO_selector(GeneralUpgradeLayer::waitMultipleButtonWarnMsg)},
                                  {TeamButtonMsgLayer::kBackToBossListMsg,
                                   callfuncO_selector(GeneralUpgradeLayer::waitBackToBossListMsg)}}};
    return r;
}

void GeneralUpgradeLayer::onEnter() {
    GameBackLayer::onEnter();
    routes().enter(this);
}

void GeneralUpgradeLayer::onExit() {
    routes().leave(this);
    GameBackLayer::onExit();
}

// A mode other than these two changes nothing. The tick-all button exists only once multiple mode
// has been set, and calling again does not add a second one.
void GeneralUpgradeLayer::generalUpgrade(int mode) {
    if (mode == kSingle) {
        m_mode = kSingle;
    } else if (mode == kMultiple) {
        m_mode = kMultiple;
        if (!m_allBtn) {
            m_allBtn = ScreenParts::button(this, "0008_0060.png", "0008_0061.png",
                                           Point(m_win.width / 2, m_win.height / 2 + 172), this,
                                           event_selector(GeneralUpgradeLayer::allBtn), kAllId,
                                           ScreenParts::tr("一键勾选"), 12, 1);
            if (m_allBtn) m_allBtn->expansionTouchRect(0, -7, 0, 20);
        }
    }
}

void GeneralUpgradeLayer::alreadySelectedID(engine::Array* ids) {
    // Null or an empty list leaves both the picks and the label as they were.
    if (!ids || ids->count() == 0) return;
    for (engine::Ref* r : *ids) {
        auto* text = dynamic_cast<engine::String*>(r);
        const int id = text ? text->intValue() : 0;
        // The search keeps each id once, so handing in the same picks again does not lengthen the
        // list. The order of first arrival is kept and is also the order of the answer.
        if (std::find(m_chosenIds.begin(), m_chosenIds.end(), id) == m_chosenIds.end()) m_chosenIds.push_back(id);
    }
    showCount(this, &m_chosenLabel, "已选择", static_cast<int>(ids->count()), "个",
              Point(m_win.width / 2 + 60, m_win.height / 2 + 165));
}

void GeneralUpgradeLayer::cleanData() {
    // The rows hold the records the cells show: the table goes first.
    if (m_table) {
        removeChild(m_table, true);
        m_table = nullptr;
    }
    // Only the rows go; m_chosenId and m_chosenIds are kept, so the picks survive a new list.
    m_rows.clear();
}

void GeneralUpgradeLayer::reflushFormation(InputMessage* msg) {
    cleanData();
    // The filter receives m_maskId as its number and drops the general with that id, so the count
    // shown below leaves it out as well.
    m_rows.reset(msg, {"m", "generals"}, false, &notMasked, m_maskId);
    showTableView(m_rows.count());
}

void GeneralUpgradeLayer::showTableView(int n) {
    if (m_table) {
        removeChild(m_table, true);
        m_table = nullptr;
    }
    // Set before the table is made, because the cell count and the cells are read from it.
    m_shownCount = n;
    m_table = ScreenParts::table(this, this, kTableSize, Point(m_win.width / 2 - 155.375f, m_win.height / 2 - 160),
                                 engine::ScrollViewDirection::Vertical, true);
    showCount(this, &m_countLabel, "当前有", n, "个武将", Point(m_win.width / 2 - 155, m_win.height / 2 + 185));
}

engine::Size GeneralUpgradeLayer::cellSizeForTable(engine::TableView*) {
    return engine::Size(kTableSize.width, kCellHeight);
}

int GeneralUpgradeLayer::numberOfCellsInTableView(engine::TableView*) {
    // With 1 general and a larger kMinCells, the rest of the cells are blank filler.
    return std::max(m_shownCount, kMinCells);
}

engine::TableViewCell* GeneralUpgradeLayer::tableCellAtIndex(engine::TableView* table, int idx) {
    engine::TableViewCell* cell = ScreenParts::emptyCell(table);
    // An index from m_shownCount on is a filler cell, so the rows are not asked for it.
    engine::Dictionary* record = idx < m_shownCount ? m_rows.at(idx) : nullptr;
    if (!record) return cell;
    GeneralUpgradeListBar* bar = GeneralUpgradeListBar::create();
    if (!bar) {
        engine::log("GeneralUpgradeLayer: no row picture %s", GeneralUpgradeListBar::kImage);
        return cell;
    }
    bar->setPosition(kTableSize.width / 2, kCellHeight / 2);
    // The row gets the single pick and the list of picks along with the mode, so a cell rebuilt
    // while scrolling can show the present choice in either mode.
    bar->addGeneralUpgradeListInfo(record, m_mode, RecordDict::number(record, "generalid"), m_chosenId, m_chosenIds,
                                   this, event_selector(GeneralUpgradeLayer::waitRadioBtnPressedMsg));
    bar->setEquipmentBtnEvent(this, nullptr);
    cell->addChild(bar);
    return cell;
}

GeneralUpgradeListBar* GeneralUpgradeLayer::rowAt(int idx) const {
    // Null for a blank cell, whose content is not a row bar.
    return dynamic_cast<GeneralUpgradeListBar*>(ScreenParts::cellContent(m_table, idx));
}

void GeneralUpgradeLayer::showChosenLabel() {
    showCount(this, &m_chosenLabel, "已选择", static_cast<int>(m_chosenIds.size()), "个",
              Point(m_win.width / 2 + 60, m_win.height / 2 + 165));
}

void GeneralUpgradeLayer::waitRadioBtnPressedMsg(engine::Ref* sender, unsigned int) {
    auto* button = dynamic_cast<BaseButton*>(sender);
    if (!button) return;
    GuideNotices::postWhileGuiding();
    const int id = button->getID();
    // In single mode the new id simply replaces the old one, and no count is shown.
    if (m_mode == kSingle) {
        m_chosenId = id;
        return;
    }
    // In multiple mode only a check box can change the picks, as updateTicked needs the box itself
    // and not just its id.
    auto* box = dynamic_cast<MultipleButton*>(button);
    if (!box) return;
    MultipleButton::updateTicked(box, m_chosenIds);
    showChosenLabel();
}

void GeneralUpgradeLayer::allBtn(engine::Ref*, unsigned int) {
    // Works on the ids of the whole list, not just the built cells, up to kMaxChosen. m_chosenIds
    // is changed in place, so the label is redrawn afterwards.
    MultipleButton::tickAll(m_rows.ints("generalid"), m_chosenIds, kMaxChosen);
    showChosenLabel();
}

void GeneralUpgradeLayer::closeHeld() {
    // Removal can drop the last reference while a method of this object is still running. The
    // extra one keeps it alive until release, after which no member may be touched; the callers
    // therefore return at once.
    retain();
    MainMenuLayer::removeLayer(this);
    release();
}

void GeneralUpgradeLayer::ensureBtnPress(engine::Ref*, unsigned int) {
    GuideNotices::postWhileGuiding();
    if (m_mode == kSingle) {
        // Nothing picked yet: the notice is shown and the layer stays open.
        if (m_chosenId == kNone) {
            SocketDataAndLoad::popMessage(ScreenParts::tr("请先选择武将"), 10);
            return;
        }
        // The answer goes out before closing, while the layer and its picks still exist. A pick of
        // 12 is sent as the text "12".
        notices()->postNotification(kRadioAnswerMsg, engine::String::create(std::to_string(m_chosenId)));
        closeHeld();
        return;
    }
    if (!m_chosenIds.empty()) {
        // The several ids travel as an array of texts, the same form that alreadySelectedID takes
        // in.
        engine::Array* ids = engine::Array::create();
        for (int id : m_chosenIds) ids->addObject(engine::String::create(std::to_string(id)));
        notices()->postNotification(kMultipleAnswerMsg, ids);
        closeHeld();
        return;
    }
    // With generals to choose from, an empty choice keeps the layer open. With an empty list there
    // is nothing to pick, so the button just closes it without posting an answer.
    if (m_rows.count() > 0) {
        SocketDataAndLoad::popMessage(ScreenParts::tr("请先选择武将"), 10);
        return;
    }
    closeHeld();
}

void GeneralUpgradeLayer::waitMultipleButtonWarnMsg(engine::Ref* maxText) {
    auto* text = dynamic_cast<engine::String*>(maxText);
    SocketDataAndLoad::popMessage(
        ScreenParts::fill("每次升级最多只能选择%d张武将卡", {std::to_string(text ? text->intValue() : 0)}), 10);
}

// Goes through closeBtnPressed and not ensureBtnPress, so the current picks are not posted from
// here.
void GeneralUpgradeLayer::waitBackToBossListMsg(engine::Ref*) { closeBtnPressed(nullptr, 0); }
