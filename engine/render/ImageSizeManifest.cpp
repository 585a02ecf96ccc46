/*
 * Answers how large a named picture should be from a table parsed out of JSON. Loading checks each
 * member and stores the good ones by name; names with a star also go into a list kept in length
 * order. A lookup tries the exact name first and then walks that list, taking the first match. The
 * first lookup reads the default file, unless a load, setSize or clear came before it.
 */
#include "engine/render/ImageSizeManifest.h"

#include <algorithm>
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
    // Set before the file is opened, so a missing file is tried once and not again on every
    // lookup.
    m_loaded = true;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        reset();
        log("ImageSizeManifest: cannot open %s", path.c_str());
        return false;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    return loadFromString(ss.str());
}

bool ImageSizeManifest::loadFromString(const std::string& json) {
    m_loaded = true;
    // The old entries go before parsing, so text that fails to parse leaves the manifest empty.
    reset();
    Json::Value root;
    std::string errors;
    if (!JsonParser().parse(json, root, &errors) || !root.isObject()) {
        log("ImageSizeManifest: not a JSON object: %s", errors.c_str());
        return false;
    }
    for (const std::string& name : root.getMemberNames()) {
        const Json::Value& v = root[name];
        bool ok = v.isArray() && (v.size() == 2 || v.size() == 3) && v[0].isNumeric() && v[1].isNumeric();
        double w = ok ? v[0].asDouble() : 0, h = ok ? v[1].asDouble() : 0;
        Source source = Source::Unknown;
        if (ok && v.size() == 3) {
            const std::string mark = v[2].isString() ? v[2].asString() : std::string();
            source = mark == "stated" ? Source::Stated : mark == "fitted" ? Source::Fitted : Source::Unknown;
            ok = source != Source::Unknown;
        }
        // Written as !(w > 0) so that NaN fails too; a malformed value arrives here as 0 by 0.
        if (!ok || !(w > 0) || !(h > 0) || !std::isfinite(w) || !std::isfinite(h) || w > 100000 || h > 100000) {
            log("ImageSizeManifest: skipping %s: not [width, height, \"stated\" or \"fitted\"]", name.c_str());
            continue;
        }
        if (!add(name, Entry{Size(static_cast<float>(w), static_cast<float>(h)), source}))
            log("ImageSizeManifest: skipping %s: more than one \"*\"", name.c_str());
    }
    return true;
}

void ImageSizeManifest::setSize(const std::string& name, const Size& size) {
    // Counts as loaded, so a later lookup does not read the default file and wipe this entry.
    m_loaded = true;
    add(name, Entry{size});
}

void ImageSizeManifest::clear() {
    m_loaded = true;
    reset();
}

void ImageSizeManifest::reset() {
    m_entries.clear();
    m_patterns.clear();
}

// Stores nothing when there is a second star. A name already present gets its entry replaced
// without being listed twice. A new pattern goes before the first shorter one: between lengths 13
// and 9, a pattern of 11 lands in the middle, and equal lengths keep their order of arrival.
bool ImageSizeManifest::add(const std::string& name, const Entry& entry) {
    const std::size_t star = name.find('*');
    if (star != std::string::npos) {
        if (name.find('*', star + 1) != std::string::npos) return false;
        if (!m_entries.count(name))
            m_patterns.insert(std::find_if(m_patterns.begin(), m_patterns.end(),
                                           [&](const std::string& p) { return p.size() < name.size(); }),
                              name);
    }
    m_entries[name] = entry;
    return true;
}

void ImageSizeManifest::ensureLoaded() {
    if (!m_loaded) loadFromFile(defaultPath());
}

std::optional<Size> ImageSizeManifest::sizeFor(const std::string& name) {
    ensureLoaded();
    auto it = m_entries.find(name);
    if (it != m_entries.end()) return it->second.size;
    for (const std::string& pattern : m_patterns) {
        // For "WJ/TX/s_*.jpg" star is 8 and tail is 4, so a name needs at least 13 characters;
        // "WJ/TX/s_12.jpg" has 14 and the star covers "12".
        const std::size_t star = pattern.find('*'), tail = pattern.size() - star - 1;
        if (name.size() <= star + tail) continue;  // the star stands for something
        if (name.compare(0, star, pattern, 0, star) != 0) continue;
        if (name.compare(name.size() - tail, tail, pattern, star + 1, tail) != 0) continue;
        // With no "/" find gives npos, the largest value, so the name passes; a "/" within the
        // tail is allowed.
        if (name.find('/', star) < name.size() - tail) continue;  // but never for a "/"
        return m_entries[pattern].size;
    }
    return std::nullopt;
}

const std::unordered_map<std::string, ImageSizeManifest::Entry>& ImageSizeManifest::entries() {
    ensureLoaded();
    return m_entries;
}

} // namespace engine
