#pragma once
// The game's text field over the engine's edit box. Outside editing the
// box shows its text through its own label, inside a scroll view of the
// box's size: one "●" per character for a password box, at most the first
// 150 characters of a long text, or the placeholder in the placeholder
// colour when the text is empty. While the keyboard is up the label follows
// what is typed as the platform's field would (the whole text, masked for a
// password). When the keyboard would cover the box, the scene moves up by
// the overlap and back when it hides (the engine's edit box does this).
//
// The box is its own engine delegate and passes every edit event on to the
// delegate set with setDelegate.

#include "engine/base/RefPtr.h"
#include "engine/labels/LabelTTF.h"
#include "engine/views/EditBox.h"
#include "engine/views/EditBoxDelegate.h"
#include "engine/views/ScrollView.h"

class GameEditBox : public engine::EditBox, public engine::EditBoxDelegate {
public:
    static constexpr std::size_t kDisplayChars = 150;
    static constexpr int kLabelZOrder = 99;

    // background: the nine-patch under the box (may be null). Null when the
    // box cannot be made.
    static GameEditBox* create(const engine::Size& size, engine::Node* background);
    ~GameEditBox() override;
    bool initWithSizeAndBackground(const engine::Size& size, engine::Node* background) override;

    void setText(const std::string& text) override;
    // Null is ignored.
    void setText(const char* text);
    using engine::EditBox::setPlaceHolder;
    // Null is ignored.
    void setPlaceHolder(const char* text);
    // The screen's delegate (not retained; retained around each call).
    void setDelegate(engine::EditBoxDelegate* delegate) { m_gameDelegate = delegate; }
    engine::EditBoxDelegate* getDelegate() const { return m_gameDelegate; }

    // What the label shows outside editing.
    std::string getGameDisplayText() const;
    engine::LabelTTF* getDisplayLabel() const { return m_label; }
    engine::ScrollView* getDisplayView() const { return m_view; }

    void editBoxEditingDidBegin(engine::EditBox* box) override;
    void editBoxEditingDidEnd(engine::EditBox* box) override;
    void editBoxTextChanged(engine::EditBox* box, const std::string& text) override;
    void editBoxReturn(engine::EditBox* box) override;

    std::string typeName() const override { return "GameEditBox"; }
    std::string queryText() const override { return m_label ? m_label->getString() : std::string(); }

protected:
    void onDisplayTextChanged() override;

private:
    GameEditBox() = default;
    void refreshDisplay();
    template <class F>
    void passOn(F&& f);

    engine::RefPtr<engine::LabelTTF> m_label;
    engine::ScrollView* m_view = nullptr;
    engine::EditBoxDelegate* m_gameDelegate = nullptr;
};
