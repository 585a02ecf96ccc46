#pragma once
// A row of Thonburi labels of one size laid end to end (VariableLabelTTF),
// placed by the middle of its left end, as the older screens place their
// caption-and-value rows.

#include <initializer_list>
#include <string>

#include "engine/base/Types.h"

namespace engine {
class Node;
}
class VariableLabelTTF;

class LabelRow {
public:
    struct Part {
        std::string text;
        engine::Color3B color = engine::colors::white;
    };

    // The row added to parent (when given) with its left end's middle at
    // leftMiddle; null when it cannot be made.
    static VariableLabelTTF* add(engine::Node* parent, std::initializer_list<Part> parts, float size,
                                 const engine::Point& leftMiddle, int z = 0);
    // The row's height (its first label's), 0 for null or empty.
    static float height(const VariableLabelTTF* row);
    // The texts end to end, "" for null.
    static std::string text(const VariableLabelTTF* row);
};
