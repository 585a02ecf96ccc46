#pragma once
// Binding this device ("DefaultUserID") to a publisher account: e-mail,
// password and the password again. When the device is bound already the
// account site is asked which account it is bound to. Either way the bound
// account is saved on the device.

#include "base/BaseDialogLayer.h"

namespace engine {
class EditBox;
class HttpClient;
class HttpResponse;
}

class BindLayer : public BaseDialogLayer {
public:
    static constexpr int kBindId = 0;
    static constexpr int kBindSuccessMsg = 12001;
    static constexpr float kLookupToastSeconds = 5;

    ENGINE_CREATE_FUNC(BindLayer)
    ~BindLayer() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;

    void pressBtn(engine::Ref* sender, unsigned int event);
    // The close button; nothing while the dialog is not closable.
    void pressExitBtn(engine::Ref* sender, unsigned int event);
    void onBindReply(engine::HttpClient* client, engine::HttpResponse* response);
    void onLookupReply(engine::HttpClient* client, engine::HttpResponse* response);
    // 12001 ["100"] to the game server.
    void sendBindSuccessMsg();

    // Shown from the settings: shorter toasts, no 12001, and the log-in
    // dialog follows a successful binding.
    void setIsShow(bool shown) { m_shownFromSettings = shown; }
    // false removes the close button.
    void setIsClose(bool closable);
    bool isBound() const { return m_bound; }

    engine::EditBox* getMailBox() const { return m_mailBox; }
    engine::EditBox* getPasswordBox() const { return m_passwordBox; }
    engine::EditBox* getRepeatBox() const { return m_repeatBox; }

    std::string typeName() const override { return "BindLayer"; }

private:
    BindLayer() = default;
    void finish(const std::string& name, const std::string& password);

    engine::EditBox* m_mailBox = nullptr;
    engine::EditBox* m_passwordBox = nullptr;
    engine::EditBox* m_repeatBox = nullptr;
    bool m_bound = false;
    bool m_shownFromSettings = false;
    bool m_closable = true;
};
