/*
 * Runs a reward page from its list request to the marking of claimed tiers. The list reply builds
 * the header and the cards, whose buttons call back into the page to send a claim. The page holds
 * that button until the claim reply arrives, then gives it up whatever the result. Message ids,
 * texts and the card factory come from the Page description, which the page refers to and does not
 * copy, so it must outlive the page.
 */
#include "activity/RewardTierLayer.h"

#include <cstdio>
#include <string>

#include "MainMenuLayer.h"
#include "activity/PageScroll.h"
#include "activity/RewardTierSprite.h"
#include "base/GlobalData.h"
#include "base/JsonRead.h"
#include "engine/director/Director.h"
#include "engine/sprites/Scale9Sprite.h"
#include "socket/GameCommand.h"
#include "socket/InputMessage.h"
#include "socket/MessageRoutes.h"
#include "socket/SocketDataAndLoad.h"
#include "ui/WarnDialog.h"

RewardTierLayer::~RewardTierLayer() = default;

bool RewardTierLayer::initPage() {
    if (!GameLayer::init()) return false;
    // The ids differ from page to page, so the routes belong to the object and are filled before
    // onEnter uses them.
    m_routes = MessageRoutes{{{m_page.listId, msg_selector(RewardTierLayer::getGiftMsg)},
                              {m_page.claimId, msg_selector(RewardTierLayer::getMsgGetGift)}}};
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    if (engine::Scale9Sprite* back = engine::Scale9Sprite::create("MainView/0008_0041.png")) {
        back->setPreferredSize(engine::Size(295, 305));
        back->setPosition(win.width / 2, win.height / 2 - 15);
        addChild(back);
    }
    if (m_page.listArg) {
        GameCommand::send(m_page.listId, {m_page.listArg});
    } else {
        GameCommand::send(m_page.listId);
    }
    return true;
}

void RewardTierLayer::onEnter() {
    GameLayer::onEnter();
    m_routes.enter(this);
}

// Undoes onEnter in reverse: the routes go before the base class leaves.
void RewardTierLayer::onExit() {
    m_routes.leave(this);
    GameLayer::onExit();
}

void RewardTierLayer::getGiftMsg(InputMessage* message) {
    if (!message) return;
    const Json::Value& m = jsonObject(message->value, "m");
    // A repeated list reply replaces what the first one built.
    if (m_header) removeChild(m_header, true);
    if (m_list) removeChild(m_list, true);
    // The held button belonged to the old list, so a claim reply that comes after a rebuild marks
    // nothing.
    m_pressed = nullptr;
    buildHeader(m);
    buildList(jsonArray(m, "datas"));
}

void RewardTierLayer::buildHeader(const Json::Value& m) {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const int counter = m_page.counterKey ? jsonInt(m, m_page.counterKey) : GlobalData::Instance()->getlevel();
    char text[128];
    std::snprintf(text, sizeof text, m_page.headerFormat, counter);
    m_header = engine::LabelTTF::create(text, RewardTierSprite::kFont, 15);
    if (!m_header) return;
    m_header->setColor(engine::Color3B(255, 152, 24));
    m_header->setPosition(win.width / 2, win.height / 2 + 145);
    addChild(m_header);
}

void RewardTierLayer::buildList(const Json::Value& datas) {
    engine::Layer* container = engine::Layer::create();
    m_list = engine::ScrollView::create(engine::Size(kListWidth, kListHeight), container);
    if (!m_list || !container) return;
    m_list->setDirection(engine::ScrollViewDirection::Vertical);
    // The origin must be that of listRect, because the claim buttons use the same rectangle to
    // limit their touches.
    m_list->setPosition(RewardTierSprite::listRect().origin);
    m_list->setTouchEnabled(true);
    PageScroll::takeTouchesInScreen(m_list);

    float height = 0;
    // Cards are stacked upwards from y 0, so going through the data backwards puts the first tier
    // at the top.
    for (Json::ArrayIndex i = datas.size(); i-- > 0;) {
        RewardTierSprite* card = m_page.makeCard(this, event_selector(RewardTierLayer::sendMsgGetGift), datas[i]);
        if (!card) continue;
        card->setAnchorPoint(engine::Point(0.5f, 0));
        card->setPosition(kListWidth / 2, height);
        container->addChild(card);
        height += card->getContentSize().height + kCardGap;
    }
    // Drops the gap after the topmost card: two cards of 140 give 2 * 146 - 6 = 286.
    const float content = height > 0 ? height - kCardGap : 0;
    container->setContentSize(engine::Size(kListWidth, content));
    m_list->setContentSize(engine::Size(kListWidth, content));
    // Lines the top of the content up with the top of the view: content of 400 gives -110, and
    // short content of 286 gives 4.
    m_list->setContentOffset(engine::Point(0, kListHeight - content));
    addChild(m_list);
}

void RewardTierLayer::sendMsgGetGift(engine::Ref* sender, unsigned int) {
    auto* button = dynamic_cast<BaseButton*>(sender);
    // Only an enabled button sends a claim, so tiers not reached or already claimed stop here.
    if (!button || !button->getIsTouch()) return;
    const std::string value = std::to_string(button->getID());
    if (m_page.claimArg) {
        GameCommand::send(m_page.claimId, {m_page.claimArg, value});
    } else {
        GameCommand::send(m_page.claimId, {value});
    }
    // A later press replaces the held button, so one claim at a time can be marked.
    m_pressed = button;
}

void RewardTierLayer::getMsgGetGift(InputMessage* message) {
    if (!message) return;
    const Json::Value& m = jsonObject(message->value, "m");
    // Only a button of this page that is still on it, and only once.
    engine::RefPtr<BaseButton> pressed = std::move(m_pressed);
    if (pressed && !pressed->getParent()) pressed = nullptr;
    if (m_page.statusReply) {
        // A refused claim leaves the button enabled, but it has already been let go, so marking
        // needs a new press.
        if (jsonInt(m, "status") == 0) return;
        RewardTierSprite::markClaimed(pressed);
        if (WarnDialog* dialog = WarnDialog::create("领取成功!", 13)) MainMenuLayer::addLayer(dialog, false);
        return;
    }
    RewardTierSprite::markClaimed(pressed);
    if (WarnDialog* dialog = WarnDialog::create(jsonString(m, "msg"), 13)) MainMenuLayer::addLayer(dialog, false);
}
