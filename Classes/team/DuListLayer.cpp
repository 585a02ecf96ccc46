/*
 * Turns the server's boss list into a scrolling table. init places the buttons and sends the
 * request; the reply is handled in getDuBossListMsg, which builds one record per boss and lets
 * showList replace the table. The table then calls back for the row count, the cell size and the
 * cells, and these read m_bossCount, m_records and m_clipRect, so the three must be set before the
 * table is made. A refresh takes the same path as the first request, with the scroll position
 * carried from the old table to the new one.
 */
#include "team/DuListLayer.h"

#include "base/GlobalData.h"
#include "base/JsonRead.h"
#include "base/RecordDict.h"
#include "engine/director/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/views/TableView.h"
#include "engine/views/TableViewCell.h"
#include "service/ServiceShowFAQInfoDialog.h"
#include "socket/GameCommand.h"
#include "socket/InputMessage.h"
#include "socket/MessageRoutes.h"
#include "socket/SocketDataAndLoad.h"
#include "team/DuListBar.h"
#include "team/DuMainLayer.h"
#include "team/DuTreasureLayer.h"
#include "team/TeamNotices.h"
#include "ui/BaseButton.h"
#include "ui/ListFill.h"
#include "ui/ScreenParts.h"
#include "ui/ScrollTouch.h"

using engine::Point;

DuListLayer* DuListLayer::create() {
    auto* layer = new DuListLayer();
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    // A layer whose init failed was never handed to the autorelease pool, so it is deleted here
    // and the caller gets null.
    delete layer;
    return nullptr;
}

// The table works with this layer as its data source. It is detached here because this destructor
// runs before the base class lets go of the children.
DuListLayer::~DuListLayer() { ScreenParts::detachTable(m_table); }

bool DuListLayer::init() {
    if (!engine::Layer::init()) return false;
    // Starts as an empty array, so getRecords has one to give before the first reply.
    m_records = engine::Array::create();
    m_win = engine::Director::getInstance()->getWinSize();
    const float w = m_win.width;
    const float h = m_win.height;

    m_shopButton = ScreenParts::button(this, "0029_0006.png", "0029_0005.png", Point(w / 2 - 120, h / 2 + 110), this,
                                       event_selector(DuListLayer::pressBtn), 0, std::string(), 12, 1);
    ScreenParts::label(this, ScreenParts::tr("队长不仅可以设置阵型,还可以额外获得积分."), 10, Point(w / 2 - 80, h / 2 + 110),
                       engine::colors::green, Point(0, 0.5f));
    ScreenParts::fileSprite(this, "MainView/0008_0044.png", Point(w / 2, h / 2 + 95));
    m_helpButton = ScreenParts::button(this, "0008_0072.png", "0008_0073.png", Point(w / 2 + 133, h / 2 + 108), this,
                                       event_selector(DuListLayer::helpBtnPressed));
    if (m_helpButton) {
        if (engine::Sprite* top = engine::Sprite::createWithSpriteFrameName("0008_0074.png")) m_helpButton->setTopImg(top);
        m_helpButton->setBtnTouchWay(kButtonTouchRelease);
        const engine::Size s = m_helpButton->getContentSize();
        // The arguments follow from the button's own size: for a button of 40 by 40 they are -20,
        // -20, 60 and 60, half a size to the left and below and one and a half sizes across.
        m_helpButton->expansionTouchRect(-s.width / 2, -s.height / 2, 1.5f * s.width, 1.5f * s.height);
    }
    refleshDuBossListMsg();
    return true;
}

const MessageRoutes& DuListLayer::routes() {
    // Built once and shared by the layers of this class. It holds member selectors, not an object,
    // which is why enter and leave are given the layer.
    static const MessageRoutes r{{{kMsgBossList, msg_selector(DuListLayer::getDuBossListMsg)},
                                  {kMsgHelp, msg_selector(DuListLayer::getDUInfoMsg)}},
                                 {{TeamNotices::kRefreshBossList, callfuncO_selector(DuListLayer::refleshDuBossListMsg)}}};
    return r;
}

void DuListLayer::onEnter() {
    engine::Layer::onEnter();
    routes().enter(this);
}

void DuListLayer::onExit() {
    // The routes are left before the base class exits, the reverse of the order in onEnter.
    routes().leave(this);
    engine::Layer::onExit();
}

// The argument is ignored, so init can call this directly and the refresh notice can use it as its
// handler.
void DuListLayer::refleshDuBossListMsg(engine::Ref*) { GameCommand::send(kMsgBossList); }

