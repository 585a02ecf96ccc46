#pragma once
// Soft guide 1004: the general break-through.

#include "guide/SoftGuide.h"

class TupoGuideLayer : public SoftGuide<TupoGuideLayer> {
public:
    static const SoftGuideScript kScript;
    std::string typeName() const override { return "TupoGuideLayer"; }
};
