/*
 * Runs the edict bar as a loop between scroll() and stopAction(). The front entry of GlobalData's
 * edictChat is the one on screen, and it leaves the list only when its move has ended.
 * stopAction() then drops it and either starts the next readable entry or takes the bar out of its
 * parent. Entries added behind it meanwhile wait in the list, which holds the loop's state between
 * two lines.
 */
#include "social/ChatRollBar.h"

#include <vector>

#include <json/json.h>

#include "MainMenuLayer.h"
#include "base/GlobalData.h"
#include "engine/actions/Actions.h"
#include "engine/base/RetainScope.h"
#include "engine/base/Values.h"
#include "engine/drawing/ClippingNode.h"
#include "engine/platform/NotificationCenter.h"
#include "social/ChatLine.h"
#include "social/ChatNewLayer.h"
#include "ui/BaseButton.h"
#include "ui/GameLabelTTF.h"

namespace {

constexpr int kScrollActionTag = 0x5c01;

} // namespace

ChatRollBar* ChatRollBar::create() {
    auto* bar = new ChatRollBar();
    if (bar->init()) {
        bar->autorelease();
        return bar;
    }
    delete bar;
    return nullptr;
}

ChatRollBar::~ChatRollBar() = default;

std::string ChatRollBar::lineText(const std::string& sender, const std::string& message) {
    return "［" + GameLabelTTF::escape(sender) + "］:" + GameLabelTTF::escape(message);
}

bool ChatRollBar::init() {
    if (!initWithFile(kImage)) return false;
    setOpacity(0);
    runAction(engine::FadeIn::create(0.5f));

    const engine::Size size = getContentSize();
    m_label = GameLabelTTF::create("", "Thonburi", 12, 0);
    if (!m_label) return false;
    // The text shows only inside the bar, 10 points in from each end.
    m_clip = engine::ClippingNode::create();
    m_clip->setContentSize(engine::Size(size.width - 20, size.height));
    m_clip->setPosition(10, 0);
    addChild(m_clip);
    m_label->setAnchorPoint(engine::Point(0, 0.5f));
    m_clip->addChild(m_label);

    std::string text;
    if (takeFirstLine(text)) m_label->setText(text);
    // Runs even when no line was found: the empty label crosses the bar, and the stopAction() at
    // its end removes the bar.
    scroll(false);

    m_button = BaseButton::create(kImage, false);
    if (m_button) {
        m_button->setOpacity(0);
        m_button->setPosition(size.width / 2, size.height / 2);
        m_button->setTouchEvent(this, event_selector(ChatRollBar::openChatLayer));
        addChild(m_button);
    }
    GlobalData::Instance()->setIsAppearChatBar(1);
    return true;
}

void ChatRollBar::onEnter() {
    engine::Sprite::onEnter();
    GlobalData::Instance()->setIsAppearChatBar(1);
}

void ChatRollBar::onExit() {
    GlobalData::Instance()->setIsAppearChatBar(0);
    engine::Sprite::onExit();
}

// Leaves the entry it reads in the list, where it stays until its scroll has ended. When the
// result is false, text is untouched.
bool ChatRollBar::takeFirstLine(std::string& text) {
    engine::Array* list = GlobalData::Instance()->edictChat;
    while (list && list->count() > 0) {
        Json::Value line;
        if (ChatLine::parse(list->objectAtIndex(0), line)) {
            text = lineText(ChatLine::sender(line), ChatLine::message(line));
            return true;
        }
        // An unreadable entry would stop the bar for good: skip it.
        list->removeObjectAtIndex(0);
    }
    return false;
}

void ChatRollBar::scroll(bool raised) {
    const engine::Size size = getContentSize();
    const float startX = size.width;
    // The label moves in the clip's coordinates, and the clip is 20 points narrower than the bar,
    // so the text starts 20 points beyond the visible edge. With a bar 300 wide and a text 120
    // wide the move covers 420 points and takes 6 seconds.
    const float labelWidth = m_label->getContentSize().width;
    m_label->stopActionByTag(kScrollActionTag);
    m_label->setPosition(startX, size.height / 2 + (raised ? 3 : 0));
    engine::Action* move = engine::Sequence::createWithTwoActions(
        engine::MoveTo::create((startX + labelWidth) / kSpeed, engine::Point(-labelWidth, m_label->getPositionY())),
        engine::CallFunc::create(this, callfunc_selector(ChatRollBar::stopAction)));
    move->setTag(kScrollActionTag);
    m_label->runAction(move);
    engine::NotificationCenter::getInstance()->postNotification("POPUP_POWER_CHAT");
}

void ChatRollBar::stopAction() {
    engine::Array* list = GlobalData::Instance()->edictChat;
    // The entry that has just scrolled out must go first, or takeFirstLine() would return it
    // again.
    if (list && list->count() > 0) list->removeObjectAtIndex(0);
    std::string text;
    if (takeFirstLine(text)) {
        m_label->setText(text);
        scroll(true);
        return;
    }
    // A full move ends at minus the label's width, so a text 120 wide stops at -120 and is cleared
    // here. An empty label stops at 0, skips this line and still passes the size test below.
    if (m_label->getPositionX() < 0) m_label->setText("");
    if (m_label->getText().size() < 2) {
        // Keep this bar alive until the post is over: removal releases it.
        engine::RetainScope keep(this);
        removeFromParent();
        engine::NotificationCenter::getInstance()->postNotification("CLOSE_POWER_CHAT");
    }
}

void ChatRollBar::openChatLayer(engine::Ref*, unsigned int) {
    if (ChatNewLayer* chat = ChatNewLayer::create()) MainMenuLayer::addLayer(chat, false);
}
