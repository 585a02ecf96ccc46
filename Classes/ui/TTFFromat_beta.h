#pragma once
// Cuts a text to a width with "...".

#include <string>

class TTFFromat_beta {
public:
    // The text unchanged when a label of it in that font and size is at
    // most maxWidth wide; else its longest prefix of whole characters that
    // fits with "..." after it, plus "..." ("..." alone when not even one
    // character fits). UTF-8 characters are read by their lead byte; broken
    // sequences count one byte per character.
    static std::string formateString(const std::string& text, const std::string& font, float size, float maxWidth);
};
