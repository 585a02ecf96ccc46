/*
 * Builds the team room and controls how it opens and ends. open() creates the room and puts it on
 * the hub, with the member list and the chat in two holder nodes. Leaving goes through the server:
 * the close button raises a dialog, the kLeaveRoom notification sends the request, and the reply
 * calls close(). Being removed from the team or sent back to the boss list calls close() directly.
 * Global flags are switched in the constructor and again in the destructor, so they cover the
 * object's whole life, even while it is hidden.
 */
#include "team/TeamMainLayer.h"

#include <algorithm>
#include <vector>

#include "GameLayerManager.h"
#include "MainMenuLayer.h"
#include "base/GlobalData.h"
#include "base/JsonRead.h"
#include "engine/director/Director.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/sprites/Scale9Sprite.h"
#include "engine/sprites/Sprite.h"
#include "general/GeneralInfoFrame.h"
#include "general/GeneralUpgradeLayer.h"
#include "socket/GameCommand.h"
#include "socket/InputMessage.h"
#include "socket/MessageRoutes.h"
#include "socket/SocketDataAndLoad.h"
#include "team/TeamChatLayer.h"
#include "team/TeamLeaveDialog.h"
#include "team/TeamListLayer.h"
#include "team/TeamNotices.h"
#include "ui/BaseButton.h"
#include "ui/ScreenParts.h"

using engine::Point;

