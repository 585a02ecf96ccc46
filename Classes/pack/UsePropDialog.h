#pragma once
// The offer to buy the key a chest needs: "确    定" sends 39302 [the key's
// prop id, "1"] and closes; the props tab opens the chest once the key is
// bought. The frame's close button closes it without buying.

#include "pack/PackConfirmDialog.h"

class UsePropDialog : public PackConfirmDialog {
public:
    static constexpr int kBuyMsg = 39302;

    ENGINE_CREATE_FUNC(UsePropDialog)
    void showInfo(int cost, const char* keyName, int keyPropId);

    int getKeyPropId() const { return m_keyPropId; }

    std::string typeName() const override { return "UsePropDialog"; }

private:
    UsePropDialog() = default;
    void confirm() override;
    int m_keyPropId = 0;
};
