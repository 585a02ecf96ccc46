/*
 * Runs the sale of generals: request the list, collect ticks, send the ticked ids, then request
 * the list again. A list reply replaces the rows, the prices and the table together and empties
 * the selection. m_ticked is the one record of what is chosen; the rows receive it when they are
 * built, and both a row's box and the tick-all button change it. The total is worked out anew from
 * m_ticked and m_prices after each such change.
 */
#include "general/GeneralSellLayer.h"

#include <algorithm>

#include "base/JsonRead.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/labels/LabelTTF.h"
#include "engine/sprites/Sprite.h"
#include "engine/views/TableViewCell.h"
#include "general/GeneralSellBar.h"
#include "socket/GameCommand.h"
#include "socket/InputMessage.h"
#include "socket/MessageRoutes.h"
#include "socket/SocketDataAndLoad.h"
#include "ui/BaseButton.h"
#include "ui/MultipleButton.h"
#include "ui/ScreenParts.h"

using engine::Point;

namespace {
const engine::Size kTableSize(299, 300);
constexpr float kButtonScale = 0.8f;

// Locked generals and those in the formation are not for sale.
bool forSale(const Json::Value& general, int) {
    // Only the value 1 bars a general. The unused number is there because the row filter takes
    // one.
    return jsonInt(general, "lock") != 1 && jsonInt(general, "onformation") != 1;
}

// The ids in tick order with no trailing comma: 12, 7, 30 gives "12,7,30", and an empty list gives
// empty text.
std::string joined(const std::vector<int>& ids) {
    std::string out;
    for (int id : ids) {
        if (!out.empty()) out += ",";
        out += std::to_string(id);
    }
    return out;
}
} // namespace

GeneralSellLayer::~GeneralSellLayer() = default;

bool GeneralSellLayer::init() {
    if (!engine::Layer::init()) return false;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    m_centre = Point(win.width / 2, win.height / 2);
    const float cx = m_centre.x;
    const float y = m_centre.y - 150;
    m_tickAllBtn = ScreenParts::button(this, "0000_02310.png", "0000_0231.png", Point(cx - 115, y), this,
                                       event_selector(GeneralSellLayer::pressBtn), kTickAllId,
                                       ScreenParts::tr("一键勾选"), 12);
    m_sellBtn = ScreenParts::button(this, "0000_02310.png", "0000_0231.png", Point(cx - 35, y), this,
                                    event_selector(GeneralSellLayer::pressBtn), kSellId, ScreenParts::tr("出   售"), 12);
    ScreenParts::shrink(m_tickAllBtn, kButtonScale);
    ScreenParts::shrink(m_sellBtn, kButtonScale);
    ScreenParts::label(this, ScreenParts::tr("卖价:"), 14, Point(cx + 25, y));
    ScreenParts::frameSprite(this, "0000_0114.png", Point(cx + 55, y));
    m_total = ScreenParts::label(this, "0", 12, Point(cx + 70, y), engine::colors::yellow, Point(0, 0.5f));
    // Until the reply comes there is no table and the total reads 0.
    refleshGeneralPlusListMsg();
    return true;
}

const MessageRoutes& GeneralSellLayer::routes() {
    // Built on first use and shared by all instances, which is why enter and leave are given the
    // layer they act for.
    static const MessageRoutes r{{{kListMsg, msg_selector(GeneralSellLayer::getGeneralPlusListMsg)},
                                  {kSellMsg, msg_selector(GeneralSellLayer::getSellGeneralMsg)}},
                                 {{MultipleButton::kWarnMsg,
                                   callfuncO_selector(GeneralSellLayer::waitMultipleButtonWarnMsg)}}};
    return r;
}

void GeneralSellLayer::onEnter() {
    engine::Layer::onEnter();
    routes().enter(this);
}

void GeneralSellLayer::onExit() {
    routes().leave(this);
    engine::Layer::onExit();
}

void GeneralSellLayer::sendGeneralPlusListMsg(engine::Array* args) {
    GameCommand::send(kListMsg, args);
}
void GeneralSellLayer::refleshGeneralPlusListMsg() { sendGeneralPlusListMsg(GameCommand::args({})); }
void GeneralSellLayer::sendSellGeneralMsg(engine::Array* args) {
    GameCommand::send(kSellMsg, args);
}

void GeneralSellLayer::getGeneralPlusListMsg(InputMessage* msg) {
    // The rows hold the records the cells show: the table goes first.
    if (m_table) {
        removeChild(m_table, true);
        m_table = nullptr;
    }
    // Ids and prices belong to the list being replaced. Clearing them keeps a general that has
    // just been sold out of the next request.
    m_ticked.clear();
    m_prices.clear();
    // From the last general to the first, every one of them.
    m_rows.reset(msg, {"m", "generals"}, true, &forSale, 0);
    // Runs over the filtered rows, so only generals on offer get a price. Keying by id lets
    // showTotal work without the rows.
    for (int i = 0; i < m_rows.count(); ++i) {
        const Json::Value& general = m_rows.record(i);
        m_prices[jsonInt(general, "generalid")] = jsonInt(general, "coin");
    }
    showTotal();
    // Built last, since its cells are drawn from m_rows and m_ticked, which must already hold the
    // new state.
    m_table = ScreenParts::table(this, this, kTableSize, Point(m_centre.x - 140, m_centre.y - 135),
                                 engine::ScrollViewDirection::Vertical, true);
}

