#pragma once
// A story guide that no screen opens: a new mission after the first campaign.

#include "guide/CaseGuide.h"

class PassGuideLayer : public CaseGuide {
public:
    bool init() override;
    void setStep(int n) override;
    std::string typeName() const override { return "PassGuideLayer"; }
};
