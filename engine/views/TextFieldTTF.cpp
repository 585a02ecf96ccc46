/*
 * Routes keyboard text into one label at a time. s_attached names the field that has the keyboard,
 * and attachWithIME registers a TextInput handler that calls insertText on it. Changes to the text
 * go into m_text first and then through showText, which picks what the label draws. Leaving the
 * scene or being destroyed removes the handler, which captures a bare this.
 */
#include "engine/views/TextFieldTTF.h"

#include "engine/base/Log.h"
#include "engine/base/RetainScope.h"
#include "engine/host/TextInput.h"
#include "engine/views/EditBox.h"
#include "engine/views/TextFieldDelegate.h"

namespace engine {

TextFieldTTF* TextFieldTTF::s_attached = nullptr;

TextFieldTTF* TextFieldTTF::create(const std::string& placeholder, const Size& dimensions, TextHAlignment alignment,
                                   const std::string& fontName, float fontSize) {
    auto* field = new TextFieldTTF();
    if (field->initWithPlaceHolder(placeholder, dimensions, alignment, fontName, fontSize)) {
        field->autorelease();
        return field;
    }
    delete field;
    return nullptr;
}

TextFieldTTF::~TextFieldTTF() {
    if (s_attached == this) s_attached = nullptr;
    TextInput::removeHandler(this);
}

bool TextFieldTTF::initWithPlaceHolder(const std::string& placeholder, const Size& dimensions,
                                       TextHAlignment alignment, const std::string& fontName, float fontSize) {
    if (!initWithString(placeholder, fontName, fontSize, dimensions, alignment)) return false;
    m_placeHolder = placeholder;
    showText();
    return true;
}

void TextFieldTTF::setText(const std::string& text) {
    m_text = text;
    showText();
}

void TextFieldTTF::setPlaceHolder(const std::string& text) {
    m_placeHolder = text;
    showText();
}

// The placeholder is never copied into m_text, so getText stays empty while it shows.
void TextFieldTTF::showText() { setString(m_text.empty() ? m_placeHolder : m_text); }

bool TextFieldTTF::attachWithIME() {
    if (s_attached == this) return true;
    // Outside the running scene no onExit would come to let the keyboard go.
    if (!isRunning()) {
        log("TextFieldTTF::attachWithIME: the field is not in the running scene");
        return false;
    }
    if (EditBox* box = EditBox::getEditingBox()) box->closeKeyboard();
    // Must run before s_attached is overwritten, as detachWithIME does nothing for a field that is
    // not the attached one.
    if (s_attached) s_attached->detachWithIME();
    s_attached = this;
    TextInput::setHandler(this, [this](const std::string& text) { insertText(text); });
    return true;
}

void TextFieldTTF::detachWithIME() {
    if (s_attached != this) return;
    s_attached = nullptr;
    TextInput::removeHandler(this);
}

bool TextFieldTTF::insertText(const std::string& utf8) {
    if (s_attached != this || utf8.empty()) return false;
    if (m_delegate) {
        // Both live through the call: the delegate may remove the field.
        RetainScope keepSelf(this);
        bool accepted = false;
        {
            RetainScope keepDelegate(dynamic_cast<Ref*>(m_delegate));
            accepted = m_delegate->onTextFieldInsertText(this, utf8);
        }
        // The delegate may have detached the field during the call; accepted text is then dropped
        // too.
        if (!accepted || s_attached != this) return false;
    }
    m_text += utf8;
    showText();
    return true;
}

bool TextFieldTTF::deleteBackward() {
    if (s_attached != this || m_text.empty()) return false;
    // Steps back over UTF-8 continuation bytes to remove a whole code point: for bytes 61 C3 A9, i
    // goes from 2 to 1 and only 61 is left.
    std::size_t i = m_text.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(m_text[i]) & 0xC0) == 0x80) --i;
    m_text.erase(i);
    showText();
    return true;
}

void TextFieldTTF::onExit() {
    detachWithIME();
    LabelTTF::onExit();
}

} // namespace engine
