#pragma once
// A story guide that no screen opens: a new formation at 1000 points (the soft guide ChangeFormatGuideLayer does this now); it keeps no flag.

#include "guide/CaseGuide.h"

class FormationGuideLayer : public CaseGuide {
public:
    bool init() override;
    void setStep(int n) override;
    std::string typeName() const override { return "FormationGuideLayer"; }
};
