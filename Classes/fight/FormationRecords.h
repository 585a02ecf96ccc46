#pragma once
// Formations as the server sends them: the places of a list record (20010),
// the usable places of a "formationdto" entry and the place of a placed
// general (20011), and the place dots drawn on a formation icon. Places are
// 1-9 row by row from the top left; the arrays below hold place p at p - 1.

#include <array>
#include <string>

#include <json/json.h>

namespace engine {
class Node;
}

class FormationRecords {
public:
    static constexpr int kPlaceCount = 9;
    static constexpr int kBasicFormation = 9;
    static constexpr const char* kIconFrame = "0027_0010.png";
    static constexpr const char* kDotFrame = "0027_0009.png";
    using Places = std::array<bool, kPlaceCount>;

    // "params": nine numbers one character apart; place i + 1 is usable when
    // the number at character 2i is not 0. Missing or non-digit text reads 0.
    static Places paramsPlaces(const std::string& params);
    // A "formationdto" entry: place p is usable when its "p%d" is 1.
    static Places usablePlaces(const Json::Value& entry);
    // The "formationdto" entry whose "formationid" is id, or null.
    static const Json::Value* findFormation(const Json::Value& formationdto, int id);
    // The "location" of a placed general when it is 1-9, else 0.
    static int portraitPlace(const Json::Value& general);
    // The name picture of a formation id (9-16; others "0027_0001.png").
    static const char* namePicture(int formationId);

    // The dot "0027_0009.png" on the icon for each usable place, at
    // (16 + 20 (i mod 3), icon height / 2 + 21 - 20 (i div 3)).
    static void addPlaceDots(engine::Node* icon, const Places& places);
};
