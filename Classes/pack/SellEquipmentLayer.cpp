/*
 * Runs the sale list as a loop of requests and replies: init asks for the items, the reply
 * rebuilds the table, ticks collect ids in m_selection, and the sell button sends them. The sale's
 * reply empties the selection and asks for the list again. m_selection belongs to the layer and
 * not to the cells, so ticks outlive rows that scroll out of view. Message handlers are registered
 * in onEnter and removed in onExit.
 */
#include "pack/SellEquipmentLayer.h"

#include <cstdio>

#include "base/EquipRecords.h"
#include "base/JsonRead.h"
#include "base/StrExt.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/sprites/Sprite.h"
#include "engine/views/TableViewCell.h"
#include "pack/SellEquipmentBar.h"
#include "socket/GameCommand.h"
#include "socket/InputMessage.h"
#include "socket/MessageRoutes.h"
#include "socket/SocketDataAndLoad.h"
#include "ui/BaseButton.h"
#include "ui/MultipleButton.h"
#include "ui/ScreenParts.h"

using engine::Point;

namespace {
engine::NotificationCenter* notices() { return engine::NotificationCenter::getInstance(); }
}

SellEquipmentLayer::~SellEquipmentLayer() = default;

bool SellEquipmentLayer::init() {
    if (!engine::Layer::init()) return false;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    m_centre = Point(win.width / 2, win.height / 2);
    if (engine::Sprite* back = ScreenParts::fileSprite(this, "MainView/0014_0043.jpg", Point(m_centre.x, m_centre.y - 173)))
        back->setAnchorPoint(Point(0.5f, 0));
    m_backBtn = ScreenParts::button(this, "0000_02310.png", "0000_0231.png", Point(m_centre.x - 70, m_centre.y - 155),
                                    this, event_selector(SellEquipmentLayer::pressBtn), kBackId,
                                    ScreenParts::tr("返  回"), 14);
    m_sellBtn = ScreenParts::button(this, "0000_02310.png", "0000_0231.png", Point(m_centre.x + 70, m_centre.y - 155),
                                    this, event_selector(SellEquipmentLayer::pressBtn), kSellId,
                                    ScreenParts::tr("出  售"), 14);
    // The request leaves before onEnter has registered the routes, so the layer must enter the
    // scene before the reply is delivered.
    refleshPackListMsg();
    return true;
}

const MessageRoutes& SellEquipmentLayer::routes() {
    // Built on the first call and shared by later layers of this type; the instance is passed in
    // by enter and leave.
    static const MessageRoutes r{{{kListMsg, msg_selector(SellEquipmentLayer::getPackListMsg)},
                                  {kSellMsg, msg_selector(SellEquipmentLayer::getSellPackMsg)}},
                                 {{MultipleButton::kWarnMsg,
                                   callfuncO_selector(SellEquipmentLayer::waitMultipleButtonWarnMsg)}}};
    return r;
}

void SellEquipmentLayer::onEnter() {
    engine::Layer::onEnter();
    routes().enter(this);
}

void SellEquipmentLayer::onExit() {
    routes().leave(this);
    engine::Layer::onExit();
    // The equipment tab asks again, from the top.
    if (m_sold) notices()->postNotification("RefleshPackListMsg");
}

void SellEquipmentLayer::refleshPackListMsg() { sendPackListMsg(GameCommand::args({"0", "0", "9999"})); }

void SellEquipmentLayer::sendPackListMsg(engine::Array* args) {
    GameCommand::send(kListMsg, args);
}

void SellEquipmentLayer::sendSellPackMsg(engine::Array* args) {
    GameCommand::send(kSellMsg, args);
}

void SellEquipmentLayer::getPackListMsg(InputMessage* msg) {
    notices()->postNotification("PackMainLayerRefleshJBAndYB");
    // The reply's last item is shown first.
    m_rows.reset(msg, {"m", "storehousedto"}, true);
    m_rowCount = m_rows.count();
    // The rows and their count are replaced before the new table is made, so whatever the table
    // asks for comes from this reply. Because the table itself is new, the old scroll position is
    // not carried over.
    if (m_table) {
        removeChild(m_table, true);
        m_table = nullptr;
    }
    m_table = ScreenParts::table(this, this, m_tableSize, Point(m_centre.x - 140, m_centre.y - 140),
                                 engine::ScrollViewDirection::Vertical, true);
}

engine::Size SellEquipmentLayer::cellSizeForTable(engine::TableView*) {
    return engine::Size(m_tableSize.width, kCellHeight);
}

int SellEquipmentLayer::numberOfCellsInTableView(engine::TableView*) {
    // Short lists are padded with empty cells: two items still give 4 cells, 320 high in all,
    // which is more than the table's height of 285.
    return m_rowCount < kMinCells ? kMinCells : m_rowCount;
}

engine::TableViewCell* SellEquipmentLayer::tableCellAtIndex(engine::TableView* table, int idx) {
    engine::TableViewCell* cell = ScreenParts::emptyCell(table);
    engine::Dictionary* row = m_rows.at(idx);
    // Padding cells end here: with two items, indexes 2 and 3 have no row and stay blank.
    if (!row) return cell;
    SellEquipmentBar* bar = SellEquipmentBar::create();
    if (!bar) {
        engine::log("SellEquipmentLayer: no row picture");
        return cell;
    }
    bar->showInfo(row, m_selection, this, event_selector(SellEquipmentLayer::waitRadioBtnPressedMsg));
    cell->addChild(bar);
    return cell;
}

void SellEquipmentLayer::waitRadioBtnPressedMsg(engine::Ref* sender, unsigned int) {
    // The selection is handed over to be updated in place, and rows built later read their ticks
    // from it. A sender of another type changes nothing.
    if (auto* box = dynamic_cast<MultipleButton*>(sender)) MultipleButton::updateTicked(box, m_selection);
}

void SellEquipmentLayer::waitMultipleButtonWarnMsg(engine::Ref* maxText) {
    auto* text = dynamic_cast<engine::String*>(maxText);
    std::string toast = ScreenParts::tr("每次最多只能删除%d个装备");
    // A notice carrying the text "8" puts 8 in place of %d; an object that is no string shows 0.
    StrExt::replace_all_distinct(toast, "%d", std::to_string(text ? text->intValue() : 0));
    SocketDataAndLoad::popMessage(toast, 10);
}

void SellEquipmentLayer::pressBtn(engine::Ref* sender, unsigned int) {
    auto* button = dynamic_cast<BaseButton*>(sender);
    if (!button) return;
    if (button->getID() == kBackId) {
        // Leaving first: after a sale it asks the tab for a fresh list.
        ScreenParts::removeHeld(this);
        notices()->postNotification("SellEquipmentLayerMsg");
        return;
    }
    if (m_selection.empty()) {
        SocketDataAndLoad::popMessage(ScreenParts::tr("请至少选择一件要卖的装备！"), 10);
        return;
    }
    // The ids travel as one comma-separated argument in the order of the selection: 12 and 7
    // become "12,7", and a single id has no comma.
    std::string joined;
    for (int id : m_selection) {
        if (!joined.empty()) joined += ",";
        joined += std::to_string(id);
    }
    sendSellPackMsg(GameCommand::args({joined}));
}

void SellEquipmentLayer::getSellPackMsg(InputMessage*) {
    m_sold = true;
    // The ticks go before the list is asked for again, so ids already sold neither mark new rows
    // nor join the next sale.
    m_selection.clear();
    refleshPackListMsg();
}
