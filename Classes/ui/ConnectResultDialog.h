#pragma once
// The lost-connection dialog: a message and an OK button ("确定"). It and
// its button take touches at kTouchPriority (-130), above every other
// dialog; the base's close button is hidden and there is no title (the
// connection sets one with setTitleName). OK removes the dialog and then
// returns the game to the login screen through the back-to-login hook.

#include <functional>
#include <string>

#include "base/BaseDialogLayer.h"
#include "base/TouchPriority.h"

class ConnectResultDialog : public BaseDialogLayer {
public:
    static constexpr int kTouchPriority = TouchPriority::kSystemDialog;

    // Seam: the login road's way back, which the widget kit cannot include
    // (LoginBackLayer::goBackLogin, installed by AppDelegate::installSeams).
    // Without a hook, or an empty one to reset, OK only closes the dialog.
    using BackToLoginHook = std::function<void()>;
    static void setBackToLoginHook(BackToLoginHook hook);

    static ConnectResultDialog* create(const std::string& text);

    using BaseDialogLayer::init;
    virtual bool init(const std::string& text);
    void sureCallback(engine::Ref* sender, unsigned int event);

    BaseButton* getSureButton() const { return m_sureBtn; }

    std::string typeName() const override { return "ConnectResultDialog"; }

protected:
    ConnectResultDialog() = default;

    BaseButton* m_sureBtn = nullptr;  // a child
};
