/*
 * Lists cards from the server and sends back the ids of the ticked ones to be discarded. init
 * builds the buttons and asks for the list; getListMsg fills m_rows and makes a new table, which
 * then asks this layer for its cells. Ticks live in m_selected, shared by the row check boxes, the
 * tick-all button and the discard request. Each discard reply asks for the list again, which
 * starts the cycle over.
 */
#include "legacy/EXPCardLayer.h"

#include "base/JsonRead.h"
#include "base/RecordDict.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/labels/LabelTTF.h"
#include "engine/views/TableViewCell.h"
#include "general/GeneralUpgradeListBar.h"
#include "socket/GameCommand.h"
#include "socket/InputMessage.h"
#include "socket/MessageRoutes.h"
#include "socket/SocketDataAndLoad.h"
#include "ui/BaseButton.h"
#include "ui/ListFill.h"
#include "ui/MultipleButton.h"
#include "ui/ScreenParts.h"

using engine::Point;

namespace {
// The picker rows' check-box mode.
constexpr int kMultipleMode = 1;
} // namespace

EXPCardLayer::~EXPCardLayer() = default;

bool EXPCardLayer::init() {
    if (!engine::Layer::init()) return false;
    m_win = engine::Director::getInstance()->getWinSize();
    const float cx = m_win.width / 2;
    const float cy = m_win.height / 2;
    m_tickAllBtn = ScreenParts::button(this, "0008_0060.png", "0008_0061.png", Point(cx, cy + 150), this,
                                       event_selector(EXPCardLayer::pressBtn), kTickAllId, ScreenParts::tr("一键勾选"), 12);
    m_discardBtn = ScreenParts::button(this, "0008_0060.png", "0008_0061.png", Point(cx - 100, cy + 150), this,
                                       event_selector(EXPCardLayer::pressBtn), kDiscardId, ScreenParts::tr("丢弃"), 12);
    ScreenParts::label(this, ScreenParts::tr("经验卡:"), 12, Point(cx + 75, cy + 150));
    // Anchored at its left edge, so a longer number grows to the right, away from the caption.
    m_countLabel = ScreenParts::label(this, "0", 12, Point(cx + 95, cy + 150), engine::colors::green, Point(0, 0.5f));
    // The reply arrives through the routes that onEnter registers, so the layer has to be in the
    // scene to receive it.
    sendMsgGetList();
    return true;
}

const MessageRoutes& EXPCardLayer::routes() {
    // One table serves every instance; enter and leave tie it to a particular layer.
    static const MessageRoutes r{{{kListMsg, msg_selector(EXPCardLayer::getListMsg)},
                                  {kDiscardMsg, msg_selector(EXPCardLayer::getDiscardMsg)}},
                                 {{MultipleButton::kWarnMsg,
                                   callfuncO_selector(EXPCardLayer::waitMultipleButtonWarnMsg)}}};
    return r;
}

void EXPCardLayer::onEnter() {
    engine::Layer::onEnter();
    routes().enter(this);
}

void EXPCardLayer::onExit() {
    routes().leave(this);
    engine::Layer::onExit();
}

void EXPCardLayer::sendMsgGetList() { GameCommand::send(kListMsg); }

void EXPCardLayer::getListMsg(InputMessage* msg) {
    // The rows hold the records the cells show: the table goes first.
    if (m_table) removeChild(m_table, true);
    m_table = nullptr;
    m_rows.reset(msg, {"m", "exps"});
    m_cardCount = m_rows.count();
    // Ticks refer to the old list, and a discarded id must not go out again with the next request.
    m_selected.clear();
    if (m_countLabel) m_countLabel->setString(std::to_string(m_cardCount));
    // An empty list leaves m_table null and the count at 0.
    if (m_cardCount == 0) return;
    m_table = ScreenParts::table(this, this, m_tableSize, Point(m_win.width / 2 - 150.375f, m_win.height / 2 - 160),
                                 engine::ScrollViewDirection::Vertical);
}

