#pragma once
// Log-in to a publisher account: an e-mail box and a password box, filled
// with the last account that logged in here, a drop-down of the saved
// accounts, and the buttons "注册" (opens the registration instead) and
// "登陆" (asks the account site). A successful log-in saves the account and
// makes the server screen start afresh (LOGIN_SUCCESS_MSG).

#include <string>

#include "base/BaseDialogLayer.h"

namespace engine {
class EditBox;
class HttpClient;
class HttpResponse;
}
class MessageRoutes;
class MoreAccountLayer;

class LoginLayer : public BaseDialogLayer {
public:
    static constexpr int kRegisterId = 0;
    static constexpr int kLoginId = 1;

    ENGINE_CREATE_FUNC(LoginLayer)
    ~LoginLayer() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;

    void pressBtn(engine::Ref* sender, unsigned int event);
    // Opens or closes the saved-account drop-down.
    void pressMoreBtn(engine::Ref* sender, unsigned int event);
    void onLoginReply(engine::HttpClient* client, engine::HttpResponse* response);
    // "MoreAccountLayerMsg": a saved account was picked.
    void waitMoreAccountMsg(engine::Ref* slot);

    engine::EditBox* getMailBox() const { return m_mailBox; }
    engine::EditBox* getPasswordBox() const { return m_passwordBox; }
    MoreAccountLayer* getDropDown() const { return m_dropDown; }

    std::string typeName() const override { return "LoginLayer"; }

private:
    static const MessageRoutes& routes();
    LoginLayer() = default;
    void closeDropDown();

    engine::EditBox* m_mailBox = nullptr;
    engine::EditBox* m_passwordBox = nullptr;
    MoreAccountLayer* m_dropDown = nullptr;
};
