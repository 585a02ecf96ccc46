#pragma once
// A story guide that no screen opens: the campaign's hard mode (the soft guide DifficultyGuideLayer does this now).

#include "guide/CaseGuide.h"

class NanDuGuideLayer : public CaseGuide {
public:
    bool init() override;
    void setStep(int n) override;
    std::string typeName() const override { return "NanDuGuideLayer"; }
};
