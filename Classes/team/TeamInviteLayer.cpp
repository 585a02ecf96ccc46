/*
 * Shows the players who can be invited and sends the invitations. showInfo or a tab asks for a
 * list by m_mode; the reply refills m_records and builds a new table, whose cells make their rows
 * from those records. A press in a row comes back as a notification and leaves as the invite
 * request. Replies and notifications are routed between onEnter and onExit. The team id has to be
 * given through showInfo before a reply is handled, because it is copied into each record there.
 */
#include "team/TeamInviteLayer.h"

#include <algorithm>

#include "MainMenuLayer.h"
#include "base/JsonRead.h"
#include "base/RecordDict.h"
#include "engine/director/Director.h"
#include "engine/labels/LabelTTF.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/sprites/Scale9Sprite.h"
#include "engine/views/TableView.h"
#include "engine/views/TableViewCell.h"
#include "social/ChatNewLayer.h"
#include "socket/GameCommand.h"
#include "socket/InputMessage.h"
#include "socket/MessageRoutes.h"
#include "socket/SocketDataAndLoad.h"
#include "team/TeamInviteBar.h"
#include "team/TeamNotices.h"
#include "ui/ListFill.h"
#include "ui/RadioButton.h"
#include "ui/ScreenParts.h"

using engine::Point;

