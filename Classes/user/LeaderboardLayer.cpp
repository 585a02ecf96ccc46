/*
 * Shows one ranking at a time, chosen by the tab bar. A tab press empties the container and sends
 * a request; the reply comes in through the registered route, fills m_rows and builds the list,
 * with this layer as its data source. The table then asks for cells by index, and each index is
 * turned into a rank to find its record. m_tab links the two halves: it is sent with the request
 * and later tells each bar which value to print.
 */
#include "user/LeaderboardLayer.h"

#include <cstdlib>

#include "base/GlobalData.h"
#include "base/JsonRead.h"
#include "base/RecordDict.h"
#include "engine/director/Director.h"
#include "engine/labels/LabelTTF.h"
#include "engine/sprites/Scale9Sprite.h"
#include "engine/views/TableViewCell.h"
#include "socket/GameCommand.h"
#include "socket/InputMessage.h"
#include "socket/MessageRoutes.h"
#include "socket/SocketDataAndLoad.h"
#include "ui/BaseButton.h"
#include "ui/RadioViewLayer.h"
#include "ui/ScreenParts.h"
#include "ui/VariableLabelTTF.h"
#include "user/LeaderboardBar.h"

using engine::Point;

namespace {

// A height of 245 holds four rows of kRowHeight (240) with 5 to spare.
const engine::Size kListSize(299, 245);

} // namespace

