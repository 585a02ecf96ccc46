#pragma once
// The attribute sheet of one general (23030): star level, quality and
// growth grade over two panels, the initial ("init") and the current
// ("current") attributes, eight values each. Laid out with labels only
// first, then again with values when the reply comes.

#include <string>

#include <json/json.h>

#include "base/GameBackLayer.h"

class InputMessage;
class MessageRoutes;

class GeneralInfoLayer : public GameBackLayer {
public:
    static constexpr int kInfoMsg = 23030;
    static constexpr const char* kPanelImage = "MainView/0008_0024.png";

    // Sends 23030; null when it cannot be built.
    static GeneralInfoLayer* create(int generalId);
    using GameBackLayer::init;
    virtual bool init(int generalId);
    void onEnter() override;
    void onExit() override;

    void sendMsgToGetDada();
    // The header and both panels; values only with a reply.
    void reflushData(InputMessage* msg);
    // "白" "绿" "蓝" "黄" "红" "紫" "橙" for 1-7; "白" for any other quality.
    static std::string returnColorName(int quality);

    int getGeneralId() const { return m_generalId; }
    engine::Sprite* getUpperPanel() const { return m_upper; }
    engine::Sprite* getLowerPanel() const { return m_lower; }
    engine::Node* getHeader() const { return m_header; }

    std::string typeName() const override { return "GeneralInfoLayer"; }
    ~GeneralInfoLayer() override;

private:
    static const MessageRoutes& routes();
    GeneralInfoLayer() = default;
    void fillHeader(const Json::Value* m);
    void fillPanel(engine::Sprite* panel, const char* title, const Json::Value* values);

    int m_generalId = 0;
    engine::Sprite* m_upper = nullptr;  // children
    engine::Sprite* m_lower = nullptr;
    engine::Node* m_header = nullptr;
};
