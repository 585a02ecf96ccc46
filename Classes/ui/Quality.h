#pragma once
// The quality scale of generals, equipment and props: 1 white ... 7 orange.
// Any other value reads as the last row (white, mark-up "fff584").

#include <string>

#include "engine/base/Types.h"

engine::Color3B qualityColor(int quality);
// Six hex digits for the colour attribute of the rich-text mark-up.
std::string qualityTextColor(int quality);
// The frame laid over a portrait or item picture: number quality + 8,
// "0002_00%u.png" above 9, "0002_000%u.png" otherwise.
std::string qualityFrameName(int quality);
// One-character name, passed through the text lookup.
std::string returnColorName(int quality);
