#pragma once
// The confirm for buying one more bag slot for gold: "确    定" sends 39103
// ["1"] and closes; the frame's close button cancels.

#include "pack/PackConfirmDialog.h"

class BuyPackDialg : public PackConfirmDialog {
public:
    static constexpr int kBuyMsg = 39103;

    ENGINE_CREATE_FUNC(BuyPackDialg)
    // "你确定花费：" + the cost in green + "元宝购买一个空间吗？" and the button.
    void showInfo(int cost);

    std::string typeName() const override { return "BuyPackDialg"; }

private:
    BuyPackDialg() = default;
    void confirm() override;
};
