#pragma once
// The game's own presenter (real toasts and disconnection dialogs) that
// also records what it was asked to show.

#include <optional>
#include <string>
#include <vector>

#include "GameLinkPresenter.h"

namespace testsupport {

class RecordingGamePresenter : public GameLinkPresenter {
public:
    engine::Node* createToast(const std::string& text, int size, std::optional<float> seconds) override;
    // Recorded in toasts like a new one.
    void restartToast(engine::Node* toast) override;
    engine::Node* createConnectDialog(const std::string& text) override;
    // Every toast shown, new or restarted, in order.
    std::vector<std::string> toasts;
    std::vector<std::string> dialogs;
};

} // namespace testsupport
