#pragma once
// The campaign's story guide when the heavenly book becomes usable: four steps, three typed. The campaign screen adds it with
// GameLayerManager::addTopLayer when a chapter's "tjsbGuide" names it. While
// it lives the flower garden's guide posts go on (IsFlowerGuide 1); its end
// clears IsFlowerGuide and IsTJSBGuide.

#include "guide/CaseGuide.h"

class TJGuideLayer1 : public CaseGuide {
public:
    static TJGuideLayer1* create() { return CaseGuide::create<TJGuideLayer1>(); }
    bool init() override;
    void setStep(int n) override;
    std::string typeName() const override { return "TJGuideLayer1"; }
};
