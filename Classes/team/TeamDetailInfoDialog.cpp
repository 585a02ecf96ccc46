/*
 * Draws a player's name and level with a row of general portraits from one record, and closes
 * itself on its button or on a notification. init() sets up the frame and the close button, and
 * showInfo() adds the contents as children. The ways of closing meet in close(), which lets only
 * the first one remove the dialog.
 */
#include "team/TeamDetailInfoDialog.h"

#include <algorithm>

#include "base/GeneralRecords.h"
#include "base/RecordDict.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/sprites/Sprite.h"
#include "socket/MessageRoutes.h"
#include "team/TeamAllocateLayer.h"
#include "team/TeamNotices.h"
#include "ui/Quality.h"
#include "ui/ScreenParts.h"

using engine::Point;

TeamDetailInfoDialog* TeamDetailInfoDialog::create() {
    auto* dialog = new TeamDetailInfoDialog();
    if (dialog->init()) {
        dialog->autorelease();
        return dialog;
    }
    delete dialog;
    return nullptr;
}

bool TeamDetailInfoDialog::init() {
    if (!BaseDialogLayer::init()) return false;
    m_frame = TeamAllocateLayer::dialogFrame(this, m_frame, m_closeBtn, "MainView/0028_0015.jpg", 2);
    // Comes after dialogFrame(), which is given m_closeBtn as well, so that the press ends in this
    // class's closeBtnPressed().
    if (m_closeBtn) m_closeBtn->setTouchEvent(this, event_selector(TeamDetailInfoDialog::closeBtnPressed));
    return true;
}

const MessageRoutes& TeamDetailInfoDialog::routes() {
    static const MessageRoutes r{{},
                                 {{TeamNotices::kAllocateRemove, callfuncO_selector(TeamDetailInfoDialog::waitCloseMsg)},
                                  {TeamNotices::kBackToBossList, callfuncO_selector(TeamDetailInfoDialog::waitCloseMsg)}}};
    return r;
}

void TeamDetailInfoDialog::onEnter() {
    BaseDialogLayer::onEnter();
    routes().enter(this);
}

void TeamDetailInfoDialog::onExit() {
    routes().leave(this);
    BaseDialogLayer::onExit();
}

void TeamDetailInfoDialog::showInfo(const engine::Dictionary* record) {
    const Point c(frameX(), frameY());
    const Point left(0, 0.5f);
    ScreenParts::label(this, RecordDict::text(record, "playerName"), 12, c + Point(-135, 45), engine::colors::white,
                       left, 1);
    ScreenParts::label(this, ScreenParts::tr("等级:") + RecordDict::text(record, "playerLevel"), 12,
                       c + Point(-40, 45), engine::colors::white, left, 1);
    ScreenParts::label(this, ScreenParts::tr("当前上阵武将:"), 12, c + Point(-135, 25), engine::colors::white, left, 1);
    ScreenParts::fileSprite(this, "MainView/0000_0222.png", c + Point(0, 15), 1);

    const auto* generals = record ? record->objectFor<engine::Array>("zhenrong") : nullptr;
    // A missing record or list gives no heads, and a longer list is cut: seven generals show the
    // first five.
    const std::size_t shown = generals ? std::min<std::size_t>(generals->count(), kMaxHeads) : 0;
    for (std::size_t i = 0; i < shown; ++i) {
        const auto* general = generals->objectAt<engine::Dictionary>(i);
        if (!general) continue;
        engine::Sprite* head = GeneralRecords::portraitSprite(RecordDict::text(general, "pic"));
        if (!head) continue;
        // The place comes from the list index, giving x offsets -112, -57, -2, 53 and 108. A
        // general skipped above therefore leaves a gap instead of moving the others up.
        head->setPosition(c + Point(-112 + 55.0f * static_cast<float>(i), -15));
        addChild(head, 1);
        const int quality = RecordDict::number(general, "quality");
        const engine::Size hs = head->getContentSize();
        ScreenParts::frameSprite(head, qualityFrameName(quality), Point(hs.width / 2, hs.height / 2));
        // qualityColor() is asked only for 2 to 7; any other quality has its name in white.
        const engine::Color3B color = quality >= 2 && quality <= 7 ? qualityColor(quality) : engine::colors::white;
        ScreenParts::label(head, RecordDict::text(general, "name"), 12, Point(hs.width / 2, -8), color);
    }
}

void TeamDetailInfoDialog::closeBtnPressed(engine::Ref*, unsigned int) {
    close();
    // Posted by the button alone; waitCloseMsg() closes without it. It uses no member, so it does
    // not depend on the dialog after close().
    TeamNotices::post(TeamNotices::kLineUp, "1");
}

void TeamDetailInfoDialog::waitCloseMsg(engine::Ref*) { close(); }

void TeamDetailInfoDialog::close() {
    // The button and a notification can both arrive, and the second must not remove the dialog
    // again.
    if (m_closed) return;
    m_closed = true;
    ScreenParts::removeHeld(this);
}
