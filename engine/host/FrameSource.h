#pragma once
// Where the host reads the last rendered frame from. The renderer registers
// a provider that shows its current frame buffer; the host copies it only
// when the shell asks (a window repaint, a screenshot).
//
// Pixels are RGBA, 8 bits per channel, not premultiplied, rows from the top
// of the screen down; a row is `stride` bytes (at least width * 4).
//
// Use on the rendering thread only.

#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

struct FrameView {
    const uint8_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;
    bool empty() const { return !pixels || width <= 0 || height <= 0 || stride < width * 4; }
};

class FrameSource {
public:
    using Provider = std::function<FrameView()>;

    // Replaces the provider; null removes it.
    static void setProvider(Provider provider);
    static bool hasProvider();

    // The provider's frame; an empty view without a provider or when its
    // view is not usable (no pixels, no size, rows shorter than the width).
    static FrameView current();
    // The current frame packed (stride width * 4) into out; false, with the
    // arguments untouched, when there is no frame.
    static bool copyCurrent(std::vector<uint8_t>& out, int& width, int& height);
};

} // namespace engine
