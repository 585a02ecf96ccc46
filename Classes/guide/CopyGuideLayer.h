#pragma once
// Soft guide 1011: the team dungeon.

#include "guide/SoftGuide.h"

class CopyGuideLayer : public SoftGuide<CopyGuideLayer> {
public:
    static const SoftGuideScript kScript;
    std::string typeName() const override { return "CopyGuideLayer"; }
};
