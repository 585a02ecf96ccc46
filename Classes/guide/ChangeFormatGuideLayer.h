#pragma once
// Soft guide 1010: a new formation, started by the formation list.

#include "guide/SoftGuide.h"

class ChangeFormatGuideLayer : public SoftGuide<ChangeFormatGuideLayer> {
public:
    static const SoftGuideScript kScript;
    std::string typeName() const override { return "ChangeFormatGuideLayer"; }
};
