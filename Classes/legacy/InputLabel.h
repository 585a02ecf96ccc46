#pragma once
// A one-line text field: a tap on it takes the keyboard and lifts the
// field's parent by a fixed height, so the field stays above the keyboard;
// the parent comes down again when the keyboard hides. However many taps
// come before that, the parent goes up once and down once.

#include "base/TouchPriority.h"
#include "engine/base/RefPtr.h"
#include "engine/nodes/Layer.h"
#include "engine/views/IMEDelegate.h"
#include "engine/views/TextFieldDelegate.h"
#include "engine/views/TextFieldTTF.h"

class InputLabel : public engine::Layer, public engine::IMEDelegate, public engine::TextFieldDelegate {
public:
    static constexpr int kTouchPriority = TouchPriority::kDialog;

    // flag and number have no effect. Null when the field cannot be made.
    static InputLabel* create(const engine::Point& position, const engine::Size& size, bool flag, int number,
                              float lift);

    virtual bool initField();
    void onEnter() override;
    void onExit() override;
    void registerWithTouchDispatcher() override;
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;
    void keyboardWillHide(engine::IMEKeyboardNotificationInfo& info) override;
    bool onTextFieldInsertText(engine::TextFieldTTF* sender, const std::string& text) override { return true; }

    // The node's content rectangle with its upper-right corner on the
    // node's position.
    static engine::Rect getRect(const engine::Node* node);

    engine::TextFieldTTF* getField() const { return m_field; }
    bool isLifted() const { return m_lifted; }
    float getLift() const { return m_lift; }

    std::string typeName() const override { return "InputLabel"; }

private:
    InputLabel(const engine::Point& position, const engine::Size& size, float lift);
    bool touchesField(engine::Touch* touch) const;
    void moveParent(float dy);

    engine::Point m_position;
    engine::Size m_size;
    float m_lift = 0;
    bool m_lifted = false;
    engine::RefPtr<engine::TextFieldTTF> m_field;
};
