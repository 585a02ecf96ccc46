/*
 * Shows a drink offer whose button, effect and texts follow two server answers. The state answer
 * adds the button when a drink is open; pressing it plays the effect and sends the request at
 * once, without waiting for the animation. The drink answer replaces the texts and, when no drink
 * is left, removes the button and shrinks the effect away after a delay.
 */
#include "activity/DrinkLayer.h"

#include <string>

#include "base/JsonRead.h"
#include "base/StrExt.h"
#include "engine/actions/Actions.h"
#include "engine/director/Director.h"
#include "socket/GameCommand.h"
#include "socket/InputMessage.h"
#include "socket/MessageRoutes.h"
#include "socket/SocketDataAndLoad.h"
#include "ui/BaseButton.h"
#include "ui/ScreenParts.h"

using engine::Point;

namespace {
constexpr float kEffectScale = 0.8f;

engine::Size winSize() { return engine::Director::getInstance()->getWinSize(); }
} // namespace

DrinkLayer* DrinkLayer::create() {
    auto* page = new DrinkLayer();
    if (!page->init()) {
        delete page;
        return nullptr;
    }
    page->autorelease();
    return page;
}

DrinkLayer::~DrinkLayer() = default;

bool DrinkLayer::init() {
    if (!GameLayer::init()) return false;
    const engine::Size win = winSize();
    // The texts have a parent of their own, so getDrinkMsg() can clear them without touching the
    // button or the effect.
    m_texts = engine::Node::create();
    addChild(m_texts, 2);
    ScreenParts::fileSprite(this, "HD/0012_0043.jpg", Point(win.width / 2, win.height / 2));
    sendDrinkIsExistMsg();
    return true;
}

const MessageRoutes& DrinkLayer::routes() {
    static const MessageRoutes r{{{kStateMsg, msg_selector(DrinkLayer::getDrinkIsExistMsg)},
                                  {kDrinkMsg, msg_selector(DrinkLayer::getDrinkMsg)}}};
    return r;
}

void DrinkLayer::onEnter() {
    GameLayer::onEnter();
    routes().enter(this);
}

void DrinkLayer::onExit() {
    routes().leave(this);
    GameLayer::onExit();
}

void DrinkLayer::sendDrinkIsExistMsg() { GameCommand::send(kStateMsg); }

void DrinkLayer::sendDrinkMsg() { GameCommand::send(kDrinkMsg); }

void DrinkLayer::showTexts(const Json::Value& m) {
    const engine::Size win = winSize();
    int column = 0;
    for (const Json::Value& entry : jsonArray(m, "list")) {
        // The first entry goes to the left of the middle, later ones to the right.
        const float x = win.width / 2 + (column++ == 0 ? -kColumnOffset : kColumnOffset);
        float y = win.height / 2 - 40;
        // An entry "a|b" gives two lines, the second kLineGap lower; every column starts again at
        // the same height.
        for (const std::string& line : StrExt::split(jsonToString(entry), "|")) {
            ScreenParts::label(m_texts, line, 12, Point(x, y));
            y -= kLineGap;
        }
    }
}

void DrinkLayer::getDrinkIsExistMsg(InputMessage* message) {
    if (!message) return;
    const Json::Value& m = jsonObject(message->value, "m");
    const engine::Size win = winSize();
    // A repeated answer keeps the one button and effect it has.
    if (jsonInt(m, "button") == 1 && !m_button) {
        m_button = BaseButton::create("HD/0012_0042.png", "HD/0012_0041.png", false);
        if (m_button) {
            m_button->setPosition(win.width / 2, win.height / 2 - 100);
            m_button->setTouchEvent(this, event_selector(DrinkLayer::pressBtn));
            addChild(m_button);
        }
        // Tested apart from the button, because the effect stays a child after the button has been
        // removed.
        if (!m_effect) {
            m_effect = engine::Sprite::create("HD/0012_0040.png");
            if (m_effect) {
                // Anchored at the middle of its foot, so scaling leaves the foot in place.
                m_effect->setAnchorPoint(Point(0.5f, 0));
                m_effect->setPosition(win.width / 2, win.height / 2 - 165);
                m_effect->setScale(kEffectScale);
                addChild(m_effect);
            }
        }
    }
    showTexts(m);
}

void DrinkLayer::pressBtn(engine::Ref*, unsigned int) {
    if (m_effect) {
        // A second press may cut a play short, half faded or enlarged, so the starting state is
        // restored before the new one. The play grows to full size, fades out, then fades in while
        // shrinking back to kEffectScale.
        m_effect->stopAllActions();
        m_effect->setVisible(true);
        m_effect->setScale(kEffectScale);
        m_effect->setOpacity(255);
        m_effect->runAction(engine::Sequence::create(
            {engine::ScaleTo::create(kStepSeconds, 1), engine::FadeOut::create(kStepSeconds),
             engine::Spawn::createWithTwoActions(engine::FadeIn::create(kStepSeconds),
                                                 engine::ScaleTo::create(kStepSeconds, kEffectScale))}));
    }
    sendDrinkMsg();
}

void DrinkLayer::getDrinkMsg(InputMessage* message) {
    if (!message) return;
    const Json::Value& m = jsonObject(message->value, "m");
    // The default of -1 keeps an answer without the field from counting as 0 and removing the
    // button.
    if (jsonStrictInt(m, "button", -1) == 0) {
        if (m_button) {
            m_button->removeFromParentAndCleanup(true);
            // Cleared so that a later state answer can make a new button.
            m_button = nullptr;
        }
        // Dropping a pending call first makes the delay count from this answer.
        unschedule(schedule_selector(DrinkLayer::disapear));
        scheduleOnce(schedule_selector(DrinkLayer::disapear), kShrinkDelay);
    }
    m_texts->removeAllChildrenWithCleanup(true);
    showTexts(m);
    SocketDataAndLoad::popMessage(jsonString(m, "message"), 10);
}

void DrinkLayer::disapear(float) {
    if (!m_effect) return;
    // The drink's own play would bring the effect back after the shrink.
    m_effect->stopAllActions();
    // Shrinks to nothing but keeps the sprite, which pressBtn() can restore to its full state.
    m_effect->runAction(engine::ScaleTo::create(kStepSeconds, 0));
}
