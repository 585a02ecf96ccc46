#pragma once
// A story guide that no screen opens: the general break-through at level 18 (the soft guide TupoGuideLayer does this now).

#include "guide/CaseGuide.h"

class TuPoGuideLayer : public CaseGuide {
public:
    bool init() override;
    void setStep(int n) override;
    std::string typeName() const override { return "TuPoGuideLayer"; }
};
