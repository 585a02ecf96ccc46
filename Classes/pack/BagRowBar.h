#pragma once
// What the bag's list rows share: the nine-patch "MainView/0014_0046.png"
// 0.88 x the window wide and a multiple of its picture's height tall,
// anchored at its bottom-left corner, and the parts of an equipment row
// (the item picture with its quality frame, fragment count, wearer and
// badge; the name, "LV:" and level line). Positions are relative to the
// row's centre.

#include <string>

#include "engine/base/Selectors.h"
#include "engine/sprites/Scale9Sprite.h"

namespace engine {
class Dictionary;
}
class BaseButton;

class BagRowBar : public engine::Scale9Sprite {
public:
    static constexpr const char* kImage = "MainView/0014_0046.png";

    const engine::Point& getCentre() const { return m_centre; }

    std::string typeName() const override { return "BagRowBar"; }

protected:
    BagRowBar() = default;
    // create() of a row class: its frame heightScale times its picture's height.
    template <class Row>
    static Row* createRow(float heightScale) {
        auto* row = new Row();
        if (!row->initRow(heightScale)) {
            delete row;
            return nullptr;
        }
        row->autorelease();
        return row;
    }
    // The row's frame; false when its picture cannot be loaded.
    bool initRow(float heightScale);
    // A picture button of the file with the quality frame as its overlay,
    // at the row's centre + offset; null (and a log line) when it cannot
    // be built.
    BaseButton* addPicture(const std::string& file, int quality, const engine::Point& offset);
    // For an equipment row (keys of a bag item): the fragment count inside
    // the picture's bottom edge when "chip" is 1, the wearer hanging below
    // it, and the badge "0002_0020.png" at the row's top left when "formal"
    // is 0.
    void addItemMarks(BaseButton* picture, const engine::Dictionary* row);
    // "name" in its quality colour, "LV:" and "level" on the line 20 above
    // the centre.
    void addNameLine(const engine::Dictionary* row);

    engine::Point m_centre;
};
