#pragma once
// The cumulative login page: 10107, claims 10108 [value]. The login-gift dialog
// of the guide uses the same ids; whichever entered the scene last holds them.

#include "activity/RewardTierLayer.h"

class ContinueLoginLayer : public RewardTierLayer {
    friend class RewardTierLayer;

public:
    static const Page kPage;
    // Sends the list request; null when the page cannot be made.
    static ContinueLoginLayer* create();

    std::string typeName() const override { return "ContinueLoginLayer"; }

protected:
    ContinueLoginLayer() : RewardTierLayer(kPage) {}
};
