#pragma once
// The parsed form of a battle reply: the eighteen places of the board, the
// operations in report order, the result screen's data and the names of the
// two sides.
//
// The report text: sections cut at ";"; section 0 is side A (places 11..19),
// section 1 side B (21..29), each cut at "|" with three unread fields and
// then seven per place (name, image, level, id, hpMax, hp, quality; name "0"
// is an empty place). Every later non-empty section is one operation:
//   FI_ZT|actor|word|value
//   TYPE|actor|target|skill|centred{|place|state|value}
// An operation with too few fields is dropped; a last incomplete triple is
// ignored. A number field that is not wholly a decimal integer reads 0, and
// the value "FI_CS" stands for 0.

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include <json/json.h>

#include "fight/FightOperation.h"
#include "fight/FightResultData.h"

struct FightPlace {
    bool filled = false;
    std::string name;
    std::string image;
    int level = 0;
    int id = 0;
    int hpMax = 0;
    int hp = 0;
    int quality = 0;

    bool operator==(const FightPlace&) const = default;
};

class FightReport {
public:
    static constexpr int kPlacesPerSide = 9;
    static constexpr int kPlaces = 2 * kPlacesPerSide;
    // A report can hold no more than this; the rest is dropped (a battle
    // of 20 rounds needs far fewer), so every battle ends in reasonable time.
    static constexpr std::size_t kMaxOperations = 4096;
    static constexpr std::size_t kMaxStatesPerOperation = 256;

    // Index 0..8 side A (places 11..19), 9..17 side B (21..29).
    std::array<FightPlace, kPlaces> places;
    std::vector<FightOperation> operations;
    FightResultData result;
    std::string attackerName;
    int attackerLevel = 0;
    std::string defenderName;
    int defenderLevel = 0;
    int isCharge = 0;

    // The whole reply body (its "m" holds the battle).
    static FightReport parse(const Json::Value& body, int msgId);
    // Only the report text, into places and operations.
    static void parseReport(const std::string& report, FightReport& out);

    // The board index of a place, or -1 for a number that names no card.
    static int placeIndex(int place);
    // A field as a number: a whole decimal integer (sign allowed) in the int
    // range, anything else 0.
    static int readNumber(const std::string& field);
};
