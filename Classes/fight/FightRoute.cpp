/*
 * Turns one battle reply into one new layer. The fight is attached first and then given the whole
 * message, while the other two layers are filled from "m" before they are attached.
 */
#include "fight/FightRoute.h"

#include "MainMenuLayer.h"
#include "base/JsonRead.h"
#include "engine/director/Director.h"
#include "engine/nodes/Scene.h"
#include "fight/AdventureLayer.h"
#include "fight/GameFight.h"
#include "fight/WarningLayer.h"
#include "socket/InputMessage.h"

void FightRoute::open(MainMenuLayer* hub, InputMessage* message, int status) {
    if (!hub || !message) return;
    if (status == 1) {
        if (GameFight* fight = GameFight::create()) {
            hub->addChild(fight, MainMenuLayer::kFightZ, MainMenuLayer::kFightTag);
            fight->onFightInitMsg(message, true);
        }
        return;
    }
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    // With no running scene there is nothing to attach to, so the reply is dropped; the fight
    // branch above needs just the hub.
    if (!scene) return;
    const Json::Value& m = jsonObject(message->value, "m");
    if (status == 2) {
        if (AdventureLayer* encounter = AdventureLayer::create()) {
            encounter->showInfo(m);
            scene->addChild(encounter, 0);
        }
        return;
    }
    if (WarningLayer* panel = WarningLayer::create()) {
        panel->showWaringInfo(m);
        scene->addChild(panel);
    }
}
