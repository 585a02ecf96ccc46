/*
 * Checks that GameSettings takes its command signing key from the packaged file, from text and
 * from a folder on the search path, and that a failed load leaves the last good key in place. The
 * tests share the one GameSettings instance, so the two that replace its key end with
 * loadDefault(), which puts the packaged key back for whatever runs next.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/GameSettings.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "support/FakeGameServer.h"
#include "support/TempDir.h"

namespace {
// The sink holds a pointer to this object, so the destructor must unhook it: a line logged later
// would be written to a dead vector.
struct LogCapture {
    std::vector<std::string> lines;
    LogCapture() { engine::Log::setSink([this](const std::string& l) { lines.push_back(l); }); }
    ~LogCapture() { engine::Log::setSink(nullptr); }
    std::string all() const {
        std::string s;
        for (const auto& l : lines) s += l + "\n";
        return s;
    }
};
const std::string kKeyA = "0123456789abcdef0123456789abcdef";
}

TEST(GameSettings, PackagedFileHoldsAValidKey) {
    GameSettings* s = GameSettings::getInstance();
    ASSERT_TRUE(s->loadDefault());
    EXPECT_EQ(s->getCommandSigningKey(), testsupport::FakeGameServer::packagedSigningKey());
    EXPECT_EQ(s->getCommandSigningKey().size(), 32u);
}

TEST(GameSettings, RefusesBadSettingsAndKeepsThePreviousKey) {
    GameSettings* s = GameSettings::getInstance();
    ASSERT_TRUE(s->loadFromText("// packaged\n{ \"commandSigningKey\": \"" + kKeyA + "\" }"));
    EXPECT_EQ(s->getCommandSigningKey(), kKeyA);

    const char* bad[] = {
        "",
        "not json",
        "[]",
        "{}",
        "{\"commandSigningKey\": 5}",
        "{\"commandSigningKey\": \"0123456789ABCDEF0123456789ABCDEF\"}",   // upper case
        "{\"commandSigningKey\": \"0123456789abcdef0123456789abcde\"}",    // 31 digits
        "{\"commandSigningKey\": \"0123456789abcdef0123456789abcdefa\"}",  // 33 digits
        "{\"commandSigningKey\": \"0123456789abcdeg0123456789abcdef\"}",
    };
    LogCapture log;
    for (const char* text : bad) {
        EXPECT_FALSE(s->loadFromText(text)) << text;
        EXPECT_EQ(s->getCommandSigningKey(), kKeyA) << text;
    }
    EXPECT_FALSE(s->loadFromFile("/nonexistent/settings.json"));
    EXPECT_FALSE(log.lines.empty());
    // The malformed keys and kKeyA all start with these ten digits, so one search shows whether a
    // rejected or a kept key was printed.
    EXPECT_EQ(log.all().find("0123456789"), std::string::npos);  // no value reaches the log
    ASSERT_TRUE(s->loadDefault());
}

TEST(GameSettings, PackagedFileIsFoundAlongTheSearchPaths) {
    // A folder earlier on the search path, outside the writable folder,
    // overrides the packaged file.
    testsupport::TempDir dir;
    engine::FileUtils* files = engine::FileUtils::getInstance();
    ASSERT_TRUE(files->createDirectory(dir.path() + "/config"));
    ASSERT_TRUE(files->writeToFile(dir.file("config/game_settings.json"),
                                   "{\"commandSigningKey\": \"" + kKeyA + "\"}"));
    const std::vector<std::string> saved = files->getSearchPaths();
    files->addSearchPath(dir.path(), true);

    GameSettings* s = GameSettings::getInstance();
    EXPECT_TRUE(s->loadDefault());
    EXPECT_EQ(s->getCommandSigningKey(), kKeyA);

    // The paths go back before the reload: with the folder still in front, loadDefault() would
    // read kKeyA again and the packaged key would not return.
    files->setSearchPaths(saved);
    ASSERT_TRUE(s->loadDefault());
    EXPECT_EQ(s->getCommandSigningKey(), testsupport::FakeGameServer::packagedSigningKey());
}
