#include "engine/render/PlaceholderFactory.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <unordered_map>

#include "engine/render/Canvas.h"
#include "engine/render/ImageSizeManifest.h"
#include "engine/render/RenderConfig.h"
#include "engine/render/Texture2D.h"
#include "engine/text/TextLayout.h"

namespace engine {

namespace {

std::atomic<bool> g_enabled{true};

struct Cache {
    std::unordered_map<std::string, Texture2D*> textures;
    float scale = 0;

    void purge() {
        for (auto& entry : textures) entry.second->release();
        textures.clear();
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
    canvas.clear(isOpaqueKind(name) ? Color4B(dark(tint.r), dark(tint.g), dark(tint.b), 255)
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
    style.dimensions = Size(std::max(1.0f, pts.width - 2 * margin), std::max(1.0f, pts.height - 2 * margin));
    style.hAlign = TextHAlignment::Left;
    style.vAlign = TextVAlignment::Top;
    TextLayout layout = TextLayout::make(name, style);
    Texture2D* text = layout.createTexture(scale);
    if (text && text->getPixelsWide() > 0 && text->getPixelsHigh() > 0 && w > 2 * b && h > 2 * b) {
        Paint paint;
        paint.color = nameColor(tint);
        paint.opacity = kNameOpacity;
        AffineTransform t;
        t.tx = std::round(margin * scale);
        t.ty = std::round(margin * scale);
        canvas.pushScissor(Rect(b, b, w - 2 * b, h - 2 * b));
        canvas.drawTexture(text, t, paint);
        canvas.popScissor();
    }

    std::vector<uint8_t> px(canvas.getData(), canvas.getData() + canvas.getDataLength());
    Texture2D* tex = Texture2D::createWithData(std::move(px), w, h, name);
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
    if (it != c.textures.end()) return it->second;
    if (c.textures.size() >= kMaxCached) c.purge();
    Texture2D* tex = makePlaceholder(name, scale);
    if (!tex) return nullptr;
    tex->retain();
    c.textures.emplace(name, tex);
    return tex;
}

void PlaceholderFactory::purgeCache() { cache().purge(); }

std::size_t PlaceholderFactory::cacheSize() { return cache().textures.size(); }

} // namespace engine
