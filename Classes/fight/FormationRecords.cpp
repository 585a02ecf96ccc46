/*
 * Reads a formation's places from either of two forms, a text of numbers or an object with a key
 * per place, into the same kind of array, so that addPlaceDots can draw both. The functions keep
 * no state between calls.
 */
#include "fight/FormationRecords.h"

#include <cstdio>

#include "base/JsonRead.h"
#include "engine/base/Log.h"
#include "engine/nodes/Node.h"
#include "engine/sprites/Sprite.h"

FormationRecords::Places FormationRecords::paramsPlaces(const std::string& params) {
    Places places{};
    for (int i = 0; i < kPlaceCount; ++i) {
        // The number starting at character 2i, as far as its digits go.
        long value = 0;
        // Stops at the first digit that isn't zero, so value stays below 10 and a long number
        // can't overflow. "1,0,1" makes places 1 and 3 usable; places 4 to 9 start past the end
        // and stay false.
        for (std::size_t at = 2 * static_cast<std::size_t>(i); at < params.size(); ++at) {
            const char c = params[at];
            if (c < '0' || c > '9') break;
            value = value * 10 + (c - '0');
            if (value > 0) break;
        }
        places[static_cast<std::size_t>(i)] = value != 0;
    }
    return places;
}

FormationRecords::Places FormationRecords::usablePlaces(const Json::Value& entry) {
    Places places{};
    char key[4];
    for (int p = 1; p <= kPlaceCount; ++p) {
        std::snprintf(key, sizeof key, "p%d", p);
        places[static_cast<std::size_t>(p - 1)] = jsonInt(entry, key) == 1;
    }
    return places;
}

// The first match wins. The pointer leads into the caller's array and holds only while that array
// is unchanged.
const Json::Value* FormationRecords::findFormation(const Json::Value& formationdto, int id) {
    if (!formationdto.isArray()) return nullptr;
    for (const Json::Value& entry : formationdto) {
        if (entry.isObject() && jsonInt(entry, "formationid") == id) return &entry;
    }
    return nullptr;
}

int FormationRecords::portraitPlace(const Json::Value& general) {
    const int place = jsonInt(general, "location");
    return place >= 1 && place <= kPlaceCount ? place : 0;
}

const char* FormationRecords::namePicture(int formationId) {
    switch (formationId) {
    case 9: return "0027_0008.png";
    case 10: return "0027_0007.png";
    case 11: return "0027_0002.png";
    case 12: return "0027_0005.png";
    case 13: return "0027_0006.png";
    case 14: return "0027_0001.png";
    case 15: return "0027_0004.png";
    case 16: return "0027_0003.png";
    default: return "0027_0001.png";
    }
}

void FormationRecords::addPlaceDots(engine::Node* icon, const Places& places) {
    if (!icon) return;
    const float h = icon->getContentSize().height;
    for (int i = 0; i < kPlaceCount; ++i) {
        if (!places[static_cast<std::size_t>(i)]) continue;
        engine::Sprite* dot = engine::Sprite::createWithSpriteFrameName(kDotFrame);
        if (!dot) {
            engine::log("FormationRecords: no dot %s", kDotFrame);
            return;
        }
        // Place 6 has i = 5, so its dot is at x = 16 + 40 = 56 and y = h / 2 + 21 - 20 = h / 2 +
        // 1.
        dot->setPosition(16 + 20 * (i % 3), h / 2 + 21 - 20 * (i / 3));
        icon->addChild(dot);
    }
}
