#pragma once
// The campaign's story guide when the heavenly book no longer summons generals: three typed steps. The campaign screen adds it with
// GameLayerManager::addTopLayer when a chapter's "tjsbGuide" names it. While
// it lives the flower garden's guide posts go on (IsFlowerGuide 1); its end
// clears IsFlowerGuide and IsTJSBGuide.

#include "guide/CaseGuide.h"

class TJGuideLayer : public CaseGuide {
public:
    static TJGuideLayer* create() { return CaseGuide::create<TJGuideLayer>(); }
    bool init() override;
    void setStep(int n) override;
    std::string typeName() const override { return "TJGuideLayer"; }
};
