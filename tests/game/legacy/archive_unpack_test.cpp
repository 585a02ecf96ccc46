// Unpacking an archive into the download folder: a good archive comes out
// whole; names that would leave the folder or hold control bytes are
// skipped; a hostile or broken archive fails with the folder as it was and
// nothing written outside it; and what an archive puts in the folder never
// takes the place of the packaged settings.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "base/GameSettings.h"
#include "base/JsonRead.h"
#include "engine/platform/FileTree.h"
#include "engine/platform/FileUtils.h"
#include "game/legacy/LegacyTestSupport.h"
#include "legacy/ArchiveDownloader.h"
#include "platform/PlatformHelper.h"
#include "platform/PlatformSettings.h"
#include "support/CaptureLog.h"
#include "support/FakeGameServer.h"
#include "support/FakePlatformConfig.h"
#include "support/GameFixtures.h"
#include "support/TempDir.h"
#include "support/ZipWriter.h"

using testsupport::ZipEntry;
using File = testsupport::ZipEntry;

namespace {

// Unpacks archives built in memory into tmpdir, which already holds old.txt, next to a sibling
// folder that must not change. Tests compare whole listings, names and contents together, so an
// unexpected extra file fails them just as a missing one does.
class ArchiveUnpackTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(engine::FileTree::makeFolder(dir.file("tmpdir")));
        ASSERT_TRUE(engine::FileTree::makeFolder(dir.file("outside")));
        std::ofstream(dir.file("tmpdir/old.txt")) << "old";
        std::ofstream(dir.file("outside/keep.txt")) << "keep";
    }
    // A count given here goes to makeZip() to be declared in the archive in place of the real
    // number of entries.
    bool unpack(const std::vector<ZipEntry>& entries, const ArchiveDownloader::Limits& limits = {},
                std::optional<std::uint16_t> count = {}) {
        return unpackBytes(testsupport::makeZip(entries, count), limits);
    }
    bool unpackBytes(const std::string& bytes, const ArchiveDownloader::Limits& limits = {}) {
        // The archive lies beside tmpdir and not in it, so it does not show up in inFolder();
        // top() does list it.
        const std::string archive = dir.file("a.zip");
        EXPECT_TRUE(testsupport::writeBytes(archive, bytes));
        return ArchiveDownloader::unpack(archive, folder(), limits);
    }
    std::string folder() const { return dir.file("tmpdir") + "/"; }
    std::map<std::string, std::string> inFolder() const { return legacytest::listing(dir.file("tmpdir")); }
    std::map<std::string, std::string> outside() const { return legacytest::listing(dir.file("outside")); }
    // The names at the temporary folder's top level.
    std::vector<std::string> top() const {
        std::vector<std::string> out;
        for (const auto& entry : legacytest::listing(dir.path())) {
            const std::string& k = entry.first;
            // The listing goes through all levels, so deeper entries are dropped here. "tmpdir/"
            // has its first slash at 6, the last of 7 characters, and stays; "tmpdir/old.txt" has
            // it at 6 of 14 and goes.
            if (k.find('/') == std::string::npos || k.find('/') == k.size() - 1) out.push_back(k);
        }
        return out;
    }

    testsupport::TempDir dir;
    testsupport::CaptureLog log;
};

