#pragma once
// The bag: a full-screen hub screen with two tabs, equipment (EquipmentLayer,
// with the gold and copper counters) and props (PropLayer). The equipment
// tab's sell button opens the sale overlay (SellEquipmentLayer) in place of
// the tab. Switching tabs destroys the tab that was shown.

#include "base/GameBackLayer.h"
#include "engine/base/RefPtr.h"

namespace engine {
class LabelTTF;
}

class MessageRoutes;

class PackMainLayer : public GameBackLayer {
public:
    enum { kEquipmentTab = 0, kPropsTab = 1 };
    static constexpr const char* kOpenSaleMsg = "EquipmentLayerMsg";
    static constexpr const char* kRefreshCurrencyMsg = "PackMainLayerRefleshJBAndYB";

    // The bag with the equipment tab chosen.
    ENGINE_CREATE_FUNC(PackMainLayer)
    bool init() override;
    void onEnter() override;
    void onExit() override;

    void presssRadioBtn(engine::Ref* sender, unsigned int event);
    // "0" opens the sale overlay.
    void waitEquipmentLayerMsg(engine::Ref* text);
    void waitRefleshJBAndYB(engine::Ref* object = nullptr);

    engine::Node* getContent() const { return m_content; }
    engine::Node* getCurrency() const { return m_currency; }
    engine::LabelTTF* getGoldLabel() const { return m_gold; }
    engine::LabelTTF* getCopperLabel() const { return m_copper; }

    std::string typeName() const override { return "PackMainLayer"; }
    ~PackMainLayer() override;

private:
    static const MessageRoutes& routes();
    PackMainLayer() = default;

    engine::Point m_centre;
    engine::LabelTTF* m_gold = nullptr;    // in the currency node
    engine::LabelTTF* m_copper = nullptr;
    engine::RefPtr<engine::Node> m_content;
    engine::RefPtr<engine::Node> m_currency;
};
