#pragma once
// Soft guide 1002: punitive attacks on players in the arena.

#include "guide/SoftGuide.h"

class TaofaGuideLayer : public SoftGuide<TaofaGuideLayer> {
public:
    static const SoftGuideScript kScript;
    std::string typeName() const override { return "TaofaGuideLayer"; }
};
