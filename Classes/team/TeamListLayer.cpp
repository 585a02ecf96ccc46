/*
 * Shows the state of one team and turns the player's actions into server commands. A team reply or
 * push becomes a dictionary record in buildTeamInfo(), and readTeamInfo() then rebuilds the member
 * table and the header from that record. Row actions arrive as notifications and leave as
 * GameCommand requests; their status replies raise a toast and do not touch the record, which
 * changes with the next team state. Replacing a general takes two steps joined by m_pending, which
 * holds the team and slot until a general is picked. m_autoFight and m_ready together decide when
 * an attack starts without a button press.
 */
#include "team/TeamListLayer.h"

#include <algorithm>

#include "MainMenuLayer.h"
#include "base/GlobalData.h"
#include "base/JsonRead.h"
#include "base/RecordDict.h"
#include "engine/director/Director.h"
#include "engine/labels/LabelTTF.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/sprites/Sprite.h"
#include "engine/views/TableView.h"
#include "engine/views/TableViewCell.h"
#include "general/GeneralUpgradeLayer.h"
#include "socket/GameCommand.h"
#include "socket/InputMessage.h"
#include "socket/MessageRoutes.h"
#include "socket/SocketDataAndLoad.h"
#include "team/DuTeamBar.h"
#include "team/TeamFormationLayer.h"
#include "team/TeamInviteLayer.h"
#include "team/TeamListBar.h"
#include "team/TeamNotices.h"
#include "ui/BaseButton.h"
#include "ui/CountDownLabel.h"
#include "ui/MultipleButton.h"
#include "ui/ScreenParts.h"
#include "ui/ScrollTouch.h"
#include "ui/VariableLabelTTF.h"

using engine::Point;

namespace {

const engine::Color3B kFormationNameColor(177, 101, 255);

// The user id is wrapped in a Json::Value so that jsonToInt can turn it into the int that leaderId
// is compared with; -1 is the fallback.
int ownId() { return jsonToInt(Json::Value(GlobalData::getUserId()), -1); }

} // namespace

