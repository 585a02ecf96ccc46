#pragma once
// Soft guide 1012: weaving; it opens on step 2.

#include "guide/SoftGuide.h"

class WeaveGuideLayer : public SoftGuide<WeaveGuideLayer> {
public:
    static const SoftGuideScript kScript;
    std::string typeName() const override { return "WeaveGuideLayer"; }
};
