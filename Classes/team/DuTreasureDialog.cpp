/*
 * Asks whether to buy one treasure and carries the purchase through. showInfo keeps the goods id
 * for confirmed to send, and the reply handler posts the notice that DuTreasureLayer answers with
 * a new list request. The reply's route is open only between onEnter and onExit, so the dialog has
 * to stay on stage until the answer comes.
 */
#include "team/DuTreasureDialog.h"

#include "base/JsonRead.h"
#include "socket/GameCommand.h"
#include "socket/InputMessage.h"
#include "socket/MessageRoutes.h"
#include "socket/SocketDataAndLoad.h"
#include "team/TeamNotices.h"
#include "ui/BaseButton.h"
#include "ui/ScreenParts.h"

DuTreasureDialog* DuTreasureDialog::create() {
    auto* dialog = new DuTreasureDialog();
    if (dialog->init()) {
        dialog->autorelease();
        return dialog;
    }
    delete dialog;
    return nullptr;
}

const MessageRoutes& DuTreasureDialog::routes() {
    static const MessageRoutes r{{{kMsgBuy, msg_selector(DuTreasureDialog::getDuBuyJewelsMsg)}}};
    return r;
}

void DuTreasureDialog::onEnter() {
    TeamConfirmDialog::onEnter();
    routes().enter(this);
}

void DuTreasureDialog::onExit() {
    routes().leave(this);
    TeamConfirmDialog::onExit();
}

void DuTreasureDialog::showInfo(const std::string& name, int goodsId) {
    m_goodsId = goodsId;
    setQuestion(ScreenParts::tr("确认购买(") + name + ScreenParts::tr(")宝物吗?"));
}

void DuTreasureDialog::confirmed() { GameCommand::send(kMsgBuy, {std::to_string(m_goodsId)}); }

void DuTreasureDialog::getDuBuyJewelsMsg(InputMessage* msg) {
    if (!msg) return;
    // Status 1 alone counts as success; the refresh and the closing follow a failed purchase too.
    const bool ok = jsonInt(msg->value, {"m", "status"}) == 1;
    SocketDataAndLoad::popMessage(ScreenParts::tr(ok ? "购买宝物成功" : "购买宝物失败"), 10);
    TeamNotices::post(TeamNotices::kRefreshJewels);
    closeCallback(this, BaseButton::kButtonEvent);
}
