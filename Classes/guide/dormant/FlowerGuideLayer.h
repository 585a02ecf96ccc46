#pragma once
// A story guide that no screen opens: the flower garden's store (the soft guide FlowerGuideLayer1 does this now).

#include "guide/CaseGuide.h"

class FlowerGuideLayer : public CaseGuide {
public:
    bool init() override;
    void setStep(int n) override;
    std::string typeName() const override { return "FlowerGuideLayer"; }
};
