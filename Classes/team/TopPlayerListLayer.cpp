/*
 * Asks the server for the leaderboard and shows the reply as a scrolling table. init draws the
 * fixed parts and sends the request; the reply comes through routes(), in force between onEnter
 * and onExit, and ends in showData. That rebuilds m_records and m_count, then makes a table which
 * reads both through the data source methods below. Records are kept by rank, not by their order
 * in the reply.
 */
#include "team/TopPlayerListLayer.h"

#include <algorithm>

#include "base/JsonRead.h"
#include "engine/director/Director.h"
#include "engine/labels/LabelTTF.h"
#include "engine/sprites/Scale9Sprite.h"
#include "engine/sprites/Sprite.h"
#include "engine/views/TableView.h"
#include "engine/views/TableViewCell.h"
#include "base/RecordDict.h"
#include "socket/InputMessage.h"
#include "socket/MessageRoutes.h"
#include "socket/SocketDataAndLoad.h"
#include "socket/GameCommand.h"
#include "team/TopPlayerListBar.h"
#include "ui/ScreenParts.h"

TopPlayerListLayer::~TopPlayerListLayer() = default;

bool TopPlayerListLayer::init() {
    if (!engine::Layer::init()) return false;
    m_winSize = engine::Director::getInstance()->getWinSize();
    // Starts as an empty dictionary, so a lookup before the reply finds no record instead of
    // meeting a null pointer.
    m_records = engine::Dictionary::create();
    const float w = m_winSize.width, h = m_winSize.height;
    if (engine::Scale9Sprite* back = engine::Scale9Sprite::create("MainView/0026_0013.png")) {
        const engine::Size size = back->getContentSize();
        // Stretches only the height, to one and a half times the picture's own, to make room for
        // the table.
        back->setContentSize(engine::Size(size.width, size.height * 1.5f));
        ScreenParts::place(this, back, engine::Point(w / 2, h / 2 - 50));
    }
    const float headY = h / 2 + 65;
    const struct {
        const char* text;
        float dx;
    } heads[] = {{"排名", -110}, {"角色名", -41.25f}, {"等级", 41.25f}, {"积分", 110}};
    for (const auto& head : heads) {
        if (engine::LabelTTF* l = ScreenParts::label(this, head.text, 14, engine::Point(w / 2 + head.dx, headY)))
            l->setColor(engine::Color3B(0, 255, 0));
    }
    for (float dx : {-82.5f, 0.0f, 82.5f})
        ScreenParts::place(this, engine::Sprite::create("MainView/0026_0020.png"), engine::Point(w / 2 + dx, headY));
    ScreenParts::place(this, engine::Sprite::createWithSpriteFrameName("0019_0007.png"),
                       engine::Point(w / 2, h / 2 + 53));
    GameCommand::send(kListMsg);
    return true;
}

// One route table, built on first use and shared by all instances; enter and leave are given the
// instance it should serve.
const MessageRoutes& TopPlayerListLayer::routes() {
    static const MessageRoutes r{{{kListMsg, msg_selector(TopPlayerListLayer::getAssaultBsetBoardListMsg)}}};
    return r;
}

void TopPlayerListLayer::onEnter() {
    engine::Layer::onEnter();
    routes().enter(this);
}

void TopPlayerListLayer::onExit() {
    // Undoes onEnter in reverse order: the routes go first, then the base layer leaves.
    routes().leave(this);
    engine::Layer::onExit();
}

void TopPlayerListLayer::getAssaultBsetBoardListMsg(InputMessage* msg) {
    if (msg) showData(jsonObject(msg->value, "m"));
}

// Serves as the table's origin and as the touch rect of its rows, so moving the table here moves
// both.
engine::Rect TopPlayerListLayer::tableArea() const {
    return engine::Rect(m_winSize.width / 2 - 150, m_winSize.height / 2 - 165, kTableWidth, kTableHeight);
}

void TopPlayerListLayer::showData(const Json::Value& m) {
    // The old table goes before the records it draws from are replaced.
    if (m_table) removeChild(m_table, true);
    m_table = nullptr;
    m_records = engine::Dictionary::create();
    m_count = 0;
    for (const Json::Value& entry : jsonArray(m, "data")) {
        if (!entry.isObject()) continue;
        engine::Dictionary* record = RecordDict::build(entry, {{"formationName", RecordDict::Text, nullptr},
                                                               {"playerId", RecordDict::Int, nullptr},
                                                               {"playerLevel", RecordDict::Int, nullptr},
                                                               {"playerName", RecordDict::Text, nullptr},
                                                               {"rank", RecordDict::Int, nullptr},
                                                               {"score", RecordDict::Int, nullptr},
                                                               {"monthCardId", RecordDict::Int, nullptr}});
        // The key is the rank as text, the same form tableCellAtIndex looks up. An entry with a
        // rank already stored replaces the earlier record.
        m_records->setObject(record, RecordDict::text(record, "rank"));
        ++m_count;
    }
    // Made last, because the table asks for its cell count and cells from m_count and m_records,
    // which must already describe the new reply.
    m_table = ScreenParts::table(this, this, engine::Size(kTableWidth, kTableHeight), tableArea().origin,
                                 engine::ScrollViewDirection::Vertical);
}

engine::Size TopPlayerListLayer::cellSizeForTable(engine::TableView*) { return engine::Size(kTableWidth, kCellHeight); }

// Short lists are padded to seven cells: 7 times 30 is 210 points, which nearly fills the
// 215-point view.
int TopPlayerListLayer::numberOfCellsInTableView(engine::TableView*) { return std::max(m_count, kMinCells); }

// Index 0 is the bottom row, so ranks run against the index and any padding lies at the bottom.
// With 3 records there are 7 cells: indexes 0 to 3 stay blank, 4 shows rank 3 and 6 shows rank 1.
// With 10 records, index 0 shows rank 10 and index 9 rank 1.
engine::TableViewCell* TopPlayerListLayer::tableCellAtIndex(engine::TableView* table, int idx) {
    engine::TableViewCell* cell = ScreenParts::emptyCell(table);
    const int cells = numberOfCellsInTableView(table);
    if (idx < cells - m_count) return cell;
    // The top row shows rank 1; a rank the reply lacks leaves its row empty.
    auto* record = m_records->objectFor<engine::Dictionary>(std::to_string(cells - idx));
    if (!record) return cell;
    if (TopPlayerListBar* bar = TopPlayerListBar::create()) {
        bar->showInfo(record);
        bar->setTouchRect(tableArea());
        ScreenParts::place(cell, bar, engine::Point(0, 0), engine::Point(0, 0));
    }
    return cell;
}