engine::Size EXPCardLayer::cellSizeForTable(engine::TableView*) { return engine::Size(m_tableSize.width, kRowHeight); }

// At 70 points a row, kMinCells rows take 280 of the view's 290 points.
int EXPCardLayer::numberOfCellsInTableView(engine::TableView*) { return ListFill::cellCount(m_cardCount, kMinCells); }

engine::TableViewCell* EXPCardLayer::tableCellAtIndex(engine::TableView* table, int idx) {
    engine::TableViewCell* cell = ScreenParts::emptyCell(table);
    // A negative record number marks a cell with no card behind it, which is returned blank.
    const int record = ListFill::recordFor(idx, numberOfCellsInTableView(table), m_cardCount);
    engine::Dictionary* row = record < 0 ? nullptr : m_rows.at(record);
    if (!row) return cell;
    GeneralUpgradeListBar* bar = GeneralUpgradeListBar::create();
    if (!bar) {
        engine::log("EXPCardLayer: no row picture %s", GeneralUpgradeListBar::kImage);
        return cell;
    }
    bar->setAnchorPoint(Point(0, 0));
    bar->setPosition(0, 0);
    // The current ticks go in whenever a cell is built, since the table asks for cells again as it
    // scrolls.
    bar->addGeneralUpgradeListInfo(row, kMultipleMode, RecordDict::number(row, "generalid"), -1,
                                   m_selected, this, event_selector(EXPCardLayer::rowCallback));
    cell->addChild(bar);
    return cell;
}

GeneralUpgradeListBar* EXPCardLayer::rowAt(int idx) const {
    // Null for a blank cell, whose content is not a card row.
    return dynamic_cast<GeneralUpgradeListBar*>(ScreenParts::cellContent(m_table, idx));
}

void EXPCardLayer::rowCallback(engine::Ref* sender, unsigned int) {
    if (auto* box = dynamic_cast<MultipleButton*>(sender)) MultipleButton::updateTicked(box, m_selected);
}

void EXPCardLayer::pressBtn(engine::Ref* sender, unsigned int) {
    auto* button = dynamic_cast<BaseButton*>(sender);
    if (!button) return;
    if (button->getID() == kTickAllId) {
        // The ids come from the stored records and not from the cells, so cards scrolled out of
        // view are included.
        MultipleButton::tickAll(m_rows.ints("generalid"), m_selected, kMaxTicked);
        return;
    }
    if (button->getID() != kDiscardId) return;
    if (m_selected.empty()) {
        SocketDataAndLoad::popMessage(ScreenParts::tr("请至少选择一张经验卡"), 10);
        return;
    }
    std::string joined;
    // The comma goes in front of every id but the first: 12, 7 and 31 become "12,7,31" and travel
    // as a single argument.
    for (int id : m_selected) joined += (joined.empty() ? "" : ",") + std::to_string(id);
    GameCommand::send(kDiscardMsg, {joined});
}

void EXPCardLayer::getDiscardMsg(InputMessage* msg) {
    // Any status other than 1 is reported as a failure.
    const bool done = jsonInt(msg->value, {"m", "status"}) == 1;
    SocketDataAndLoad::popMessage(ScreenParts::tr(done ? "丢弃成功" : "丢弃失败"), 10);
    // Reloading after a failure too brings the rows back in line with the server, at the cost of
    // the ticks.
    sendMsgGetList();
}

void EXPCardLayer::waitMultipleButtonWarnMsg(engine::Ref* maxText) {
    // An object that is null or not a string shows 0 as the limit.
    auto* text = dynamic_cast<engine::String*>(maxText);
    SocketDataAndLoad::popMessage(
        ScreenParts::fill("每次最多只能删除%d张经验卡", {std::to_string(text ? text->intValue() : 0)}), 10);
}
