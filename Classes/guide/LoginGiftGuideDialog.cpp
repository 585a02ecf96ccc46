/*
 * Shows a modal reward panel in two stages. init builds the fixed parts and sends the rewards
 * request; the answer reaches setGiftData, which adds the reward icons, the claim button and a
 * hint. Both stages measure from m_panel, so the second lines up with the first. Both buttons
 * share btnCallback and are told apart by id. A claim only sends a message; its answer reaches
 * getGift, which opens a popup and closes the dialog. Replies are routed here only between onEnter
 * and onExit.
 */
#include "guide/LoginGiftGuideDialog.h"

#include <cstdio>

#include "base/JsonRead.h"
#include "engine/base/Log.h"
#include "engine/base/Values.h"
#include "engine/director/Director.h"
#include "engine/labels/LabelTTF.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Scene.h"
#include "engine/sprites/Scale9Sprite.h"
#include "engine/sprites/Sprite.h"
#include "service/ServiceShowFAQInfoDialog.h"
#include "socket/GameCommand.h"
#include "socket/InputMessage.h"
#include "socket/MessageRoutes.h"
#include "ui/BaseButton.h"
#include "ui/ScreenParts.h"

namespace {

const char* const kFarewell = "相信主公已明白如何在乱世生存，小女子要暂时离开一会，主公可要再接再厉，尽快扫灭黄巾呀！";
const char* const kHint = "点击领取登陆奖励!";

// Lets the layout arithmetic go on when a picture did not load: null gives a default-made size
// instead of being dereferenced.
engine::Size sizeOf(const engine::Node* n) { return n ? n->getContentSize() : engine::Size(); }

} // namespace

// A failed init deletes the half-built dialog and gives null. A good one comes back autoreleased,
// so the caller must add it to a parent to keep it.
LoginGiftGuideDialog* LoginGiftGuideDialog::create() {
    auto* d = new LoginGiftGuideDialog();
    if (!d->init()) {
        delete d;
        return nullptr;
    }
    d->autorelease();
    return d;
}

// Only the base layer and the panel are required; the title, the picture and the buttons are each
// checked or skipped when missing.
bool LoginGiftGuideDialog::init() {
    if (!GameLayer::init()) return false;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const float W = win.width, H = win.height;

    // Added first, so the later children of the same order draw over it. Alpha 100 of 255 leaves
    // the screen behind visible at about 61 percent.
    if (engine::LayerColor* dim = engine::LayerColor::create(engine::Color4B{0, 0, 0, 100}, W, H)) addChild(dim);

    // Every other place is measured on the panel.
    m_panel = ScreenParts::fileSprite(this, "MainView/0017_0020.png", engine::Point(W / 2, H / 2 + 40));
    if (!m_panel) return false;
    const engine::Point panel = m_panel->getPosition();
    const engine::Size panelSize = m_panel->getContentSize();

    engine::Sprite* title =
        ScreenParts::frameSprite(this, "0017_0010.png", engine::Point(panel.x + 3, panel.y + panelSize.height / 2 - 13));
    // Falls back to the place the title would have had, because the picture, the close button and
    // the lower sprite all hang from it.
    const engine::Point titleAt = title ? title->getPosition() : engine::Point(panel.x + 3, panel.y + panelSize.height / 2 - 13);

    engine::Sprite* picture = engine::Sprite::create("MainView/0017_0012.png");
    const engine::Size pictureSize = sizeOf(picture);
    // The picture's top edge lies 20 points under the title's centre. With a panel 300 high
    // centred at y 280, the title is at 417; a picture 100 high is then centred at 417 - 50 - 20 =
    // 347.
    const engine::Point pictureAt(panel.x + 3, titleAt.y - pictureSize.height / 2 - 20);
    if (picture) {
        picture->setPosition(pictureAt);
        addChild(picture);
    }

    // Height 0 leaves the label free to grow with its wrapped lines. The top-left anchor set below
    // makes it grow downwards from the picture's upper corner.
    if (engine::LabelTTF* farewell = engine::LabelTTF::create(kFarewell, ScreenParts::kFont, 11,
                                                              engine::Size(pictureSize.width - 10, 0),
                                                              engine::TextHAlignment::Left)) {
        farewell->setAnchorPoint(engine::Point(0, 1));
        farewell->setPosition(pictureAt.x - pictureSize.width / 2 + 5, pictureAt.y + pictureSize.height / 2 - 3);
        addChild(farewell);
    }

    m_closeButton = ScreenParts::button(this, "0017_0014.png", "0017_0013.png",
                                        engine::Point(panel.x + panelSize.width / 2 - 10, titleAt.y - 7), this,
                                        event_selector(LoginGiftGuideDialog::btnCallback), kCloseId);
    if (m_closeButton) m_closeButton->expansionTouchRect(-20, -20, 40, 40);

    ScreenParts::fileSprite(this, "MainView/0017_0023.png",
                            engine::Point(titleAt.x, pictureAt.y - pictureSize.height / 2 - 18));

    setTouchMode(engine::TouchMode::OneByOne);
    setTouchPriority(kTouchPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);

    // Sent last, when the panel the answer is laid out on exists. The handler is registered only
    // in onEnter, so the dialog has to be in a scene before the answer comes.
    GameCommand::send(kRewardsMsg);
    return true;
}

// One table for all instances, built on the first call; enter and leave get the object the
// handlers run on.
const MessageRoutes& LoginGiftGuideDialog::routes() {
    static const MessageRoutes r{{{kClaimMsg, msg_selector(LoginGiftGuideDialog::getGift)},
                                  {kRewardsMsg, msg_selector(LoginGiftGuideDialog::setGiftData)}}};
    return r;
}