TeamInviteLayer* TeamInviteLayer::create() {
    auto* layer = new TeamInviteLayer();
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

// The table was given this layer as data source and delegate, so it must not call back once the
// layer is gone.
TeamInviteLayer::~TeamInviteLayer() { ScreenParts::detachTable(m_table); }

bool TeamInviteLayer::init() {
    if (!GameBackLayer::init()) return false;
    m_win = engine::Director::getInstance()->getWinSize();
    const Point c(m_win.width / 2, m_win.height / 2);
    m_records = engine::Array::create();
    // The same area the table gets in getTeamOnlinePlayerMsg, so both places must change together.
    // It runs from 115 below the centre to 160 above it (-115 + 275); the two separator lines
    // below, at 167 and -122, each lie 7 outside.
    m_clipRect = engine::Rect(0, c.y - 115, m_win.width, kListHeight);

    addTitle("0028_0009.png");
    if (engine::Scale9Sprite* panel = engine::Scale9Sprite::create("MainView/0008_0041.png")) {
        const engine::Size o = panel->getOriginalSize();
        panel->setPreferredSize(engine::Size(o.width, o.height * 1.1f));
        replacePanel(panel, c + Point(0, 20));
    }
    float x = c.x - 90;
    // The ids also index m_tabs, so they have to stay 0 and 1. A tab that can't be created leaves
    // its entry null and takes up no width.
    for (int id : {kFriendsTab, kOthersTab}) {
        RadioButton* tab = RadioButton::create("0008_0057.png", "0008_0058.png", true, kTabGroup);
        if (!tab) continue;
        tab->setID(id);
        tab->setBtnName(ScreenParts::tr(id == kFriendsTab ? "好友列表" : "其他玩家"), ScreenParts::kFont, 12);
        tab->setTouchEvent(this, event_selector(TeamInviteLayer::pressBtn));
        tab->setPosition(x, c.y + 180);
        addChild(tab, 1);
        // The next tab to its right, clear of this one's caption too.
        const engine::LabelTTF* caption = tab->getBtnName();
        x += std::max(tab->getContentSize().width, caption ? caption->boundingBox().size.width : 0.0f);
        m_tabs[id] = tab;
    }
    // Selected from the start, without asking: showInfo asks.
    if (m_tabs[0]) m_tabs[0]->recoverBtnDisFrame();
    ScreenParts::fileSprite(this, "MainView/0008_0044.png", c + Point(0, 167), 1);
    ScreenParts::fileSprite(this, "MainView/0008_0044.png", c + Point(0, -122), 1);

    // Has no target of its own: it is the wide background on which the chat button is laid.
    BaseButton* frame = ScreenParts::button(this, "0026_0009.png", "0026_0010.png", c + Point(0, -140), nullptr,
                                            nullptr, 0, std::string(), 12, 1);
    if (frame) frame->setScaleX(1.2f);
    m_chat = ScreenParts::button(this, "7.png", "0028_0008.png", c + Point(0, -140), this,
                                 event_selector(TeamInviteLayer::pressBtn), kChatId, std::string(), 12, 1);
    if (m_chat && frame) {
        const engine::Size fs = frame->boundingBox().size;
        const engine::Size cs = m_chat->getContentSize();
        // Grows the chat button's touch area to the size of the frame behind it, keeping it
        // centred. With a frame 100 wide and a button 40 wide, the left edge moves by -30 and the
        // width grows by 60. The frame is measured by its bounding box, since the 1.2 scale has to
        // count.
        m_chat->expansionTouchRect(-(fs.width - cs.width) / 2, -(fs.height - cs.height) / 2, fs.width - cs.width,
                                   fs.height - cs.height);
    }
    return true;
}

const MessageRoutes& TeamInviteLayer::routes() {
    // One table for all instances, built on first use. onEnter and onExit must use it as a pair,
    // or messages would still be routed to a layer that has left the stage.
    static const MessageRoutes r{{{kMsgPlayers, msg_selector(TeamInviteLayer::getTeamOnlinePlayerMsg)},
                                  {kMsgInvite, msg_selector(TeamInviteLayer::getTeamInvitePlayerMsg)}},
                                 {{TeamNotices::kInvite, callfuncO_selector(TeamInviteLayer::waitInviteMsg)},
                                  {TeamNotices::kBackToBossList, callfuncO_selector(TeamInviteLayer::waitCloseMsg)},
                                  // Invitations into a team the player has left would go nowhere.
                                  {TeamNotices::kRoomDestroyed, callfuncO_selector(TeamInviteLayer::waitCloseMsg)}}};
    return r;
}

void TeamInviteLayer::onEnter() {
    GameBackLayer::onEnter();
    routes().enter(this);
}

void TeamInviteLayer::onExit() {
    routes().leave(this);
    // The order counts: the room and the formation are told to show first, and only then does the
    // last notice let an open formation hide the room again. Posted earlier, its effect would be
    // undone by the room's own notice.
    TeamNotices::post(TeamNotices::kRoomHideOrShow, "1");
    TeamNotices::post(TeamNotices::kFormationHideOrShow, "1");
    TeamNotices::post(TeamNotices::kInviteLeft);
    GameBackLayer::onExit();
}

void TeamInviteLayer::showInfo(const std::string& teamId) {
    // Rows take the team id from the records, and those get it from here when the reply is
    // handled; without it they would carry an empty id.
    m_teamId = engine::String::create(teamId);
    askPlayers();
}

void TeamInviteLayer::askPlayers() { GameCommand::send(kMsgPlayers, {std::to_string(m_mode)}); }

void TeamInviteLayer::removeEmptyLabel() {
    if (m_emptyLabel) m_emptyLabel->removeFromParentAndCleanup(true);
    // The label is a plain pointer to a child, so it is cleared along with the removal; a second
    // call then does nothing.
    m_emptyLabel = nullptr;
}

void TeamInviteLayer::pressBtn(engine::Ref* sender, unsigned int) {
    auto* button = dynamic_cast<BaseButton*>(sender);
    if (!button) return;
    switch (button->getID()) {
    case kFriendsTab:
    case kOthersTab:
        removeEmptyLabel();
        // Tab ids and request modes are numbered differently: tab 0 asks with mode 1, tab 1 with
        // mode 2. The list on screen stays until the reply replaces it.
        m_mode = button->getID() == kFriendsTab ? kFriends : kOthers;
        askPlayers();
        break;
    case kChatId:
        if (ChatNewLayer* chat = ChatNewLayer::create()) MainMenuLayer::addLayer(chat, false);
        break;
    default:
        break;
    }
}

void TeamInviteLayer::getTeamOnlinePlayerMsg(InputMessage* msg) {
    if (!msg) return;
    // The old table goes first, because its cells are made from the records emptied below.
    ScreenParts::removeTable(m_table);
    removeEmptyLabel();
    m_records->removeAllObjects();
    const std::string teamId = m_teamId ? m_teamId->getString() : std::string();
    // Both tabs are answered under the same "friends" key, so this handler serves online friends
    // and other players alike.
    for (const Json::Value& friendInfo : jsonArray(msg->value, {"m", "friends"})) {
        engine::Dictionary* record = RecordDict::build(
            friendInfo, {{"cnation", RecordDict::Text, nullptr},    {"pic", RecordDict::Text, nullptr},
                         {"quality", RecordDict::Int, nullptr},     {"prestige", RecordDict::Int, nullptr},
                         {"targetId", RecordDict::Int, nullptr},    {"targetLevel", RecordDict::Int, nullptr},
                         {"targetName", RecordDict::Text, nullptr}});
        // Added to the server's fields so that a row needs nothing but its record to build an
        // invitation.
        RecordDict::put(record, "teamID", teamId);
        m_records->addObject(record);
    }
    // A table is built only when there is something to list; otherwise the label takes its place,
    // worded by the current mode.
    if (m_records->count() > 0) {
        m_table = ScreenParts::table(this, this, engine::Size(m_win.width, kListHeight),
                                     Point(0, m_win.height / 2 - 115), engine::ScrollViewDirection::Vertical);
        if (m_table) reorderChild(m_table, 1);
        return;
    }
    m_emptyLabel = ScreenParts::label(this, ScreenParts::tr(m_mode == kFriends ? "当前没有好友在线" : "当前没有其他玩家在线"),
                                      14, Point(m_win.width / 2, m_win.height / 2), engine::Color3B(0, 255, 0),
                                      Point(0.5f, 0.5f), 1);
}

engine::Size TeamInviteLayer::cellSizeForTable(engine::TableView*) { return engine::Size(m_win.width, kRowHeight); }

int TeamInviteLayer::numberOfCellsInTableView(engine::TableView*) {
    // kMinRows rows almost fill the list: 4 x 68 = 272 of its 275 height.
    return ListFill::cellCount(static_cast<int>(m_records->count()), kMinRows);
}

engine::TableViewCell* TeamInviteLayer::tableCellAtIndex(engine::TableView* table, int idx) {
    engine::TableViewCell* cell = ScreenParts::emptyCell(table);
    const int count = static_cast<int>(m_records->count());
    // Cell and record indices are not the same thing, as the list can have more cells than
    // records. A negative result marks a cell without a player, which is returned empty.
    const int record = ListFill::recordFor(idx, numberOfCellsInTableView(table), count);
    auto* player = record >= 0 ? m_records->objectAt<engine::Dictionary>(static_cast<std::size_t>(record)) : nullptr;
    if (!player) return cell;
    if (TeamInviteBar* row = TeamInviteBar::create()) {
        row->shouInfo(player, m_clipRect);
        row->setPosition(m_win.width / 2, kRowHeight / 2);
        cell->addChild(row);
    }
    return cell;
}

void TeamInviteLayer::waitInviteMsg(engine::Ref* args) {
    auto* list = dynamic_cast<engine::Array*>(args);
    // Forwards the row's array as it is, [team id, player id]; anything other than an array is
    // ignored.
    if (list) GameCommand::send(kMsgInvite, list);
}

void TeamInviteLayer::getTeamInvitePlayerMsg(InputMessage* msg) {
    // Only status 1 brings up the server's text; any other reply leaves the screen as it was.
    if (!msg || jsonInt(msg->value, {"m", "status"}) != 1) return;
    SocketDataAndLoad::popMessage(jsonString(msg->value, {"m", "msg"}), 10);
}

void TeamInviteLayer::waitCloseMsg(engine::Ref*) { close(); }

void TeamInviteLayer::closeBtnPressed(engine::Ref*, unsigned int) {
    scheduleOnce(schedule_selector(TeamInviteLayer::closeLater), 0);
}

void TeamInviteLayer::closeLater(float) { close(); }

void TeamInviteLayer::close() {
    // Can be reached twice, for example when the close button has scheduled closeLater and a
    // closing notification arrives before it runs. The flag makes sure the layer is removed once.
    if (m_closed) return;
    m_closed = true;
    MainMenuLayer::removeLayer(this);
}
