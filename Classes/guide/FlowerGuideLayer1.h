#pragma once
// Soft guide 1005: the flower fairy opened.

#include "guide/SoftGuide.h"

class FlowerGuideLayer1 : public SoftGuide<FlowerGuideLayer1> {
public:
    static const SoftGuideScript kScript;
    std::string typeName() const override { return "FlowerGuideLayer1"; }
};