void DuListLayer::getDuBossListMsg(InputMessage* msg) {
    if (!msg) return;
    const Json::Value& m = jsonObject(msg->value, "m");
    // The offset has to be read now, since showList removes this table before it makes the next.
    // On the first reply there is no table, m_hasOffset stays false and the new table keeps its
    // starting position.
    if (m_table) {
        m_offsetY = m_table->getContentOffset().y;
        m_hasOffset = true;
    }
    // Collected in a new array instead of clearing m_records, because the table on screen still
    // reads m_records and must keep its rows if this reply has no bosses.
    engine::Array* bosses = engine::Array::create();
    for (const Json::Value& boss : jsonArray(m, "bossList")) {
        engine::Dictionary* record = RecordDict::build(
            boss, {{"bossId", RecordDict::Int, nullptr},      {"name", RecordDict::Text, nullptr},
                   {"level", RecordDict::Int, nullptr},       {"pic", RecordDict::Text, nullptr},
                   {"score", RecordDict::Int, nullptr},       {"suggestLevel", RecordDict::Int, nullptr},
                   {"isChallenge", RecordDict::Int, nullptr}, {"hp", RecordDict::Int, nullptr},
                   {"maxHp", RecordDict::Int, nullptr},       {"maxAttr", RecordDict::Int, nullptr},
                   {"tong", RecordDict::Int, nullptr},        {"yong", RecordDict::Int, nullptr},
                   {"zhi", RecordDict::Int, nullptr},         {"intro", RecordDict::Text, nullptr}});
        // freeCount and propCount stand once in the message, outside the boss entries. They are
        // copied into each boss's record so that a row can be drawn from its record alone.
        RecordDict::fill(record, m, {{"freeCount", RecordDict::Int, nullptr}, {"propCount", RecordDict::Int, nullptr}});
        bosses->addObject(record);
    }
    // An empty list leaves the records and the table shown before.
    if (bosses->count() == 0) return;
    // The records and their count change together: tableCellAtIndex uses the count to work out an
    // index into the array.
    m_records = bosses;
    m_bossCount = static_cast<int>(bosses->count());
    showList();
}

void DuListLayer::showList() {
    ScreenParts::removeTable(m_table);
    const Point at(m_win.width / 2 - 140, m_win.height / 2 - 170);
    // Before the table: it builds its rows as it is made.
    m_clipRect = engine::Rect(at.x, at.y, kTableWidth, kTableHeight);
    m_table = ScreenParts::table(this, this, engine::Size(kTableWidth, kTableHeight), at,
                                 engine::ScrollViewDirection::Vertical);
    if (!m_table) return;
    ScrollTouch::registerInside(m_table, TouchPriority::kScreen);
    // Only y is restored; x is the new table's own. The saved y belongs to a table that may have
    // had another number of rows, so it goes through restingOffset before it is set.
    if (m_hasOffset) m_table->setContentOffset(m_table->restingOffset(Point(m_table->getContentOffset().x, m_offsetY)));
    // The team-dungeon soft guide points at a row that must stay where it is.
    if (GlobalData::Instance()->getIsCopyGuideLayer()) m_table->setTouchEnabled(false);
}

engine::Size DuListLayer::cellSizeForTable(engine::TableView*) { return engine::Size(kTableWidth, kCellHeight); }

// The minimum is kMinRows: two rows of 130 fill the table's height of 260 exactly, even with a
// single boss.
int DuListLayer::numberOfCellsInTableView(engine::TableView*) { return ListFill::cellCount(m_bossCount, kMinRows); }

engine::TableViewCell* DuListLayer::tableCellAtIndex(engine::TableView* table, int idx) {
    engine::TableViewCell* cell = ScreenParts::emptyCell(table);
    DuListBar* row = DuListBar::create();
    if (!row) return cell;
    const int rows = numberOfCellsInTableView(table);
    const int record = ListFill::recordFor(idx, rows, m_bossCount);
    // A negative index stands for a cell without a boss. The row is still added then, with a null
    // record, and shows just its background and text plate.
    auto* boss = record >= 0 ? m_records->objectAt<engine::Dictionary>(static_cast<std::size_t>(record)) : nullptr;
    row->shouInfo(m_clipRect, boss);
    row->setPosition(kTableWidth / 2, kCellHeight / 2);
    cell->addChild(row);
    return cell;
}

void DuListLayer::pressBtn(engine::Ref*, unsigned int) {
    TeamNotices::post(TeamNotices::kDuMain, "0");
    if (GlobalData::Instance()->getIsCopyGuide() != 0) TeamNotices::post(TeamNotices::kGuide);
    DuMainLayer* dungeon = DuMainLayer::getInstance();
    // The shop is created only when there is a dungeon screen to hold it; without one the press
    // ends after the notices.
    if (DuTreasureLayer* shop = dungeon ? DuTreasureLayer::create() : nullptr) dungeon->addLayer(shop);
}

void DuListLayer::helpBtnPressed(engine::Ref*, unsigned int) { GameCommand::send(kMsgHelp); }

void DuListLayer::getDUInfoMsg(InputMessage* msg) {
    if (!msg) return;
    ServiceShowFAQInfoDialog* dialog = ServiceShowFAQInfoDialog::create();
    // The dialog is hung on the running scene and not on this layer, so hiding the boss list does
    // not hide it.
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!dialog || !scene) return;
    dialog->showFAQInfo(engine::String::create(jsonString(msg->value, {"m", "content"})));
    scene->addChild(dialog);
}
