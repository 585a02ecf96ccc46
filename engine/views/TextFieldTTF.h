#pragma once
// A one-line text field drawn as a label: it shows its text, or its
// placeholder while the text is empty.
//
// The field takes typed text only while it is attached to the keyboard
// (attachWithIME, until detachWithIME or until it leaves the scene). At
// most one field or edit box takes the keyboard: attaching ends an edit
// box's editing and detaches another field. The keyboard host (the
// platform through TextInput, or a test through insertText) then hands it
// text, which the delegate may refuse. Showing and hiding the keyboard are
// the platform's events (IMEDispatcher); owners that care observe those.

#include <string>

#include "engine/labels/LabelTTF.h"

namespace engine {

class TextFieldDelegate;

class TextFieldTTF : public LabelTTF {
public:
    static TextFieldTTF* create(const std::string& placeholder, const Size& dimensions, TextHAlignment alignment,
                                const std::string& fontName, float fontSize);
    ~TextFieldTTF() override;
    bool initWithPlaceHolder(const std::string& placeholder, const Size& dimensions, TextHAlignment alignment,
                             const std::string& fontName, float fontSize);

    // The typed text (UTF-8); what the label shows follows it.
    void setText(const std::string& text);
    const std::string& getText() const { return m_text; }
    void setPlaceHolder(const std::string& text);
    const std::string& getPlaceHolder() const { return m_placeHolder; }

    // Not retained; retained around each call when it is a Ref.
    void setDelegate(TextFieldDelegate* delegate) { m_delegate = delegate; }
    TextFieldDelegate* getDelegate() const { return m_delegate; }

    // Takes the keyboard's text from now on; false when the field is not in
    // the running scene.
    bool attachWithIME();
    // Lets it go; nothing when not attached.
    void detachWithIME();
    bool isAttached() const { return s_attached == this; }
    // The field attached now, or null.
    static TextFieldTTF* getAttachedField() { return s_attached; }

    // The keyboard host's calls; false when not attached, refused or
    // nothing changed.
    bool insertText(const std::string& utf8);
    bool deleteBackward();

    void onExit() override;

    std::string typeName() const override { return "TextFieldTTF"; }

private:
    void showText();

    std::string m_text;
    std::string m_placeHolder;
    TextFieldDelegate* m_delegate = nullptr;

    static TextFieldTTF* s_attached;
};

} // namespace engine
