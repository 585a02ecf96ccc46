/*
 * Sets up the files and settings that the game's platform configuration is read from. The
 * constructor moves the writable path, puts a config folder in front of the search path, reloads
 * the packaged settings and lays the test values over them. Later calls rewrite the plist or add
 * further overrides.
 */
#include "support/FakePlatformConfig.h"

#include <fstream>
#include <memory>
#include <sstream>

#include <json/json.h>

#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "platform/PlatformSettings.h"

namespace testsupport {

FakePlatformConfig::FakePlatformConfig(const std::string& folder) : m_folder(folder) {
    if (!m_folder.empty() && m_folder.back() != '/') m_folder += '/';
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setWritablePath(m_folder + "writable/");
    files->createDirectory(m_folder + "writable/");
    files->createDirectory(m_folder + "config-root/config");
    files->addSearchPath(m_folder + "config-root/", true);
    // Dropped after the writable path has moved, so the next instance is created with the new path
    // in place.
    engine::UserDefault::destroyInstance();
    PlatformSettings::getInstance()->reset();
    // Must come before the overrides, which are laid over the packaged values.
    PlatformSettings::getInstance()->loadDefault();
    overrideSettings(R"({"testGameServerAddress": "127.0.0.1"})");
    setSetting(Setting::Production);
}

void FakePlatformConfig::setSetting(Setting setting, const std::string& version) {
    std::string value = setting == Setting::Production ? packagedValue("productionAppKey")
                        : setting == Setting::Test     ? packagedValue("testAppKey")
                                                       : std::string("nosuchkey0000000000000000");
    // The stream does not create folders, so the constructor makes config-root/config first. The
    // version goes into the XML unescaped and must not contain '<' or '&'.
    std::ofstream out(m_folder + "config-root/config/version_config.plist", std::ios::trunc);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
        << "  <key>Version</key>\n  <string>" << version << "</string>\n"
        << "  <key>setting</key>\n  <string>" << value << "</string>\n</dict>\n</plist>\n";
}

void FakePlatformConfig::pointPlatformAt(const std::string& baseUrl) {
    Json::Value v(Json::objectValue);
    for (const char* key : {"productionPlatformBase", "testPlatformBase", "productionTokenPlatformBase",
                            "testTokenPlatformBase"})
        v[key] = baseUrl;
    overrideSettings(Json::writeString(Json::StreamWriterBuilder(), v));
}

bool FakePlatformConfig::overrideSettings(const std::string& json) {
    return PlatformSettings::getInstance()->overrideFromText(json);
}

// Reads the file in the source tree and not PlatformSettings, so overrides never show here. A
// missing file, bad JSON or a value that is no string gives "".
std::string FakePlatformConfig::packagedValue(const std::string& key) {
    std::ifstream in(std::string(TEST_SOURCE_DIR) + "/../resources/config/platform_settings.json");
    std::ostringstream text;
    text << in.rdbuf();
    Json::Value v;
    Json::CharReaderBuilder b;
    std::unique_ptr<Json::CharReader> r(b.newCharReader());
    const std::string s = text.str();
    if (!r->parse(s.data(), s.data() + s.size(), &v, nullptr) || !v.isObject() || !v[key].isString())
        return std::string();
    return v[key].asString();
}

} // namespace testsupport
