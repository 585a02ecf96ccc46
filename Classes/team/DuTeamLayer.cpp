/*
 * Shows the teams gathered for one boss, keeps them fresh by asking the server at intervals, and
 * leads the player into a team room. showInfo sets the boss and the mode, sends the first request
 * and starts the poll; replies of both modes end in readTeamList, which rebuilds the table or
 * sends the player back to the boss list. A room is entered by creating a team, joining a chosen
 * one or joining fast. The last two first store the team id, because the join reply is matched
 * with m_teamId and not with an id of its own.
 */
#include "team/DuTeamLayer.h"

#include "GameLayerManager.h"
#include "MainMenuLayer.h"
#include "base/GlobalData.h"
#include "base/JsonRead.h"
#include "base/RecordDict.h"
#include "base/SharedTags.h"
#include "engine/director/Director.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/views/TableView.h"
#include "engine/views/TableViewCell.h"
#include "socket/GameCommand.h"
#include "socket/InputMessage.h"
#include "socket/MessageRoutes.h"
#include "socket/SocketDataAndLoad.h"
#include "team/BuyTokenDialog.h"
#include "team/DuMainLayer.h"
#include "team/DuTeamBar.h"
#include "team/TeamMainLayer.h"
#include "team/TeamNotices.h"
#include "ui/BaseButton.h"
#include "ui/ListFill.h"
#include "ui/ScreenParts.h"
#include "ui/ScrollTouch.h"
#include "ui/VariableLabelTTF.h"

using engine::Point;

namespace {

// The dialog sits over the dungeon's content and its bottom strip.
constexpr int kTokenDialogZ = 200;

// Flattens a team entry into the record DuTeamBar::shouInfo reads. The tech object is nested under
// the key "tech", the same key the row looks up.
engine::Dictionary* teamRecord(const Json::Value& team) {
    engine::Dictionary* record = RecordDict::build(team, {{"teamId", RecordDict::Text, nullptr},
                                                          {"name", RecordDict::Text, nullptr},
                                                          {"currentSize", RecordDict::Int, nullptr},
                                                          {"maxSize", RecordDict::Int, nullptr}});
    record->setObject(DuTeamBar::techRecord(jsonObject(team, "tech")), "tech");
    return record;
}

} // namespace

