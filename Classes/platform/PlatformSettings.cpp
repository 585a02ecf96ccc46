/*
 * Holds the platform's addresses and keys as a checked map from name to text. The first read loads
 * the packaged JSON, which must contain every known key; a file named by an environment variable
 * may then replace some of the values. Both texts go through parse into a local map first, so a
 * text with one bad entry changes nothing in m_values. A failed packaged load is not tried again
 * by later reads until reset is called.
 */
#include "platform/PlatformSettings.h"

#include "base/JsonRead.h"
#include <memory>

#include <json/json.h>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/SystemEnv.h"

const char* const PlatformSettings::kPackagedPath = "config/platform_settings.json";
const char* const PlatformSettings::kOverrideEnv = "GAME_PLATFORM_SETTINGS";

namespace {

enum class Kind { AppKey, BaseUrl, Hex32, Ipv4 };

struct KeyRule {
    const char* name;
    Kind kind;
};

// The table is both the list of names parse accepts and the list loadFromText requires. A new row
// therefore makes its key mandatory in the packaged file, while an override may still leave it
// out.
const KeyRule kKeys[] = {
    {"productionAppKey", Kind::AppKey},
    {"testAppKey", Kind::AppKey},
    {"productionPlatformBase", Kind::BaseUrl},
    {"testPlatformBase", Kind::BaseUrl},
    {"productionTokenPlatformBase", Kind::BaseUrl},
    {"testTokenPlatformBase", Kind::BaseUrl},
    {"accountSiteLoginBase", Kind::BaseUrl},
    {"accountSiteMainBase", Kind::BaseUrl},
    {"platformLoginKey", Kind::Hex32},
    {"paymentStatusKey", Kind::Hex32},
    {"testGameServerAddress", Kind::Ipv4},
    {"serviceImageBase", Kind::BaseUrl},
};

const KeyRule* findKey(const std::string& name) {
    for (const KeyRule& k : kKeys) {
        if (name == k.name) return &k;
    }
    return nullptr;
}

bool isAppKey(const std::string& s) {
    if (s.size() != 25) return false;
    for (char c : s) {
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
    }
    return true;
}

bool isLowerHex32(const std::string& s) {
    if (s.size() != 32) return false;
    for (char c : s) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

bool isBaseUrl(const std::string& s) {
    std::string rest;
    if (s.rfind("http://", 0) == 0) {
        rest = s.substr(7);
    } else if (s.rfind("https://", 0) == 0) {
        rest = s.substr(8);
    } else {
        return false;
    }
    // The part after the scheme must begin with a host, and the closing slash is required because
    // callers append paths directly.
    if (rest.empty() || rest.front() == '/' || s.back() != '/') return false;
    for (unsigned char c : s) {
        if (c <= 0x20 || c >= 0x7f) return false;
    }
    return true;
}

bool isIpv4(const std::string& s) {
    int parts = 0;
    std::size_t i = 0;
    // The bound includes the end of the text, so a trailing dot gets one more round and fails for
    // want of a digit: "1.2.3." is refused there, and "1.2.3" by the count of parts.
    while (i <= s.size()) {
        std::size_t start = i;
        int value = 0;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9' && i - start < 3) value = value * 10 + (s[i++] - '0');
        // At most three digits are read, so value cannot overflow. 256 fails here; 1234 stops
        // after 123 and fails at the dot test.
        if (i == start || value > 255) return false;
        ++parts;
        if (i == s.size()) break;
        if (s[i] != '.') return false;
        ++i;
    }
    return parts == 4;
}

bool valid(Kind kind, const std::string& v) {
    switch (kind) {
    case Kind::AppKey: return isAppKey(v);
    case Kind::BaseUrl: return isBaseUrl(v);
    case Kind::Hex32: return isLowerHex32(v);
    case Kind::Ipv4: return isIpv4(v);
    }
    return false;
}

const char* describe(Kind kind) {
    switch (kind) {
    case Kind::AppKey: return "25 lowercase letters or digits";
    case Kind::BaseUrl: return "an http(s) address ending in /";
    case Kind::Hex32: return "32 lowercase hex digits";
    case Kind::Ipv4: return "a dotted IPv4 address";
    }
    return "";
}

bool readFile(const std::string& path, std::string* out) {
    bool found = false;
    *out = engine::FileUtils::getInstance()->getStringFromFile(path, &found);
    return found;
}

} // namespace

PlatformSettings* PlatformSettings::getInstance() {
    static PlatformSettings instance;
    return &instance;
}

// Entries are added one at a time, so on false out may hold part of the text. Callers pass a local
// map and drop it in that case.
bool PlatformSettings::parse(const std::string& text, std::map<std::string, std::string>& out) {
    Json::Value root;
    const bool ok = jsonParse(std::string_view(text.data(), text.size()), root);
    if (!ok || !root.isObject()) {
        engine::log("PlatformSettings: settings are not a JSON object");
        return false;
    }
    for (const std::string& name : root.getMemberNames()) {
        const KeyRule* rule = findKey(name);
        if (!rule) {
            engine::log("PlatformSettings: unknown key %s", name.c_str());
            return false;
        }
        const Json::Value& v = root[name];
        if (!v.isString() || !valid(rule->kind, v.asString())) {
            engine::log("PlatformSettings: %s must be %s", name.c_str(), describe(rule->kind));
            return false;
        }
        out[name] = v.asString();
    }
    return true;
}

bool PlatformSettings::loadFromText(const std::string& text) {
    std::map<std::string, std::string> values;
    if (!parse(text, values)) return false;
    for (const KeyRule& k : kKeys) {
        if (!values.count(k.name)) {
            engine::log("PlatformSettings: %s missing", k.name);
            return false;
        }
    }
    // Replaces the whole map, and only after each required key was found, so a failed load keeps
    // the previous values.
    m_values = std::move(values);
    m_loaded = true;
    return true;
}

bool PlatformSettings::overrideFromText(const std::string& text) {
    // The packaged values must be there first, since an override only replaces the keys it names.
    // When called from loadDefault, m_loaded is already true and nothing is loaded twice.
    ensureLoaded();
    std::map<std::string, std::string> values;
    if (!parse(text, values)) return false;
    if (!m_loaded) {
        engine::log("PlatformSettings: no packaged settings to lay the override over");
        return false;
    }
    for (auto& [k, v] : values) m_values[k] = v;
    return true;
}

bool PlatformSettings::overrideFromFile(const std::string& path) {
    std::string text;
    if (!readFile(path, &text)) {
        engine::log("PlatformSettings: cannot read %s", path.c_str());
        return false;
    }
    return overrideFromText(text);
}

bool PlatformSettings::loadDefault() {
    // Set before the read, so a missing or invalid file is not read and logged again on each get.
    m_triedDefault = true;
    std::string text;
    // The package's own file only: the writable folder comes first on the
    // search path, and nothing written there may change an address or a key.
    if (!readFile(engine::FileUtils::getInstance()->fullPathForPackagedFile(kPackagedPath), &text)) {
        engine::log("PlatformSettings: cannot read %s", kPackagedPath);
        return false;
    }
    if (!loadFromText(text)) return false;
    const std::optional<std::string> overridePath = engine::SystemEnv::variable(kOverrideEnv);
    if (overridePath && !overridePath->empty()) {
        engine::log("PlatformSettings: override from %s", overridePath->c_str());
        // The result is not needed: a bad override is logged on its way and the packaged values
        // stay in force.
        overrideFromFile(*overridePath);
    }
    return true;
}

void PlatformSettings::reset() {
    m_loaded = false;
    m_triedDefault = false;
    m_values.clear();
}

void PlatformSettings::ensureLoaded() {
    if (!m_loaded && !m_triedDefault) loadDefault();
}

const std::string& PlatformSettings::get(const char* key) {
    // The result is a reference, so the fallback has to outlive the call. A reference to a stored
    // value lasts only until reset or the next full load.
    static const std::string kEmpty;
    ensureLoaded();
    auto it = m_values.find(key);
    return it == m_values.end() ? kEmpty : it->second;
}
