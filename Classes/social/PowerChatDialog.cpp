/*
 * Lays out the power speech dialog in two stages. initWithTarget builds the scroll, the text field
 * and the close button and asks the server for costs and stock; fadeSp adds the tool choices,
 * stock lines and send button when the reply arrives. The reply is routed only while the dialog is
 * in the scene, so it has to be added before the answer comes in. m_sayType holds the chosen tool
 * throughout, and the send button's id mirrors it for the handler the caller passed in.
 */
#include "social/PowerChatDialog.h"

#include <cstdio>

#include "base/JsonRead.h"
#include "engine/actions/Actions.h"
#include "engine/director/Director.h"
#include "engine/labels/LabelTTF.h"
#include "engine/labels/ProgressFromTo.h"
#include "engine/labels/ProgressTimer.h"
#include "engine/sprites/Scale9Sprite.h"
#include "engine/sprites/Sprite.h"
#include "social/TapEditField.h"
#include "socket/GameCommand.h"
#include "socket/InputMessage.h"
#include "socket/MessageRoutes.h"
#include "socket/SocketDataAndLoad.h"
#include "ui/BaseButton.h"
#include "ui/RadioButton.h"
#include "ui/ScreenParts.h"
#include "ui/VariableScrollLabel.h"

namespace {
// Seconds. Shared by the parts that appear with the reply; the input frame has its own, longer
// fade.
constexpr float kFadeIn = 0.5f;
const engine::Color3B kBlack(0, 0, 0);
} // namespace

PowerChatDialog* PowerChatDialog::create(engine::Ref* target, engine::SEL_EventHandler send,
                                         engine::SEL_EventHandler close) {
    auto* dialog = new PowerChatDialog();
    if (dialog->initWithTarget(target, send, close)) {
        dialog->autorelease();
        return dialog;
    }
    delete dialog;
    return nullptr;
}

bool PowerChatDialog::initWithTarget(engine::Ref* target, engine::SEL_EventHandler send,
                                     engine::SEL_EventHandler close) {
    if (!initDialog()) return false;
    // Only stored, not retained: the target must outlive the dialog. The send handler waits here
    // because its button is not created until fadeSp.
    m_target = target;
    m_send = send;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const float cx = win.width / 2;

    engine::Sprite* paper = engine::Sprite::create("MainView/0007_0025.png");
    m_scroll = paper ? engine::ProgressTimer::create(paper) : nullptr;
    if (!m_scroll) return false;
    m_scroll->setType(engine::ProgressTimerType::Bar);
    // Midpoint x 1 with a horizontal change rate anchors the bar at its right edge, so the paper
    // is uncovered from right to left.
    m_scroll->setMidpoint(engine::Point(1, 0));
    m_scroll->setBarChangeRate(engine::Point(1, 0));
    m_scroll->setPosition(cx, win.height / 2 + 30);
    m_scroll->setPercentage(10);
    m_scroll->runAction(engine::ProgressFromTo::create(0.5f, 10, 100));
    addChild(m_scroll, 1);
    // Sent during init, while the reply's route is registered in onEnter; the caller is expected
    // to add the dialog right after creating it.
    sendMsgGetData();
    const engine::Size ss = m_scroll->getContentSize();
    const float left = cx - ss.width / 2;
    const float right = cx + ss.width / 2;
    const float top = m_scroll->getPositionY() + ss.height / 2;

    if (engine::Sprite* roller = engine::Sprite::create("MainView/0007_0033.png")) {
        const float half = roller->getContentSize().width / 2;
        roller->setPosition(right - 30, m_scroll->getPositionY());
        addChild(roller, 3);
        // Travels for the same 0.5 seconds as the paper's progress, so the roller appears to
        // unroll it. It stops with its left edge on the paper's left edge.
        roller->runAction(engine::MoveTo::create(0.5f, engine::Point(left + half, m_scroll->getPositionY())));
    }

    auto* frame = engine::Scale9Sprite::create("MainView/0007_0038.png");
    if (!frame) return false;
    frame->setPreferredSize(engine::Size(230, 85));
    frame->setPosition(cx, m_scroll->getPositionY() + 45);
    frame->setOpacity(0);
    frame->runAction(engine::FadeIn::create(2.0f));
    addChild(frame, 2);
    // fadeSp places everything below the field relative to this frame and uses it without a null
    // check, which holds because init fails without a frame.
    m_inputFrame = frame;

    if (BaseButton* closeBtn = BaseButton::create("0014_0013.png", "0014_0014.png", true)) {
        const engine::Size cs = closeBtn->getContentSize();
        closeBtn->setTouchPriority(kTouchPriority);
        closeBtn->expansionTouchRect(-15, -10, 30, 30);
        // Closing goes straight to the caller's handler; the dialog does not remove itself.
        closeBtn->setTouchEvent(target, close);
        closeBtn->setPosition(right - 13 - cs.width / 2, top - 12 - cs.height / 2);
        addChild(closeBtn, 3);
    }

    TapEditField::Style style;
    style.placeholder = kPlaceholder;
    style.placeholderColor = kBlack;
    style.editingColor = engine::Color3B(166, 166, 166);
    style.restingColor = kBlack;
    style.boxPosition = engine::Point(cx, win.height / 2 + 50);
    const engine::Size fs = frame->getContentSize();
    // The field is 5 points narrower than the frame on each side: for a frame 230 wide it is 220
    // and starts at cx - 110.
    m_field = TapEditField::create(frame, engine::Size(fs.width - 10, fs.height),
                                   engine::Point(cx - fs.width / 2 + 5, frame->getPositionY() - 50), style, false);
    if (!m_field) return false;
    m_field->getLabel()->setTextColor(kBlack);
    addChild(m_field, 3);
    return true;
}

