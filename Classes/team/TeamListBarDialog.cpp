/*
 * Keeps the arguments and kind of one pending member-row action and, once the player confirms,
 * posts them as a notification that TeamListLayer turns into a server request.
 */
#include "team/TeamListBarDialog.h"

#include "engine/platform/NotificationCenter.h"
#include "team/TeamNotices.h"

TeamListBarDialog* TeamListBarDialog::create() {
    auto* dialog = new TeamListBarDialog();
    if (dialog->init()) {
        dialog->autorelease();
        return dialog;
    }
    delete dialog;
    return nullptr;
}

void TeamListBarDialog::showInfo(engine::Array* args, const std::string& text, int kind) {
    // A copy of its own keeps the question's arguments unaffected when the caller changes its
    // array; null args give an empty list, which confirmed() ignores.
    engine::Array* copy = engine::Array::create();
    if (args) {
        for (engine::Ref* item : args->data()) copy->addObject(item);
    }
    m_args = copy;
    m_kind = kind;
    setQuestion(text);
}

void TeamListBarDialog::confirmed() {
    if (!m_args || m_args->count() == 0) return;
    // An unknown kind leaves name null, and nothing is posted.
    const char* name = m_kind == kTransferLeader  ? TeamNotices::kTransferLeader
                       : m_kind == kClosePosition ? TeamNotices::kClosePosition
                                                  : nullptr;
    if (name) engine::NotificationCenter::getInstance()->postNotification(name, m_args.get());
}
