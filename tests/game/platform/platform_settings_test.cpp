// Platform addresses and keys from the packaged settings, their overrides,
// and the choice of platform by the packaged "setting".
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "engine/base/Values.h"
#include "platform/PlatformHelper.h"
#include "platform/PlatformSettings.h"
#include "support/FakePlatformConfig.h"
#include "support/Harness.h"

using testsupport::FakePlatformConfig;
using testsupport::Harness;

namespace {

// Exercises the PlatformSettings singleton and the platform helper calls that read it. The fixture
// puts a fake packaged configuration under the harness's writable path, then each test loads,
// overrides or selects values and compares them with what FakePlatformConfig reports as packaged.
// The singleton outlives a single test, so tests that depend on a fresh load call reset() first.
class PlatformSettingsTest : public ::testing::Test {
protected:
    Harness harness;
    // Built from the harness's path, so harness has to stay declared above it: members are
    // initialised in declaration order.
    FakePlatformConfig config{harness.writablePath()};
    PlatformSettings* settings = PlatformSettings::getInstance();
};

} // namespace

TEST_F(PlatformSettingsTest, PackagedValuesLoadAsTheyAreInTheFile) {
    // Drops the values already held, so the checks below see what loadDefault() itself reads.
    settings->reset();
    ASSERT_TRUE(settings->loadDefault());
    EXPECT_EQ(settings->productionAppKey(), FakePlatformConfig::packagedValue("productionAppKey"));
    EXPECT_EQ(settings->productionAppKey().size(), 25u);
    EXPECT_EQ(settings->testAppKey().size(), 25u);
    EXPECT_NE(settings->productionAppKey(), settings->testAppKey());
    EXPECT_EQ(settings->platformLoginKey(), FakePlatformConfig::packagedValue("platformLoginKey"));
    EXPECT_EQ(settings->paymentStatusKey().size(), 32u);
    for (const std::string& base : {settings->productionPlatformBase(), settings->testPlatformBase()}) {
        EXPECT_EQ(base.rfind("http://", 0), 0u) << base;
        EXPECT_EQ(base.substr(base.size() - 10), "/platform/") << base;
    }
    EXPECT_FALSE(settings->accountSiteLoginBase().empty());
    EXPECT_FALSE(settings->accountSiteMainBase().empty());
    EXPECT_EQ(settings->testGameServerAddress(), FakePlatformConfig::packagedValue("testGameServerAddress"));
}

TEST_F(PlatformSettingsTest, AnOverrideIsTakenWholeOrNotAtAll) {
    // A copy taken before the override, to show that a key the override doesn't name keeps its
    // value.
    const std::string key = settings->platformLoginKey();
    ASSERT_TRUE(settings->overrideFromText(R"({"testPlatformBase": "http://127.0.0.1:9/platform/"})"));
    EXPECT_EQ(settings->testPlatformBase(), "http://127.0.0.1:9/platform/");
    EXPECT_EQ(settings->platformLoginKey(), key);

    // The first text pairs a well-formed base on port 8 with a bad login key; if the base were
    // applied before the key was checked, port 8 would show up below. The others each hold a
    // single problem, from a missing final slash to an octet of 256.
    const char* refused[] = {
        R"({"testPlatformBase": "http://127.0.0.1:8/platform/", "platformLoginKey": "ABCDEF"})",
        R"({"testPlatformBase": "ftp://127.0.0.1/platform/"})",
        R"({"testPlatformBase": "http://127.0.0.1:8/platform"})",
        R"({"productionAppKey": "short"})",
        R"({"testGameServerAddress": "127.0.0.256"})",
        R"({"noSuchKey": "x"})",
        R"({"paymentStatusKey": 5})",
        R"(["not", "an", "object"])",
        "not json",
    };
    for (const char* text : refused) {
        EXPECT_FALSE(settings->overrideFromText(text)) << text;
        // Port 9 comes from the accepted override above, so each refusal must also leave earlier
        // overrides in force, not fall back to the packaged values.
        EXPECT_EQ(settings->testPlatformBase(), "http://127.0.0.1:9/platform/") << text;
        EXPECT_EQ(settings->platformLoginKey(), key) << text;
    }
    // The refusal names the key, never the value.
    EXPECT_TRUE(harness.logContains("platformLoginKey must be 32 lowercase hex digits"));
    EXPECT_FALSE(harness.logContains("ABCDEF"));
    EXPECT_FALSE(harness.logContains(key));
}

TEST_F(PlatformSettingsTest, AFullTextMustGiveEveryKey) {
    // The same one-key text that overrideFromText() accepts is refused here, and the failed load
    // leaves the packaged values in place.
    EXPECT_FALSE(settings->loadFromText(R"({"testPlatformBase": "http://127.0.0.1:9/platform/"})"));
    EXPECT_TRUE(harness.logContains("productionAppKey missing"));
    EXPECT_EQ(settings->testAppKey(), FakePlatformConfig::packagedValue("testAppKey"));
}

TEST_F(PlatformSettingsTest, TheEnvironmentNamesAnOverrideFile) {
    const std::string path = harness.writablePath() + "override.json";
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // loadDefault() reads it.
    std::ofstream(path) << R"({"productionPlatformBase": "http://127.0.0.1:4180/platform/"})";
    ASSERT_EQ(setenv(PlatformSettings::kOverrideEnv, path.c_str(), 1), 0);
    settings->reset();
    EXPECT_TRUE(settings->loadDefault());
    // Unset before the remaining checks, so the variable can't leak into later tests of this
    // process; the non-fatal EXPECT above guarantees this line is reached.
    unsetenv(PlatformSettings::kOverrideEnv);
    EXPECT_EQ(settings->productionPlatformBase(), "http://127.0.0.1:4180/platform/");
    EXPECT_EQ(settings->testPlatformBase(), FakePlatformConfig::packagedValue("testPlatformBase"));
}

TEST_F(PlatformSettingsTest, TheSettingChoosesThePlatformAndAnUnknownOneEndsTheProgram) {
    // One row per setting: the result of checkPlatformSetting(), the base address then in use and
    // whether the director has ended. Unknown gives -1 and the test base, and ends the director.
    struct Case {
        FakePlatformConfig::Setting setting;
        int result;
        std::string base;
        bool ended;
    } cases[] = {
        {FakePlatformConfig::Setting::Production, 1, settings->productionPlatformBase(), false},
        {FakePlatformConfig::Setting::Test, 0, settings->testPlatformBase(), false},
        {FakePlatformConfig::Setting::Unknown, -1, settings->testPlatformBase(), true},
    };
    for (const Case& c : cases) {
        // Clears the state of the previous row, so isEnded() tells only about this one.
        harness.director()->reset();
        config.setSetting(c.setting, "2.3.4");
        EXPECT_EQ(checkPlatformSetting(), c.result);
        EXPECT_EQ(platformBaseUrl()->getString(), c.base);
        EXPECT_EQ(harness.director()->isEnded(), c.ended);
        EXPECT_EQ(clientVersion(), "2.3.4");
    }
    // The loop left the setting at Unknown, so this shows the token address also falling back to
    // the test one; only the Production setting below changes it.
    EXPECT_EQ(tokenPlatformBaseUrl()->getString(), settings->testTokenPlatformBase());
    config.setSetting(FakePlatformConfig::Setting::Production);
    EXPECT_EQ(tokenPlatformBaseUrl()->getString(), settings->productionTokenPlatformBase());
}
