/*
 * Notes each text, then hands the call to GameLinkPresenter, so the real node is still built or
 * restarted.
 */
#include "support/RecordingGamePresenter.h"

#include "engine/labels/LabelTTF.h"
#include "ui/GameMessBox.h"

namespace testsupport {

engine::Node* RecordingGamePresenter::createToast(const std::string& text, int size, std::optional<float> seconds) {
    toasts.push_back(text);
    return GameLinkPresenter::createToast(text, size, seconds);
}

void RecordingGamePresenter::restartToast(engine::Node* toast) {
    // A restart carries no text, so it is read from the label; any other node is restarted
    // unrecorded.
    if (auto* box = dynamic_cast<GameMessBox*>(toast); box && box->getLabel()) toasts.push_back(box->getLabel()->getString());
    GameLinkPresenter::restartToast(toast);
}

engine::Node* RecordingGamePresenter::createConnectDialog(const std::string& text) {
    dialogs.push_back(text);
    return GameLinkPresenter::createConnectDialog(text);
}

} // namespace testsupport
