/*
 * Asks whether to join the team of an invitation and carries the join through. showInfo() keeps
 * the team id and draws the question, "确定" sends the id to the server, and the reply handler opens
 * the team room and closes the dialog. The dialog stays open between request and reply, and the
 * reply is listened for only while it is in the scene. showInfo() has to come before a press,
 * since the request takes its team id from there.
 */
#include "team/TeamDialogue.h"

#include "base/JsonRead.h"
#include "engine/base/Values.h"
#include "engine/director/Director.h"
#include "engine/labels/LabelTTF.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/sprites/Scale9Sprite.h"
#include "engine/sprites/Sprite.h"
#include "socket/GameCommand.h"
#include "socket/InputMessage.h"
#include "socket/MessageRoutes.h"
#include "socket/SocketDataAndLoad.h"
#include "team/TeamMainLayer.h"
#include "team/TeamNotices.h"
#include "ui/BaseButton.h"
#include "ui/VariableLabelTTF.h"

namespace {

// getTeamId() returns a reference, so the case without an id needs a string that outlives the
// call.
const std::string kEmpty;

} // namespace

TeamDialogue* TeamDialogue::create() {
    auto* dialog = new TeamDialogue();
    if (dialog->init()) {
        dialog->autorelease();
        return dialog;
    }
    // Deleted directly because autorelease() has not been called yet; after it the pool would own
    // the release.
    delete dialog;
    return nullptr;
}

TeamDialogue::~TeamDialogue() {
    // Gives back the reference showInfo() took; null when showInfo() never stored an id.
    if (m_teamId) m_teamId->release();
}

bool TeamDialogue::init() {
    if (!BaseDialogLayer::init()) return false;
    setTitleName("0019_0001.png");
    const float cx = frameX(), cy = frameY();
    struct Choice { int id; const char* text; float dx; };
    for (Choice s : {Choice{kConfirmId, "确定", -60}, Choice{kCancelId, "取消", 60}}) {
        BaseButton* button = BaseButton::create("0008_0060.png", "0008_0061.png", true);
        if (!button) continue;
        button->setID(s.id);
        button->setBtnName(s.text, "Thonburi", 12);
        button->setTouchPriority(kTouchPriority);
        button->setTouchEvent(this, event_selector(TeamDialogue::pressBtn));
        button->setPosition(cx + s.dx, cy - 65);
        addChild(button);
    }
    return true;
}

const MessageRoutes& TeamDialogue::routes() {
    static const MessageRoutes r{{{kMsgJoin, msg_selector(TeamDialogue::getDuJoinTeamMsg)}}};
    return r;
}

void TeamDialogue::onEnter() {
    BaseDialogLayer::onEnter();
    routes().enter(this);
}

void TeamDialogue::onExit() {
    routes().leave(this);
    BaseDialogLayer::onExit();
}

const std::string& TeamDialogue::getTeamId() const { return m_teamId ? m_teamId->getString() : kEmpty; }

void TeamDialogue::showInfo(engine::Dictionary* record) {
    if (!record) return;
    const std::string current = record->valueForKey("currentSize");
    const std::string max = record->valueForKey("maxSize");
    const std::string leader = record->valueForKey("leaderName");
    const std::string boss = record->valueForKey("bossName");
    engine::String* id = engine::String::create(record->valueForKey("teamId"));
    // The dialog needs its own reference, because the id is read again on "确定" and on the reply.
    // An id from an earlier call is released before the pointer is replaced.
    id->retain();
    if (m_teamId) m_teamId->release();
    m_teamId = id;

    const float cx = frameX(), cy = frameY();
    engine::Sprite* panel = engine::Sprite::create("MainView/0019_0010.png");
    if (panel) {
        panel->setPosition(cx, cy);
        addChild(panel);
    }
    // Without the plate the texts go straight onto the dialog. The centre changes with the parent,
    // since a child's position counts from its parent's corner: half the plate's size on the
    // plate, the frame's centre on the dialog.
    engine::Node* on = panel ? static_cast<engine::Node*>(panel) : this;
    const engine::Point centre =
        panel ? engine::Point(panel->getContentSize().width / 2, panel->getContentSize().height / 2)
              : engine::Point(cx, cy);

    char question[512];
    // snprintf cuts a very long leader name to the buffer instead of writing past it.
    std::snprintf(question, sizeof question, "确认要加入%s的队伍吗？", leader.c_str());
    if (engine::LabelTTF* ask = engine::LabelTTF::create(question, "Thonburi", 12)) {
        ask->setPosition(centre.x, centre.y + 20);
        on->addChild(ask);
    }
    if (VariableLabelTTF* size = VariableLabelTTF::create()) {
        size->addTTF("当前队伍人数:", "Thonburi", 12);
        size->addTTF(current, "Thonburi", 12, engine::Color3B(255, 0, 0));
        size->addTTF("/", "Thonburi", 12);
        size->addTTF(max, "Thonburi", 12);
        size->setPosition(centre.x - 100, centre.y - 20);
        on->addChild(size);
    }
    if (VariableLabelTTF* target = VariableLabelTTF::create()) {
        target->addTTF("目标:", "Thonburi", 12);
        target->addTTF(boss, "Thonburi", 12);
        target->setPosition(centre.x + 10, centre.y - 20);
        on->addChild(target);
    }
}

void TeamDialogue::pressBtn(engine::Ref* sender, unsigned int) {
    auto* button = dynamic_cast<BaseButton*>(sender);
    if (!button) return;
    // "确定" only sends the request; closing is left to getDuJoinTeamMsg().
    if (button->getID() == kConfirmId)
        sendDuJoinTeamMsg();
    else
        closeCallback(sender, BaseButton::kButtonEvent);
}

void TeamDialogue::sendDuJoinTeamMsg() {
    GameCommand::send(kMsgJoin, {getTeamId(), "*"});
}

void TeamDialogue::getDuJoinTeamMsg(InputMessage* msg) {
    // Any status but 1 leaves the dialog open, so the player can try again or cancel.
    if (!msg || jsonInt(msg->value, {"m", "status"}) != 1) return;
    TeamNotices::post(TeamNotices::kRefreshTeamList, "0");
    // The room is opened with the id this dialog holds, so the dialog closes last.
    TeamMainLayer::open(getTeamId());
    closeCallback(this, BaseButton::kButtonEvent);
}
