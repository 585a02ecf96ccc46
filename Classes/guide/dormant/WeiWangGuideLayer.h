#pragma once
// A story guide that no screen opens: prestige and official posts (the soft guide WeiwangGuideLayer does this now).

#include "guide/CaseGuide.h"

class WeiWangGuideLayer : public CaseGuide {
public:
    bool init() override;
    void setStep(int n) override;
    std::string typeName() const override { return "WeiWangGuideLayer"; }
};
