#pragma once
// One row of the props tab: the prop's picture with its quality frame, its
// name, count and description, and "使用" (off when the prop cannot be
// used). "使用" tells the tab which prop it was (kPropIdMsg) and sends 39501
// for a timed bonus (type 7) or 39303 for any other prop.

#include "pack/BagRowBar.h"

class PropLayerBar : public BagRowBar {
public:
    static constexpr int kUseMsg = 39303;
    static constexpr int kUseBonusMsg = 39501;
    static constexpr int kBonusType = 7;
    static constexpr const char* kPropIdMsg = "PropLayerBarPropIDMsg";

    static PropLayerBar* create();
    void showInfo(const engine::Dictionary* prop);
    void pressBtn(engine::Ref* sender, unsigned int event);

    int getPropId() const { return m_propId; }
    BaseButton* getUseButton() const { return m_use; }
    BaseButton* getPicture() const { return m_picture; }

    std::string typeName() const override { return "PropLayerBar"; }

private:
    friend class BagRowBar;
    PropLayerBar() = default;
    int m_propId = 0;
    BaseButton* m_use = nullptr;      // children
    BaseButton* m_picture = nullptr;
};
