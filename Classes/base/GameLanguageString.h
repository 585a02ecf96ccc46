#pragma once
// The one lookup every interface text passes through. This build ships one
// language, so the text comes back unchanged.

#include <string>

#include "engine/base/Values.h"

class GameLanguageString {
public:
    // An auto-released string object holding text; null gives "".
    static engine::String* localization(const char* text);
    // The same as plain text.
    static std::string text(const char* text);
};
