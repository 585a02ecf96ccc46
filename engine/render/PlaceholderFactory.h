#pragma once
// Stand-in pictures for images and sprite frames that are missing (no
// artwork ships with the project). A placeholder is as large as the image
// size manifest says, or 40 x 40 points, and shows an outline in a colour
// taken from its name with the name written inside, so a screenshot tells
// what is missing where. Its inside is a light translucent wash, so texts,
// values and pictures under it stay readable, except for a JPEG: a JPEG has
// no transparency, so its placeholder is a dark opaque box and hides what
// the real picture would hide (a screen's backdrop hides the hub under it).
// On by default; tests that exercise the missing-image paths switch
// placeholders off.
//
// The cache keeps to a budget of bytes: when its placeholders hold more (names
// may come from the server, so it must not grow for ever), the start of the
// next frame step drops the ones nobody else holds, least recently asked for
// first. A placeholder handed out stays valid at least until then.
//
// Rendering thread only.

#include <cstddef>
#include <string>

#include "engine/base/Types.h"

namespace engine {

class Texture2D;

class PlaceholderFactory {
public:
    static constexpr float kDefaultWidth = 40;   // points
    static constexpr float kDefaultHeight = 40;  // points
    static constexpr float kNameFontSize = 7;    // points
    static constexpr uint8_t kFillAlpha = 40;     // of a translucent inside
    // A few full-screen placeholders and the small pictures of some screens.
    static constexpr std::size_t kDefaultByteBudget = 24u << 20;

    static bool isEnabled();
    static void setEnabled(bool on);

    // Size in points: the manifest's entry for the name, else the default.
    static Size sizeFor(const std::string& name);
    // Deterministic per name; neighbouring names get unrelated colours.
    static Color3B tintFor(const std::string& name);

    // The placeholder texture for a name, or null when placeholders are off.
    // The cache keeps a reference; retain the texture to keep it longer.
    static Texture2D* textureFor(const std::string& name);
    static void purgeCache();
    // Drops the placeholders nobody else holds.
    static void removeUnused();
    static std::size_t cacheSize();
    // What the cached placeholders hold (Texture2D::memoryBytes).
    static std::size_t cacheBytes();
    static void setByteBudget(std::size_t bytes);
    static std::size_t getByteBudget();
};

} // namespace engine