void LoginGiftGuideDialog::onEnter() {
    routes().enter(this);
    GameLayer::onEnter();
}

// Must mirror onEnter, or replies would still be routed to a dialog that has left the scene.
void LoginGiftGuideDialog::onExit() {
    routes().leave(this);
    GameLayer::onExit();
}

bool LoginGiftGuideDialog::onTouchBegan(engine::Touch*) { return true; }

// m_claimButton doubles as the mark that the rewards are laid out: once it is set, a repeated
// 10107 returns at once and adds no second row.
void LoginGiftGuideDialog::setGiftData(InputMessage* reply) {
    // One set of rewards and one claim button, whatever comes after.
    if (!reply || !m_panel || m_claimButton) return;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const engine::Point panel = m_panel->getPosition();
    const engine::Size panelSize = m_panel->getContentSize();

    // A short or missing list shows what is there; the claim stays offered.
    const Json::Value& items = jsonArray(jsonItem(jsonArray(reply->value, {"m", "datas"}), 0), "items");
    for (int i = 0; i < kShownRewards && i < static_cast<int>(items.size()); ++i) {
        const Json::Value& item = jsonItem(items, static_cast<Json::ArrayIndex>(i));
        char file[40];
        // The picture follows the position, not the item: i from 0 to 2 gives 0017_0015 to
        // 0017_0017.
        std::snprintf(file, sizeof file, "MainView/0017_001%d.png", i + 5);
        // Centres are 80 points apart around the middle: 80, 160 and 240 in a window 320 wide.
        engine::Sprite* icon =
            ScreenParts::fileSprite(this, file, engine::Point(win.width / 2 - 80 + 80.0f * static_cast<float>(i), panel.y - 30));
        // The caption is a child of the icon, so it is skipped too; the other icons keep their
        // places, which depend on i alone.
        if (!icon) continue;
        // The middle reward stays at full size. The scale of the outer two also shrinks their
        // captions.
        if (i != 1) icon->setScale(0.85f);
        const std::string text = jsonString(item, "itemName") + "x" + std::to_string(jsonInt(item, "itemCount"));
        ScreenParts::label(icon, text, 14, engine::Point(icon->getContentSize().width / 2, -10));
    }

    const engine::Point claimAt(panel.x, panel.y - panelSize.height / 2 + 60);
    m_claimButton = ScreenParts::button(this, "0017_0025.png", "0017_0024.png", claimAt, this,
                                        event_selector(LoginGiftGuideDialog::btnCallback), kClaimId);
    ScreenParts::frameSprite(this, "0017_0011.png", claimAt);
    ScreenParts::fileSprite(this, "MainView/0017_0022.png", engine::Point(panel.x, panel.y - panelSize.height / 2 + 20));

    engine::Sprite* hint = ScreenParts::fileSprite(this, "MainView/0017_0005.png",
                                                   engine::Point(win.width / 2 + 60, claimAt.y - 10), 1);
    // Same fallback as for the title: the label is placed even when the hint sprite is missing.
    const engine::Point hintAt = hint ? hint->getPosition() : engine::Point(win.width / 2 + 60, claimAt.y - 10);
    if (hint) hint->setAnchorPoint(engine::Point(1, 0.5f));
    engine::LabelTTF* label = engine::LabelTTF::create(kHint, ScreenParts::kFont, 11, engine::Size(80, 0),
                                                       engine::TextHAlignment::Left);
    if (!label) return;
    label->setColor(engine::colors::black);
    label->setAnchorPoint(engine::Point(0, 1));
    label->setPosition(hintAt.x - 4, hintAt.y + 5);
    addChild(label, 1);
    // Made after the label because its size is taken from it; order 0 against the label's 1 keeps
    // it behind the text. A label of 80 by 28 gets a back of 85 by 33, with margins of 3 points
    // left and above, 2 right and below.
    if (engine::Scale9Sprite* back = engine::Scale9Sprite::create("MainView/0017_0021.png")) {
        const engine::Size labelSize = label->getContentSize();
        back->setContentSize(engine::Size(labelSize.width + 5, labelSize.height + 5));
        back->setAnchorPoint(engine::Point(0, 1));
        back->setPosition(label->getPositionX() - 3, label->getPositionY() + 3);
        addChild(back, 0);
    }
}

void LoginGiftGuideDialog::btnCallback(engine::Ref* sender, unsigned int) {
    auto* button = dynamic_cast<BaseButton*>(sender);
    if (!button) return;
    switch (button->getID()) {
    case kCloseId:
        close();
        break;
    case kClaimId:
        engine::log("领取奖励");
        // The dialog stays open here; it closes when the 10108 answer reaches getGift.
        GameCommand::send(kClaimMsg, {"1"});
        break;
    default:
        break;
    }
}

// No result code is read: the message is shown whatever it says, and the dialog closes even if the
// popup could not be made.
void LoginGiftGuideDialog::getGift(InputMessage* reply) {
    if (!reply) return;
    if (engine::Scene* scene = engine::Director::getInstance()->getRunningScene()) {
        if (ServiceShowFAQInfoDialog* popup = ServiceShowFAQInfoDialog::create()) {
            popup->showFAQInfo(engine::String::create(jsonString(reply->value, {"m", "msg"})));
            // The popup goes on the scene, not on this dialog, whose children would leave together
            // with it.
            scene->addChild(popup);
        }
    }
    close();
}

// Reached from a button callback and from a reply handler, both running in this object's own
// methods, so it must stay alive until they return.
void LoginGiftGuideDialog::close() { ScreenParts::removeHeld(this); }
