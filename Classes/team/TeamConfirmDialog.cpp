/*
 * Builds what the confirmations have in common and leads button presses and two team notifications
 * to the same closeCallback(). init() lays out the plate and the buttons, a subclass then sets the
 * question, and pressBtn() calls the subclass's confirmed() before it decides about closing. The
 * notifications are listened for between onEnter() and onExit().
 */
#include "team/TeamConfirmDialog.h"

#include "engine/labels/LabelTTF.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/sprites/Sprite.h"
#include "socket/MessageRoutes.h"
#include "team/TeamNotices.h"
#include "ui/BaseButton.h"
#include "ui/ScreenParts.h"

using engine::Point;

bool TeamConfirmDialog::init() {
    if (!BaseDialogLayer::init()) return false;
    setTitleName("0019_0001.png");
    const Point c(frameX(), frameY());
    ScreenParts::fileSprite(this, "MainView/0019_0010.png", c);
    struct Choice {
        ButtonId id;
        const char* caption;
        float dx;
    };
    for (Choice choice : {Choice{kConfirmId, "确定", -60}, Choice{kCancelId, "取消", 60}}) {
        BaseButton* b = ScreenParts::button(this, "0008_0060.png", "0008_0061.png", c + Point(choice.dx, -65), this,
                                            event_selector(TeamConfirmDialog::pressBtn), choice.id,
                                            ScreenParts::tr(choice.caption));
        // A button that could not be made is skipped, and its getter then gives null.
        if (!b) continue;
        b->setTouchPriority(kTouchPriority);
        b->expansionTouchRect(0, -15, 0, 30);
        (choice.id == kConfirmId ? m_confirm : m_cancel) = b;
    }
    return true;
}

const MessageRoutes& TeamConfirmDialog::routes() {
    static const MessageRoutes r{{},
                                 {{TeamNotices::kBackToBossList, callfuncO_selector(TeamConfirmDialog::waitCloseMsg)},
                                  {TeamNotices::kRoomDestroyed, callfuncO_selector(TeamConfirmDialog::waitCloseMsg)}}};
    return r;
}

void TeamConfirmDialog::onEnter() {
    BaseDialogLayer::onEnter();
    routes().enter(this);
}

void TeamConfirmDialog::onExit() {
    routes().leave(this);
    BaseDialogLayer::onExit();
}

void TeamConfirmDialog::setQuestion(const std::string& text) {
    m_question = text;
    // The earlier label goes first; otherwise both questions would be drawn over each other at the
    // same point.
    if (m_questionLabel) m_questionLabel->removeFromParentAndCleanup(true);
    m_questionLabel = ScreenParts::label(this, text, 12, Point(frameX(), frameY() + 20));
}

void TeamConfirmDialog::pressBtn(engine::Ref* sender, unsigned int) {
    auto* button = dynamic_cast<BaseButton*>(sender);
    if (!button) return;
    // confirmed() runs while the dialog is still open. When closesOnConfirm() is false the dialog
    // stays and has to be closed later; "取消" skips both and closes at once.
    if (button->getID() == kConfirmId) {
        confirmed();
        if (!closesOnConfirm()) return;
    }
    closeCallback(this, BaseButton::kButtonEvent);
}

void TeamConfirmDialog::waitCloseMsg(engine::Ref*) { closeCallback(this, BaseButton::kButtonEvent); }
