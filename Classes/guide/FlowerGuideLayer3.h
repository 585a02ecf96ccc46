#pragma once
// Soft guide 1016: a ripe flower fairy.

#include "guide/SoftGuide.h"

class FlowerGuideLayer3 : public SoftGuide<FlowerGuideLayer3> {
public:
    static const SoftGuideScript kScript;
    std::string typeName() const override { return "FlowerGuideLayer3"; }
};