engine::Size GeneralSellLayer::cellSizeForTable(engine::TableView*) {
    return engine::Size(kTableSize.width, kCellHeight);
}

int GeneralSellLayer::numberOfCellsInTableView(engine::TableView*) {
    // Short lists are filled up with empty cells: 2 generals give 4 cells, and 6 give 6.
    return std::max(m_rows.count(), kMinCells);
}

engine::TableViewCell* GeneralSellLayer::tableCellAtIndex(engine::TableView* table, int idx) {
    engine::TableViewCell* cell = ScreenParts::emptyCell(table);
    engine::Dictionary* row = m_rows.at(idx);
    // Filler cells beyond the last general have no record and stay blank.
    if (!row) return cell;
    GeneralSellBar* bar = GeneralSellBar::create();
    if (!bar) {
        engine::log("GeneralSellLayer: no row picture");
        return cell;
    }
    // The current ticks are passed each time a cell is built, so a row that scrolls away and back
    // keeps its mark.
    bar->showInfo(row, m_ticked, this, event_selector(GeneralSellLayer::waitCheckBtnPressedMsg));
    cell->addChild(bar);
    return cell;
}

GeneralSellBar* GeneralSellLayer::rowAt(int idx) const {
    // The cast also turns the content of a blank cell into null.
    return dynamic_cast<GeneralSellBar*>(ScreenParts::cellContent(m_table, idx));
}

void GeneralSellLayer::logTicked(const char* prefix) const {
    engine::log("%s%s", prefix, joined(m_ticked).c_str());
}

void GeneralSellLayer::showTotal() {
    // The sum is wider than the int prices, so eight large ones cannot overflow it. Prices of 500
    // and 1200 give 1700; an id without a price adds nothing.
    long long total = 0;
    for (int id : m_ticked) {
        auto price = m_prices.find(id);
        if (price != m_prices.end()) total += price->second;
    }
    if (m_total) m_total->setString(std::to_string(total));
}

void GeneralSellLayer::waitCheckBtnPressedMsg(engine::Ref* sender, unsigned int) {
    auto* box = dynamic_cast<MultipleButton*>(sender);
    if (!box) return;
    // Changes m_ticked in place, so the log and the total below must come after it.
    MultipleButton::updateTicked(box, m_ticked);
    logTicked("当前被选中的按钮为:");
    showTotal();
}

void GeneralSellLayer::tickAll() {
    logTicked("---*** 按下前:");
    // Offers the ids of all rows, not just those with a built cell, and hands over m_ticked to be
    // changed within the limit of 8.
    MultipleButton::tickAll(m_rows.ints("generalid"), m_ticked, kMaxTicks);
    logTicked("---*** 按下后:");
    showTotal();
}

void GeneralSellLayer::pressBtn(engine::Ref* sender, unsigned int) {
    auto* button = dynamic_cast<BaseButton*>(sender);
    if (!button) return;
    // Both buttons share this handler; any id other than tick-all is treated as sell.
    if (button->getID() == kTickAllId) {
        tickAll();
        return;
    }
    // Stops here so that a sale request carries at least one id.
    if (m_ticked.empty()) {
        SocketDataAndLoad::popMessage(ScreenParts::tr("请至少选择一张武将卡"), 10);
        return;
    }
    logTicked("---***要删除的ID有:");
    // The ticks are not cleared on sending; they stay until the next list reply.
    sendSellGeneralMsg(GameCommand::args({joined(m_ticked)}));
}

void GeneralSellLayer::getSellGeneralMsg(InputMessage* msg) {
    // Status 1 means sold, with the silver earned in "result"; any other status shows the failure
    // notice.
    if (jsonInt(msg->value, {"m", "status"}) == 1) {
        SocketDataAndLoad::popMessage(
            ScreenParts::fill("获得%d银币", {std::to_string(jsonInt(msg->value, {"m", "result"}))}), 10);
    } else {
        SocketDataAndLoad::popMessage(ScreenParts::tr("出售武将失败"), 10);
    }
    // Asked for after a failure as well, so that the rows again match what the server holds.
    refleshGeneralPlusListMsg();
}

void GeneralSellLayer::waitMultipleButtonWarnMsg(engine::Ref* maxText) {
    auto* text = dynamic_cast<engine::String*>(maxText);
    SocketDataAndLoad::popMessage(
        ScreenParts::fill("每次最多只能删除%d个武将", {std::to_string(text ? text->intValue() : 0)}), 10);
}
