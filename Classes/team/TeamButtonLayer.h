#pragma once
// The floating team button: hidden until a team invitation arrives, then
// blinking on every screen that has one until one of them is pressed. A
// press opens the invitation dialog for the latest invitation.

#include <string>

#include "engine/base/Types.h"
#include "engine/nodes/Layer.h"

class BaseButton;
class MessageRoutes;

class TeamButtonLayer : public engine::Layer {
public:
    // Posted by the invitation listener; observed by every live button layer.
    static constexpr const char* kInviteMsg = "TeamButtonMsgLayer";
    // Posted when a button opened the dialog.
    static constexpr const char* kHideMsg = "TeamButtonHideMsgLayer";

    static TeamButtonLayer* create();
    bool init() override;
    void onEnter() override;
    void onExit() override;

    // Shows the button at full opacity and makes it blink for ever.
    void showBtnAndAnimate();
    // The button.
    void pressBtn(engine::Ref* sender, unsigned int event);
    // Observers of kInviteMsg and kHideMsg.
    void onInvite(engine::Ref* object);
    void onHide(engine::Ref* object);

    BaseButton* getButton() const { return m_button; }

    std::string typeName() const override { return "TeamButtonLayer"; }

private:
    static const MessageRoutes& routes();
    TeamButtonLayer() = default;
    void hideButton();

    engine::Size m_win;
    BaseButton* m_button = nullptr;
};
