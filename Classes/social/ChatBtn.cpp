/*
 * Puts a chat button on the running scene and switches it between a steady and a fading form. The
 * layer hears chat notifications between onEnter and onExit. A line whose uid is not the player's
 * own rebuilds the button as fading; a press rebuilds it as steady and hands a new chat screen to
 * MainMenuLayer. That screen finds this layer by its tag and hides it while it lives.
 */
#include "social/ChatBtn.h"

#include <json/json.h>

#include "MainMenuLayer.h"
#include "base/GlobalData.h"
#include "base/JsonRead.h"
#include "base/TouchPriority.h"
#include "engine/actions/Actions.h"
#include "engine/director/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/NotificationCenter.h"
#include "social/ChatLine.h"
#include "social/ChatNewLayer.h"
#include "socket/MessageRoutes.h"
#include "ui/BaseButton.h"

void ChatBtn::create() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene) return;
    ChatBtnLayer* layer = ChatBtnLayer::create();
    if (!layer) return;
    layer->setTag(ChatBtnLayer::kTag);
    while (engine::Node* old = scene->getChildByTag(ChatBtnLayer::kTag)) old->removeFromParent();
    layer->setVisible(true);
    // Added after the loop has cleared the tag; added earlier, the new layer would be found and
    // removed as well.
    scene->addChild(layer);
}

ChatBtnLayer* ChatBtnLayer::create() {
    auto* layer = new ChatBtnLayer();
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool ChatBtnLayer::init() {
    if (!engine::Layer::init()) return false;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    m_centre = engine::Point(win.width / 2, win.height / 2);
    showButton(false);
    return true;
}

const MessageRoutes& ChatBtnLayer::routes() {
    static const MessageRoutes r{{},
                                 {{"ChAT_PLAYER", callfuncO_selector(ChatBtnLayer::waitNewMsg)}}};
    return r;
}

void ChatBtnLayer::onEnter() {
    engine::Layer::onEnter();
    routes().enter(this);
}

void ChatBtnLayer::onExit() {
    routes().leave(this);
    engine::Layer::onExit();
}

void ChatBtnLayer::showButton(bool blinking) {
    if (m_button) m_button->removeFromParent();
    m_button = blinking ? BaseButton::create("0000_0175.png", true)
                        : BaseButton::create("0000_0174.png", "0000_0175.png", true);
    // Stays false when the button could not be made, so isBlinking never reports a fade that
    // nobody sees.
    m_blinking = blinking && m_button;
    if (!m_button) return;
    m_button->setPosition(m_centre.x - 145, m_centre.y - 175);
    m_button->setTouchPriority(TouchPriority::kDialog);
    m_button->setTouchEvent(this, event_selector(ChatBtnLayer::pressBtn));
    addChild(m_button);
    if (blinking) {
        // One cycle takes two seconds, down to opacity 10 and back to 255. It ends when showButton
        // replaces the button that runs it.
        m_button->runAction(engine::RepeatForever::create(engine::Sequence::createWithTwoActions(
            engine::FadeTo::create(1.0f, 10), engine::FadeTo::create(1.0f, 255))));
    }
}

// Judges the last entry of the list, so the line must be stored before the notification is posted.
void ChatBtnLayer::waitNewMsg(engine::Ref*) {
    engine::Array* list = GlobalData::Instance()->playerChat;
    if (!list || list->count() == 0) return;
    Json::Value line;
    if (!ChatLine::parse(list->lastObject(), line)) return;
    const int own = jsonInt(GlobalData::Instance()->playerData, "playerId");
    if (jsonInt(line, {"m", "uid"}) == own) return;
    showButton(true);
}

void ChatBtnLayer::pressBtn(engine::Ref*, unsigned int) {
    showButton(false);
    ChatNewLayer* chat = ChatNewLayer::create();
    if (!chat) return;
    chat->setZOrder(11);
    MainMenuLayer::addLayer(chat, false);
}
