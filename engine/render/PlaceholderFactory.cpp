#include "engine/render/PlaceholderFactory.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/base/FrameHooks.h"
#include "engine/render/Canvas.h"
#include "engine/render/ImageSizeManifest.h"
#include "engine/render/RenderConfig.h"
#include "engine/render/Texture2D.h"
#include "engine/text/TextLayout.h"

namespace engine {

namespace {

std::atomic<bool> g_enabled{true};

struct Cache {
    struct Entry {
        Texture2D* texture = nullptr;  // retained
        std::size_t bytes = 0;
        uint64_t lastUse = 0;
    };
    std::unordered_map<std::string, Entry> textures;
    std::size_t bytes = 0;
    std::size_t budget = PlaceholderFactory::kDefaultByteBudget;
    uint64_t clock = 0;
    float scale = 0;
    bool hooked = false;

    void erase(std::unordered_map<std::string, Entry>::iterator it) {
        bytes -= it->second.bytes;
        Texture2D* texture = it->second.texture;
        textures.erase(it);
        texture->release();
    }
    void purge() {
        while (!textures.empty()) erase(textures.begin());
    }
    void removeUnused(bool toBudget) {
        std::vector<std::pair<uint64_t, std::string>> unused;
        for (const auto& [name, entry] : textures)
            if (entry.texture->retainCount() == 1) unused.emplace_back(entry.lastUse, name);
        std::sort(unused.begin(), unused.end());
        for (const auto& [lastUse, name] : unused) {
            if (toBudget && bytes <= budget) break;
            erase(textures.find(name));
        }
    }
    ~Cache() { purge(); }
};

Cache& cache() {
    static Cache c;
    return c;
}

uint32_t fnv1a(const std::string& s) {
    uint32_t h = 2166136261u;
    for (unsigned char ch : s) {
        h ^= ch;
        h *= 16777619u;
    }
    return h;
}

bool endsWith(const std::string& s, const char* suffix) {
    const std::size_t n = std::char_traits<char>::length(suffix);
    if (s.size() < n) return false;
    for (std::size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(s[s.size() - n + i])) != suffix[i]) return false;
    return true;
}

// A JPEG has no transparency: its placeholder is opaque.
bool isOpaqueKind(const std::string& name) { return endsWith(name, ".jpg") || endsWith(name, ".jpeg"); }

constexpr uint8_t kNameOpacity = 150;

// Light on the dark insides, so the name reads on either.
Color3B nameColor(const Color3B& tint) {
    auto lighter = [](uint8_t v) { return static_cast<uint8_t>((v + 256) / 2); };
    return {lighter(tint.r), lighter(tint.g), lighter(tint.b)};
}

Texture2D* makePlaceholder(const std::string& name, float scale) {
    Size pts = PlaceholderFactory::sizeFor(name);
    auto toPixels = [&](float v) {
        double p = std::ceil(static_cast<double>(v) * scale - 1e-3);
        return static_cast<int>(std::clamp(p, 1.0, static_cast<double>(Image::kMaxDimension)));
    };
    const int w = toPixels(pts.width), h = toPixels(pts.height);
    Canvas canvas(w, h);
    const Color3B tint = PlaceholderFactory::tintFor(name);
    auto dark = [](uint8_t v) { return static_cast<uint8_t>(v * 3 / 10); };
    const bool opaque = isOpaqueKind(name);
    canvas.clear(opaque ? Color4B(dark(tint.r), dark(tint.g), dark(tint.b), 255)
                        : Color4B(tint.r, tint.g, tint.b, PlaceholderFactory::kFillAlpha));
    // The outline, one point wide in whole pixels.
    const float b = std::max(1.0f, std::round(scale));
    const Color4B line(tint.r, tint.g, tint.b, 255);
    canvas.fillRect(Rect(0, 0, w, std::min<float>(b, h)), line);
    canvas.fillRect(Rect(0, std::max<float>(0, h - b), w, std::min<float>(b, h)), line);
    canvas.fillRect(Rect(0, 0, std::min<float>(b, w), h), line);
    canvas.fillRect(Rect(std::max<float>(0, w - b), 0, std::min<float>(b, w), h), line);

    // The name, wrapped inside the outline from its top-left corner, where it
    // least covers what a screen centres on the picture; dimmed, so values
    // over it stay readable. What does not fit is cut.
    const float margin = 1.5f;
    TextStyle style;
    style.size = PlaceholderFactory::kNameFontSize;
    // No taller than its lines and one more for what reaches below them,
    // not as tall as the box: a large placeholder's text texture stays
    // small. Its lines start at its top, as in the box.
    const float boxHeight = std::max(1.0f, pts.height - 2 * margin);
    style.dimensions = Size(std::max(1.0f, pts.width - 2 * margin), 0);
    style.hAlign = TextHAlignment::Left;
    style.vAlign = TextVAlignment::Top;
    TextLayout lines = TextLayout::make(name, style);
    style.dimensions.height = std::min(boxHeight, lines.getTextSize().height + lines.getLineHeight());
    TextLayout layout = TextLayout::make(name, style);
    Texture2D* text = layout.createTexture(scale);
    if (text && text->getPixelsWide() > 0 && text->getPixelsHigh() > 0 && w > 2 * b && h > 2 * b) {
        Paint paint;
        paint.color = nameColor(tint);
        paint.opacity = kNameOpacity;
        // The box the name may fill, in pixels: from the margin up to the
        // margin below the top; inside the outline.
        const float boxBottom = std::round(margin * scale);
        const float boxTop =
            boxBottom + static_cast<float>(std::ceil(static_cast<double>(boxHeight) * scale - 1e-3));
        AffineTransform t;
        t.tx = std::round(margin * scale);
        t.ty = boxTop - static_cast<float>(text->getPixelsHigh());
        const float clipBottom = std::max(b, boxBottom), clipTop = std::min(h - b, boxTop);
        if (clipTop > clipBottom) {
            canvas.pushScissor(Rect(b, clipBottom, w - 2 * b, clipTop - clipBottom));
            canvas.drawTexture(text, t, paint);
            canvas.popScissor();
        }
    }

    // Opaque throughout, or a wash of one alpha under an opaque outline:
    // blended throughout, as its runs would have it.
    Texture2D* tex = Texture2D::createWithData(canvas.takePixels(), w, h,
                                               opaque ? Texture2D::Alpha::Opaque : Texture2D::Alpha::Mixed, name);
    if (tex) tex->setPlaceholder(true);
    return tex;
}

} // namespace