TeamMainLayer* TeamMainLayer::create() {
    auto* layer = new TeamMainLayer();
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

TeamMainLayer* TeamMainLayer::open(const std::string& teamId) {
    // A room lives on the hub only.
    if (!MainMenuLayer::existing()) return nullptr;
    TeamMainLayer* room = create();
    if (!room) return nullptr;
    room->showInfo(teamId.c_str());
    MainMenuLayer::addLayer(room, true);
    return room;
}

// Set before the frame is built, so that the base adds no team button.
TeamMainLayer::TeamMainLayer() {
    GlobalData* data = GlobalData::Instance();
    data->setshowTeamBtn(false);
    data->setTeamShowFaultResult(false);
    data->setisBossListOrTeam(true);
}

TeamMainLayer::~TeamMainLayer() {
    // These are fixed values, not the ones found when the room was built, so the flags end up the
    // same whatever they were before.
    GlobalData* data = GlobalData::Instance();
    data->setshowTeamBtn(true);
    data->setTeamShowFaultResult(true);
    data->setisBossListOrTeam(false);
    // This is posted as well when create() deletes a room whose init() failed, so listeners cannot
    // assume that the room was ever on screen.
    TeamNotices::post(TeamNotices::kRoomDestroyed);
}

bool TeamMainLayer::init() {
    if (!GameBackLayer::init()) return false;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const float w = win.width;
    const float h = win.height;

    m_title = engine::Sprite::createWithSpriteFrameName("0028_0001.png");
    if (m_title) {
        // Adding half the height to the bar's y gives its centre if y is its lower edge: a bar at
        // 500 with height 40 gives 520, and the title's lower edge goes to 523. Without a bar a
        // fixed height above the screen's middle is used.
        const float plateCentre =
            m_titleBar ? m_titleBar->getPositionY() + m_titleBar->getContentSize().height / 2 : h / 2 + 203;
        m_title->setAnchorPoint(Point(0.5f, 0));
        m_title->setPosition(w / 2, plateCentre + 3);
        addChild(m_title, 1);
    }
    if (engine::Scale9Sprite* panel = engine::Scale9Sprite::create("MainView/0008_0041.png")) {
        const engine::Size o = panel->getOriginalSize();
        panel->setPreferredSize(engine::Size(o.width, o.height * 1.1f));
        replacePanel(panel, Point(w / 2, h / 2 + 20));
    }
    // The base's close button (right end of the top frame, on touch-down, widened leftwards) calls the
    // overridden closeBtnPressed.
    m_listHolder = engine::Node::create();
    addChild(m_listHolder, 1);
    m_chatHolder = engine::Node::create();
    addChild(m_chatHolder, 1);
    return true;
}

const MessageRoutes& TeamMainLayer::routes() {
    static const MessageRoutes r{{{kMsgLeave, msg_selector(TeamMainLayer::getTeamInfoMsg)},
                                  {kMsgRemoved, msg_selector(TeamMainLayer::getTeamRejectPlayerNoticeMsg)}},
                                 {{TeamNotices::kLeaveRoom, callfuncO_selector(TeamMainLayer::waitLeaveMsg)},
                                  {TeamNotices::kRoomHideOrShow, callfuncO_selector(TeamMainLayer::waitHideOrShowMsg)},
                                  {TeamNotices::kBackToBossList, callfuncO_selector(TeamMainLayer::waitBackToBossListMsg)}}};
    return r;
}

void TeamMainLayer::onEnter() {
    GameBackLayer::onEnter();
    routes().enter(this);
}

void TeamMainLayer::onExit() {
    // The routes go first, so the room does not react to the notices posted while it leaves.
    routes().leave(this);
    TeamNotices::post(TeamNotices::kAllocateRemove);
    TeamNotices::post(TeamNotices::kRefreshTeamList, "1");
    GameBackLayer::onExit();
}

// Call this once per room: list and chat are added to their holders, not exchanged, and getList()
// returns the first list it finds. The id is kept for the later leave request.
void TeamMainLayer::showInfo(const char* teamId) {
    const std::string id = teamId ? teamId : "";
    m_teamId = engine::String::create(id);
    if (TeamListLayer* list = TeamListLayer::create()) {
        m_listHolder->addChild(list);
        list->showInfo(id.c_str());
    }
    if (TeamChatLayer* chat = TeamChatLayer::create()) m_chatHolder->addChild(chat);
}

// The list is looked up among the holder's children, so there is no extra pointer to keep valid.
// Null before showInfo() has added one.
TeamListLayer* TeamMainLayer::getList() const {
    if (!m_listHolder) return nullptr;
    for (engine::Node* child : m_listHolder->getChildren()) {
        if (auto* list = dynamic_cast<TeamListLayer*>(child)) return list;
    }
    return nullptr;
}

void TeamMainLayer::close() {
    // The shared general picker and the general card that the member list
    // opened over the room go with it (the formation and invitation screens
    // close themselves when the room goes).
    std::vector<engine::RefPtr<GameLayer>> belonging;
    if (MainMenuLayer* hub = MainMenuLayer::existing()) {
        const std::vector<engine::Node*>& screens = hub->getChildren();
        // The search starts at the room itself, so screens listed before it are kept. With the
        // children list, room, picker, card, the last two are collected; if the room is not on the
        // hub, nothing is.
        for (auto it = std::find(screens.begin(), screens.end(), this); it != screens.end(); ++it) {
            if (dynamic_cast<GeneralUpgradeLayer*>(*it) || dynamic_cast<GeneralInfoFrame*>(*it))
                belonging.emplace_back(static_cast<GameLayer*>(*it));
        }
    }
    // Removing is a second pass because it changes the child vector that the loop above walks
    // through; the RefPtr entries keep the screens alive until their turn.
    for (const auto& screen : belonging) MainMenuLayer::removeLayer(screen.get());
    // This comes last because the hub may hold the final reference to the room; after it no member
    // may be used.
    MainMenuLayer::removeLayer(this);
}

void TeamMainLayer::closeBtnPressed(engine::Ref*, unsigned int) {
    // The room stays open here; leaving begins when kLeaveRoom reaches waitLeaveMsg().
    if (TeamLeaveDialog* dialog = TeamLeaveDialog::create()) GameLayerManager::addTopLayer(dialog);
    TeamNotices::post(TeamNotices::kGuide);
}

void TeamMainLayer::waitLeaveMsg(engine::Ref*) { GameCommand::send(kMsgLeave, {getTeamId()}); }

// Handles the reply to kMsgLeave. The room closes whatever the status is; a status other than 1
// adds the failure toast first.
void TeamMainLayer::getTeamInfoMsg(InputMessage* msg) {
    if (!msg) return;
    if (jsonInt(msg->value, {"m", "status"}) != 1) SocketDataAndLoad::popMessage(ScreenParts::tr("离开队伍失败"), 10);
    close();
}

void TeamMainLayer::getTeamRejectPlayerNoticeMsg(InputMessage* msg) {
    if (!msg) return;
    // The text is copied out before close(), which may destroy the room; after that just this
    // local is used.
    const std::string text = jsonString(msg->value, {"m", "msg"});
    close();
    SocketDataAndLoad::popMessage(text, 10);
}

// Only the visibility changes: the routes stay bound, so a hidden room still handles its messages
// and can be closed.
void TeamMainLayer::waitHideOrShowMsg(engine::Ref* value) { setVisible(TeamNotices::text(value) == "1"); }

void TeamMainLayer::waitBackToBossListMsg(engine::Ref*) { close(); }
