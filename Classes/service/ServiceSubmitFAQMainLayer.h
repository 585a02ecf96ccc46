#pragma once
// The "提交问题" tab of the service centre: three sub-tabs (the ticket form,
// answered tickets, unanswered tickets) over a small stack of pages. The
// depth equals the tag of the top page, 1 for the sub-tab's own page.
//
// To open a page over the current one, waitMsgAddLayer(page) then
// waitMsgHideLayer(); to return, waitMsgShowLayer() then remove the top
// page (the picker empties itself instead). A hidden page stays in the
// tree but has left the scene: its observers and touches are off.

#include <string>

#include "engine/nodes/Layer.h"

class ServiceSubmitFAQMainLayer : public engine::Layer {
public:
    static constexpr const char* kTabGroup = "ServiceSubmitFAQMainLayerMSG";
    static constexpr const char* kRefreshMsg = "SERVICE_READ_REFLESH_MSG";
    enum Tab { kTabSubmit = 0, kTabAnswered = 1, kTabUnanswered = 2 };

    static ServiceSubmitFAQMainLayer* create();
    // The live page, or null.
    static ServiceSubmitFAQMainLayer* getInstance();
    ~ServiceSubmitFAQMainLayer() override;
    bool init() override;

    // Replaces the whole stack by the sub-tab's page.
    void pressBtn(engine::Ref* button, unsigned int event);
    // Pushes the page (null does nothing): depth + 1, tagged with the depth.
    void waitMsgAddLayer(engine::Node* page);
    // Hides the page under the top one and takes it off the scene.
    void waitMsgHideLayer();
    // Shows that page again, lowers the depth and posts kRefreshMsg;
    // nothing when there is no such page.
    void waitMsgShowLayer();

    int getDepth() const { return m_depth; }
    engine::Node* getContainer() const { return m_container; }
    // The page tagged with the depth (null when none).
    engine::Node* getTopPage() const;

    std::string typeName() const override { return "ServiceSubmitFAQMainLayer"; }

private:
    ServiceSubmitFAQMainLayer() = default;
    void setFirstPage(engine::Node* page);

    static ServiceSubmitFAQMainLayer* s_instance;
    engine::Size m_winSize;
    engine::Node* m_container = nullptr;  // a child
    int m_depth = 1;
};
