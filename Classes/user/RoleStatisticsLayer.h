#pragma once
// The role statistics page (11106, "m"."playerStatistics"): five headed
// sections of caption and value rows in a scroll view. No tab offers it.

#include "engine/nodes/Layer.h"
#include "engine/views/ScrollView.h"

class InputMessage;

class RoleStatisticsLayer : public engine::Layer {
public:
    static RoleStatisticsLayer* create();
    // Builds the rows and adds them to the page.
    void getStatisticsMsg(InputMessage* message);

    engine::ScrollView* getScrollView() const { return m_view; }

    std::string typeName() const override { return "RoleStatisticsLayer"; }

private:
    RoleStatisticsLayer() = default;
    engine::ScrollView* m_view = nullptr;  // a child
};
