#pragma once
// The cumulative recharge page: 50220 ["1"], claims 50221 ["1", value].

#include "activity/RewardTierLayer.h"

class ContinuRecharLayer : public RewardTierLayer {
    friend class RewardTierLayer;

public:
    static const Page kPage;
    // Sends the list request; null when the page cannot be made.
    static ContinuRecharLayer* create();

    std::string typeName() const override { return "ContinuRecharLayer"; }

protected:
    ContinuRecharLayer() : RewardTierLayer(kPage) {}
};
