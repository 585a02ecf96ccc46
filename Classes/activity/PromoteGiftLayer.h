#pragma once
// The level-up gift page: 50210, claims 50211 [value]; the header shows the
// player's level.

#include "activity/RewardTierLayer.h"

class PromoteGiftLayer : public RewardTierLayer {
    friend class RewardTierLayer;

public:
    static const Page kPage;
    // Sends the list request; null when the page cannot be made.
    static PromoteGiftLayer* create();

    std::string typeName() const override { return "PromoteGiftLayer"; }

protected:
    PromoteGiftLayer() : RewardTierLayer(kPage) {}
};
