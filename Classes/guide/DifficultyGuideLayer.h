#pragma once
// Soft guide 1006: the campaign's hard mode.

#include "guide/SoftGuide.h"

class DifficultyGuideLayer : public SoftGuide<DifficultyGuideLayer> {
public:
    static const SoftGuideScript kScript;
    std::string typeName() const override { return "DifficultyGuideLayer"; }
};