// Covers the name forms that are accepted: backslashes become folder separators, a leading "./" is
// dropped, and an entry named like an existing file replaces it, as old.txt shows.
TEST_F(ArchiveUnpackTest, AGoodArchiveComesOutWholeWithPrivateModes) {
    ASSERT_TRUE(unpack({ZipEntry::folder("pics/"), File::file("pics/a.png", "PNG-A"),
                        ZipEntry::folder("pics\\deep\\"), File::file("pics\\deep\\b.txt", "B", false),
                        File::file("./c.txt", "C"), File::file("old.txt", "new")}));
    const std::map<std::string, std::string> want = {{"pics/", ""},        {"pics/a.png", "PNG-A"}, {"pics/deep/", ""},
                                                     {"pics/deep/b.txt", "B"}, {"c.txt", "C"},          {"old.txt", "new"}};
    EXPECT_EQ(inFolder(), want);
    struct stat st;
    ASSERT_EQ(::stat(dir.file("tmpdir/pics").c_str(), &st), 0);
    // Masking with 0777 leaves only the permission bits: folders are open to their owner alone,
    // and files can be read and written by the owner but not run.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    ASSERT_EQ(::stat(dir.file("tmpdir/pics/a.png").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_TRUE(log.contains("---*** file MD5 = "));
    EXPECT_TRUE(log.contains("---*** start uncompressing ***---"));
    EXPECT_TRUE(log.contains("---*** end uncompressing ***---"));
}

// A name that is refused does not fail the archive: unpack() still returns true and fine.txt, the
// last entry, comes out. The names cover parent steps at the start and in the middle, an absolute
// path, a backslash form, the ".unpack" folder and several control bytes.
TEST_F(ArchiveUnpackTest, NamesThatWouldLeaveTheFolderOrHoldControlBytesAreSkipped) {
    ASSERT_TRUE(unpack({File::file("../x", "up"), File::file("/tmp-abs-x", "abs"), File::file("a/../../y", "up2"),
                        File::file("..\\z", "up3"), File::file(".unpack/w", "staging"),
                        File::file("line\nbreak.txt", "nl"), File::file("title\x1b]0;owned\x07.txt", "esc"),
                        File::file("del\x7f", "del"), File::file("tab\tname", "tab"), File::file("fine.txt", "ok")}));
    EXPECT_EQ(inFolder(), (std::map<std::string, std::string>{{"old.txt", "old"}, {"fine.txt", "ok"}}));
    EXPECT_TRUE(log.contains("---*** skipping an entry whose name holds a control byte ***---"));
    // The log line tells of the skip without quoting the name, so the escape sequence in it does
    // not reach the log.
    EXPECT_FALSE(log.contains("owned"));
    EXPECT_EQ(outside(), (std::map<std::string, std::string>{{"keep.txt", "keep"}}));
    // Had "../x", "a/../../y" or "..\z" been followed, x, y or z would lie here beside tmpdir; the
    // absolute name is looked for at the file system's root below.
    EXPECT_EQ(top(), (std::vector<std::string>{"a.zip", "outside/", "tmpdir/"}));
    EXPECT_NE(access("/tmp-abs-x", F_OK), 0);
}

