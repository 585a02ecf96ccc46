#pragma once
// One band of the arena's rank rewards: the band's picture with its rank
// range drawn in digits ("minRank", and "maxRank" when it differs), and the
// reward in units of 10,000 silver. Highlighted while pressed; no action.

#include "ui/HighlightRowButton.h"

namespace engine {
class Dictionary;
class Node;
}

class TopPlayerListBar1 : public HighlightRowButton {
public:
    ENGINE_CREATE_FUNC(TopPlayerListBar1)
    bool init() override;
    // A null or empty record leaves the row empty.
    void showInfo(engine::Dictionary* record);

    std::string typeName() const override { return "TopPlayerListBar1"; }

private:
    TopPlayerListBar1() = default;
    // The range pieces side by side in one node, as wide as they are together.
    static engine::Node* rankRange(engine::Dictionary* record);
};