LeaderboardLayer* LeaderboardLayer::create() {
    auto* layer = new LeaderboardLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool LeaderboardLayer::init() {
    if (!engine::Layer::init()) return false;
    m_rows = engine::Dictionary::create();
    m_win = engine::Director::getInstance()->getWinSize();
    const engine::Size& w = m_win;
    // Holds what a tab change throws away: the list, the rank line and the view button. The tab
    // bar and the frames are children of the layer itself and so outlast it.
    m_container = engine::Node::create();
    addChild(m_container);

    if (engine::Scale9Sprite* strip = engine::Scale9Sprite::create("MainView/0008_0086.png")) {
        strip->setContentSize(engine::Size(280, 37));
        strip->setPosition(w.width / 2, w.height / 2 + 153);
        addChild(strip, 1);
    }
    const int eliteLevel = jsonInt(GlobalData::Instance()->playerData, "jingying");
    // The level must be above the limit, not equal to it: with a "jingying" of 30, level 30 gets
    // two tabs and level 31 gets three.
    const int count = GlobalData::Instance()->getlevel() > eliteLevel ? 3 : 2;
    engine::Array* normals = engine::Array::create();
    engine::Array* selecteds = engine::Array::create();
    engine::Array* labels = engine::Array::create();
    const char* names[] = {"等级", "威望", "图鉴"};
    for (int i = 0; i < count; ++i) {
        normals->addObject(engine::String::create("0002_0005.png"));
        selecteds->addObject(engine::String::create("0002_0004.png"));
        if (engine::LabelTTF* l = engine::LabelTTF::create(ScreenParts::tr(names[i]), ScreenParts::kFont, 13))
            labels->addObject(l);
    }
    m_tabBar = RadioViewLayer::create(Point(w.width / 2, w.height / 2 + 138), engine::Size(245, 51), 49, count, normals,
                                      selecteds, true, labels, this, event_selector(LeaderboardLayer::pressBtn), false,
                                      kRadioGroup, 0, engine::Rect(w.width / 2 - 122.5f, w.height / 2 + 118, 245, 51));
    if (m_tabBar) addChild(m_tabBar, 1);
    ScreenParts::frameSprite(this, "0002_0006.png", Point(22, w.height / 2 + 150));
    ScreenParts::frameSprite(this, "0002_0007.png", Point(295, w.height / 2 + 150));
    // Drawn over the list.
    ScreenParts::fileSprite(this, "MainView/0008_0044.png", Point(w.width / 2, w.height / 2 - 120));
    // Asks for the tab that m_tab starts with, so the first rows print the value that belongs to
    // the request.
    getLeaderboardInfo(1);
    return true;
}

// Built at the first call and shared by all instances; the layer itself is passed in at enter and
// leave.
const MessageRoutes& LeaderboardLayer::routes() {
    static const MessageRoutes r{{{kListMsg, msg_selector(LeaderboardLayer::getLeaderboardListMsg)}}};
    return r;
}

// Must stay paired with the leave in onExit, so that replies reach the layer just while it is on
// stage.
void LeaderboardLayer::onEnter() {
    routes().enter(this);
    engine::Layer::onEnter();
}

void LeaderboardLayer::onExit() {
    routes().leave(this);
    engine::Layer::onExit();
}

void LeaderboardLayer::getLeaderboardInfo(int tab) { sendLeaderboardListMsg(std::to_string(tab)); }

void LeaderboardLayer::sendLeaderboardListMsg(const std::string& tab) { GameCommand::send(kListMsg, {tab}); }

void LeaderboardLayer::getLeaderboardListMsg(InputMessage* message) {
    if (message) showLeaderboardInfo(jsonObject(message->value, "m"));
}

// The cast also covers a null sender, which leaves the current tab as it is.
void LeaderboardLayer::pressBtn(engine::Ref* sender, unsigned int) {
    auto* tab = dynamic_cast<BaseButton*>(sender);
    if (!tab) return;
    m_container->removeAllChildrenWithCleanup(true);
    // Both nodes lived in the container and went with its children, so the pointers are cleared
    // before anything can use them; pressViewBtn tests m_list.
    m_list = nullptr;
    m_viewButton = nullptr;
    // Button ids start at 0 and the server's tabs at 1, so the third button asks for tab 3.
    m_tab = tab->getID() + 1;
    getLeaderboardInfo(m_tab);
}

// Replaces the records and adds the list and the rank line to the container. It doesn't empty the
// container itself; pressBtn does that before it sends the request.
void LeaderboardLayer::showLeaderboardInfo(const Json::Value& m) {
    m_rows->removeAllObjects();
    const int ownId = std::atoi(GlobalData::getUserId().c_str());
    m_ownRank = 0;
    const Json::Value& list = jsonArray(m, "list");
    const int n = static_cast<int>(list.size());
    // An empty ranking ends here: no list, no rank line and not even the text for players outside
    // it.
    if (n == 0) return;
    bool found = false;
    for (const Json::Value& entry : list) {
        engine::Dictionary* record = RecordDict::build(
            entry, {{"exp", RecordDict::Int, nullptr},         {"nextExp", RecordDict::Int, nullptr},
                    {"prestige", RecordDict::Int, nullptr},    {"illustrationPer", RecordDict::Int, nullptr},
                    {"general_5_6", RecordDict::Int, nullptr}, {"playerId", RecordDict::Int, nullptr},
                    {"playerLevel", RecordDict::Int, nullptr}, {"seat", RecordDict::Int, nullptr},
                    {"vipLevel", RecordDict::Int, nullptr},    {"generalQuality", RecordDict::Int, nullptr},
                    {"monthCardId", RecordDict::Int, nullptr}, {"generalPic", RecordDict::Text, nullptr},
                    {"playerName", RecordDict::Text, nullptr}});
        const int seat = jsonInt(entry, "seat");
        // Keyed by rank, not by place in the reply, so the entries may come in any order.
        // tableCellAtIndex looks them up by the same number.
        m_rows->setObject(record, seat);
        if (jsonInt(entry, "playerId") == ownId) {
            m_ownRank = seat;
            found = true;
        }
    }
    const engine::Size& w = m_win;
    // Being found in the list decides between the player's rank with a button to scroll there, and
    // a plain text without one.
    if (found) {
        m_viewButton = ScreenParts::button(m_container, "0008_0060.png", "0008_0061.png",
                                           Point(w.width / 2 + 85, w.height / 2 - 140), this,
                                           event_selector(LeaderboardLayer::pressViewBtn), 0, ScreenParts::tr("查看"));
        if (VariableLabelTTF* rank = VariableLabelTTF::create(VariableLabelTTF::kAlignLeft)) {
            rank->addTTF(ScreenParts::tr("你当前排名"), ScreenParts::kFont, 12, engine::colors::white);
            rank->addTTF(std::to_string(m_ownRank), ScreenParts::kFont, 12, engine::Color3B(255, 255, 0));
            rank->setPosition(w.width / 2 - 50, w.height / 2 - 148);
            m_container->addChild(rank);
        }
    } else {
        ScreenParts::label(m_container, ScreenParts::tr(kOutsideText), 12, Point(w.width / 2, w.height / 2 - 148),
                           engine::colors::white, Point(0.5f, 0));
    }
    // Set before the table is made, because numberOfCellsInTableView reads it for the new table.
    m_rowCount = n;
    m_list = ScreenParts::table(m_container, this, kListSize, Point(w.width / 2 - 140, w.height / 2 - 115),
                                engine::ScrollViewDirection::Vertical);
}

// Cells count from the bottom, so the rank's row starts at (rows - rank) * 60 in the content.
// Adding the offset puts it 180 above the list's lower edge, as the top row in view. With 100
// rows, rank 40 gives an offset of -3420 and its row starts at 3600, which makes 180. Up to three
// rows fit without scrolling and are left alone.
void LeaderboardLayer::pressViewBtn(engine::Ref*, unsigned int) {
    // Unclamped: the last three ranks show room below the last row.
    if (m_list && m_rowCount > 3)
        m_list->setContentOffset(Point(0, static_cast<float>(m_ownRank - m_rowCount + 3) * kRowHeight));
}

engine::Size LeaderboardLayer::cellSizeForTable(engine::TableView*) { return engine::Size(kListSize.width, kRowHeight); }

// Short lists are padded to kMinRows, so that their rows stand at the top of the list and not at
// its bottom.
int LeaderboardLayer::numberOfCellsInTableView(engine::TableView*) { return std::max(m_rowCount, kMinRows); }

// Index 0 is the lowest cell, so ranks run against the index: with 10 rows, index 9 shows rank 1
// and index 0 shows rank 10. A rank with no record gives an empty cell.
engine::TableViewCell* LeaderboardLayer::tableCellAtIndex(engine::TableView* table, int idx) {
    engine::TableViewCell* cell = ScreenParts::emptyCell(table);
    const int count = numberOfCellsInTableView(table);
    // The padding takes the lowest indexes: with 2 rows in 4 cells, indexes 0 and 1 stay empty, 2
    // shows rank 2 and 3 shows rank 1.
    if (idx < count - m_rowCount) return cell;
    auto* record = dynamic_cast<engine::Dictionary*>(m_rows->objectForKey(count - idx));
    if (!record) return cell;
    if (LeaderboardBar* bar = LeaderboardBar::create()) {
        bar->setAnchorPoint(Point(0, 0));
        bar->showInfo(record, m_tab);
        cell->addChild(bar);
    }
    return cell;
}
