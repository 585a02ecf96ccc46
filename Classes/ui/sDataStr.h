#pragma once
// One run of a rich text as the mark-up reader hands it to the layout: the
// link's value, the text, its colour and what kind of run it is.

#include <cstdint>
#include <string>

#include "engine/base/Types.h"

struct sDataStr {
    // kind bits and the emoticon value
    static constexpr uint8_t kFont = 1;      // coloured by a font tag
    static constexpr uint8_t kLink = 2;      // inside a link
    static constexpr uint8_t kEmoticon = 4;  // text is the two digits of the code

    std::string event;  // the link's attribute value ("name|id")
    std::string text;
    engine::Color3B color;
    uint8_t kind = 0;

    bool isEmoticon() const { return kind == kEmoticon; }
    bool isLink() const { return !isEmoticon() && (kind & kLink) != 0; }
    bool isPlain() const { return kind == 0; }
};