DuTeamLayer* DuTeamLayer::create() {
    auto* layer = new DuTeamLayer();
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

// The table uses this layer as its data source, so it is detached before the base class lets go of
// the children.
DuTeamLayer::~DuTeamLayer() { ScreenParts::detachTable(m_table); }

bool DuTeamLayer::init() {
    if (!engine::Layer::init()) return false;
    m_records = engine::Array::create();
    m_win = engine::Director::getInstance()->getWinSize();
    return true;
}

const MessageRoutes& DuTeamLayer::routes() {
    static const MessageRoutes r{{{kMsgList, msg_selector(DuTeamLayer::getDuTeamListMsg)},
                                  {kMsgTokenList, msg_selector(DuTeamLayer::getDuTeamListMsgPlus)},
                                  {kMsgCreate, msg_selector(DuTeamLayer::getDuCreateTeamMsg)},
                                  {kMsgJoin, msg_selector(DuTeamLayer::getDuJoinTeamMsg)},
                                  {kMsgFastJoin, msg_selector(DuTeamLayer::getDuFastJoinTeamMsg)}},
                                 {{TeamNotices::kJoinTeam, callfuncO_selector(DuTeamLayer::waitJoinTeamMsg)},
                                  {TeamNotices::kRefreshTeamList, callfuncO_selector(DuTeamLayer::waitRefleshListMsg)}}};
    return r;
}

void DuTeamLayer::onEnter() {
    engine::Layer::onEnter();
    routes().enter(this);
}

void DuTeamLayer::onExit() {
    routes().leave(this);
    engine::Layer::onExit();
}

void DuTeamLayer::showInfo(int bossId, int mode) {
    // Both must be set before the request below: the mode picks the message and the boss id is its
    // argument.
    m_bossId = bossId;
    m_mode = mode;
    const float w = m_win.width;
    const float y = m_win.height / 2 - 148;
    struct ButtonLayout {
        ButtonId id;
        const char* normal;
        const char* pressed;
        const char* caption;
        float x;
    };
    const ButtonLayout layouts[] = {{kBackId, "0008_0060.png", "0008_0061.png", "返  回", w / 2 - 100},
                          {kCreateId, "0008_0060.png", "0008_0061.png", "创  建", w / 2},
                          {kFastJoinId, "0020_0009.png", "0020_0003.png", nullptr, w / 2 + 100}};
    for (const ButtonLayout& s : layouts) {
        // A button made by an earlier call is kept, so calling showInfo again changes the boss and
        // the mode without doubling the buttons. Button ids count from 1, hence the slot id - 1.
        if (m_buttons[s.id - 1]) continue;
        BaseButton* b = ScreenParts::button(this, s.normal, s.pressed, Point(s.x, y), this,
                                            event_selector(DuTeamLayer::pressBtn), s.id,
                                            s.caption ? ScreenParts::tr(s.caption) : std::string());
        if (!b) continue;
        if (s.caption) {
            ScreenParts::squeezeX(b, 0.8f);
            b->expansionTouchRect(0, -10, 0, 20);
        }
        m_buttons[s.id - 1] = b;
    }
    // With any other mode the buttons are there but no list is requested or polled.
    if (m_mode != kModeFree && m_mode != kModeToken) return;
    // The first request is sent by hand, since the poll's own first one comes only after
    // kPollSeconds.
    sendListRequest();
    startPoll();
}

BaseButton* DuTeamLayer::getButton(ButtonId id) const {
    // The range check comes before the subtraction, so an id outside the three buttons gives null
    // and not a read outside the array.
    return id >= kBackId && id <= kFastJoinId ? m_buttons[id - 1] : nullptr;
}

std::string DuTeamLayer::getTeamId() const { return m_teamId ? m_teamId->getString() : std::string(); }

// The time argument is unused; it is there so that the scheduler can call this function as well as
// showInfo and waitRefleshListMsg.
void DuTeamLayer::sendListRequest(float) {
    if (m_mode != kModeFree && m_mode != kModeToken) return;
    GameCommand::send(m_mode == kModeFree ? kMsgList : kMsgTokenList, {std::to_string(m_bossId)});
}

void DuTeamLayer::startPoll() {
    if (m_mode != kModeFree && m_mode != kModeToken) return;
    // Scheduled anew, so the next request comes a whole period from now.
    unschedule(schedule_selector(DuTeamLayer::sendListRequest));
    schedule(schedule_selector(DuTeamLayer::sendListRequest), kPollSeconds);
    m_polling = true;
}

// Also right when no poll is running, as from a repeated notice. A request already sent is not
// called back, so its reply can still reach readTeamList.
void DuTeamLayer::stopPoll() {
    unschedule(schedule_selector(DuTeamLayer::sendListRequest));
    m_polling = false;
}

void DuTeamLayer::pressBtn(engine::Ref* sender, unsigned int) {
    auto* button = dynamic_cast<BaseButton*>(sender);
    if (!button) return;
    switch (button->getID()) {
    case kBackId: {
        // A guide overlay still lying on the main layer is taken away, unless the bow guide is
        // running, which keeps it.
        engine::Node* main = GameLayerManager::getMainLayer();
        if (main && main->getChildByTag(SharedTags::kGuideOverlay) && !GlobalData::Instance()->getIsbowGuide())
            main->removeChildByTag(SharedTags::kGuideOverlay, true);
        // "1" makes the dungeon screen show its boss list again and ask for fresh bosses.
        TeamNotices::post(TeamNotices::kDuMain, "1");
        TeamNotices::post(TeamNotices::kGuide);
        stopPoll();
        // Comes last because it takes this layer out of the tree while the press of its own button
        // is still being handled; nothing of the layer is used after it.
        ScreenParts::removeHeld(this);
        break;
    }
    case kCreateId:
        // The room is not opened here. The reply brings the new team's id, and getDuCreateTeamMsg
        // goes on from there.
        GameCommand::send(kMsgCreate, {std::to_string(m_bossId), "*"});
        TeamNotices::post(TeamNotices::kGuide);
        break;
    case kFastJoinId:
        GameCommand::send(kMsgFastJoin, {std::to_string(m_bossId)});
        break;
    default:
        break;
    }
}

// ---- the list ------------------------------------------------------------------------------------

void DuTeamLayer::getDuTeamListMsg(InputMessage* msg) { readTeamList(msg); }

void DuTeamLayer::getDuTeamListMsgPlus(InputMessage* msg) { readTeamList(msg); }

// Both list messages have the same form, so they share this reader. Statuses 0, 2 and 3 give up
// the team list and return to the boss list; others go on to show the teams.
void DuTeamLayer::readTeamList(InputMessage* msg) {
    if (!msg) return;
    const Json::Value& m = jsonObject(msg->value, "m");
    // The records, the count and the table are dropped together, so no table is left reading an
    // emptied array.
    m_records->removeAllObjects();
    m_teamCount = 0;
    ScreenParts::removeTable(m_table);
    DuMainLayer* dungeon = DuMainLayer::getInstance();
    switch (jsonInt(m, "status")) {
    case 0:
        SocketDataAndLoad::popMessage(jsonString(m, "msg"), 10);
        // This removes the layer itself from the dungeon's content node, so the function returns
        // at once without touching a member.
        if (dungeon) dungeon->waitBossPastDueMsg();
        return;
    case 2:
        if (dungeon) {
            // Under a team room (a poll that was on its way as the player went
            // in) the dialog could not be seen and would hold every touch.
            const bool covered = MainMenuLayer::getTopLayer() != dungeon;
            // When the dungeon is not the top layer no dialog is made, but the return to the boss
            // list below still takes place.
            if (BuyTokenDialog* dialog = covered ? nullptr : BuyTokenDialog::create()) {
                dialog->showInfo(jsonInt(m, "propId"), jsonInt(m, "bossId"), jsonInt(m, "propCount"));
                // Added to the dungeon itself and not to its content node, which the next call
                // empties; there the dialog would vanish at once.
                dungeon->addChild(dialog, kTokenDialogZ);
            }
            dungeon->waitBossPastDueMsg();
        }
        return;
    case 3:
        if (dungeon) dungeon->waitBossPastDueMsg();
        return;
    default:
        break;
    }
    // Taken from the reply, so later polls and the create and fast join requests use the boss the
    // server named.
    m_bossId = jsonInt(m, "bossId");
    for (const Json::Value& team : jsonArray(m, "teamList")) m_records->addObject(teamRecord(team));
    m_teamCount = static_cast<int>(m_records->count());
    // An earlier reply without teams may have left its note; it goes before either a table or a
    // new note is added.
    removeNote();
    if (m_teamCount > 0) {
        showList();
        return;
    }
    // No teams: a hint takes the table's place, in three pieces so that the word for the create
    // button can be green.
    m_note = VariableLabelTTF::create();
    if (!m_note) return;
    m_note->addTTF(ScreenParts::tr("当前副本没有队伍，您可以点击"), ScreenParts::kFont, 12);
    m_note->addTTF(ScreenParts::tr("'创建'"), ScreenParts::kFont, 12, engine::colors::green);
    m_note->addTTF(ScreenParts::tr("邀请玩家加入"), ScreenParts::kFont, 12);
    m_note->setPosition(m_win.width / 2 - 133, m_win.height / 2);
    addChild(m_note);
}

void DuTeamLayer::removeNote() {
    if (m_note) m_note->removeFromParentAndCleanup(true);
    // The pointer does not own the label, so it is cleared once the label has left the tree;
    // otherwise the next reply would remove it a second time.
    m_note = nullptr;
}

void DuTeamLayer::showList() {
    const Point at(m_win.width / 2 - 163, m_win.height / 2 - 125);
    const engine::Size size(m_win.width, kTableHeight);
    // Set before the table is made, because the cells hand this rectangle to their rows. No scroll
    // offset is carried over, so after each reply the new table starts at its own first position.
    m_clipRect = engine::Rect(at.x, at.y, size.width, size.height);
    m_table = ScreenParts::table(this, this, size, at, engine::ScrollViewDirection::Vertical);
    if (!m_table) return;
    ScrollTouch::registerInside(m_table, TouchPriority::kScreen);
}

engine::Size DuTeamLayer::cellSizeForTable(engine::TableView*) { return engine::Size(m_win.width, kCellHeight); }

int DuTeamLayer::numberOfCellsInTableView(engine::TableView*) { return ListFill::cellCount(m_teamCount, kMinRows); }

engine::TableViewCell* DuTeamLayer::tableCellAtIndex(engine::TableView* table, int idx) {
    engine::TableViewCell* cell = ScreenParts::emptyCell(table);
    const int record = ListFill::recordFor(idx, numberOfCellsInTableView(table), m_teamCount);
    auto* team = record >= 0 ? m_records->objectAt<engine::Dictionary>(static_cast<std::size_t>(record)) : nullptr;
    // Unlike the boss list, a cell without a team stays wholly empty, with no background row.
    if (!team) return cell;
    if (DuTeamBar* row = DuTeamBar::create()) {
        row->shouInfo(m_clipRect, team);
        // The table starts 163 left of the window's middle, so in a window 320 wide its edge is at
        // -3 and the row's centre lands at 157.
        row->setPosition(m_win.width / 2, kCellHeight / 2);
        cell->addChild(row);
    }
    return cell;
}

// ---- joining -------------------------------------------------------------------------------------

void DuTeamLayer::keepTeamId(const std::string& teamId) { m_teamId = engine::String::create(teamId); }

// Handles the notice of a row's join button. Anything but an array with a text first is ignored.
void DuTeamLayer::waitJoinTeamMsg(engine::Ref* args) {
    auto* list = dynamic_cast<engine::Array*>(args);
    auto* teamId = list ? list->objectAt<engine::String>(0) : nullptr;
    if (!teamId) return;
    // Stored before sending, as getDuJoinTeamMsg takes the id of the room to open from here.
    keepTeamId(teamId->getString());
    GameCommand::send(kMsgJoin, list);
}

void DuTeamLayer::enterRoom(const std::string& teamId) {
    // The notice comes back to waitRefleshListMsg of this layer, which stops the poll and hides
    // the list before the room opens over it.
    TeamNotices::post(TeamNotices::kRefreshTeamList, "0");
    TeamMainLayer::open(teamId);
}

void DuTeamLayer::getDuJoinTeamMsg(InputMessage* msg) {
    // A refused join, with a status other than 1, leaves the list as it is and shows no message
    // here.
    if (!msg || jsonInt(msg->value, {"m", "status"}) != 1) return;
    // Without a team asked for there is no room to open.
    const std::string teamId = getTeamId();
    if (!teamId.empty()) enterRoom(teamId);
}

void DuTeamLayer::getDuCreateTeamMsg(InputMessage* msg) {
    if (!msg) return;
    const std::string teamId = jsonString(msg->value, {"m", "teamId"});
    if (teamId.empty()) {
        SocketDataAndLoad::popMessage(ScreenParts::tr("创建队伍失败"), 10);
        return;
    }
    // The creator needs no join request: the id from the reply opens the room directly.
    enterRoom(teamId);
}

// Fast join takes two steps. This reply only names a suitable team; an ordinary join request for
// it follows, and the room opens when getDuJoinTeamMsg gets the answer.
void DuTeamLayer::getDuFastJoinTeamMsg(InputMessage* msg) {
    if (!msg) return;
    const Json::Value& m = jsonObject(msg->value, "m");
    const std::string teamId = jsonString(m, "teamId");
    if (jsonInt(m, "status") != 1 || teamId.empty()) {
        SocketDataAndLoad::popMessage(ScreenParts::tr("现在还没有合适的队伍，请您稍后再来"), 10);
        return;
    }
    keepTeamId(teamId);
    GameCommand::send(kMsgJoin, {teamId, "*"});
}

// "1" brings the list back with a request at once and a new poll; other values hide it and leave
// it without a poll. Hiding does not remove the layer, so its routes stay and a later "1" can
// still reach it.
void DuTeamLayer::waitRefleshListMsg(engine::Ref* value) {
    stopPoll();
    if (TeamNotices::text(value) != "1") {
        setVisible(false);
        return;
    }
    sendListRequest();
    startPoll();
    setVisible(true);
}
