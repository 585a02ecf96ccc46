#pragma once
// The cumulative spend page: 50220 ["2"], claims 50221 ["2", value].

#include "activity/RewardTierLayer.h"

class ContinueCostLayer : public RewardTierLayer {
    friend class RewardTierLayer;

public:
    static const Page kPage;
    // Sends the list request; null when the page cannot be made.
    static ContinueCostLayer* create();

    std::string typeName() const override { return "ContinueCostLayer"; }

protected:
    ContinueCostLayer() : RewardTierLayer(kPage) {}
};
