#pragma once
// The campaign page's question before a high-quality offer is thrown away:
// "刷新战役" (id 1) refreshes the campaigns (50101 ["1"]) and closes it,
// "取  消" (id 0) only closes it.

#include "base/BaseDialogLayer.h"

class ActionTwoDialogLayer : public BaseDialogLayer {
public:
    enum ButtonId { kCancelId = 0, kRefreshId = 1 };
    static constexpr int kRefreshMsg = 50101;

    static ActionTwoDialogLayer* create();
    bool init() override;
    void pressBtn(engine::Ref* sender, unsigned int event);

    std::string typeName() const override { return "ActionTwoDialogLayer"; }

private:
    ActionTwoDialogLayer() = default;
};
