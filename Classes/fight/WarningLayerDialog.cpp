/*
 * Asks the player to confirm a purchase, then buys and uses the pill in one go. The caller runs
 * create and then showBuyAndUseDialog, which sets the prop id that both requests send. Confirming
 * sends the buy request, a kBought reply sends the use request, and the reply to that closes the
 * dialog; a refused purchase leaves it open. As it exits it tells the WarningLayer and other
 * listeners to refresh.
 */
#include "fight/WarningLayerDialog.h"

#include <cstdio>

#include "base/JsonRead.h"
#include "engine/base/RetainScope.h"
#include "engine/base/Values.h"
#include "engine/director/Director.h"
#include "engine/labels/LabelTTF.h"
#include "engine/platform/NotificationCenter.h"
#include "fight/WarningLayer.h"
#include "socket/GameCommand.h"
#include "socket/InputMessage.h"
#include "socket/MessageRoutes.h"
#include "socket/SocketDataAndLoad.h"
#include "store/PurchaseReply.h"
#include "ui/BaseButton.h"

WarningLayerDialog* WarningLayerDialog::create() {
    auto* dialog = new WarningLayerDialog();
    if (!dialog->init()) {
        delete dialog;
        return nullptr;
    }
    dialog->autorelease();
    return dialog;
}

bool WarningLayerDialog::init() {
    if (!BaseDialogLayer::init()) return false;
    m_winSize = engine::Director::getInstance()->getWinSize();
    setTitleName("0050_0008.png");
    if (BaseButton* confirm = BaseButton::create("0008_0060.png", "0008_0061.png", true)) {
        confirm->setBtnName("确定", "Thonburi", 14);
        confirm->setTouchPriority(kTouchPriority);
        confirm->setTouchEvent(this, event_selector(WarningLayerDialog::pressConfirm));
        confirm->setPosition(m_winSize.width / 2, m_winSize.height / 2 - 50);
        addChild(confirm);
    }
    return true;
}

const MessageRoutes& WarningLayerDialog::routes() {
    // The dialog listens for the same delete notice as the panel, so one post closes both.
    static const MessageRoutes r{{{kBuyMsg, msg_selector(WarningLayerDialog::onBuyMsg)},
                                  {kUseMsg, msg_selector(WarningLayerDialog::onUseMsg)}},
                                 {{WarningLayer::kDeleteNotice,
                                   callfuncO_selector(WarningLayerDialog::waitDeleteMsg)}}};
    return r;
}

void WarningLayerDialog::onEnter() {
    BaseDialogLayer::onEnter();
    routes().enter(this);
}

void WarningLayerDialog::onExit() {
    // Leaves its routes first and posts after the base exit. The notices go out however the dialog
    // closes, and kRefreshNotice makes the panel request a new record.
    routes().leave(this);
    engine::NotificationCenter* nc = engine::NotificationCenter::getInstance();
    BaseDialogLayer::onExit();
    nc->postNotification(WarningLayer::kRefreshNotice);
    nc->postNotification("REFLESH_ASSAULT_LAYER_MSG");
    nc->postNotification("MissionMainLayerRefleshTiLiMsg");
}

void WarningLayerDialog::showBuyAndUseDialog(int type, int propId, int price) {
    m_type = type;
    m_propId = propId;
    const char* format = nullptr;
    switch (type) {
    case WarningLayer::kStaminaPill: format = "您确定花费%d元宝购买并使用体力丹吗？"; break;
    case WarningLayer::kEnergyPill: format = "您确定花费%d元宝购买并使用精力丹吗？"; break;
    case WarningLayer::kLargeStaminaPill: format = "您确定花费%d元宝购买并使用大型体力丹吗？"; break;
    // An unknown type ends here, before snprintf could get a null format.
    default: return;
    }
    // The longest question is 57 bytes in UTF-8 without its price, so 160 has room for any int.
    char text[160];
    std::snprintf(text, sizeof text, format, price);
    if (engine::LabelTTF* label = engine::LabelTTF::create(text, "Thonburi", 14)) {
        label->setPosition(m_winSize.width / 2, m_winSize.height / 2 + 20);
        addChild(label);
    }
}

void WarningLayerDialog::send(int id, bool withCount) {
    engine::Array* args = engine::Array::create();
    char text[16];
    std::snprintf(text, sizeof text, "%d", m_propId);
    args->addObject(engine::String::create(text));
    // Buying takes a second argument, a count fixed at one; using sends just the prop id.
    if (withCount) args->addObject(engine::String::create("1"));
    GameCommand::send(id, args);
}

void WarningLayerDialog::pressConfirm(engine::Ref*, unsigned int) { send(kBuyMsg, true); }

void WarningLayerDialog::onBuyMsg(InputMessage* message) {
    if (!message) return;
    const int status = jsonInt(message->value, {"m", "status"});
    // The pill is used as soon as it is bought. Other statuses go to showRefusal, and the dialog
    // stays up.
    if (status == PurchaseReply::kBought) {
        send(kUseMsg, false);
    } else {
        PurchaseReply::showRefusal(status);
    }
}

void WarningLayerDialog::onUseMsg(InputMessage*) {
    if (m_type == WarningLayer::kStaminaPill || m_type == WarningLayer::kLargeStaminaPill) {
        SocketDataAndLoad::popMessage("恭喜主公~体力恢复", 10);
    } else if (m_type == WarningLayer::kEnergyPill) {
        SocketDataAndLoad::popMessage("恭喜主公~精力恢复", 10);
    }
    // Removal runs onExit and may drop the last reference, so the scope keeps the dialog until the
    // method returns.
    engine::RetainScope keep(this);
    removeFromParentAndCleanup(true);
}

void WarningLayerDialog::waitDeleteMsg(engine::Ref*) {
    engine::RetainScope keep(this);
    removeFromParentAndCleanup(true);
}
