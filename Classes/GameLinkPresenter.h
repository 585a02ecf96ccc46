#pragma once
// What the connection shows, with the real widgets: GameMessBox toasts, the
// ConnectResultDialog, and the not-enough-currency prompt on the hub.

#include "socket/LinkPresenter.h"

class GameLinkPresenter : public LinkPresenter {
public:
    engine::Node* createToast(const std::string& text, int size, std::optional<float> seconds) override;
    engine::Node* createLabelToast(engine::Node* label) override;
    bool isToast(const engine::Node* node) const override;
    bool showsText(const engine::Node* toast, const std::string& text) const override;
    void restartToast(engine::Node* toast) override;
    engine::Node* createConnectDialog(const std::string& text) override;
    void showMoneyNotice() override;
    // Up while the login background exists.
    bool isLoginShown() const override;
};
