#pragma once
// The confirm for buying one more bag slot for gold: "确    定" sends 39103
// ["1"] and closes; the frame's close button cancels.

#include "base/BaseDialogLayer.h"

class BuyPackDialg : public BaseDialogLayer {
public:
    static constexpr int kBuyMsg = 39103;

    static BuyPackDialg* create();
    bool init() override;
    // "你确定花费：" + the cost in green + "元宝购买一个空间吗？" and the button.
    void showInfo(int cost);
    void pressBtn(engine::Ref* sender, unsigned int event);

    BaseButton* getSureButton() const { return m_sure; }

    std::string typeName() const override { return "BuyPackDialg"; }

private:
    BuyPackDialg() = default;
    BaseButton* m_sure = nullptr;  // a child
};
