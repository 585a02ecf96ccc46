/*
 * Turns a quality number into a colour, a mark-up colour, a name and a frame picture. The first
 * three go through row(), so they share one fallback for numbers outside the table; the frame name
 * is worked out from the number itself.
 */
#include "ui/Quality.h"

#include <cstdio>

#include "base/GameLanguageString.h"

namespace {
struct QualityRow {
    const char* name;
    engine::Color3B rgb;
    const char* markup;
};

const QualityRow kRows[] = {
    {"白", {255, 255, 255}, "ffffff"}, {"绿", {113, 234, 181}, "71eab5"}, {"蓝", {127, 214, 255}, "7fd6ff"},
    {"黄", {255, 222, 0}, "ffde00"},   {"红", {255, 48, 48}, "ff3030"},   {"紫", {177, 101, 255}, "b165ff"},
    {"橙", {255, 152, 24}, "ff9818"},
};
const QualityRow kOther = {"白", {255, 255, 255}, "fff584"};

// The table starts at quality 1, hence the minus one: 7 reads kRows[6], while 0 and 8 read kOther.
const QualityRow& row(int quality) { return quality >= 1 && quality <= 7 ? kRows[quality - 1] : kOther; }
} // namespace

engine::Color3B qualityColor(int quality) { return row(quality).rgb; }

std::string qualityTextColor(int quality) { return row(quality).markup; }

std::string qualityFrameName(int quality) {
    // The number is printed unsigned, as the sheet's names are.
    unsigned n = static_cast<unsigned>(quality + 8);
    char buf[32];
    // Keeps four digits after the underscore for small numbers: quality 1 gives "0002_0009.png",
    // quality 2 gives "0002_0010.png".
    std::snprintf(buf, sizeof buf, n > 9 ? "0002_00%u.png" : "0002_000%u.png", n);
    return buf;
}

std::string returnColorName(int quality) {
    engine::String* s = GameLanguageString::localization(row(quality).name);
    return s ? s->getCString() : std::string();
}
