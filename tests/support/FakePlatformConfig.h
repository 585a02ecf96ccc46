#pragma once
// Points the game's platform configuration at a test: a writable folder of
// its own (user defaults start empty), a version_config.plist with the
// chosen "setting" on the front of the search path, and the platform
// settings laid over with test values (both platform bases at a
// FakePlatform, the test game server at loopback). The test world around it
// (a Harness) puts files and settings back.

#include <string>

namespace testsupport {

class FakePlatformConfig {
public:
    enum class Setting { Production, Test, Unknown };

    // folder: an empty folder the scope owns (a Harness's writable path).
    explicit FakePlatformConfig(const std::string& folder);
    FakePlatformConfig(const FakePlatformConfig&) = delete;
    FakePlatformConfig& operator=(const FakePlatformConfig&) = delete;

    // Rewrites the packaged configuration that the game reads afresh.
    void setSetting(Setting setting, const std::string& version = "1.0.0");
    // Both platform bases (and the token bases) become baseUrl.
    void pointPlatformAt(const std::string& baseUrl);
    // Any settings keys, as a JSON object text; false when refused.
    bool overrideSettings(const std::string& json);

    // The packaged values, read by this helper itself.
    static std::string packagedValue(const std::string& key);

private:
    std::string m_folder;
};

} // namespace testsupport
