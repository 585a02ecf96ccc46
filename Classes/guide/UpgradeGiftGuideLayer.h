#pragma once
// Soft guide 1009: the level reward (the activity centre opens on it and drops this guide).

#include "guide/SoftGuide.h"

class UpgradeGiftGuideLayer : public SoftGuide<UpgradeGiftGuideLayer> {
public:
    static const SoftGuideScript kScript;
    std::string typeName() const override { return "UpgradeGiftGuideLayer"; }
};
