/*
 * Keeps a single mail button whose look follows the server's answers. The timer calls
 * sendNewMailMsg, the reply reaches getNewMailMsg, and that hands the result to showButton, which
 * makes a new button for each look. m_enabled belongs to the notice and not to the button, so the
 * setting outlasts every replacement.
 */
#include "social/NewMsgNotice.h"

#include "MainMenuLayer.h"
#include "base/JsonRead.h"
#include "base/TouchPriority.h"
#include "engine/actions/Actions.h"
#include "engine/director/Director.h"
#include "social/MailLayer.h"
#include "socket/GameCommand.h"
#include "socket/InputMessage.h"
#include "socket/MessageRoutes.h"
#include "socket/SocketDataAndLoad.h"
#include "ui/BaseButton.h"

NewMsgNotice* NewMsgNotice::create() {
    auto* notice = new NewMsgNotice();
    if (notice->init()) {
        notice->autorelease();
        return notice;
    }
    delete notice;
    return nullptr;
}

bool NewMsgNotice::init() {
    if (!engine::Layer::init()) return false;
    m_win = engine::Director::getInstance()->getWinSize();
    // The first poll goes out a minute after creation, not at once.
    schedule(schedule_selector(NewMsgNotice::refleshNewMailMsg), kPollSeconds);
    showButton(false, 106);
    return true;
}

const MessageRoutes& NewMsgNotice::routes() {
    static const MessageRoutes r{{{kMsgNewMail, msg_selector(NewMsgNotice::getNewMailMsg)}}};
    return r;
}

void NewMsgNotice::onEnter() {
    engine::Layer::onEnter();
    routes().enter(this);
}

void NewMsgNotice::onExit() {
    routes().leave(this);
    engine::Layer::onExit();
}

void NewMsgNotice::setBtnIsTouch(bool enabled) {
    // Stored even when there is no button, since showButton reads it for the next one.
    m_enabled = enabled;
    if (m_button) m_button->setIsTouch(enabled);
}

void NewMsgNotice::refleshNewMailMsg(float) { sendNewMailMsg(nullptr); }

void NewMsgNotice::sendNewMailMsg(engine::Array* args) {
    GameCommand::send(kMsgNewMail, args, false);
}

void NewMsgNotice::showButton(bool blinking, float yOffset) {
    if (m_button) m_button->removeFromParent();
    // If creation fails m_button becomes null, so no pointer to the removed button is left behind.
    m_button = blinking ? BaseButton::create("0000_0170.png", true)
                        : BaseButton::create("0000_0173.png", "0000_0176.png", true);
    // A blinking state needs a real button; without one isBlinking gives false.
    m_blinking = blinking && m_button;
    if (!m_button) return;
    m_button->setPosition(m_win.width / 2 + 130, m_win.height / 2 + yOffset);
    m_button->setBtnTouchWay(kButtonTouchRelease);
    m_button->setTouchPriority(TouchPriority::kHubEntry);
    m_button->setTouchEvent(this, event_selector(NewMsgNotice::pressBtn));
    addChild(m_button);
    // A new look keeps the button switched off while the mail screen is open.
    if (!m_enabled) m_button->setIsTouch(false);
    if (blinking) {
        m_button->setOpacity(255);
        // One second down to 10 and one back to 255, so a blink takes two seconds. The action runs
        // on this button, so replacing the button ends it.
        m_button->runAction(engine::RepeatForever::create(engine::Sequence::createWithTwoActions(
            engine::FadeTo::create(1.0f, 10), engine::FadeTo::create(1.0f, 255))));
    }
}

// A null message leaves the present look alone. Any other reply replaces the button, even by the
// same look, and one listed mail is enough to blink.
void NewMsgNotice::getNewMailMsg(InputMessage* msg) {
    if (!msg) return;
    // A reply without "msg" counts as no mail.
    showButton(jsonArray(msg->value, {"m", "msg"}).size() >= 1, 110);
}

void NewMsgNotice::pressBtn(engine::Ref*, unsigned int) {
    // The normal icon returns whether or not the mail screen can be created, and stays until a
    // later reply lists mail.
    showButton(false, 110);
    if (MailLayer* mail = MailLayer::create()) MainMenuLayer::addLayer(mail, true);
}