TeamListLayer* TeamListLayer::create() {
    auto* layer = new TeamListLayer();
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

// The table is given this layer when it is built, so the link is cut here, while the layer's own
// members still exist; the base destructors run after this body.
TeamListLayer::~TeamListLayer() { ScreenParts::detachTable(m_table); }

bool TeamListLayer::init() {
    if (!engine::Layer::init()) return false;
    m_win = engine::Director::getInstance()->getWinSize();
    // Both records start out empty instead of null, because isLeader() and waitGeneralPickedMsg()
    // read their count without a null check, possibly before the first team state has come.
    m_teamInfo = engine::Dictionary::create();
    m_pending = engine::Dictionary::create();
    m_header = engine::Node::create();
    addChild(m_header, 1);
    return true;
}

const MessageRoutes& TeamListLayer::routes() {
    // The table is built on first use and shared by all instances: it holds method selectors, and
    // enter() and leave() supply the object. A new message or notification needs its entry here to
    // reach its handler.
    static const MessageRoutes r{{{kMsgTeamInfo, msg_selector(TeamListLayer::getTeamInfoMsg)},
                                  {kMsgTeamPush, msg_selector(TeamListLayer::getTeamRefleshInfoMsg)},
                                  {kMsgTransfer, msg_selector(TeamListLayer::getTransferTeamMsg)},
                                  {kMsgGeneralList, msg_selector(TeamListLayer::getTeamGeneralListMsg)},
                                  {kMsgReplaceGeneral, msg_selector(TeamListLayer::getTeamReplaceGeneralMsg)},
                                  {kMsgAllocate, msg_selector(TeamListLayer::getTeamAllocatePositionMsg)},
                                  {kMsgClosePosition, msg_selector(TeamListLayer::getTeamClosePositionMsg)},
                                  {kMsgAttack, msg_selector(TeamListLayer::getTeamAttackMsg)}},
                                 {{TeamNotices::kChatPanel, callfuncO_selector(TeamListLayer::waitChatPanelMsg)},
                                  {TeamNotices::kReplaceGeneral, callfuncO_selector(TeamListLayer::waitReplaceGeneralMsg)},
                                  {TeamNotices::kGeneralPicked, callfuncO_selector(TeamListLayer::waitGeneralPickedMsg)},
                                  {TeamNotices::kTransferLeader, callfuncO_selector(TeamListLayer::waitTransferMsg)},
                                  {TeamNotices::kClosePosition, callfuncO_selector(TeamListLayer::waitClosePositionMsg)},
                                  {TeamNotices::kAllocate, callfuncO_selector(TeamListLayer::waitAllocateMsg)}}};
    return r;
}

void TeamListLayer::onEnter() {
    engine::Layer::onEnter();
    routes().enter(this);
}

void TeamListLayer::onExit() {
    // Undoes onEnter() in reverse order: the routes go first, then the base class leaves. Outside
    // this pair the layer receives none of the routed messages or notifications.
    routes().leave(this);
    engine::Layer::onExit();
}

// Only sends the request; the list and header are built when the answer reaches getTeamInfoMsg().
// A null id is sent as an empty text.
void TeamListLayer::showInfo(const char* teamId) { GameCommand::send(kMsgTeamInfo, {teamId ? teamId : ""}); }

std::string TeamListLayer::teamId() const { return RecordDict::text(m_teamInfo, "teamId"); }

bool TeamListLayer::isLeader() const {
    // An empty record means that no team state has arrived, and then the player does not count as
    // leader, whatever number a missing leaderId would read as.
    return m_teamInfo->count() > 0 && RecordDict::number(m_teamInfo, "leaderId") == ownId();
}

// ---- the team state ------------------------------------------------------------------------------

engine::Dictionary* TeamListLayer::buildTeamInfo(const Json::Value& teamInfo) {
    engine::Dictionary* info = RecordDict::build(
        teamInfo, {{"teamId", RecordDict::Text, nullptr},      {"leaderId", RecordDict::Int, nullptr},
                   {"leaderName", RecordDict::Text, nullptr},  {"bossId", RecordDict::Int, nullptr},
                   {"bossName", RecordDict::Text, nullptr},    {"cd", RecordDict::Int, nullptr},
                   {"currentSize", RecordDict::Int, nullptr},  {"maxSize", RecordDict::Int, nullptr},
                   {"limitLevel", RecordDict::Int, nullptr}});
    info->setObject(DuTeamBar::techRecord(jsonObject(teamInfo, "tech")), "tech");
    engine::Dictionary* members = engine::Dictionary::create();
    const Json::Value& given = jsonObject(teamInfo, "members");
    // Five slots; a member under any other key has no row to show in.
    for (int slot = 1; slot <= kRows; ++slot) {
        const Json::Value& m = jsonObject(given, std::to_string(slot).c_str());
        // A slot without data gets no entry at all, so tableCellAtIndex() finds no member for it
        // and passes null to the row. With members under "1" and "3", slots 2, 4 and 5 stay
        // without a record.
        if (m.empty()) continue;
        engine::Dictionary* member = RecordDict::build(m, {{"playerId", RecordDict::Int, nullptr},
                                                           {"playerName", RecordDict::Text, nullptr}});
        RecordDict::put(member, "index", std::to_string(slot));
        // These ids belong to the team, not the member; copying them into each member record makes
        // them available to code that holds just that record.
        for (const char* key : {"bossId", "leaderId", "teamId"}) RecordDict::put(member, key, info->valueForKey(key));
        const Json::Value& general = jsonObject(m, "general");
        // The general's fields go into the same flat record as the member's. Its playerId is
        // stored as generalPlayerId, since under its own name it would collide with the member's
        // playerId read above.
        RecordDict::fill(member, general,
                         {{"generalId", RecordDict::Int, nullptr},    {"generalLevel", RecordDict::Int, nullptr},
                          {"bingli", RecordDict::Int, nullptr},       {"starLv", RecordDict::Int, nullptr},
                          {"tong", RecordDict::Int, nullptr},         {"yong", RecordDict::Int, nullptr},
                          {"zhi", RecordDict::Int, nullptr},          {"quality", RecordDict::Int, nullptr},
                          {"rootGmId", RecordDict::Int, nullptr},     {"type", RecordDict::Int, nullptr},
                          {"playerId", RecordDict::Int, "generalPlayerId"},
                          {"generalName", RecordDict::Text, nullptr}, {"pic", RecordDict::Text, nullptr},
                          {"skillintro", RecordDict::Text, nullptr},  {"skillname", RecordDict::Text, nullptr},
                          {"troopintro", RecordDict::Text, nullptr},  {"troopname", RecordDict::Text, nullptr}});
        members->setObject(member, slot);
    }
    info->setObject(members, "members");
    return info;
}

void TeamListLayer::getTeamInfoMsg(InputMessage* msg) { readTeamInfo(msg); }

void TeamListLayer::getTeamRefleshInfoMsg(InputMessage* msg) { readTeamInfo(msg); }

// The order matters: the scroll offset is read while the old table still exists, and the record is
// replaced before showList() and addFormation(), which both draw from m_teamInfo.
void TeamListLayer::readTeamInfo(InputMessage* msg) {
    if (!msg) return;
    // At the first team state there is normally no table yet, so no offset is saved and the new
    // table keeps its initial position.
    if (m_table) {
        m_offsetY = m_table->getContentOffset().y;
        m_hasOffset = true;
    }
    ScreenParts::removeTable(m_table);
    m_teamInfo = buildTeamInfo(jsonObject(msg->value, {"m", "teamInfo"}));
    showList();
    addFormation();
}

// ---- the member table ----------------------------------------------------------------------------

void TeamListLayer::showList() {
    // The tall list is 235 high and starts 110 below the screen's middle, so it ends 125 above it;
    // the short one is 160 high, starts 30 below and ends 130 above. The upper edge stays nearly
    // in place while the lower one moves up by 80 for the chat panel.
    const bool tall = m_listMode == kTallList;
    const engine::Size size(m_win.width, tall ? 235 : 160);
    const Point at(0, m_win.height / 2 - (tall ? 110 : 30));
    // Set before the table is built, because tableCellAtIndex() hands this rectangle to each row
    // and has to find the one of the current list mode.
    m_clipRect = engine::Rect(at.x, at.y, size.width, size.height);
    m_table = ScreenParts::table(this, this, size, at, engine::ScrollViewDirection::Vertical);
    if (!m_table) return;
    ScrollTouch::registerInside(m_table, TouchPriority::kScreen);
    // Just the vertical position is carried over; x is the new table's own. The saved y passes
    // through restingOffset() instead of being applied as it is.
    if (m_hasOffset) m_table->setContentOffset(m_table->restingOffset(Point(m_table->getContentOffset().x, m_offsetY)));
}

engine::Size TeamListLayer::cellSizeForTable(engine::TableView*) { return engine::Size(m_win.width, kCellHeight); }

// The count does not depend on the team's size: slots without a member take up a row as well.
int TeamListLayer::numberOfCellsInTableView(engine::TableView*) { return kRows; }

engine::TableViewCell* TeamListLayer::tableCellAtIndex(engine::TableView* table, int idx) {
    engine::TableViewCell* cell = ScreenParts::emptyCell(table);
    // Slots run against the cell index: idx 0 gives slot 5 and idx 4 gives slot 1. An index
    // outside 0 to 4 gets the bare cell, not null.
    const int slot = kRows - idx;
    if (slot < 1 || slot > kRows) return cell;
    const auto* members = m_teamInfo->objectFor<engine::Dictionary>("members");
    const auto* member = members ? members->objectFor<engine::Dictionary>(std::to_string(slot)) : nullptr;
    if (TeamListBar* row = TeamListBar::create()) {
        // member is null for an unoccupied slot; the row is still created and learns its slot
        // number and the team from the other arguments.
        row->shouInfo(member, RecordDict::number(m_teamInfo, "leaderId"), teamId(), slot, m_clipRect);
        row->setPosition(m_win.width / 2, kCellHeight / 2);
        cell->addChild(row);
    }
    return cell;
}

void TeamListLayer::waitChatPanelMsg(engine::Ref* value) {
    // The text "1" picks the short list, anything else the tall one. The table is rebuilt from the
    // unchanged team record to get its new size.
    m_listMode = TeamNotices::text(value) == "1" ? kShortList : kTallList;
    // The saved offset was measured in a view of the other height, so it is dropped and the new
    // table starts at its initial position.
    m_hasOffset = false;
    ScreenParts::removeTable(m_table);
    showList();
}

// ---- the header ----------------------------------------------------------------------------------

BaseButton* TeamListLayer::getHeaderButton(HeaderButton id) const {
    // Ids count from 1 and the array from 0, so kAttackId (3) reads element 2. An id outside the
    // enum's range gives null instead of reading past the array.
    return id >= kSettingsId && id <= kAttackId ? m_headerButtons[id - 1] : nullptr;
}

void TeamListLayer::addFormation() {
    // The raw pointers below refer to children of the header, so they are cleared together with
    // them. A part that is not created again stays null, which is what the getters then report.
    m_header->removeAllChildrenWithCleanup(true);
    for (BaseButton*& b : m_headerButtons) b = nullptr;
    m_autoBox = nullptr;
    m_countDown = nullptr;
    // Each rebuild starts a new countdown, so readiness is withdrawn until countDownEnd() sets it
    // again; otherwise switching auto fight on would attack before the time is up.
    m_ready = false;

    const Point c(m_win.width / 2, m_win.height / 2 + 160);
    engine::Sprite* panel = ScreenParts::fileSprite(m_header, "MainView/0028_0012.png", c);
    // Without the panel sprite, bottom falls back to the panel's centre height, so the formation's
    // name still has a place to go.
    const float bottom = c.y - (panel ? panel->getContentSize().height / 2 : 0);
    const auto* tech = m_teamInfo->objectFor<engine::Dictionary>("tech");

    if (engine::Sprite* map = DuTeamBar::getFormationByData(RecordDict::text(tech, "params"))) {
        map->setScale(0.7f);
        map->setPosition(c + Point(-118, 5));
        m_header->addChild(map);
    }
    ScreenParts::label(m_header, RecordDict::text(tech, "name"), 12, Point(c.x - 118, bottom + 10),
                       kFormationNameColor);
    ScreenParts::label(m_header, RecordDict::text(m_teamInfo, "leaderName") + ScreenParts::tr("的队伍"), 12,
                       c + Point(-85, 20), engine::colors::green, Point(0, 0.5f));
    if (VariableLabelTTF* target = VariableLabelTTF::create()) {
        target->addTTF(ScreenParts::tr("当前目标:"), ScreenParts::kFont, 12, engine::colors::green);
        target->addTTF(RecordDict::text(m_teamInfo, "bossName"), ScreenParts::kFont, 12, engine::colors::red);
        target->setPosition(c + Point(-85, -3));
        m_header->addChild(target);
    }
    if (VariableLabelTTF* size = VariableLabelTTF::create()) {
        size->addTTF(ScreenParts::tr("队伍:"), ScreenParts::kFont, 12, engine::colors::green);
        size->addTTF(RecordDict::text(m_teamInfo, "currentSize"), ScreenParts::kFont, 12, engine::colors::red);
        size->addTTF("/", ScreenParts::kFont, 12, engine::colors::green);
        size->addTTF(RecordDict::text(m_teamInfo, "maxSize"), ScreenParts::kFont, 12, engine::colors::green);
        size->setPosition(c + Point(0, 12));
        m_header->addChild(size);
    }

    if (isLeader()) {
        m_autoBox = MultipleButton::create("MainView/0008_0099.png", false);
        if (m_autoBox) {
            m_autoBox->setTopImgName("MainView/0008_0103.png", false);
            // The box is new after each team state, so it takes over the remembered switch; a push
            // from the server therefore does not turn auto fight off.
            m_autoBox->setBtnStatus(m_autoFight);
            m_autoBox->setTouchEvent(this, event_selector(TeamListLayer::autoFightPressed));
            m_autoBox->setPosition(c + Point(60, 14));
            m_header->addChild(m_autoBox);
        }
        ScreenParts::label(m_header, ScreenParts::tr("自动战斗"), 12, c + Point(77, 12), engine::colors::green,
                           Point(0, 0.5f));
    } else {
        // A player who does not lead the team has no box to switch auto fight off. Clearing it
        // here keeps countDownEnd() from calling attack(), which would just raise the refusal, and
        // someone who becomes leader again starts with it off.
        m_autoFight = false;
    }

    // A negative cd is treated as 0, so neither the button nor the countdown is given a negative
    // time.
    const int cd = std::max(0, RecordDict::number(m_teamInfo, "cd"));
    struct ButtonLayout {
        HeaderButton id;
        const char* caption;
        float dx;
    };
    // dx is the distance from the header's centre. The id does double duty: pressBtn() switches on
    // it, and id - 1 is the button's place in m_headerButtons.
    const ButtonLayout layouts[] = {{kSettingsId, "队伍设置", -48}, {kInviteId, "邀请好友", 30}, {kAttackId, "发动攻击", 108}};
    for (const ButtonLayout& s : layouts) {
        BaseButton* b = ScreenParts::button(m_header, "0008_0060.png", "0008_0061.png", Point(c.x + s.dx, c.y - 15),
                                            this, event_selector(TeamListLayer::pressBtn), s.id,
                                            ScreenParts::tr(s.caption));
        if (!b) continue;
        ScreenParts::squeezeX(b, 0.8f);
        b->expansionTouchRect(0, -7, 0, 20);
        m_headerButtons[s.id - 1] = b;
    }
    // The button cools for one unit more than the countdown shows: a cd of 30 gives a cooling of
    // 31. With a cd of 0 no cooling is set.
    if (BaseButton* attackButton = m_headerButtons[kAttackId - 1]; attackButton && cd > 0)
        attackButton->setBtnCooling(static_cast<float>(cd + 1));

    engine::LabelTTF* caption = ScreenParts::label(m_header, ScreenParts::tr("倒计时:"), 12, c + Point(45, -3),
                                                   engine::colors::green, Point(0, 0));
    m_countDown = CountDownLabel::create(cd, this, callfuncO_selector(TeamListLayer::countDownEnd), 12);
    if (m_countDown) {
        m_countDown->getLabel()->setColor(engine::colors::red);
        m_countDown->getLabel()->setAnchorPoint(Point(0, 0));
        // The caption is anchored at its lower left corner at c.x + 45, so adding its width puts
        // the digits directly behind it: a caption 40 wide puts them at c.x + 85. Without a
        // caption they take its place.
        const float x = c.x + 45 + (caption ? caption->getContentSize().width : 0);
        m_countDown->setPosition(x, c.y - 3);
        m_header->addChild(m_countDown);
    }
}

void TeamListLayer::pressBtn(engine::Ref* sender, unsigned int) {
    auto* button = dynamic_cast<BaseButton*>(sender);
    if (!button) return;
    switch (button->getID()) {
    case kSettingsId:
        if (!isLeader()) {
            SocketDataAndLoad::popMessage(ScreenParts::tr("你不是队长，不能进行队伍设置"), 10);
            break;
        }
        openFormation();
        break;
    case kInviteId:
        openInvitations();
        break;
    case kAttackId:
        // The guide notice goes out just for a request that was really sent; a refused press posts
        // nothing.
        if (attack()) TeamNotices::post(TeamNotices::kGuide);
        break;
    default:
        break;
    }
}

void TeamListLayer::openFormation() {
    const auto* tech = m_teamInfo->objectFor<engine::Dictionary>("tech");
    TeamFormationLayer* screen = TeamFormationLayer::create(RecordDict::number(tech, "formationId"), teamId());
    if (!screen) return;
    // The room is hidden once the screen exists, so a failed create leaves the room visible.
    // TeamMainLayer::waitHideOrShowMsg() reads "1" as show and other texts, such as this "0", as
    // hide.
    TeamNotices::post(TeamNotices::kRoomHideOrShow, "0");
    MainMenuLayer::addLayer(screen, true);
}

void TeamListLayer::openInvitations() {
    TeamInviteLayer* screen = TeamInviteLayer::create();
    // As in openFormation(), returning before the notice keeps the room on screen when there is
    // nothing to cover it.
    if (!screen) return;
    TeamNotices::post(TeamNotices::kRoomHideOrShow, "0");
    MainMenuLayer::addLayer(screen, true);
    screen->showInfo(teamId());
}

// True means that the request was sent, not that the server accepted it. The leader check sits
// here so that the button and both auto fight paths share it.
bool TeamListLayer::attack() {
    if (!isLeader()) {
        SocketDataAndLoad::popMessage(ScreenParts::tr("你不是队长，不能发动攻击"), 10);
        return false;
    }
    GameCommand::send(kMsgAttack, {teamId()});
    return true;
}

void TeamListLayer::autoFightPressed(engine::Ref* sender, unsigned int) {
    auto* box = dynamic_cast<MultipleButton*>(sender);
    if (!box) return;
    m_autoFight = box->getBtnStatus();
    // When the countdown has already ended, switching on attacks at once instead of waiting for
    // another countdown. Before that the switch is just remembered, and countDownEnd() acts on it.
    if (m_autoFight && m_ready) attack();
}

void TeamListLayer::countDownEnd(engine::Ref*) {
    // Recorded even with auto fight off, so that autoFightPressed() can tell later that the time
    // is up. It stays true until addFormation() rebuilds the header.
    m_ready = true;
    if (m_autoFight) attack();
}

// ---- replies and requests of the rows ------------------------------------------------------------

void TeamListLayer::toastStatus(InputMessage* msg, const char* success, const char* failure) {
    if (!msg) return;
    // Status 1 alone counts as success; any other value is reported as a failure.
    const bool ok = jsonInt(msg->value, {"m", "status"}) == 1;
    SocketDataAndLoad::popMessage(ScreenParts::tr(ok ? success : failure), 10);
}

// The attack reply has a route but changes nothing in this layer.
void TeamListLayer::getTeamAttackMsg(InputMessage*) {}

void TeamListLayer::getTransferTeamMsg(InputMessage* msg) { toastStatus(msg, "转让队长成功", "转让队长失败"); }

void TeamListLayer::getTeamClosePositionMsg(InputMessage* msg) { toastStatus(msg, "关闭位置成功", "关闭位置失败"); }

void TeamListLayer::getTeamAllocatePositionMsg(InputMessage* msg) { toastStatus(msg, "分配位置成功", "分配位置失败"); }

void TeamListLayer::getTeamReplaceGeneralMsg(InputMessage* msg) { toastStatus(msg, "更换武将成功", "更换武将失败"); }

void TeamListLayer::getTeamGeneralListMsg(InputMessage* msg) {
    if (!msg) return;
    GeneralUpgradeLayer* picker = GeneralUpgradeLayer::create();
    if (!picker) return;
    // The picker is put into single mode before it receives the general list, and it is added to
    // the hub last. A pick comes back through waitGeneralPickedMsg(), which takes the target slot
    // from m_pending.
    picker->generalUpgrade(GeneralUpgradeLayer::kSingle);
    picker->reflushFormation(msg);
    MainMenuLayer::addLayer(picker, true);
}

void TeamListLayer::waitReplaceGeneralMsg(engine::Ref* change) {
    auto* given = dynamic_cast<engine::Dictionary*>(change);
    if (!given) return;
    // First step of replacing a general: the pick will bring nothing but a general id, so team and
    // slot are remembered here. A second request made before a pick replaces the first one.
    m_pending->removeAllObjects();
    RecordDict::put(m_pending, "teamId", RecordDict::text(given, "teamId"));
    RecordDict::put(m_pending, "index", RecordDict::text(given, "index"));
    GameCommand::send(kMsgGeneralList);
}

void TeamListLayer::waitGeneralPickedMsg(engine::Ref* generalId) {
    // Nothing pending means that no row asked for this pick, so it is left to whichever screen
    // did.
    if (m_pending->count() == 0) return;
    // The order is team id, general id, slot: general 42 for slot 3 of team 7 goes out as "7",
    // "42", "3". The values are read from m_pending, so it can be cleared only afterwards.
    GameCommand::send(kMsgReplaceGeneral, {RecordDict::text(m_pending, "teamId"), TeamNotices::text(generalId),
                                           RecordDict::text(m_pending, "index")});
    // One change per row's request: a later pick for another screen (the
    // team formation) is not this slot's.
    m_pending->removeAllObjects();
}

// The three below send the notification's arguments, when they are an array.
void TeamListLayer::waitTransferMsg(engine::Ref* args) {
    // The array goes out as it came, so whoever posts the notification must put the values in the
    // order the command expects; TeamListBarDialog is one such sender.
    if (auto* list = dynamic_cast<engine::Array*>(args)) GameCommand::send(kMsgTransfer, list);
}

void TeamListLayer::waitClosePositionMsg(engine::Ref* args) {
    if (auto* list = dynamic_cast<engine::Array*>(args)) GameCommand::send(kMsgClosePosition, list);
}

void TeamListLayer::waitAllocateMsg(engine::Ref* args) {
    if (auto* list = dynamic_cast<engine::Array*>(args)) GameCommand::send(kMsgAllocate, list);
}
