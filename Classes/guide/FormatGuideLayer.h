#pragma once
// Soft guide (no number): switching formations and prestige; nothing starts it.

#include "guide/SoftGuide.h"

class FormatGuideLayer : public SoftGuide<FormatGuideLayer> {
public:
    static const SoftGuideScript kScript;
    std::string typeName() const override { return "FormatGuideLayer"; }
};
