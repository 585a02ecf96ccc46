#pragma once
// The family of the weaving screen's small dialogs: a dimmed window, the
// frame with its title and inner panel, the member's content and its
// buttons. "返 回" removes the dialog; a confirm button calls the opener's
// action and leaves the dialog open (the opener's reply closes it where it
// should). While in the scene the dialog takes and swallows every touch.
// It does not close on "CloseBaseDialogLayerMsg".

#include "base/GameLayer.h"
#include "base/TouchPriority.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Selectors.h"

namespace engine {
class Scale9Sprite;
}
class BaseButton;

class WeaveDialog : public GameLayer {
public:
    static constexpr int kTouchPriority = TouchPriority::kDialog;
    static constexpr float kFrameWidth = 290;
    static constexpr float kPanelWidth = 250;
    static constexpr const char* kBackText = "返 回";

    void registerWithTouchDispatcher() override;
    bool onTouchBegan(engine::Touch* touch) override;
    void onExit() override;

    // "返 回": removes the dialog from its parent.
    void closeDialog();
    void pressBack(engine::Ref* sender, unsigned int event);
    void pressConfirm(engine::Ref* sender, unsigned int event);

    engine::Scale9Sprite* getFrame() const { return m_frame; }
    engine::Scale9Sprite* getPanel() const { return m_panel; }
    BaseButton* getBackButton() const { return m_back; }
    BaseButton* getConfirmButton() const { return m_confirm; }

    std::string typeName() const override { return "WeaveDialog"; }

protected:
    WeaveDialog() = default;
    // The dim layer, frame, title and inner panel: the frame's centre
    // frameOffset above the window centre.
    bool initFrame(float frameHeight, float frameOffset, float panelHeight);
    // A button centred at x, y; null confirm text: the back button alone.
    BaseButton* addButton(const char* text, bool confirm, const char* normal, const char* pressed, float fontSize,
                          float x, float y);
    void setAction(engine::Ref* target, engine::SEL_CallFunc action);
    // The question or message as rich text, centred 20 points above the inner panel's centre.
    void addMessage(const std::string& markup);
    float panelBottom() const;
    float panelTop() const;
    float panelLeft() const;
    float panelCentreY() const;

    engine::Scale9Sprite* m_frame = nullptr;  // children
    engine::Scale9Sprite* m_panel = nullptr;
    BaseButton* m_back = nullptr;
    BaseButton* m_confirm = nullptr;

private:
    // The opener, held while the dialog is in the scene.
    engine::RefPtr<engine::Ref> m_target;
    engine::SEL_CallFunc m_action = nullptr;
};
