/*
 * Wraps the text in an engine string; no table or language setting is consulted.
 */
#include "base/GameLanguageString.h"

engine::String* GameLanguageString::localization(const char* text) {
    return engine::String::create(text ? text : "");
}
