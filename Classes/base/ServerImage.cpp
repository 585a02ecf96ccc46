/*
 * Builds picture paths from names that arrive with server data, and makes sprites from them. The
 * other builders go through path(), which returns an empty text for a refused name. They take that
 * as the signal to log, without the name itself, and to fall back to a picture called "missing" in
 * the same format.
 */
#include "base/ServerImage.h"

#include <cstdio>
#include <vector>

#include "engine/base/Log.h"
#include "engine/render/PlaceholderFactory.h"
#include "engine/sprites/Sprite.h"

bool ServerImage::isBareName(const std::string& name) {
    if (name.empty()) return false;
    if (name.find("..") != std::string::npos) return false;
    // Unsigned, so that UTF-8 bytes from 0x80 up pass; as signed char they would be negative and
    // fail the test against 0x20.
    for (unsigned char c : name) {
        if (c == '/' || c == '\\' || c < 0x20 || c == 0x7f) return false;
    }
    return true;
}

std::string ServerImage::path(const char* format, const std::string& name) {
    if (!format || !isBareName(name)) return std::string();
    // The first call only measures: "ZB/%s.jpg" with "12" gives 9, so 10 bytes are needed with the
    // ending NUL. The name is an argument, so a % in it stays plain text.
    const int n = std::snprintf(nullptr, 0, format, name.c_str());
    if (n < 0) return std::string();
    std::vector<char> buf(static_cast<std::size_t>(n) + 1);
    std::snprintf(buf.data(), buf.size(), format, name.c_str());
    return std::string(buf.data(), static_cast<std::size_t>(n));
}

std::string ServerImage::pathOrMissing(const char* format, const std::string& name) {
    const std::string p = path(format, name);
    if (!p.empty()) return p;
    engine::log("ServerImage: refused picture name");
    return format ? path(format, "missing") : std::string("missing");
}

engine::Sprite* ServerImage::sprite(const char* format, const std::string& name) {
    const std::string p = path(format, name);
    if (!p.empty()) return engine::Sprite::create(p);
    engine::log("ServerImage: refused picture name");
    // As for a missing file: the placeholder when placeholders are on.
    const std::string shown = format ? path(format, "missing") : std::string("missing");
    engine::Texture2D* placeholder = engine::PlaceholderFactory::textureFor(shown);
    if (!placeholder) return nullptr;
    engine::Sprite* s = engine::Sprite::createWithTexture(placeholder);
    if (s) s->setImageName(shown);
    return s;
}

engine::Sprite* ServerImage::frameSprite(const char* format, const std::string& name) {
    std::string p = path(format, name);
    if (p.empty()) {
        engine::log("ServerImage: refused picture name");
        p = format ? path(format, "missing") : std::string("missing");
    }
    return engine::Sprite::createWithSpriteFrameName(p);
}
