#pragma once
// Text typed on the device's keyboard, on its way to the edit box that has
// the focus. The edit box registers a handler while it takes input; the host
// hands it each piece of text the shell sends (UTF-8).
//
// Use on the rendering thread only.

#include <functional>
#include <string>

namespace engine {

class TextInput {
public:
    using Handler = std::function<void(const std::string& text)>;

    // The handler for text from now on, replacing any other; owner names the
    // registration for removeHandler.
    static void setHandler(const void* owner, Handler handler);
    // Removes the handler only when owner registered the current one, so an
    // edit box that lost the focus cannot remove the next one's.
    static void removeHandler(const void* owner);
    static bool hasHandler();
    // False (logged) when no one takes text; empty text is passed on too.
    static bool insertText(const std::string& text);
};

} // namespace engine
