#pragma once
// A treasure's information popup: name, attribute and strengthening bonus.
// It takes every touch while up; the first touch-down closes it.

#include "base/GameLayer.h"

namespace engine {
class Dictionary;
}

class DuTreasureInfoFrame : public GameLayer {
public:
    static DuTreasureInfoFrame* create();
    bool init() override;
    void showData(const engine::Dictionary* record);
    bool onTouchBegan(engine::Touch* touch) override;

    std::string typeName() const override { return "DuTreasureInfoFrame"; }

private:
    DuTreasureInfoFrame() = default;
};
