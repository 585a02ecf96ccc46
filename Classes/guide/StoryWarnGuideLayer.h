#pragma once
// Soft guide 1013: going on with the campaign; it has no finish of its own: the stage carousel sends 12007 ["1013"].

#include "guide/SoftGuide.h"

class StoryWarnGuideLayer : public SoftGuide<StoryWarnGuideLayer> {
public:
    static const SoftGuideScript kScript;
    std::string typeName() const override { return "StoryWarnGuideLayer"; }
};
