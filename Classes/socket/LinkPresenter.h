#pragma once
// What the connection shows on screen, behind one interface: the widgets
// (toast, disconnection dialog, not-enough-currency prompt) live in the
// widget kit and the hub, which the connection does not include. Start-up
// installs the real presenter; until then a default one writes each request
// to the log and shows nothing.
//
// The connection places what the presenter makes: toasts at z 99 on the
// scene after moving the older ones up (a text already up is restarted
// instead), dialogs at the z it is asked for.

#include <optional>
#include <string>

namespace engine {
class Node;
}

class LinkPresenter {
public:
    virtual ~LinkPresenter();

    // A toast showing text in font size `size`, auto-released, not yet added
    // (GameMessBox::create(text, "Thonburi", size), or with the display time
    // when seconds is given). Null when none can be made.
    virtual engine::Node* createToast(const std::string& text, int size, std::optional<float> seconds) = 0;
    // A toast around a ready label (GameMessBox::create(label)).
    virtual engine::Node* createLabelToast(engine::Node* label) = 0;
    // Whether a child of the scene is a toast (moved up by a new one).
    virtual bool isToast(const engine::Node* node) const = 0;
    // Whether a toast shows this text.
    virtual bool showsText(const engine::Node* toast, const std::string& text) const = 0;
    // Starts a toast's time on screen again, back at the window centre, as
    // if it were new (GameMessBox::restart).
    virtual void restartToast(engine::Node* toast) = 0;
    // The disconnection dialog with this text and the title image
    // "0050_0008.png" (ConnectResultDialog), auto-released, not yet added.
    virtual engine::Node* createConnectDialog(const std::string& text) = 0;
    // Opens the not-enough-currency prompt on the hub
    // (MainMenuLayer::addLayer(MoneyNoticeLayer::create(), true)).
    virtual void showMoneyNotice() = 0;
    // Whether the login background is up (LoginBackLayer exists); resume()
    // reconnects only when it is not.
    virtual bool isLoginShown() const = 0;

    // Not owned; null goes back to the default presenter.
    static void install(LinkPresenter* presenter);
    // The installed presenter, or the default one; never null.
    static LinkPresenter* installed();
};
