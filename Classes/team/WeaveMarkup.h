#pragma once
// The rich-text lines of the weaving screens: a format with one number or
// one server text (escaped, so it shows as it came and opens no tags), and
// a cloth product's figures as the join dialog and the team room show them.

#include <string>

#include <json/json.h>

namespace engine {
class Node;
}
class GameLabelTTF;

class WeaveMarkup {
public:
    static std::string format(const char* markup, int value);
    static std::string format(const char* markup, const std::string& serverText);
    // A "Thonburi" label of the size anchored at its left middle.
    static GameLabelTTF* line(engine::Node* parent, const std::string& markup, float size, float x, float y);

    // Where a product goes: its picture's centre, the top of its first line
    // (the picture's top - 4 when not given), the left of the description.
    struct Place {
        float pictureX = 0, pictureY = 0;
        float firstLineTop = -1;
        float descriptionLeft = 0;
        std::string caption;  // under the picture
    };
    // The picture "SC/bp_%d.jpg" of "prodid" with its frame and caption, the
    // level, cost and success rate in a column 35 points right of the
    // picture, price and critical rate from 40 points right of the window
    // centre, and the description wrapped at 270 points.
    static void product(engine::Node* parent, const Json::Value& entry, const Place& place);
};
