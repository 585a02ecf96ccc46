#pragma once
// Tab 1 of the assault arena: one page at a time in a container, swapped on
// "BestboardMainLayerMsg" (a string dictionary with "pageID" "0" podium,
// "1" a podium player's detail with "data", "2" the full leaderboard).
// Opens on the podium.

#include "engine/nodes/Layer.h"

namespace engine {
class Dictionary;
}

class MessageRoutes;

class BestboardMainLayer : public engine::Layer {
public:
    static constexpr const char* kPageNotice = "BestboardMainLayerMsg";

    ENGINE_CREATE_FUNC(BestboardMainLayer)
    bool init() override;
    void onEnter() override;
    void onExit() override;

    void waitMsgChangePage(engine::Ref* object);
    engine::Node* getContainer() const { return m_container; }
    // The notification's object for a page ("data" may be null).
    static engine::Dictionary* pageMessage(const char* pageId, engine::Ref* data = nullptr);

    std::string typeName() const override { return "BestboardMainLayer"; }

private:
    static const MessageRoutes& routes();
    BestboardMainLayer() = default;
    engine::Node* m_container = nullptr;  // a child
};