const MessageRoutes& PowerChatDialog::routes() {
    static const MessageRoutes r{{{kMsgToolData, msg_selector(PowerChatDialog::fadeSp)}}};
    return r;
}

void PowerChatDialog::onEnter() {
    ChatDialogBase::onEnter();
    // Registered after the base class has entered and taken back before it exits, so fadeSp is
    // routed only to a dialog that is in the scene.
    routes().enter(this);
}

void PowerChatDialog::onExit() {
    routes().leave(this);
    ChatDialogBase::onExit();
}

void PowerChatDialog::sendMsgGetData() {
    GameCommand::send(kMsgToolData);
}

void PowerChatDialog::selectTool(engine::Ref* sender, unsigned int) {
    auto* button = dynamic_cast<BaseButton*>(sender);
    if (!button) return;
    setSayType(button->getID());
    // The id has to change together with m_sayType, as the send handler reads the tool from the
    // button. The check covers a dialog whose send button does not exist.
    if (m_sendButton) m_sendButton->setID(button->getID());
}

// Each digit is shifted by 11 to reach its picture: 105 gives 0007_0012.png, 0007_0011.png and
// 0007_0016.png. Zero still gives one picture.
std::vector<std::string> PowerChatDialog::digitFrames(int number) {
    const std::string digits = std::to_string(number < 0 ? 0 : number);
    std::vector<std::string> frames;
    for (char d : digits) {
        char name[24];
        std::snprintf(name, sizeof name, "0007_00%02d.png", d - '0' + 11);
        frames.push_back(name);
    }
    return frames;
}

// Opacity is cleared before the node is added so that it does not flash at full strength. Null is
// accepted, so a picture that failed to load is simply left out.
void PowerChatDialog::addFading(engine::Node* node, int z) {
    if (!node) return;
    node->setOpacity(0);
    node->runAction(engine::FadeIn::create(kFadeIn));
    addChild(node, z);
}

void PowerChatDialog::fadeSp(InputMessage* msg) {
    // An existing send button means the reply was already handled; a repeated one must not add a
    // second set of controls over the first.
    if (!msg || m_sendButton) return;
    const Json::Value& m = jsonObject(msg->value, "m");
    const int speakerCost = jsonInt(m, "sendSpeakerNum");
    const int edictCost = jsonInt(m, "sendEdictNum");
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const float cx = win.width / 2;

    m_field->showPlaceholder();
    // Everything hangs from the frame's lower edge. The frame's centre is 45 above the scroll's
    // and it is 85 high, so its edge is 2.5 above the scroll's centre, the choices are at -20.5
    // and the stock lines at -52.5.
    const float frameBottom = m_inputFrame->getPositionY() - m_inputFrame->getContentSize().height / 2;
    const float choiceY = frameBottom - 23;
    addToolChoice(kSpeaker, cx - 90, choiceY, "SC/4000005.jpg", speakerCost, 0);
    addToolChoice(kEdict, cx + 35, choiceY, "SC/4000014.jpg", edictCost, -1);

    const float stockY = frameBottom - 55;
    addStock("当前喇叭数量: ", cx - 110, stockY, jsonInt(m, "speakerNum"), speakerCost);
    addStock("当前诏书数量: ", cx + 10, stockY, jsonInt(m, "edictNum"), edictCost);

    const float scrollBottom = m_scroll->getPositionY() - m_scroll->getContentSize().height / 2;
    m_sendButton = BaseButton::create("0007_0010.png", "0007_0009.png", true);
    if (!m_sendButton) return;
    // Takes over the tool chosen so far; with the initial value that is the edict, 2. Later
    // changes come through selectTool.
    m_sendButton->setID(m_sayType);
    m_sendButton->setTouchPriority(kTouchPriority);
    m_sendButton->setTouchEvent(m_target, m_send);
    m_sendButton->setPosition(cx, scrollBottom + 47);
    addFading(m_sendButton, 3);
    // The caption lies on the send button at a higher z and gets neither an id nor an event here;
    // the tool and the send handler stay on m_sendButton alone.
    if (BaseButton* caption = BaseButton::create("0007_0003.png", "0007_0002.png", true)) {
        caption->setTouchPriority(kTouchPriority);
        caption->expansionTouchRect(-20, -5, 40, 10);
        caption->setPosition(m_sendButton->getPosition());
        addFading(caption, 4);
    }
    addExpressionButton(m_sendButton);
}

