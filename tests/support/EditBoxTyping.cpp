/*
 * Drives the edit box that currently has the keyboard and plays the keyboard's own events to its
 * observers. The typing calls look up the editing box anew each time, so they follow a change of
 * focus between calls. showKeyboard remembers its rectangle for hideKeyboard to start from.
 */
#include "support/EditBoxTyping.h"

#include "engine/views/EditBox.h"
#include "engine/views/IMEDispatcher.h"

namespace testsupport {

using engine::EditBox;
using engine::IMEDispatcher;
using engine::IMEKeyboardNotificationInfo;
using engine::Rect;

EditBoxTyping::~EditBoxTyping() {
    // Close quietly: the test's objects may be going away.
    if (EditBox* box = EditBox::getEditingBox()) {
        // The delegate goes first, so closing cannot call back into an object of the test.
        box->setDelegate(nullptr);
        box->closeKeyboard();
    }
    IMEDispatcher::getInstance()->removeAllDelegates();
}

EditBox* EditBoxTyping::editing() const { return EditBox::getEditingBox(); }

bool EditBoxTyping::type(const std::string& utf8) {
    EditBox* box = editing();
    return box && box->insertText(utf8);
}

bool EditBoxTyping::typeEach(const std::string& utf8) {
    EditBox* box = editing();
    if (!box) return false;
    bool all = true;
    std::size_t n = EditBox::utf8Length(utf8);
    std::string rest = utf8;
    // A refused character does not stop the loop; the rest are still tried and the result is
    // false. The byte size of each prefix is cut off, so multibyte characters stay whole.
    for (std::size_t i = 0; i < n; ++i) {
        std::string ch = EditBox::utf8Prefix(rest, 1);
        rest.erase(0, ch.size());
        if (!box->insertText(ch)) all = false;
    }
    return all;
}

bool EditBoxTyping::backspace(int times) {
    EditBox* box = editing();
    if (!box) return false;
    bool all = true;
    for (int i = 0; i < times; ++i) {
        if (!box->deleteBackward()) all = false;
    }
    return all;
}

bool EditBoxTyping::pressReturn() {
    EditBox* box = editing();
    return box && box->returnKeyPressed();
}

bool EditBoxTyping::cancel() {
    EditBox* box = editing();
    if (!box) return false;
    box->closeKeyboard();
    return true;
}

void EditBoxTyping::showKeyboard(const Rect& rect, float duration) {
    IMEKeyboardNotificationInfo info;
    // Starts one keyboard height lower: the default rectangle at y 0, height 216, slides up from y
    // -216.
    info.begin = Rect(rect.origin.x, rect.origin.y - rect.size.height, rect.size.width, rect.size.height);
    info.end = rect;
    info.duration = duration;
    m_shown = rect;
    IMEDispatcher::getInstance()->dispatchKeyboardWillShow(info);
}

void EditBoxTyping::hideKeyboard(float duration) {
    IMEKeyboardNotificationInfo info;
    info.begin = m_shown;
    info.end = Rect(m_shown.origin.x, m_shown.origin.y - m_shown.size.height, m_shown.size.width,
                    m_shown.size.height);
    info.duration = duration;
    IMEDispatcher::getInstance()->dispatchKeyboardWillHide(info);
}

} // namespace testsupport
