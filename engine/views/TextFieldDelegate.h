#pragma once
// What a text field asks its owner while the player types.

#include <string>

namespace engine {

class TextFieldTTF;

class TextFieldDelegate {
public:
    virtual ~TextFieldDelegate() = default;
    // Typed text on its way into the field; false keeps it out.
    virtual bool onTextFieldInsertText(TextFieldTTF* sender, const std::string& text) { return true; }
};

} // namespace engine
