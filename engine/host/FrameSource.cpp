/*
 * Keeps one process-wide callback that yields the renderer's frame, and hands that frame out
 * either as a borrowed view or as a tightly packed copy. copyCurrent reads through current(), so
 * the check for an unusable view covers both ways.
 */
#include "engine/host/FrameSource.h"

#include <cstring>

#include "engine/base/Log.h"

namespace engine {

namespace {
FrameSource::Provider& provider() {
    static FrameSource::Provider p;
    return p;
}
} // namespace

void FrameSource::setProvider(Provider p) { provider() = std::move(p); }

bool FrameSource::hasProvider() { return static_cast<bool>(provider()); }

FrameView FrameSource::current() {
    // Calls a copy, so a provider that replaces or removes itself while it runs does not destroy
    // the function being executed.
    Provider p = provider();
    if (!p) return FrameView();
    FrameView view = p();
    if (view.empty()) return FrameView();
    return view;
}

bool FrameSource::copyCurrent(std::vector<uint8_t>& out, int& width, int& height) {
    FrameView view = current();
    if (view.empty()) return false;
    const std::size_t row = static_cast<std::size_t>(view.width) * 4;
    const std::size_t rows = static_cast<std::size_t>(view.height);
    // Dividing avoids the overflow that row * rows could have; row is not 0 because an empty view
    // has already returned.
    if (rows > SIZE_MAX / row) {
        log("FrameSource: frame %d x %d too large", view.width, view.height);
        return false;
    }
    out.resize(row * rows);
    // Source rows advance by stride and packed rows by row: with width 100 and stride 512, 400
    // bytes are copied per line and the 112 padding bytes are skipped.
    for (std::size_t y = 0; y < rows; ++y)
        std::memcpy(out.data() + y * row, view.pixels + y * static_cast<std::size_t>(view.stride), row);
    width = view.width;
    height = view.height;
    return true;
}

} // namespace engine
