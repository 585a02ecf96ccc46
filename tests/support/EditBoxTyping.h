#pragma once
// Stands in for the soft keyboard in tests: types into the edit box being
// edited (engine::EditBox::getEditingBox()), presses return, closes the
// keyboard, and sends the keyboard's will-show / will-hide events to the
// keyboard observers. Every call that needs a box being edited returns false
// without one.
//
// Use with a Harness; the destructor closes the keyboard without events and
// removes every keyboard observer left, so nothing leaks into the next test.

#include <string>

#include "engine/base/Types.h"

namespace engine {
class EditBox;
}

namespace testsupport {

class EditBoxTyping {
public:
    // Where the keyboard sits by default: the bottom 216 points of a
    // 320-wide design.
    static constexpr engine::Rect kDefaultKeyboard{0, 0, 320, 216};
    static constexpr float kDefaultDuration = 0.25f;

    EditBoxTyping() = default;
    ~EditBoxTyping();
    EditBoxTyping(const EditBoxTyping&) = delete;
    EditBoxTyping& operator=(const EditBoxTyping&) = delete;

    engine::EditBox* editing() const;
    // Inserts the text (cut at the box's maximum length by the box).
    bool type(const std::string& utf8);
    // One character per call, as a keyboard delivers them; true when every
    // character went in.
    bool typeEach(const std::string& utf8);
    bool backspace(int times = 1);
    bool pressReturn();
    // Closes the keyboard without the return key.
    bool cancel();

    // The will-show event: the keyboard slides from below the screen to
    // `rect` in `duration` seconds.
    void showKeyboard(const engine::Rect& rect = kDefaultKeyboard, float duration = kDefaultDuration);
    // The will-hide event: from where it was shown back below the screen.
    void hideKeyboard(float duration = kDefaultDuration);

private:
    engine::Rect m_shown;
};

} // namespace testsupport