void PowerChatDialog::addToolChoice(int id, float x, float y, const char* item, int cost, float digitDy) {
    // Both choices are created with the same group name; the id is the tool that selectTool reads
    // back.
    RadioButton* choice = RadioButton::create("0007_0023.png", "0007_0024.png", true, kToolGroup);
    if (choice) {
        choice->setID(id);
        choice->setTouchPriority(kTouchPriority);
        choice->expansionTouchRect(-10, -10, 20, 20);
        choice->setTouchEvent(this, event_selector(PowerChatDialog::selectTool));
        choice->setPosition(x, y);
        addFading(choice, 3);
        // Applied just to the choice that matches m_sayType, so the marked button and the send
        // button's id agree from the start.
        if (id == m_sayType) choice->recoverBtnDisFrame();
    }
    engine::Sprite* picture = engine::Sprite::create(item);
    engine::Sprite* quality = engine::Sprite::createWithSpriteFrameName("0002_0014.png");
    const float itemX = x + 40;
    if (picture) {
        picture->setPosition(itemX, y);
        addFading(picture, 2);
    }
    // The sign and the digits are placed from this frame's size, so without it the cost is left
    // out as well, while the radio button and picture stay.
    if (!quality) return;
    quality->setPosition(itemX, y);
    addFading(quality, 3);
    const engine::Size qs = quality->getContentSize();
    engine::Sprite* sign = engine::Sprite::createWithSpriteFrameName("0007_0022.png");
    if (!sign) return;
    sign->setAnchorPoint(engine::Point(0, 0));
    sign->setPosition(itemX + qs.width / 2 + 1, y - qs.height / 2);
    addFading(sign, 3);
    // Digits run left to right, overlapping a little to close the gaps in their pictures. With the
    // sign at 100 and 12 wide, the first digit stands at 111; if that is 10 wide, the next is at
    // 119. A missing picture is skipped without moving on.
    float dx = sign->getPositionX() + sign->getContentSize().width - 1;
    for (const std::string& name : digitFrames(cost)) {
        engine::Sprite* digit = engine::Sprite::createWithSpriteFrameName(name);
        if (!digit) continue;
        digit->setAnchorPoint(engine::Point(0, 0));
        digit->setPosition(dx, sign->getPositionY() + digitDy);
        addFading(digit, 3);
        dx += digit->getContentSize().width - 2;
    }
}

void PowerChatDialog::addStock(const char* caption, float x, float y, int count, int cost) {
    engine::LabelTTF* label = engine::LabelTTF::create(ScreenParts::tr(caption), "Helvetica-Bold", 12);
    if (!label) return;
    label->setColor(kBlack);
    label->setAnchorPoint(engine::Point(0, 0.5f));
    label->setPosition(x, y);
    addFading(label, 3);
    engine::LabelTTF* number = engine::LabelTTF::create(std::to_string(count), "Helvetica-Bold", 13);
    if (!number) return;
    // Red means the stock does not cover one message: with a cost of 3, a stock of 2 is red and 3
    // is green.
    number->setColor(count < cost ? engine::Color3B(255, 0, 0) : engine::Color3B(0, 255, 0));
    number->setAnchorPoint(engine::Point(0, 0.5f));
    // Starts 3 points after the measured caption, so a translation of another length still lines
    // up.
    number->setPosition(x + label->getContentSize().width + 3, y + 1);
    addFading(number, 3);
}
