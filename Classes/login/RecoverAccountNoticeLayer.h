#pragma once
// The guest reset of the login screen: a confirm dialog that drops the
// stored account ("uname" and "pwd") and makes the server screen start
// afresh (LOGIN_SUCCESS_MSG).

#include "base/BaseDialogLayer.h"

class RecoverAccountNoticeLayer : public BaseDialogLayer {
public:
    static constexpr int kConfirmId = 0;
    static constexpr int kCancelId = 1;

    ENGINE_CREATE_FUNC(RecoverAccountNoticeLayer)
    bool init() override;

    // kConfirmId resets the account; every button closes the dialog.
    void pressBtn(engine::Ref* sender, unsigned int event);

    std::string typeName() const override { return "RecoverAccountNoticeLayer"; }

private:
    RecoverAccountNoticeLayer() = default;
};
