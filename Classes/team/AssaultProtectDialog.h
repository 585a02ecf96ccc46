#pragma once
// Asks whether to buy a protection for its price in gold. "确定" posts
// "AssaultProtectDialogMsg" (the opponent list then sends 22010); both
// buttons close the dialog.

#include "base/BaseDialogLayer.h"

class AssaultProtectDialog : public BaseDialogLayer {
public:
    enum { kConfirmId = 0, kCancelId = 1 };

    ENGINE_CREATE_FUNC(AssaultProtectDialog)
    bool init() override;
    void showInfo(int price);
    void pressBtn(engine::Ref* sender, unsigned int event);

    std::string typeName() const override { return "AssaultProtectDialog"; }

private:
    AssaultProtectDialog() = default;
};
