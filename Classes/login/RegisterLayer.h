#pragma once
// Registration of a publisher account: e-mail, password and the password
// again. Success saves the account; whenever the dialog leaves the scene
// the log-in dialog takes its place on the login background.

#include "base/BaseDialogLayer.h"

namespace engine {
class EditBox;
class HttpClient;
class HttpResponse;
}

class RegisterLayer : public BaseDialogLayer {
public:
    static constexpr int kRegisterId = 0;

    ENGINE_CREATE_FUNC(RegisterLayer)
    ~RegisterLayer() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;

    void pressBtn(engine::Ref* sender, unsigned int event);
    void onRegisterReply(engine::HttpClient* client, engine::HttpResponse* response);

    engine::EditBox* getMailBox() const { return m_mailBox; }
    engine::EditBox* getPasswordBox() const { return m_passwordBox; }
    engine::EditBox* getRepeatBox() const { return m_repeatBox; }

    std::string typeName() const override { return "RegisterLayer"; }

private:
    RegisterLayer() = default;

    engine::EditBox* m_mailBox = nullptr;
    engine::EditBox* m_passwordBox = nullptr;
    engine::EditBox* m_repeatBox = nullptr;
};
