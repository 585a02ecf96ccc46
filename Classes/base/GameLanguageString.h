#pragma once
// The one lookup every interface text passes through. This build ships one
// language, so the text comes back unchanged.

#include "engine/base/Values.h"

class GameLanguageString {
public:
    // An auto-released string object holding text; null gives "".
    static engine::String* localization(const char* text);
};
