#pragma once
// What the small modal dialogs of the chat screen share: a dim layer, a
// touch claim over the whole window at kTouchPriority (nothing below gets a
// touch while one is open), the creator's callbacks on their buttons, and
// for the speech dialogs the tap-to-edit field with its emoticon picker.
//
// While in the scene a dialog with a field closes its picker and its edit
// box on "CloseBaseDialogLayerMsg"; leaving the scene removes the picker.

#include <string>

#include "base/GameLayer.h"
#include "base/TouchPriority.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Selectors.h"
#include "engine/base/Types.h"
#include "social/ExpressionLayer.h"

class BaseButton;
class MessageRoutes;
class TapEditField;

class ChatDialogBase : public GameLayer {
public:
    static constexpr int kTouchPriority = TouchPriority::kDialog;
    static constexpr const char* kPlaceholder = "请输入聊天内容(最多60字)";

    ~ChatDialogBase() override;

    void onEnter() override;
    void onExit() override;
    void registerWithTouchDispatcher() override;
    // Claims every touch; the field, when there is one, hears it.
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;

    // The field's text; empty without a field.
    std::string getInputTxt() const;
    // Nothing without a field.
    void setInputTxt(const std::string& text);
    // Removes the dialog.
    void closeDialog();
    // "CloseBaseDialogLayerMsg": the picker and the edit box go.
    void closeExpression(engine::Ref* object = nullptr);
    // The emoticon button: opens the picker, or removes an open one.
    void pressExpressionBtn(engine::Ref* sender, unsigned int event);

    TapEditField* getField() const { return m_field; }
    ExpressionLayer* getExpression() const { return m_expression.get(); }

    std::string typeName() const override { return "ChatDialogBase"; }

protected:
    ChatDialogBase() = default;
    // Touch on, the black veil at opacity 100.
    bool initDialog();
    // A button with a caption (frame names "0008_0060.png" / "0008_0061.png"
    // unless given) at the dialog's priority; null when it cannot be made.
    BaseButton* addButton(const std::string& caption, float fontSize, const engine::Point& position,
                          engine::Ref* target, engine::SEL_EventHandler callback, const char* normal = "0008_0060.png",
                          const char* pressed = "0008_0061.png");
    // The frame "Login/0019_0009.png" at its own size, 30 points above the
    // window centre; null when it cannot be made.
    engine::Node* addFrame();
    // The close button 13 points in from the frame's right edge and 15 down
    // from its top.
    void addCloseButton(const engine::Node* frame, engine::Ref* target, engine::SEL_EventHandler callback);
    // The emoticon button, 75 points right of the given button.
    void addExpressionButton(const BaseButton* sendButton);
    void removeExpression();

    TapEditField* m_field = nullptr;            // a child, or null
    engine::RefPtr<ExpressionLayer> m_expression;  // on the running scene

private:
    static const MessageRoutes& routes();
};
