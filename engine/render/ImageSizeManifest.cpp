#include "engine/render/ImageSizeManifest.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/base/JsonParser.h"
#include "engine/base/Log.h"

namespace engine {

ImageSizeManifest& ImageSizeManifest::shared() {
    static ImageSizeManifest instance;
    return instance;
}

std::string ImageSizeManifest::defaultPath() { return std::string(GAME_RESOURCES_DIR) + "/image-sizes.json"; }

bool ImageSizeManifest::loadFromFile(const std::string& path) {
    m_loaded = true;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        m_sizes.clear();
        log("ImageSizeManifest: cannot open %s", path.c_str());
        return false;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    return loadFromString(ss.str());
}

bool ImageSizeManifest::loadFromString(const std::string& json) {
    m_loaded = true;
    m_sizes.clear();
    Json::Value root;
    std::string errors;
    if (!JsonParser().parse(json, root, &errors) || !root.isObject()) {
        log("ImageSizeManifest: not a JSON object: %s", errors.c_str());
        return false;
    }
    for (const std::string& name : root.getMemberNames()) {
        const Json::Value& v = root[name];
        bool ok = v.isArray() && v.size() == 2 && v[0].isNumeric() && v[1].isNumeric();
        double w = ok ? v[0].asDouble() : 0, h = ok ? v[1].asDouble() : 0;
        if (!ok || !(w > 0) || !(h > 0) || !std::isfinite(w) || !std::isfinite(h) || w > 100000 || h > 100000) {
            log("ImageSizeManifest: skipping %s: not [width, height]", name.c_str());
            continue;
        }
        m_sizes[name] = Size(static_cast<float>(w), static_cast<float>(h));
    }
    return true;
}

void ImageSizeManifest::setSize(const std::string& name, const Size& size) {
    m_loaded = true;
    m_sizes[name] = size;
}

void ImageSizeManifest::clear() {
    m_loaded = true;
    m_sizes.clear();
}

void ImageSizeManifest::ensureLoaded() {
    if (!m_loaded) loadFromFile(defaultPath());
}

std::optional<Size> ImageSizeManifest::sizeFor(const std::string& name) {
    ensureLoaded();
    auto it = m_sizes.find(name);
    if (it == m_sizes.end()) return std::nullopt;
    return it->second;
}

} // namespace engine
