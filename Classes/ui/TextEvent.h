#pragma once
// What a link of a rich text carries: its whole value and, for values of the
// form name "|" id, the two parts.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/base/Types.h"

struct TextEvent {
    std::string text;    // the whole value
    std::string name;    // before the first "|"
    int64_t id = 0;      // after the "|", as a decimal number (0 when it is none)
    std::string idText;  // after the "|"
    engine::Point position;

    // A value without "|" fills the text only.
    static TextEvent fromValue(const std::string& value) {
        TextEvent e;
        e.text = value;
        std::size_t bar = value.find('|');
        if (bar == std::string::npos) return e;
        e.name = value.substr(0, bar);
        e.idText = value.substr(bar + 1);
        // strtoll saturates on overflow and stops at the first non-digit.
        e.id = static_cast<int64_t>(std::strtoll(e.idText.c_str(), nullptr, 10));
        return e;
    }
};
