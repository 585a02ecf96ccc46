#pragma once
// Addresses and keys shared with the game platform, the token service and
// the publisher's account site, packaged in config/platform_settings.json.
//
// A run can replace any of them: the file named by the environment variable
// GAME_PLATFORM_SETTINGS (a JSON object with some of the same keys) is laid
// over the packaged file when the settings are first loaded, and tests call
// overrideFromText. Signing values are never written to the log.
//
// Keys:
//   productionAppKey, testAppKey          25 lowercase letters or digits: the
//                                         values "setting" may hold
//   productionPlatformBase, testPlatformBase,
//   productionTokenPlatformBase, testTokenPlatformBase,
//   accountSiteLoginBase, accountSiteMainBase,
//   serviceImageBase                      http(s) base addresses ending in "/"
//   platformLoginKey, paymentStatusKey    32 lowercase hex digits
//   testGameServerAddress                 dotted IPv4 address of the test
//                                         platform's local game server

#include <map>
#include <string>

class PlatformSettings {
public:
    static PlatformSettings* getInstance();

    static const char* const kPackagedPath;
    static const char* const kOverrideEnv;

    // Packaged file (from the package itself, never a file of that name in
    // the writable folder), then the override file of the environment, if any.
    // False (logged) when the packaged file is missing or invalid.
    bool loadDefault();
    // Replaces every value; the text must give every key. On failure logs
    // which key is wrong (never a value), keeps the old values, returns false.
    bool loadFromText(const std::string& text);
    // Lays the keys of text over the current values (loading the packaged
    // file first when nothing is loaded). Unknown keys and invalid values
    // refuse the whole text.
    bool overrideFromText(const std::string& text);
    bool overrideFromFile(const std::string& path);
    // Forgets everything; the next read loads the packaged file again.
    void reset();

    bool isLoaded() const { return m_loaded; }

    // Every getter loads the packaged file on first use; empty when no valid
    // settings could be loaded.
    const std::string& productionAppKey() { return get("productionAppKey"); }
    const std::string& testAppKey() { return get("testAppKey"); }
    const std::string& productionPlatformBase() { return get("productionPlatformBase"); }
    const std::string& testPlatformBase() { return get("testPlatformBase"); }
    const std::string& productionTokenPlatformBase() { return get("productionTokenPlatformBase"); }
    const std::string& testTokenPlatformBase() { return get("testTokenPlatformBase"); }
    const std::string& accountSiteLoginBase() { return get("accountSiteLoginBase"); }
    const std::string& accountSiteMainBase() { return get("accountSiteMainBase"); }
    const std::string& platformLoginKey() { return get("platformLoginKey"); }
    const std::string& paymentStatusKey() { return get("paymentStatusKey"); }
    const std::string& testGameServerAddress() { return get("testGameServerAddress"); }
    // Where the customer service's ticket pictures are fetched from.
    const std::string& serviceImageBase() { return get("serviceImageBase"); }

private:
    PlatformSettings() = default;
    const std::string& get(const char* key);
    void ensureLoaded();
    // Parses text into out (only the keys it gives); false with a log line.
    static bool parse(const std::string& text, std::map<std::string, std::string>& out);

    bool m_loaded = false;
    bool m_triedDefault = false;
    std::map<std::string, std::string> m_values;
};
