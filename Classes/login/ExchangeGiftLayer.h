#pragma once
// The gift-code dialog of the settings page: one box for the code and a
// button that sends it to the server (19010) exactly as typed; the server's
// answer is shown as a toast and the dialog stays open.

#include "base/BaseDialogLayer.h"

namespace engine {
class Array;
class EditBox;
}
class BaseButton;
class InputMessage;
class MessageRoutes;

class ExchangeGiftLayer : public BaseDialogLayer {
public:
    static constexpr int kExchangeMsg = 19010;
    static constexpr int kExchangeButtonId = 0;

    ENGINE_CREATE_FUNC(ExchangeGiftLayer)
    ~ExchangeGiftLayer() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;

    void pressBtn(engine::Ref* sender, unsigned int event);
    void sendExchangeGiftMsg(engine::Array* args);
    void getExchangeGiftMsg(InputMessage* msg);

    engine::EditBox* getCodeBox() const { return m_codeBox; }
    BaseButton* getExchangeButton() const { return m_button; }

    std::string typeName() const override { return "ExchangeGiftLayer"; }

private:
    static const MessageRoutes& routes();
    ExchangeGiftLayer() = default;

    engine::EditBox* m_codeBox = nullptr;  // a child
    BaseButton* m_button = nullptr;        // a child
};
