#pragma once
// A one-box text field over the platform's soft keyboard.
//
// The box is a node of its size (anchor at its centre) with an optional
// background node (the nine-patch frame) stretched to that size under
// everything else. Its text is UTF-8; getText() is always the real text.
// Defaults: font "Thonburi" at 2/3 of the box's height for text and
// placeholder, white text, grey (166, 166, 166) placeholder, no maximum
// length, input mode Any, flag InitialCapsSentence, return type Default.
//
// What it shows (getDisplayText): the placeholder in the placeholder colour
// when the text is empty; otherwise the text in the font colour, masked for
// a password box with one "●" (U+25CF) per character. Every change of what
// would be shown calls onDisplayTextChanged(), where a label node follows
// it.
//
// Editing. A tap that goes down and up inside the box (a targeted,
// swallowing touch delegate at the touch priority, -127 by default, while
// the box is running and visible) opens the keyboard: the box becomes the
// one being edited (getEditingBox; at most one; another box that was being
// edited ends first) and its delegate hears "began". The keyboard host - the
// platform, or a test - then calls insertText / deleteBackward /
// returnKeyPressed on that box, or closeKeyboard. The maximum length counts
// characters (UTF-8 code points, so a Chinese character counts one); typed
// text beyond it is cut at a character boundary. Text set by code is not
// cut. The input mode and the return type are hints for the keyboard; the
// box does not filter what is typed.
//
// Keyboard. The box observes the keyboard (IMEDispatcher) while it is
// running. When the keyboard will show and the box being edited lies under
// the keyboard's final rectangle, the running scene moves up by the overlap
// (keyboard top - box bottom, in world space) over the keyboard's duration;
// when the keyboard will hide, it moves back by the same height. A box that
// leaves the scene stops editing without delegate calls and puts the scene
// back at once.

#include <string>

#include "engine/input/TouchDelegate.h"
#include "engine/nodes/Node.h"
#include "engine/views/IMEDelegate.h"

namespace engine {

class EditBoxDelegate;

enum class EditBoxInputMode { Any, EmailAddress, Numeric, PhoneNumber, Url, Decimal, SingleLine };
enum class EditBoxInputFlag { Password, Sensitive, InitialCapsWord, InitialCapsSentence, InitialCapsAllCharacters };
enum class KeyboardReturnType { Default, Done, Send, Search, Go };

class EditBox : public Node, public TouchDelegate, public IMEDelegate {
public:
    static constexpr int kDefaultTouchPriority = -127;
    // One per character of a password box.
    static constexpr const char* kPasswordMask = "\u25CF";
    // The action that moves the scene for the keyboard.
    static constexpr int kKeyboardMoveActionTag = 0x4B42;

    // background may be null; it is retained as a child.
    static EditBox* create(const Size& size, Node* background = nullptr);
    EditBox();
    ~EditBox() override;
    virtual bool initWithSizeAndBackground(const Size& size, Node* background);

    // Resizes the background too.
    void setContentSize(const Size& size) override;
    // Replaces the background node (null removes it).
    void setBackground(Node* background);
    Node* getBackground() const { return m_background; }

    // --- text -------------------------------------------------------------
    virtual void setText(const std::string& text);
    virtual const std::string& getText() const { return m_text; }
    void setPlaceHolder(const std::string& text);
    const std::string& getPlaceHolder() const { return m_placeHolder; }

    void setFont(const std::string& name, float size);
    void setFontName(const std::string& name);
    void setFontSize(float size);
    void setFontColor(const Color3B& color);
    const std::string& getFontName() const { return m_fontName; }
    float getFontSize() const { return m_fontSize; }
    const Color3B& getFontColor() const { return m_fontColor; }

    void setPlaceholderFont(const std::string& name, float size);
    void setPlaceholderFontName(const std::string& name);
    void setPlaceholderFontSize(float size);
    void setPlaceholderFontColor(const Color3B& color);
    const std::string& getPlaceholderFontName() const { return m_placeholderFontName; }
    float getPlaceholderFontSize() const { return m_placeholderFontSize; }
    const Color3B& getPlaceholderFontColor() const { return m_placeholderFontColor; }

