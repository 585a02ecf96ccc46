#pragma once
// The offer to buy the key a chest needs: "确    定" sends 39302 [the key's
// prop id, "1"] and closes; the props tab opens the chest once the key is
// bought. The frame's close button closes it without buying.

#include "base/BaseDialogLayer.h"

class UsePropDialog : public BaseDialogLayer {
public:
    static constexpr int kBuyMsg = 39302;

    static UsePropDialog* create();
    bool init() override;
    void showInfo(int cost, const char* keyName, int keyPropId);
    void pressBtn(engine::Ref* sender, unsigned int event);

    int getKeyPropId() const { return m_keyPropId; }
    BaseButton* getSureButton() const { return m_sure; }

    std::string typeName() const override { return "UsePropDialog"; }

private:
    UsePropDialog() = default;
    int m_keyPropId = 0;
    BaseButton* m_sure = nullptr;  // a child
};
