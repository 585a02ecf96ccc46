#pragma once
// A story guide that no screen opens: the money tree at level 5 (the soft guide MakeMoneyGuideLayer does this now); steps 2 and 3 mark the same control.

#include "guide/CaseGuide.h"

class XunBaoGuideLayer : public CaseGuide {
public:
    bool init() override;
    void setStep(int n) override;
    std::string typeName() const override { return "XunBaoGuideLayer"; }
};
