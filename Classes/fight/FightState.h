#pragma once
// One effect of a battle operation on one place of the board.

#include <string>

struct FightState {
    // 11..19 side A, 21..29 side B; any other number names no card.
    int place = 0;
    // A state word: "FI_SH" damage, "FI_TJSB" heal, "FI_SQ" rage, a buff word...
    std::string state;
    // Its amount; for a buff word non-zero puts it on, 0 takes it off.
    int value = 0;

    bool operator==(const FightState&) const = default;
};
