/*
 * Asks whether to leave the team and, on confirmation, posts the notice to leave the room and then
 * the guide notice; the question is set only after the base dialog's init succeeds.
 */
#include "team/TeamLeaveDialog.h"

#include "team/TeamNotices.h"
#include "ui/ScreenParts.h"

TeamLeaveDialog* TeamLeaveDialog::create() {
    auto* dialog = new TeamLeaveDialog();
    if (dialog->init()) {
        dialog->autorelease();
        return dialog;
    }
    delete dialog;
    return nullptr;
}

bool TeamLeaveDialog::init() {
    if (!TeamConfirmDialog::init()) return false;
    setQuestion(ScreenParts::tr("是否要离开当前队伍？"));
    return true;
}

void TeamLeaveDialog::confirmed() {
    TeamNotices::post(TeamNotices::kLeaveRoom);
    TeamNotices::post(TeamNotices::kGuide);
}
