#include "support/RecordingGamePresenter.h"

namespace testsupport {

engine::Node* RecordingGamePresenter::createToast(const std::string& text, int size, std::optional<float> seconds) {
    toasts.push_back(text);
    return GameLinkPresenter::createToast(text, size, seconds);
}

engine::Node* RecordingGamePresenter::createConnectDialog(const std::string& text) {
    dialogs.push_back(text);
    return GameLinkPresenter::createConnectDialog(text);
}

} // namespace testsupport
