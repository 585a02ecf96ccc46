/*
 * Builds the connection's toasts and dialogs from the game's real widgets and hands them back as
 * plain nodes. The toast methods take any node and find out by dynamic_cast whether it is a
 * GameMessBox, so the caller needs no knowledge of the widget classes.
 */
#include "GameLinkPresenter.h"

#include "MainMenuLayer.h"
#include "login/LoginBackLayer.h"
#include "store/MoneyNoticeLayer.h"
#include "ui/ConnectResultDialog.h"
#include "engine/labels/LabelTTF.h"
#include "ui/GameMessBox.h"

engine::Node* GameLinkPresenter::createToast(const std::string& text, int size, std::optional<float> seconds) {
    // Without seconds the shorter overload runs, leaving the duration to GameMessBox.
    if (seconds) return GameMessBox::create(text, "Thonburi", size, *seconds);
    return GameMessBox::create(text, "Thonburi", size);
}

engine::Node* GameLinkPresenter::createLabelToast(engine::Node* label) {
    auto* text = dynamic_cast<engine::LabelTTF*>(label);
    // Any node other than an LabelTTF, null included, gives no toast.
    return text ? GameMessBox::create(text) : nullptr;
}

bool GameLinkPresenter::isToast(const engine::Node* node) const {
    return dynamic_cast<const GameMessBox*>(node) != nullptr;
}

bool GameLinkPresenter::showsText(const engine::Node* toast, const std::string& text) const {
    auto* box = dynamic_cast<const GameMessBox*>(toast);
    // A null node, another kind of node or a box without a label counts as not showing the text.
    return box && box->getLabel() && box->getLabel()->getString() == text;
}

void GameLinkPresenter::restartToast(engine::Node* toast) {
    if (auto* box = dynamic_cast<GameMessBox*>(toast)) box->restart();
}

engine::Node* GameLinkPresenter::createConnectDialog(const std::string& text) {
    ConnectResultDialog* dialog = ConnectResultDialog::create(text);
    if (dialog) dialog->setTitleName("0050_0008.png");
    return dialog;
}

void GameLinkPresenter::showMoneyNotice() {
    if (MoneyNoticeLayer* prompt = MoneyNoticeLayer::create()) MainMenuLayer::addLayer(prompt, true);
}

bool GameLinkPresenter::isLoginShown() const { return LoginBackLayer::isExistInstance(); }
