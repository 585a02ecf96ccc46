/*
 * Drives a button that starts hidden, blinks once an invitation is announced and, when pressed,
 * opens a dialog for the invitation stored in GlobalData. Showing and hiding go through two
 * notifications, so that the button layers in a scene change together, and their handlers also
 * keep the blink flag in GlobalData. The invitation must be stored before kInviteMsg is posted,
 * because the handler ignores the notification's object and pressBtn reads the stored one.
 */
#include "team/TeamButtonLayer.h"

#include "base/GlobalData.h"
#include "engine/actions/Actions.h"
#include "engine/base/Values.h"
#include "engine/director/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/NotificationCenter.h"
#include "socket/MessageRoutes.h"
#include "team/TeamDialogue.h"
#include "ui/BaseButton.h"

TeamButtonLayer* TeamButtonLayer::create() {
    auto* layer = new TeamButtonLayer();
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool TeamButtonLayer::init() {
    if (!engine::Layer::init()) return false;
    m_win = engine::Director::getInstance()->getWinSize();
    m_button = BaseButton::create("0028_0004.png", "0028_0003.png", true);
    if (!m_button) return false;
    m_button->setPosition(m_win.width / 2 - 130, m_win.height / 2 + 110);
    m_button->setBtnTouchWay(kButtonTouchRelease);
    m_button->setTouchEvent(this, event_selector(TeamButtonLayer::pressBtn));
    m_button->setVisible(false);
    addChild(m_button);
    return true;
}

const MessageRoutes& TeamButtonLayer::routes() {
    static const MessageRoutes r{{},
                                 {{kInviteMsg, callfuncO_selector(TeamButtonLayer::onInvite)},
                                  {kHideMsg, callfuncO_selector(TeamButtonLayer::onHide)}}};
    return r;
}

void TeamButtonLayer::onEnter() {
    engine::Layer::onEnter();
    routes().enter(this);
}

void TeamButtonLayer::onExit() {
    routes().leave(this);
    engine::Layer::onExit();
}

void TeamButtonLayer::showBtnAndAnimate() {
    if (!m_button) return;
    m_button->setVisible(true);
    // A second invitation can come in mid-fade: the old action is stopped so that two fades don't
    // run at once. One blink takes two seconds, from 255 down to 10 and back.
    m_button->setOpacity(255);
    m_button->stopAllActions();
    m_button->runAction(engine::RepeatForever::create(engine::Sequence::createWithTwoActions(
        engine::FadeTo::create(1.0f, 10), engine::FadeTo::create(1.0f, 255))));
}

void TeamButtonLayer::hideButton() {
    if (!m_button) return;
    m_button->setVisible(false);
    m_button->stopAllActions();
}

void TeamButtonLayer::onInvite(engine::Ref*) {
    showBtnAndAnimate();
    GlobalData::Instance()->setshowTeamBtnAnimation(true);
}

void TeamButtonLayer::onHide(engine::Ref*) {
    hideButton();
    GlobalData::Instance()->setshowTeamBtnAnimation(false);
}

void TeamButtonLayer::pressBtn(engine::Ref*, unsigned int) {
    engine::Dictionary* invite = GlobalData::Instance()->teamInviteInfo;
    if (invite && invite->count() > 0) {
        TeamDialogue* dialog = TeamDialogue::create();
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        if (dialog && scene) {
            dialog->showInfo(invite);
            scene->addChild(dialog);
            // Posted only once the dialog is in the scene, so a failed opening leaves the other
            // buttons blinking.
            engine::NotificationCenter::getInstance()->postNotification(kHideMsg);
        }
    }
    // This button goes away in every case, also when there was no invitation to open.
    hideButton();
}
