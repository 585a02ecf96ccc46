#pragma once
// Soft guide 1015: adding friends in the flower garden.

#include "guide/SoftGuide.h"

class FlowerGuideLayer2 : public SoftGuide<FlowerGuideLayer2> {
public:
    static const SoftGuideScript kScript;
    std::string typeName() const override { return "FlowerGuideLayer2"; }
};
