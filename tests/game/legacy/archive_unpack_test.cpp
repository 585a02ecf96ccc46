// Unpacking an archive into the download folder: a good archive comes out
// whole; names that would leave the folder are skipped; and a hostile or
// broken archive fails with the folder as it was and nothing written
// outside it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/platform/FileTree.h"
#include "game/legacy/LegacyTestSupport.h"
#include "legacy/ArchiveDownloader.h"
#include "support/CaptureLog.h"
#include "support/TempDir.h"
#include "support/ZipWriter.h"

using testsupport::ZipEntry;
using File = testsupport::ZipEntry;

namespace {

class ArchiveUnpackTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(engine::FileTree::makeFolder(dir.file("tmpdir")));
        ASSERT_TRUE(engine::FileTree::makeFolder(dir.file("outside")));
        std::ofstream(dir.file("tmpdir/old.txt")) << "old";
        std::ofstream(dir.file("outside/keep.txt")) << "keep";
    }
    bool unpack(const std::vector<ZipEntry>& entries, const ArchiveDownloader::Limits& limits = {},
                std::optional<std::uint16_t> count = {}) {
        return unpackBytes(testsupport::makeZip(entries, count), limits);
    }
    bool unpackBytes(const std::string& bytes, const ArchiveDownloader::Limits& limits = {}) {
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
            if (k.find('/') == std::string::npos || k.find('/') == k.size() - 1) out.push_back(k);
        }
        return out;
    }

    testsupport::TempDir dir;
    testsupport::CaptureLog log;
};

TEST_F(ArchiveUnpackTest, AGoodArchiveComesOutWholeWithPrivateModes) {
    ASSERT_TRUE(unpack({ZipEntry::folder("pics/"), File::file("pics/a.png", "PNG-A"),
                        ZipEntry::folder("pics\\deep\\"), File::file("pics\\deep\\b.txt", "B", false),
                        File::file("./c.txt", "C"), File::file("old.txt", "new")}));
    const std::map<std::string, std::string> want = {{"pics/", ""},        {"pics/a.png", "PNG-A"}, {"pics/deep/", ""},
                                                     {"pics/deep/b.txt", "B"}, {"c.txt", "C"},          {"old.txt", "new"}};
    EXPECT_EQ(inFolder(), want);
    struct stat st;
    ASSERT_EQ(::stat(dir.file("tmpdir/pics").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    ASSERT_EQ(::stat(dir.file("tmpdir/pics/a.png").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_TRUE(log.contains("---*** file MD5 = "));
    EXPECT_TRUE(log.contains("---*** start uncompressing ***---"));
    EXPECT_TRUE(log.contains("---*** end uncompressing ***---"));
}

TEST_F(ArchiveUnpackTest, NamesThatWouldLeaveTheFolderAreSkipped) {
    ASSERT_TRUE(unpack({File::file("../x", "up"), File::file("/tmp-abs-x", "abs"), File::file("a/../../y", "up2"),
                        File::file("..\\z", "up3"), File::file(".unpack/w", "staging"), File::file("fine.txt", "ok")}));
    EXPECT_EQ(inFolder(), (std::map<std::string, std::string>{{"old.txt", "old"}, {"fine.txt", "ok"}}));
    EXPECT_EQ(outside(), (std::map<std::string, std::string>{{"keep.txt", "keep"}}));
    EXPECT_EQ(top(), (std::vector<std::string>{"a.zip", "outside/", "tmpdir/"}));
    EXPECT_NE(access("/tmp-abs-x", F_OK), 0);
}

TEST_F(ArchiveUnpackTest, AHostileOrBrokenArchiveFailsAndLeavesTheFolderAsItWas) {
    ZipEntry longer = File::file("big", std::string(4000, 'b'));
    longer.declaredSize = 10;
    ZipEntry badCrc = File::file("c", "data");
    badCrc.crc = 7;
    ArchiveDownloader::Limits fewEntries;
    fewEntries.entries = 3;
    ArchiveDownloader::Limits littleInAll;
    littleInAll.totalBytes = 1000;
    struct Case {
        const char* what;
        std::string bytes;
        ArchiveDownloader::Limits limits;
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
        const auto before = inFolder();
        EXPECT_FALSE(unpackBytes(c.bytes, c.limits));
        EXPECT_EQ(inFolder(), before) << "nothing new in the folder";
        EXPECT_EQ(outside(), (std::map<std::string, std::string>{{"keep.txt", "keep"}}));
        engine::FileTree::removeTree(dir.file("tmpdir/x"));
        engine::FileTree::removeTree(dir.file("tmpdir/d"));
    }
}

TEST_F(ArchiveUnpackTest, AFolderThatIsALinkTakesNothing) {
    ASSERT_TRUE(engine::FileTree::removeTree(dir.file("tmpdir")));
    ASSERT_EQ(::symlink(dir.file("outside").c_str(), dir.file("tmpdir").c_str()), 0);
    EXPECT_FALSE(unpack({File::file("x", "evil")}));
    EXPECT_EQ(outside(), (std::map<std::string, std::string>{{"keep.txt", "keep"}}));
}

} // namespace