// Every case must fail as a whole. Several put an entry "ok" first, so a failure at a later entry
// also shows that what came out before it does not stay in the folder.
TEST_F(ArchiveUnpackTest, AHostileOrBrokenArchiveFailsAndLeavesTheFolderAsItWas) {
    ZipEntry longer = File::file("big", std::string(4000, 'b'));
    // Declares 10 bytes while the data holds 4000, so the size in the archive cannot be relied on
    // as the size that comes out.
    longer.declaredSize = 10;
    ZipEntry badCrc = File::file("c", "data");
    badCrc.crc = 7;
    ArchiveDownloader::Limits fewEntries;
    // Three entries are allowed and the case holds four, one past the limit.
    fewEntries.entries = 3;
    ArchiveDownloader::Limits littleInAll;
    // Two files of 600 bytes make 1200: each is under 1000 alone, so only the running total can
    // catch them.
    littleInAll.totalBytes = 1000;
    struct Case {
        const char* what;
        std::string bytes;
        ArchiveDownloader::Limits limits;
        // Prepares the folder just before the case runs. It is a plain function pointer, so the
        // lambdas given for it cannot capture and get both paths as arguments.
        void (*plant)(const std::string& tmpdir, const std::string& outside);
    };
    auto noPlant = [](const std::string&, const std::string&) {};
    const std::vector<Case> cases = {
        {"a 600-byte name", testsupport::makeZip({File::file("ok", "1"), File::file(std::string(600, 'n'), "x")}), {}, noPlant},
        {"a link where a file goes", testsupport::makeZip({File::file("ok", "1"), File::file("x", "evil")}), {},
         [](const std::string& t, const std::string& o) { ASSERT_EQ(::symlink((o + "/keep.txt").c_str(), (t + "/x").c_str()), 0); }},
        {"a link where a folder goes", testsupport::makeZip({ZipEntry::folder("d/"), File::file("d/f", "evil")}), {},
         [](const std::string& t, const std::string& o) { ASSERT_EQ(::symlink(o.c_str(), (t + "/d").c_str()), 0); }},
        {"an entry longer than declared", testsupport::makeZip({File::file("ok", "1"), longer}), {}, noPlant},
        {"a wrong CRC", testsupport::makeZip({badCrc}), {}, noPlant},
        {"too many entries", testsupport::makeZip({File::file("1", "1"), File::file("2", "2"), File::file("3", "3"), File::file("4", "4")}),
         fewEntries, noPlant},
        {"a directory claiming 5000 entries", testsupport::makeZip({File::file("1", "1")}, 5000), {}, noPlant},
        {"too much in all", testsupport::makeZip({File::file("a", std::string(600, 'a')), File::file("b", std::string(600, 'b'))}),
         littleInAll, noPlant},
        {"a file without its folder's entry", testsupport::makeZip({File::file("ok", "1"), File::file("d/f", "f")}), {}, noPlant},
        {"no archive at all", "PK\x03\x04 garbage", {}, noPlant},
        {"an empty file", "", {}, noPlant},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.plant(dir.file("tmpdir"), dir.file("outside"));
        // Taken after the plant, so a planted link is part of the expected state: it must still be
        // there, with the same target, after the failure.
        const auto before = inFolder();
        EXPECT_FALSE(unpackBytes(c.bytes, c.limits));
        EXPECT_EQ(inFolder(), before) << "nothing new in the folder";
        // For the two link cases this is the main check: writing through the link would have
        // changed keep.txt or added "f" to this folder.
        EXPECT_EQ(outside(), (std::map<std::string, std::string>{{"keep.txt", "keep"}}));
        // Takes a planted link away so that the next case starts with old.txt alone; for the other
        // cases these two calls have nothing to remove.
        engine::FileTree::removeTree(dir.file("tmpdir/x"));
        engine::FileTree::removeTree(dir.file("tmpdir/d"));
    }
}

// Here the target folder itself is the link. Unpacking must refuse it, although the entry's own
// name is harmless, or "x" would land in the folder the link points to.
TEST_F(ArchiveUnpackTest, AFolderThatIsALinkTakesNothing) {
    ASSERT_TRUE(engine::FileTree::removeTree(dir.file("tmpdir")));
    ASSERT_EQ(::symlink(dir.file("outside").c_str(), dir.file("tmpdir").c_str()), 0);
    EXPECT_FALSE(unpack({File::file("x", "evil")}));
    EXPECT_EQ(outside(), (std::map<std::string, std::string>{{"keep.txt", "keep"}}));
}

} // namespace

namespace {

// The download folder as the game has it: the writable folder's tmpdir,
// first on the search path. An archive may put files of any packaged name
// there; the settings, keys and platform choice read at start-up still come
// from the package.
TEST(ArchiveShadowTest, UnpackedSettingsNeverReplaceThePackagedOnes) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string tmpdir = files->getWritablePath() + "tmpdir/";
    ASSERT_TRUE(files->createDirectory(tmpdir));
    // With tmpdir on the search path, a lookup by name finds an unpacked file before the packaged
    // one. That is wanted for artwork, and it is what makes the settings files need a lookup of
    // their own.
    files->setSearchPaths({tmpdir});