    void setInputFlag(EditBoxInputFlag flag);
    EditBoxInputFlag getInputFlag() const { return m_inputFlag; }
    bool isPassword() const { return m_inputFlag == EditBoxInputFlag::Password; }
    void setInputMode(EditBoxInputMode mode) { m_inputMode = mode; }
    EditBoxInputMode getInputMode() const { return m_inputMode; }
    void setReturnType(KeyboardReturnType type) { m_returnType = type; }
    KeyboardReturnType getReturnType() const { return m_returnType; }
    // Characters; 0 or less: no limit (the default).
    void setMaxLength(int length) { m_maxLength = length; }
    int getMaxLength() const { return m_maxLength; }

    // Not retained.
    void setDelegate(EditBoxDelegate* delegate) { m_delegate = delegate; }
    EditBoxDelegate* getDelegate() const { return m_delegate; }

    // Takes effect at once on a running box.
    void setTouchPriority(int priority);
    int getTouchPriority() const { return m_touchPriority; }

    // --- what is shown --------------------------------------------------------
    std::string getDisplayText() const;
    bool isShowingPlaceholder() const { return m_text.empty(); }
    Color3B getDisplayColor() const { return isShowingPlaceholder() ? m_placeholderFontColor : m_fontColor; }

    // --- editing ----------------------------------------------------------------
    // Opens the keyboard for this box (only while it is running).
    void openKeyboard();
    // Ends editing without the return key.
    void closeKeyboard();
    bool isEditing() const { return s_editing == this; }
    // The box being edited, or null.
    static EditBox* getEditingBox() { return s_editing; }

    // The keyboard host's calls; false when the box is not being edited or
    // nothing changed.
    bool insertText(const std::string& utf8);
    // Removes the last character.
    bool deleteBackward();
    // The return key: "return", then editing ends.
    bool returnKeyPressed();

    // How far the scene is moved up for the keyboard (0 when it is not).
    float getAdjustHeight() const { return m_adjustHeight; }

    // --- keyboard -----------------------------------------------------------------
    void keyboardWillShow(IMEKeyboardNotificationInfo& info) override;
    void keyboardWillHide(IMEKeyboardNotificationInfo& info) override;

    // --- node ---------------------------------------------------------------------
    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;

    std::string typeName() const override { return "EditBox"; }
    // What the box shows.
    std::string queryText() const override { return getDisplayText(); }

    // Characters (code points) in a UTF-8 text; continuation bytes belong to
    // the character before them.
    static std::size_t utf8Length(const std::string& text);
    // The first `count` characters.
    static std::string utf8Prefix(const std::string& text, std::size_t count);

protected:
    // What getDisplayText() or getDisplayColor() gives may have changed.
    virtual void onDisplayTextChanged() {}
    // Moves the running scene so that it ends `height` above where it rests,
    // over the duration.
    virtual void moveViewForKeyboard(float height, float duration);

    std::string m_text;
    std::string m_placeHolder;
    std::string m_fontName;
    float m_fontSize = 0;
    Color3B m_fontColor = colors::white;
    std::string m_placeholderFontName;
    float m_placeholderFontSize = 0;
    Color3B m_placeholderFontColor = colors::gray;
    EditBoxInputFlag m_inputFlag = EditBoxInputFlag::InitialCapsSentence;
    EditBoxInputMode m_inputMode = EditBoxInputMode::Any;
    KeyboardReturnType m_returnType = KeyboardReturnType::Default;
    int m_maxLength = 0;
    EditBoxDelegate* m_delegate = nullptr;
    Node* m_background = nullptr;
    int m_touchPriority = kDefaultTouchPriority;
    float m_adjustHeight = 0;
    // The scene's y before it moved for the keyboard.
    float m_viewRestY = 0;

private:
    template <class F>
    void callDelegate(F&& f);
    bool isVisibleInTree() const;
    bool containsTouch(const Touch* touch) const;
    void textChangedByKeyboard();
    void putViewBack();

    static EditBox* s_editing;
};

} // namespace engine