bool PlaceholderFactory::isEnabled() { return g_enabled.load(std::memory_order_relaxed); }
void PlaceholderFactory::setEnabled(bool on) { g_enabled.store(on, std::memory_order_relaxed); }

Size PlaceholderFactory::sizeFor(const std::string& name) {
    if (auto s = ImageSizeManifest::shared().sizeFor(name)) return *s;
    return {kDefaultWidth, kDefaultHeight};
}

Color3B PlaceholderFactory::tintFor(const std::string& name) {
    uint32_t h = fnv1a(name);
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    // A mid-bright, moderately saturated colour of a hue taken from the hash.
    float hue = static_cast<float>(h % 360u);
    float s = 0.45f + static_cast<float>((h >> 9) % 20u) / 100.0f, v = 0.85f;
    float c = v * s, x = c * (1 - std::fabs(std::fmod(hue / 60.0f, 2.0f) - 1)), m = v - c;
    float r = 0, g = 0, bl = 0;
    if (hue < 60) { r = c; g = x; }
    else if (hue < 120) { r = x; g = c; }
    else if (hue < 180) { g = c; bl = x; }
    else if (hue < 240) { g = x; bl = c; }
    else if (hue < 300) { r = x; bl = c; }
    else { r = c; bl = x; }
    auto byte = [&](float f) { return static_cast<uint8_t>(std::lround((f + m) * 255)); };
    return {byte(r), byte(g), byte(bl)};
}

Texture2D* PlaceholderFactory::textureFor(const std::string& name) {
    if (!isEnabled()) return nullptr;
    Cache& c = cache();
    float scale = RenderConfig::contentScale();
    if (c.scale != scale) {
        c.purge();
        c.scale = scale;
    }
    auto it = c.textures.find(name);
    if (it != c.textures.end()) {
        it->second.lastUse = ++c.clock;
        return it->second.texture;
    }
    Texture2D* tex = makePlaceholder(name, scale);
    if (!tex) return nullptr;
    tex->retain();
    Cache::Entry& entry = c.textures[name];
    entry.texture = tex;
    entry.bytes = tex->memoryBytes();
    entry.lastUse = ++c.clock;
    c.bytes += entry.bytes;
    if (c.bytes > c.budget && !c.hooked) {
        // Trimmed between frames, never under a caller that has not taken
        // hold of what it was handed yet.
        c.hooked = true;
        FrameHooks::add([](float) {
            Cache& cached = cache();
            if (cached.bytes > cached.budget) cached.removeUnused(true);
        });
    }
    return tex;
}

void PlaceholderFactory::purgeCache() { cache().purge(); }

void PlaceholderFactory::removeUnused() { cache().removeUnused(false); }

std::size_t PlaceholderFactory::cacheSize() { return cache().textures.size(); }

std::size_t PlaceholderFactory::cacheBytes() { return cache().bytes; }

void PlaceholderFactory::setByteBudget(std::size_t bytes) { cache().budget = bytes; }

std::size_t PlaceholderFactory::getByteBudget() { return cache().budget; }

} // namespace engine
