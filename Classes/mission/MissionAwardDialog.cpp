/*
 * Draws a reward card over the base dialog and carries one claim to the server and back. The
 * caller creates the dialog, fills it through showInfo and adds it to the scene, and entering the
 * scene is what registers the reply handler. The power id travels inside the claim button:
 * showInfo stores it there, pressBtn reads it back and sendRewardMsg sends it. The reply reaches
 * getRewardMsg, which locks the button and asks the campaign, by notification, to reload its
 * stages.
 */
#include "mission/MissionAwardDialog.h"

#include "base/JsonRead.h"
#include "base/RecordDict.h"
#include "base/ServerImage.h"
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
#include "ui/Quality.h"
#include "ui/ScreenParts.h"
#include "ui/VariableLabelTTF.h"

namespace {

const engine::Color3B kBlack(0, 0, 0);
const engine::Color3B kRed(255, 0, 0);

engine::Size winSize() { return engine::Director::getInstance()->getWinSize(); }

struct Run {
    std::string text;
    engine::Color3B colour;
};

// Joins the runs into one line in list order, so a sentence can change colour halfway. When the
// label cannot be made the result is null and the parent gets no child.
VariableLabelTTF* row(engine::Node* parent, std::initializer_list<Run> runs, float size, float x, float y) {
    VariableLabelTTF* line = VariableLabelTTF::create();
    if (!line) return nullptr;
    for (const Run& r : runs) line->addTTF(r.text, "Thonburi", size, r.colour);
    line->setPosition(x, y);
    parent->addChild(line);
    return line;
}

// The reward's picture and its kind caption by "rewardType".
struct RewardKind {
    const char* format;
    const char* prefix;
};

// A type other than 1 or 2 gets a null format, so the caller has to test the format before
// building a path from it.
RewardKind kindOf(int rewardType) {
    switch (rewardType) {
    case 1: return {"WJ/TX/%s.jpg", "类型:"};
    case 2: return {"ZB/%s.jpg", "属性"};
    default: return {nullptr, ""};
    }
}

} // namespace

MissionAwardDialog* MissionAwardDialog::create() {
    auto* d = new MissionAwardDialog();
    if (!d->init()) {
        delete d;
        return nullptr;
    }
    d->autorelease();
    return d;
}

bool MissionAwardDialog::init() {
    if (!BaseDialogLayer::init()) return false;
    const engine::Size win = winSize();
    engine::Scale9Sprite* frame = engine::Scale9Sprite::create(kFrameImage);
    if (!frame) return false;
    // The base's own frame gives way to this dialog's picture. m_frame is then pointed at the new
    // one, since the old child is gone.
    if (m_frame) removeChild(m_frame, true);
    ScreenParts::place(this, frame, engine::Point(win.width / 2, win.height / 2));
    m_frame = frame;
    if (m_closeBtn) {
        // The new frame was added after the close button and would cover it at the same z, so the
        // button is raised to 1.
        reorderChild(m_closeBtn, 1);
        m_closeBtn->setPosition(m_closeBtn->getPosition() + engine::Point(-15, -10));
    }
    return true;
}

const MessageRoutes& MissionAwardDialog::routes() {
    static const MessageRoutes r{{{kRewardMsg, msg_selector(MissionAwardDialog::getRewardMsg)}}};
    return r;
}

void MissionAwardDialog::onEnter() {
    BaseDialogLayer::onEnter();
    routes().enter(this);
}

void MissionAwardDialog::onExit() {
    // Leaving mirrors entering: the handler goes before the base leaves the scene, as it came
    // after the base had entered.
    routes().leave(this);
    BaseDialogLayer::onExit();
}

