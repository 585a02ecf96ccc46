#pragma once
// A story guide that no screen opens: the flower garden's friends button (the soft guide FlowerGuideLayer2 does this now).

#include "guide/CaseGuide.h"

class FlowerFriendGuideLayer : public CaseGuide {
public:
    bool init() override;
    void setStep(int n) override;
    std::string typeName() const override { return "FlowerFriendGuideLayer"; }
};
