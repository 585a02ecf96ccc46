// The animation pack reader on arbitrary bytes: never crashes, and what it
// reads is sane (delays finite and not negative).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "base/AnimatePacker.h"
#include "engine/base/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = [] {
        engine::Log::setSink([](const std::string&) {});
        return true;
    }();
    (void)quiet;
    AnimatePacker::Pack pack;
    AnimatePacker::parsePack(reinterpret_cast<const char*>(data), size, pack, "fuzz");
    for (const AnimatePacker::AnimationRecord& rec : pack.animations) {
        if (!std::isfinite(rec.delay) || rec.delay < 0) std::abort();
    }
    for (const std::string& sheet : pack.sheets) {
        std::string path = AnimatePacker::sheetPath("fight/ptgj/a.xml", sheet);
        if (path.size() < sheet.size()) std::abort();
    }
    return 0;
}
