#pragma once
// One step of a battle report, played in report order.

#include <string>
#include <vector>

#include "fight/FightState.h"

struct FightOperation {
    // "FI_ZT" state change, "FI_GJ" attack, "FI_ZF" tactic, "FI_JC" stratagem;
    // any other text is kept and played as an unknown type.
    std::string type;
    int actor = 0;
    // Not used by "FI_ZT".
    int target = 0;
    // Non-zero: a named skill plays centred on the screen.
    int centred = 0;
    // "SK_PT" plain attack, "FI_BJ" plain attack with its word, else a skill
    // (or stratagem) word; for "FI_ZT" the state word.
    std::string skill;
    // "FI_ZT": the state's amount; also the amount of the actor's "FI_BJ".
    int value = 0;
    // Applied in this order when the operation's animation ends.
    std::vector<FightState> states;

    bool operator==(const FightOperation&) const = default;
};
