#pragma once
// A story guide that no screen opens: punitive attacks on players at level 20 (the soft guide TaofaGuideLayer does this now).

#include "guide/CaseGuide.h"

class TaofaGuildLayer : public CaseGuide {
public:
    bool init() override;
    void setStep(int n) override;
    std::string typeName() const override { return "TaofaGuildLayer"; }
};
