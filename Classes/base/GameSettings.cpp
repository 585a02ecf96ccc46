/*
 * Loads the command signing value from JSON text and holds it for the process. The loaders form a
 * chain: loadDefault finds the packaged path, loadFromFile reads it, and loadFromText checks and
 * stores the value. The getter starts that chain lazily, at most once.
 */
#include "base/GameSettings.h"

#include <json/json.h>

#include "base/JsonRead.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

const char* const GameSettings::kPackagedPath = "config/game_settings.json";

namespace {

bool isLowerHex32(const std::string& s) {
    // The length is tested first; uppercase digits are refused, so "A" fails where "a" passes.
    if (s.size() != 32) return false;
    for (char c : s) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

// A file found along the resource search paths, or an absolute one.
bool readFile(const std::string& path, std::string* out) {
    bool found = false;
    *out = engine::FileUtils::getInstance()->getStringFromFile(path, &found);
    return found;
}

} // namespace

GameSettings* GameSettings::getInstance() {
    static GameSettings instance;
    return &instance;
}

bool GameSettings::loadFromText(const std::string& text) {
    Json::Value root;
    // The object test must precede the key lookup, which jsoncpp does not allow on an array or a
    // number. A missing key then reads as null and fails isString.
    if (!jsonParse(text, root) || !root.isObject()) {
        engine::log("GameSettings: settings are not a JSON object");
        return false;
    }
    const Json::Value& key = root["commandSigningKey"];
    if (!key.isString() || !isLowerHex32(key.asString())) {
        engine::log("GameSettings: commandSigningKey missing or not 32 lowercase hex digits");
        return false;
    }
    // Assigned only after every check, so a failed load leaves the earlier value in place.
    m_commandSigningKey = key.asString();
    m_loaded = true;
    return true;
}

bool GameSettings::loadFromFile(const std::string& path) {
    std::string text;
    if (!readFile(path, &text)) {
        engine::log("GameSettings: cannot read %s", path.c_str());
        return false;
    }
    return loadFromText(text);
}

bool GameSettings::loadDefault() {
    // Set before the attempt, so after a failure the getter returns the empty string without
    // reading and logging again on each call. A direct call to loadDefault still tries again.
    m_triedDefault = true;
    // The package's own file only: the writable folder comes first on the
    // search path, and nothing written there may change the signing value.
    const std::string path = engine::FileUtils::getInstance()->fullPathForPackagedFile(kPackagedPath);
    if (path.empty()) {
        engine::log("GameSettings: cannot read %s", kPackagedPath);
        return false;
    }
    return loadFromFile(path);
}

const std::string& GameSettings::getCommandSigningKey() {
    if (!m_loaded && !m_triedDefault) loadDefault();
    return m_commandSigningKey;
}
