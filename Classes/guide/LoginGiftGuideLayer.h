#pragma once
// Soft guide 1008: the login reward (the activity centre opens on it and drops this guide).

#include "guide/SoftGuide.h"

class LoginGiftGuideLayer : public SoftGuide<LoginGiftGuideLayer> {
public:
    static const SoftGuideScript kScript;
    std::string typeName() const override { return "LoginGiftGuideLayer"; }
};
