#pragma once
// Soft guide 1003: prestige and official posts; it reports itself done as step 6 shows, stays (tagged 9477 the reply leaves it) and goes on the tap after step 8.

#include "guide/SoftGuide.h"

class WeiwangGuideLayer : public SoftGuide<WeiwangGuideLayer> {
public:
    static const SoftGuideScript kScript;
    std::string typeName() const override { return "WeiwangGuideLayer"; }
};
