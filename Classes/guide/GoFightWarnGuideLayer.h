#pragma once
// Soft guide 1014: placing a general on the home formation seat GlobalData PlaceGuideFlag names (read once).

#include "guide/SoftGuide.h"

class GoFightWarnGuideLayer : public SoftGuide<GoFightWarnGuideLayer> {
public:
    static const SoftGuideScript kScript;
    std::string typeName() const override { return "GoFightWarnGuideLayer"; }
};
