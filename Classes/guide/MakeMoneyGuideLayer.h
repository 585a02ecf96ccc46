#pragma once
// Soft guide 1001: the money tree.

#include "guide/SoftGuide.h"

class MakeMoneyGuideLayer : public SoftGuide<MakeMoneyGuideLayer> {
public:
    static const SoftGuideScript kScript;
    std::string typeName() const override { return "MakeMoneyGuideLayer"; }
};