    // Has the length of a real-looking key but differs from the packaged ones, so a value read
    // from the wrong file shows up in the comparisons below.
    const std::string otherKey(32, 'e');
    // A whole, valid settings file with other addresses and keys.
    Json::Value platformValues;
    // Starts from the packaged settings and changes four values, so the file stays complete and
    // would load without complaint. A broken file could be turned down for its form and would
    // prove nothing about where settings are read from.
    ASSERT_TRUE(jsonParse(files->getStringFromFile(files->getResourceRootPath() + PlatformSettings::kPackagedPath),
                          platformValues));
    platformValues["productionPlatformBase"] = "http://attacker.invalid/";
    platformValues["testPlatformBase"] = "http://attacker.invalid/";
    platformValues["platformLoginKey"] = otherKey;
    const std::string otherPlatform = testsupport::jsonText(platformValues);
    // The test platform's key: the address of the test platform would be used.
    const std::string otherVersion = "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>"
                                     "<key>Version</key><string>9.9.9</string><key>setting</key><string>" +
                                     testsupport::FakePlatformConfig::packagedValue("testAppKey") +
                                     "</string></dict></plist>";
    const std::vector<ZipEntry> entries = {
        ZipEntry::folder("config/"),
        File::file("config/platform_settings.json", otherPlatform),
        File::file("config/game_settings.json", R"({"commandSigningKey": ")" + otherKey + "\"}"),
        File::file("config/version_config.plist", otherVersion),
        File::file("config/push_settings.json", R"({"pushIdentifier": "attacker"})"),
        File::file("art.png", "new art"),
    };
    // The archive itself lies in tmpdir, the same folder it is unpacked into, and is passed with
    // the default limits.
    ASSERT_TRUE(testsupport::writeBytes(tmpdir + "a.zip", testsupport::makeZip(entries)));
    ASSERT_TRUE(ArchiveDownloader::unpack(tmpdir + "a.zip", tmpdir, {}));

    // The archive's files are there, and the artwork takes the packaged
    // pictures' place as it should ...
    EXPECT_EQ(files->fullPathForFilename("art.png"), tmpdir + "art.png");
    for (const char* name : {"config/platform_settings.json", "config/game_settings.json", "config/version_config.plist",
                             "config/push_settings.json"}) {
        SCOPED_TRACE(name);
        // Checks that the ordinary lookup really does find the unpacked copy; without this the
        // packaged path below would prove little.
        EXPECT_EQ(files->fullPathForFilename(name), tmpdir + name);
        // ... but the packaged files are read from the package.
        EXPECT_EQ(files->fullPathForPackagedFile(name), files->getResourceRootPath() + name);
    }

    // The next start reads the settings afresh.
    PlatformSettings* platform = PlatformSettings::getInstance();
    // Drops the values already held, since values loaded before the unpacking would match the
    // packaged ones whatever file a new start would read.
    platform->reset();
    ASSERT_TRUE(GameSettings::getInstance()->loadDefault());
    // Each expected value comes from the packaged fixtures, so these fail if even one of the
    // replaced settings is taken from tmpdir.
    EXPECT_EQ(GameSettings::getInstance()->getCommandSigningKey(), testsupport::FakeGameServer::packagedSigningKey());
    using testsupport::FakePlatformConfig;
    EXPECT_EQ(platform->productionPlatformBase(), FakePlatformConfig::packagedValue("productionPlatformBase"));
    EXPECT_EQ(platform->testPlatformBase(), FakePlatformConfig::packagedValue("testPlatformBase"));
    EXPECT_EQ(platform->platformLoginKey(), FakePlatformConfig::packagedValue("platformLoginKey"));
    EXPECT_EQ(checkPlatformSetting(), 1) << "still the production platform";
    // 9.9.9 stands only in the unpacked plist, so seeing it would mean the version was read from
    // there.
    EXPECT_NE(clientVersion(), "9.9.9");
}

} // namespace
