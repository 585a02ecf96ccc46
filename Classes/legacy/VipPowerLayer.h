#pragma once
// The old VIP privilege page: how much more gold leads to the next rank
// (19004) and the privileges of every rank, read top-down in the reply's
// order, in a scrolling list. A second reply would add its labels again;
// the page asks once.

#include "base/GameBackLayer.h"
#include "engine/base/RefPtr.h"
#include "engine/nodes/Layer.h"
#include "engine/views/ScrollView.h"

class InputMessage;
class MessageRoutes;

class VipPowerLayer : public GameBackLayer {
public:
    static constexpr int kPowerMsg = 19004;
    static constexpr float kViewSize = 280;

    static VipPowerLayer* create();
    bool init() override;
    void onEnter() override;
    void onExit() override;

    void sendMsgGetData(engine::Ref* sender = nullptr, unsigned int event = 0);
    void reflushData(InputMessage* msg);

    engine::Layer* getContainer() const { return m_container; }
    engine::ScrollView* getScrollView() const { return m_scrollView; }

    std::string typeName() const override { return "VipPowerLayer"; }

private:
    static const MessageRoutes& routes();
    VipPowerLayer() = default;
    void addStatusLine(int rank, int nextGold);

    engine::RefPtr<engine::Layer> m_container;
    engine::RefPtr<engine::ScrollView> m_scrollView;
};
