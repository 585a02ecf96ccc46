/*
 * Maps a purchase reply's status to a toast or the recharge prompt; a status outside its cases, or
 * a prompt that cannot be created, shows nothing.
 */
#include "store/PurchaseReply.h"

#include "MainMenuLayer.h"
#include "engine/director/Director.h"
#include "engine/nodes/Scene.h"
#include "socket/SocketDataAndLoad.h"
#include "store/MoneyNoticeLayer.h"

void PurchaseReply::showRefusal(int status, PromptPlace place) {
    if (status == kVipTooLow) {
        SocketDataAndLoad::popMessage("vip等级不足", 10);
    } else if (status == kNoGold && place == PromptPlace::Hub) {
        if (MoneyNoticeLayer* prompt = MoneyNoticeLayer::create()) MainMenuLayer::addLayer(prompt, true);
    } else if (status == kNoGold) {
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        // Without a running scene there is no parent, so no prompt is created.
        MoneyNoticeLayer* prompt = scene ? MoneyNoticeLayer::create() : nullptr;
        if (prompt) scene->addChild(prompt);
    }
}
