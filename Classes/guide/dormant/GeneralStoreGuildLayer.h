#pragma once
// A story guide that no screen opens: the recruiting hall at level 20.

#include "guide/CaseGuide.h"

class GeneralStoreGuildLayer : public CaseGuide {
public:
    bool init() override;
    void setStep(int n) override;
    std::string typeName() const override { return "GeneralStoreGuildLayer"; }
};
