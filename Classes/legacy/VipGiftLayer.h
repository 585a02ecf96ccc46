#pragma once
// The old store hub's "vip礼包" tab: the gift packs of a 39401 reply as
// rows of kind 1 in a scrolling list, the first gift at the top.

#include "engine/base/RefPtr.h"
#include "engine/nodes/Layer.h"
#include "engine/views/ScrollView.h"

class InputMessage;

class VipGiftLayer : public engine::Layer {
public:
    static constexpr float kViewWidth = 320;
    static constexpr float kViewHeight = 225;
    static constexpr float kRowGap = 10;

    static VipGiftLayer* create(InputMessage* reply);

    float getScrollViewOffsetY() const;
    engine::ScrollView* getScrollView() const { return m_scrollView; }

    std::string typeName() const override { return "VipGiftLayer"; }

private:
    VipGiftLayer() = default;
    bool initWithReply(InputMessage* reply);

    engine::RefPtr<engine::ScrollView> m_scrollView;
};