// Meant for one call per dialog: a second call would lay a second set of labels over the first and
// point m_claimBtn at a new button.
void MissionAwardDialog::showInfo(engine::Dictionary* record) {
    const engine::Size win = winSize();
    const float cx = win.width / 2;
    const float cy = win.height / 2;
    row(this, {{"需", kBlack}, {"完美通关", kRed}, {"本场景", kBlack}, {"所有关卡", kRed}, {"后才可领取", kBlack}}, 10,
        cx - 90, cy + 42);

    m_claimBtn = BaseButton::create("0020_0009.png", "0020_0003.png", true);
    if (m_claimBtn) {
        m_claimBtn->setTouchPriority(kTouchPriority);
        m_claimBtn->setID(RecordDict::number(record, "powerId"));
        m_claimBtn->setBtnName("领取", "Thonburi", 12);
        // The button starts locked. Only the branch for rating 3 below unlocks it, so at a lower
        // rating it is visible but does not react.
        m_claimBtn->setIsTouch(false);
        m_claimBtn->setPosition(cx, cy - 72);
        addChild(m_claimBtn);
    }

    const int evaluate = RecordDict::number(record, "evaluate");
    switch (evaluate) {
    case 0:
        ScreenParts::place(this, engine::Sprite::create("MainView/0004_0064.png"), engine::Point(cx, cy + 80),
                           engine::Point(0.5f, 1));
        ScreenParts::place(this, engine::Sprite::create("MainView/0004_0063.png"), engine::Point(cx, cy + 70),
                           engine::Point(0.5f, 0));
        break;
    case 1:
    case 2:
    case 3: {
        // Ratings 1 to 3 index the array from 0, so rating 3 takes "0004_0044.png". Other values
        // must stay out of this case, or the index would leave the array.
        const char* frames[] = {"0004_0045.png", "0004_0046.png", "0004_0044.png"};
        ScreenParts::place(this, engine::Sprite::createWithSpriteFrameName(frames[evaluate - 1]),
                           engine::Point(cx, cy + 80), engine::Point(0.5f, 1));
        break;
    }
    default: break;
    }
    if (evaluate == 3 && m_claimBtn) {
        // Whatever the name suggests, a nonzero gotReward opens the claim, and 0 shows the button
        // as already claimed.
        if (RecordDict::number(record, "gotReward") != 0) {
            m_claimBtn->setIsTouch(true);
            m_claimBtn->setTouchEvent(this, event_selector(MissionAwardDialog::pressBtn));
        } else {
            showClaimed();
        }
    }

    // Only the first entry of "rewards" is drawn. Without one the card keeps its condition line,
    // rating and button and ends here.
    auto* rewards = record ? record->objectFor<engine::Array>("rewards") : nullptr;
    auto* reward = rewards ? rewards->objectAt<engine::Dictionary>(0) : nullptr;
    if (!reward) return;
    // The kind is read from the outer record, while picture, name, type and quality come from the
    // reward inside it.
    const RewardKind kind = kindOf(RecordDict::number(record, "rewardType"));
    const std::string picture = kind.format ? ServerImage::pathOrMissing(kind.format, RecordDict::text(reward, "image")) : "";
    if (BaseButton* icon = BaseButton::create(picture.c_str(), false)) {
        // The icon's frame is fixed at quality 1; the reward's own quality shows only as the
        // coloured text further down.
        icon->setTopImg(engine::Sprite::createWithSpriteFrameName(qualityFrameName(1)));
        ScreenParts::place(this, icon, engine::Point(cx - 90, cy + 18));
    }
    if (engine::LabelTTF* name =
            ScreenParts::label(this, RecordDict::text(reward, "name"), 12, engine::Point(cx - 40, cy + 27),
                               engine::colors::white, engine::Point(0, 0.5f)))
        name->setColor(kBlack);
    row(this, {{kind.prefix, kBlack}, {RecordDict::text(reward, "type"), kBlack}}, 12, cx - 40, cy - 3);
    const int quality = RecordDict::number(reward, "quality");
    row(this, {{"品质:", kBlack}, {returnColorName(quality), qualityColor(quality)}}, 12, cx + 50, cy - 3);
    // The text wraps at 69% of the window width, 331.2 on a window 480 wide. Height 0 leaves the
    // number of lines open, and the top anchor makes longer text grow downwards.
    engine::LabelTTF* intro =
        engine::LabelTTF::create(RecordDict::text(reward, "intro"), "Thonburi", 10, engine::Size(win.width * 0.69f, 0),
                                 engine::TextHAlignment::Left, engine::TextVAlignment::Top);
    if (ScreenParts::place(this, intro, engine::Point(cx, cy - 6), engine::Point(0.5f, 1))) intro->setColor(kBlack);
}

// Needs a claim button: it is used without a test here, so both callers check m_claimBtn first.
void MissionAwardDialog::showClaimed() {
    m_claimBtn->setIsTouch(false);
    m_claimBtn->setBtnName("已领取", "Thonburi", 12);
}

void MissionAwardDialog::pressBtn(engine::Ref* sender, unsigned int) {
    auto* button = dynamic_cast<BaseButton*>(sender);
    sendRewardMsg(button ? button->getID() : 0);
}

void MissionAwardDialog::sendRewardMsg(int powerId) { GameCommand::send(kRewardMsg, {std::to_string(powerId)}); }

void MissionAwardDialog::getRewardMsg(InputMessage* message) {
    if (!message) return;
    SocketDataAndLoad::popMessage(jsonString(message->value, {"m", "rewardMessage"}), 10);
    // Locking the button here keeps the same reward from being claimed again while the dialog
    // stays open.
    if (m_claimBtn) showClaimed();
    engine::NotificationCenter::getInstance()->postNotification("MISSION_MAIN_LAYER_REFLESH_MISSION_LIST_MSG");
}

void MissionAwardDialog::addStarByCount(int n) {
    const engine::Size win = winSize();
    for (int i = 0; i < n; ++i) {
        engine::Sprite* star = engine::Sprite::createWithSpriteFrameName("0003_0001.png");
        if (!star) return;
        // The first star sits 10 right of the centre and the next ones follow at 1.2 star widths:
        // for a star 20 wide the offsets are 10, 34 and 58.
        const float x = win.width / 2 + 10 + 1.2f * star->getContentSize().width * static_cast<float>(i);
        ScreenParts::place(this, star, engine::Point(x, win.height / 2 + 27));
    }
}
