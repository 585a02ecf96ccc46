/*
 * Shows one player as a row of labels with an optional button. The record fills the labels and
 * also the id and name that the row keeps. A press reaches the row first, which passes itself on
 * to the stored target, so the screen can ask it which player was meant. The touch area may be set
 * before or after the button, since the row remembers it.
 */
#include "social/FriendInfoBar.h"

#include <cstdlib>

#include "engine/base/Values.h"
#include "engine/labels/LabelTTF.h"
#include "ui/BaseButton.h"
#include "ui/ScreenParts.h"


FriendInfoBar* FriendInfoBar::create() {
    auto* bar = new FriendInfoBar();
    if (bar->initWithFile(kImage)) {
        bar->autorelease();
        return bar;
    }
    delete bar;
    return nullptr;
}

engine::Node* FriendInfoBar::addText(const std::string& text, float x, float y) {
    return ScreenParts::label(this, text, 12, engine::Point(x, y), engine::colors::white, engine::Point(0, 0.5f));
}

// Labels are added and not replaced, so a row is filled once. A targetId that isn't a number gives
// id 0, whereas -1 marks a row not yet filled.
void FriendInfoBar::addFriendInfo(engine::Dictionary* record) {
    if (!record) return;
    m_playerId = std::atoi(record->valueForKey("targetId").c_str());
    m_playerName = record->valueForKey("targetName");
    const engine::Size s = getContentSize();
    const float cx = s.width / 2;
    const float cy = s.height / 2;
    addText(m_playerName, cx - 135, cy + 8);
    struct Pair {
        const char* caption;
        const char* key;
        float x;
        float y;
    };
    for (const Pair& p : {Pair{"势力:", "cnation", cx - 30, cy + 8}, Pair{"等级:", "targetLevel", cx - 135, cy - 8},
                          Pair{"威望:", "prestige", cx - 30, cy - 8}}) {
        engine::Node* caption = addText(ScreenParts::tr(p.caption), p.x, p.y);
        // The value starts 5 past the end of its translated caption: one 30 wide at cx - 30 puts
        // the value at cx + 5. Without a caption label the value takes the caption's place.
        const float after = caption ? caption->getContentSize().width + 5 : 0;
        addText(record->valueForKey(p.key), p.x + after, p.y);
    }
}

// A second call swaps the target, callback and button. The old button leaves the row before
// m_button is overwritten, and if the new one can't be created the row has none.
void FriendInfoBar::addBarBtn(const std::string& text, engine::Ref* target, engine::SEL_EventHandler callback) {
    m_target = target;
    m_callback = callback;
    if (m_button) m_button->removeFromParent();
    m_button = BaseButton::create("0008_0060.png", "0008_0061.png", true);
    if (!m_button) return;
    m_button->setBtnName(ScreenParts::tr(text.c_str()), "Thonburi", 12);
    ScreenParts::squeezeX(m_button, 0.6f);
    const engine::Size s = getContentSize();
    m_button->setPosition(s.width / 2 + 110, s.height / 2);
    m_button->setTouchPriority(kButtonPriority);
    m_button->setXYTouch(25, 25);
    m_button->expansionTouchRect(-10, -10, 20, 20);
    m_button->setTouchRect(m_listRect);
    m_button->setTouchEvent(this, event_selector(FriendInfoBar::pressBarBtn));
    addChild(m_button, 2);
}

void FriendInfoBar::setListRect(const engine::Rect& rect) {
    m_listRect = rect;
    if (m_button) m_button->setTouchRect(rect);
}

// Without both a target and a callback the press does nothing.
void FriendInfoBar::pressBarBtn(engine::Ref*, unsigned int) {
    if (m_target && m_callback) (m_target->*m_callback)(this, BaseButton::kButtonEvent);
}
