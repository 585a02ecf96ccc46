/*
 * Shows the friend dialog, whose single page is laid out when the box is opened. open creates the
 * box, gives it the player, fills the page and puts it on display; pressBtn then handles the
 * page's buttons by id. Moving on to the confirmation or the message page means a new box for the
 * same player, so a box does not have to clear one page for another. Deleting a friend and sending
 * a message are only posted as notifications, and the observer talks to the server.
 */
#include "social/FriendPopUpBox.h"

#include "engine/base/Values.h"
#include "engine/director/Director.h"
#include "engine/labels/LabelTTF.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/sprites/Scale9Sprite.h"
#include "social/TapEditField.h"
#include "socket/SocketDataAndLoad.h"
#include "ui/BaseButton.h"
#include "ui/ScreenParts.h"
#include "ui/VariableLabelTTF.h"
#include "ui/VariableScrollLabel.h"

FriendPopUpBox* FriendPopUpBox::create() {
    auto* box = new FriendPopUpBox();
    if (box->init()) {
        box->autorelease();
        return box;
    }
    delete box;
    return nullptr;
}

bool FriendPopUpBox::init() {
    if (!BaseDialogLayer::init()) return false;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const engine::Size fs = m_frame->getContentSize();
    m_frame->setPreferredSize(engine::Size(fs.width, fs.height + 40));
    if (m_closeBtn) {
        const engine::Size cs = m_closeBtn->getContentSize();
        // Puts the button inside the frame's upper right corner: half its own size is taken off,
        // plus a margin of 1 and 5. With a frame 280 wide and a button 30 wide, x lies 140 - 15 -
        // 1 = 124 right of the screen centre.
        m_closeBtn->setPosition(win.width / 2 + frameWidth() / 2 - cs.width / 2 - 1,
                                frameY() + frameHeight() / 2 - cs.height / 2 - 5);
        m_closeBtn->setBtnTouchWay(kButtonTouchRelease);
    }
    setTitleName("0006_0001.png");
    m_playerName = engine::String::create("");
    return true;
}

void FriendPopUpBox::setPlayerName(const std::string& name) {
    m_playerName = engine::String::create(name);
}

std::string FriendPopUpBox::getPlayerName() const { return m_playerName ? m_playerName->getString() : std::string(); }

// The id and name are set before addPage because the confirmation page reads the name while it is
// laid out. Null comes back when the box cannot be created.
FriendPopUpBox* FriendPopUpBox::open(int playerId, const std::string& name, int page) {
    FriendPopUpBox* box = create();
    if (!box) return nullptr;
    box->setPlayerID(playerId);
    box->setPlayerName(name);
    box->addPage(page);
    SocketDataAndLoad::Instance()->addChild(box, kSceneZ);
    return box;
}

// Gives each page button the id that pressBtn switches on and the dialog's touch priority. The
// result can be null, so callers that go on to use it check first.
BaseButton* FriendPopUpBox::addPageButton(const char* text, int id, float x, float y) {
    BaseButton* button = BaseButton::create("0008_0060.png", "0008_0061.png", true);
    if (!button) return nullptr;
    button->setBtnName(ScreenParts::tr(text), "Thonburi", 12);
    button->setID(id);
    button->setTouchPriority(kTouchPriority);
    button->setTouchEvent(this, event_selector(FriendPopUpBox::pressBtn));
    button->setPosition(x, y);
    addChild(button, 2);
    return button;
}

