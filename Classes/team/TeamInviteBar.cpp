/*
 * Builds one row of the invitation list and turns a press on its button into a notification.
 * TeamInviteLayer creates the row, fills it with shouInfo and listens for what pressBtn posts,
 * which it then sends to the server. The row keeps the team id itself, while the player's id is
 * held as the id of the button.
 */
#include "team/TeamInviteBar.h"

#include "base/GeneralRecords.h"
#include "base/RecordDict.h"
#include "engine/platform/NotificationCenter.h"
#include "team/TeamNotices.h"
#include "ui/BaseButton.h"
#include "ui/Quality.h"
#include "ui/ScreenParts.h"
#include "ui/VariableLabelTTF.h"

using engine::Point;

TeamInviteBar* TeamInviteBar::create() {
    auto* bar = new TeamInviteBar();
    if (bar->initWithFile("MainView/0028_0012.png", engine::Rect(), engine::Rect())) {
        bar->autorelease();
        const engine::Size o = bar->getOriginalSize();
        bar->setPreferredSize(engine::Size(o.width, o.height * 0.8f));
        return bar;
    }
    delete bar;
    return nullptr;
}

// Places every part relative to the row's centre. It adds children without removing earlier ones,
// so it is meant for a newly created row, as the list does for each cell.
void TeamInviteBar::shouInfo(const engine::Dictionary* record, const engine::Rect& clip) {
    const engine::Size size = getContentSize();
    const Point c(size.width / 2, size.height / 2);
    m_teamId = RecordDict::text(record, "teamID");

    const std::string head = GeneralRecords::portraitPath(RecordDict::text(record, "pic"));
    if (BaseButton* portrait = head.empty() ? nullptr : BaseButton::create(head.c_str(), false)) {
        portrait->setPosition(c + Point(-120, 0));
        addChild(portrait);
        const engine::Size hs = portrait->getContentSize();
        ScreenParts::frameSprite(portrait, qualityFrameName(RecordDict::number(record, "quality")),
                                 Point(hs.width / 2, hs.height / 2));
    }
    ScreenParts::label(this, RecordDict::text(record, "targetName"), 12, c + Point(-93, 0), engine::Color3B(255, 255, 0),
                       Point(0, 0.5f));
    if (VariableLabelTTF* level = VariableLabelTTF::create()) {
        level->addTTF("LV:", ScreenParts::kFont, 12, engine::colors::green);
        level->addTTF(RecordDict::text(record, "targetLevel"), ScreenParts::kFont, 12, engine::colors::red);
        level->setPosition(c + Point(-93, -22 - 6));
        addChild(level);
    }
    m_invite = ScreenParts::button(this, "0008_0060.png", "0008_0061.png", c + Point(70, 0), this,
                                   event_selector(TeamInviteBar::pressBtn), RecordDict::number(record, "targetId"),
                                   ScreenParts::tr("邀请"));
    if (m_invite) {
        ScreenParts::squeezeX(m_invite, 0.8f);
        // Limits presses to the visible part of the list, so a row scrolled out of it does not
        // react.
        m_invite->setTouchRect(clip);
        m_invite->setXYTouch(25, 25);
    }
}

void TeamInviteBar::pressBtn(engine::Ref* sender, unsigned int) {
    auto* button = dynamic_cast<BaseButton*>(sender);
    if (!button) return;
    engine::Array* args = engine::Array::create();
    // The order is part of the message: team id first, then player id, both as text.
    // TeamInviteLayer passes this array on unchanged as the arguments of its request.
    args->addObject(engine::String::create(m_teamId));
    args->addObject(engine::String::create(std::to_string(button->getID())));
    engine::NotificationCenter::getInstance()->postNotification(TeamNotices::kInvite, args);
}
