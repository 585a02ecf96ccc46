#pragma once
// The tap-to-edit text field of the chat dialogs, the mail body and the
// friend message page: a multi-line label over an input area, and a native
// edit box that appears only while the player edits.
//
// The owner forwards its touches. A press inside the area remembers the
// point; a release inside it that moved less than kTapSlop points up or down
// opens a new edit box with the keyboard in it (the first such tap empties the
// label while it still shows the placeholder). A press or release elsewhere
// closes the open box.
// When editing begins the box takes the label's text; every change is copied
// to the label; when editing ends the label takes its resting colour and, on
// the next action step, shows its first lines and the box goes.
//
// The text the owner hands on is always the label's, so an untouched field
// still holds its placeholder.

#include <string>

#include "base/TouchPriority.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Types.h"
#include "engine/nodes/Node.h"
#include "engine/views/EditBoxDelegate.h"

namespace engine {
class Touch;
}
class GameEditBox;
class VariableScrollLabel;

class TapEditField : public engine::Node, public engine::EditBoxDelegate {
public:
    static constexpr float kTapSlop = 10.0f;
    static constexpr const char* kBoxImage = "MainView/0011_0004.png";
    static constexpr const char* kBoxPlaceholder = "请点击这里输入 ...";

    struct Style {
        std::string placeholder;        // the label's text until the first tap
        engine::Color3B placeholderColor{166, 166, 166};
        engine::Color3B editingColor{255, 255, 255};
        engine::Color3B restingColor{255, 255, 255};
        int maxLength = 60;             // characters the box takes
        engine::Point boxPosition;      // in the owner's space
        int boxPriority = TouchPriority::kDialog;  // the box must be asked before the owner
        float fontSize = 12;
    };

    // area: the owner's node whose bounding box is the tap area (retained).
    // The label (its size, its lower-left corner in the owner's space) shows
    // the placeholder unless showPlaceholder is false (then it is empty).
    // Add the field to the owner at (0, 0). Null when it cannot be made.
    static TapEditField* create(engine::Node* area, const engine::Size& labelSize, const engine::Point& labelPosition,
                                const Style& style, bool showPlaceholder = true);
    ~TapEditField() override;

    // The owner's touch handlers call these with the touch. touchBegan is
    // true when the press lies in the area (the owner may claim it on that).
    bool touchBegan(engine::Touch* touch);
    void touchEnded(engine::Touch* touch);

    // The label's text.
    std::string getText() const;
    void setText(const std::string& text);
    // Back to the state of creation: the placeholder, its colour, the next
    // tap empties the label.
    void showPlaceholder();
    bool isFirstTap() const { return m_firstTap; }
    // Removes the open edit box (nothing without one).
    void closeBox();

    VariableScrollLabel* getLabel() const { return m_label; }
    GameEditBox* getBox() const { return m_box; }
    engine::Node* getArea() const { return m_area.get(); }
    const Style& getStyle() const { return m_style; }

    void editBoxEditingDidBegin(engine::EditBox* box) override;
    void editBoxEditingDidEnd(engine::EditBox* box) override;
    void editBoxTextChanged(engine::EditBox* box, const std::string& text) override;
    void editBoxReturn(engine::EditBox* box) override;

    std::string typeName() const override { return "TapEditField"; }

private:
    TapEditField() = default;
    bool initWithArea(engine::Node* area, const engine::Size& labelSize, const engine::Point& labelPosition,
                      const Style& style, bool showPlaceholder);
    bool inArea(engine::Touch* touch) const;
    void openBox();
    // The step after editing ended.
    void releaseBox();

    engine::RefPtr<engine::Node> m_area;
    VariableScrollLabel* m_label = nullptr;  // a child
    GameEditBox* m_box = nullptr;            // a child while editing
    Style m_style;
    engine::Point m_downPoint;
    bool m_firstTap = true;
};