// Adds nodes and removes none, so call it once per box; a second page would lie on top of the
// first. An unknown page number adds nothing.
void FriendPopUpBox::addPage(int page) {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const float cx = win.width / 2;
    const float cy = win.height / 2;
    switch (page) {
    case kActions:
        for (BaseButton* b : {addPageButton("留  言", kLeaveMessage, cx, cy + 20), addPageButton("删  除", kDelete, cx, cy - 40)})
            if (b) b->expansionTouchRect(0, -15, 0, 30);
        break;
    case kDeleteConfirm:
        if (VariableLabelTTF* row = VariableLabelTTF::create()) {
            row->addTTF(ScreenParts::tr("你确定与"), "Thonburi", 14);
            row->addTTF(getPlayerName(), "Thonburi", 14);
            row->addTTF(ScreenParts::tr("断绝好友关系？"), "Thonburi", 14);
            row->setPosition(cx - 110, cy);
            addChild(row, 2);
        }
        addPageButton("确  定", kConfirm, cx - 70, cy - 60);
        addPageButton("取  消", kCancel, cx + 70, cy - 60);
        break;
    case kMessage: {
        if (engine::LabelTTF* caption =
                engine::LabelTTF::create(ScreenParts::tr("发送消息给您的好友"), "Thonburi", 13)) {
            caption->setAnchorPoint(engine::Point(0, 0));
            caption->setPosition(cx - 120, cy + 60);
            addChild(caption, 2);
        }
        engine::Scale9Sprite* input = engine::Scale9Sprite::createWithSpriteFrameName("0050_0003.png");
        // The edit field is built on this frame, so without it the page has neither field nor send
        // button, and m_field stays null.
        if (!input) break;
        const engine::Size unit = input->getOriginalSize();
        // The frame is stretched to 3 by 6 times its natural size and the edit area below to 2.8
        // by 5.8, which leaves a little room around the text: for a natural 120 by 30 that is 360
        // by 180 against 336 by 174.
        input->setPreferredSize(engine::Size(unit.width * 3, unit.height * 6));
        input->setPosition(cx, cy - 10);
        addChild(input, 1);
        TapEditField::Style style;
        style.placeholder = kHint;
        style.editingColor = engine::Color3B(166, 166, 166);
        style.maxLength = 500;
        style.boxPosition = engine::Point(cx, cy + 30);
        m_field = TapEditField::create(input, engine::Size(unit.width * 2.8f, unit.height * 5.8f),
                                       engine::Point(cx - 110, cy - 70), style);
        if (!m_field) break;
        m_field->getLabel()->setTouchPriority(kTouchPriority);
        addChild(m_field, 2);
        if (BaseButton* sendBtn = addPageButton("发  送", kSend, cx, cy - 85)) sendBtn->expansionTouchRect(0, -20, 0, 20);
        break;
    }
    case kSent:
        if (engine::LabelTTF* text = engine::LabelTTF::create(ScreenParts::tr("发送成功!"), "Thonburi", 14)) {
            text->setPosition(cx, cy);
            addChild(text, 2);
        }
        break;
    default:
        break;
    }
}

// Touches are passed to the edit field when there is one. The result is true on every page, even
// where no field exists.
bool FriendPopUpBox::onTouchBegan(engine::Touch* touch) {
    if (m_field) m_field->touchBegan(touch);
    return true;
}

void FriendPopUpBox::onTouchEnded(engine::Touch* touch) {
    if (m_field) m_field->touchEnded(touch);
}

void FriendPopUpBox::pressBtn(engine::Ref* sender, unsigned int) {
    auto* button = dynamic_cast<BaseButton*>(sender);
    if (!button) return;
    engine::NotificationCenter* nc = engine::NotificationCenter::getInstance();
    switch (button->getID()) {
    case kLeaveMessage:
        closeCallback(nullptr, 0);
        open(m_playerId, getPlayerName(), kMessage);
        break;
    case kDelete:
        open(m_playerId, getPlayerName(), kDeleteConfirm);
        closeCallback(nullptr, 0);
        break;
    case kSend:
        send();
        break;
    case kConfirm:
        nc->postNotification(kDeleteFriendMsg, engine::String::create(std::to_string(m_playerId)));
        closeCallback(nullptr, 0);
        break;
    case kCancel:
        closeCallback(nullptr, 0);
        break;
    default:
        break;
    }
}

// An empty text and the hint itself both count as nothing written: a message asks for input and
// the box stays open for another try.
void FriendPopUpBox::send() {
    const std::string text = m_field ? m_field->getText() : std::string();
    if (text.empty() || text == ScreenParts::tr(kHint)) {
        SocketDataAndLoad::popMessage(ScreenParts::tr("请输入邮件内容"), 10);
        return;
    }
    // FriendLayer::messageNotice reads both keys back, so a key renamed here has to be renamed
    // there too.
    engine::Dictionary* message = engine::Dictionary::create();
    message->setObject(engine::String::create(getPlayerName()), "PlayerName");
    message->setObject(engine::String::create(text), "Message");
    engine::NotificationCenter::getInstance()->postNotification(kMessageMsg, message);
    closeCallback(nullptr, 0);
}
