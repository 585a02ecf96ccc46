#pragma once
// Where the hub sends a battle reply, by its "m"."status": 1 plays the
// battle on the hub, 2 opens the chance encounter, anything else the
// out-of-stamina panel (both on the running scene). The start-up installs
// it with MainMenuLayer::setBattleRoute.

class InputMessage;
class MainMenuLayer;

class FightRoute {
public:
    static void open(MainMenuLayer* hub, InputMessage* message, int status);
};
