#pragma once
// An empty confirm dialog that the caller fills: title "0050_0008.png",
// touches at kTouchPriority (-130). addBtn adds the cancel button ("取  消",
// closes the dialog) and the confirm button ("确   定", id 0), which calls
// the caller's member with (button, 32) and leaves closing to the callee.

#include "base/BaseDialogLayer.h"
#include "base/TouchPriority.h"
#include "engine/base/Selectors.h"

class GeneralNotioceDialog : public BaseDialogLayer {
public:
    static constexpr int kTouchPriority = TouchPriority::kSystemDialog;

    static GeneralNotioceDialog* create();
    bool init() override;

    void addBtn(engine::Ref* target, engine::SEL_EventHandler selector);
    // The caller's body node, placed by the caller; null is ignored.
    void addTTF(engine::Node* node);
    // Cancel: removes the dialog.
    void pressExitBtn(engine::Ref* sender, unsigned int event);

    BaseButton* getSureButton() const { return m_sureBtn; }
    BaseButton* getCancelButton() const { return m_cancelBtn; }

    std::string typeName() const override { return "GeneralNotioceDialog"; }

protected:
    GeneralNotioceDialog() = default;

    engine::Size m_size;                // the window at creation
    BaseButton* m_sureBtn = nullptr;    // a child
    BaseButton* m_cancelBtn = nullptr;  // a child
};
