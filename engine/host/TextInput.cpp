/*
 * Holds a single registration, an owner and its handler, and passes typed text to that handler. A
 * new registration replaces the old one as a whole, and removal works only for the matching owner.
 * Text that arrives without a handler is logged and dropped.
 */
#include "engine/host/TextInput.h"

#include "engine/base/Log.h"

namespace engine {

namespace {
struct Registration {
    // Only compared as an identity, never followed, so its type does not matter.
    const void* owner = nullptr;
    TextInput::Handler handler;
};

Registration& current() {
    static Registration r;
    return r;
}
} // namespace

void TextInput::setHandler(const void* owner, Handler handler) {
    current() = Registration{owner, std::move(handler)};
}

void TextInput::removeHandler(const void* owner) {
    if (current().owner == owner) current() = Registration();
}

bool TextInput::hasHandler() { return static_cast<bool>(current().handler); }

bool TextInput::insertText(const std::string& text) {
    // A copy: the handler may remove itself or register another.
    Handler h = current().handler;
    if (!h) {
        // Logs the byte count and not the text itself.
        log("TextInput: no edit box takes text; %zu bytes dropped", text.size());
        return false;
    }
    h(text);
    return true;
}

} // namespace engine
