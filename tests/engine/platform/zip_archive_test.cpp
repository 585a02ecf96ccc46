// Reading zip archives written by the test's own writer: entries in order
// with their names and data, and the checks on the way - declared sizes,
// CRCs, names that would be cut, methods and encryption refused.
#include "engine/platform/ZipArchive.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TempDir.h"
#include "support/ZipWriter.h"

using engine::ZipArchive;
using testsupport::ZipEntry;

namespace {

// One archive object serves a whole test. Each openZip() writes to the same a.zip, so only the
// latest set of entries is there to read.
class ZipArchiveTest : public ::testing::Test {
protected:
    // Opens an archive of the entries.
    bool openZip(const std::vector<ZipEntry>& entries) {
        const std::string path = dir.file("a.zip");
        return testsupport::writeBytes(path, testsupport::makeZip(entries)) && zip.open(path);
    }
    // The current entry's data read in pieces of `piece` bytes; the last
    // read's result in `last`.
    std::string readAll(std::size_t piece, long& last) {
        // Positive results are byte counts and get appended. The first result of zero or less ends
        // the loop and stays in last, where the caller can tell a normal end from an error.
        std::string out;
        std::vector<char> buf(piece);
        while ((last = zip.read(buf.data(), buf.size())) > 0) out.append(buf.data(), static_cast<std::size_t>(last));
        return out;
    }

    testsupport::TempDir dir;
    // Declared after dir and so destroyed before it, while the folder still exists.
    ZipArchive zip;
};

TEST_F(ZipArchiveTest, WalksEntriesInOrderAndReadsStoredAndDeflatedData) {
    std::string big;
    // 7 and 26 share no factor, so the text runs through all 26 letters before it repeats: a, h,
    // o, v, c and so on.
    for (int i = 0; i < 20000; ++i) big += static_cast<char>('a' + (i * 7) % 26);
    // The false makes b.txt a stored entry. The 20000 bytes of a.png need several reads of 8192.
    ASSERT_TRUE(openZip({ZipEntry::folder("pics/"), ZipEntry::file("pics/a.png", big),
                         ZipEntry::file("b.txt", "plain", false), ZipEntry::file("empty", "")}));
    std::uint64_t count = 0;
    ASSERT_TRUE(zip.entryCount(count));
    EXPECT_EQ(count, 4u);
    ASSERT_TRUE(zip.first());
    std::vector<std::string> names;
    std::vector<std::string> data;
    do {
        engine::ZipEntryInfo info;
        ASSERT_TRUE(zip.entryInfo(info));
        names.push_back(info.name);
        // The folder entry is opened and read like a file; it yields no bytes and a normal end.
        ASSERT_TRUE(zip.openEntry());
        long last = 0;
        // One byte at a time for one entry: pieces smaller than the data only cost reads.
        data.push_back(readAll(info.name == "b.txt" ? 1 : 8192, last));
        EXPECT_EQ(last, ZipArchive::kEnd) << info.name;
        zip.closeEntry();
    } while (zip.next());
    EXPECT_EQ(names, (std::vector<std::string>{"pics/", "pics/a.png", "b.txt", "empty"}));
    // EXPECT_TRUE keeps a mismatch from printing all 20000 letters.
    EXPECT_TRUE(data == (std::vector<std::string>{"", big, "plain", ""}));
}

TEST_F(ZipArchiveTest, DataBeyondTheDeclaredSizeOrWithAWrongCrcIsRefused) {
    struct Case {
        const char* what;
        ZipEntry entry;
        // False where openEntry() itself must refuse the entry; result is then not looked at.
        bool opens;
        long result;
    };
    ZipEntry longer = ZipEntry::file("x", std::string(5000, 'x'));
    // 5000 bytes come out of the packed data, but no more than the 100 declared may be handed
    // over.
    longer.declaredSize = 100;
    ZipEntry shorter = ZipEntry::file("x", std::string(100, 'x'));
    // Here the data ends 4900 bytes early, which counts as damage and not as a normal end.
    shorter.declaredSize = 5000;
    ZipEntry badCrc = ZipEntry::file("x", "hello");
    // The CRC covers the whole data, so the entry still opens and the mismatch shows up while
    // reading.
    badCrc.crc = 1234;
    ZipEntry storedLonger = ZipEntry::file("x", std::string(300, 's'), false);
    // Stored data is as long packed as unpacked, so 300 against 10 is noticed at opening, before
    // any read.
    storedLonger.declaredSize = 10;
    ZipEntry encrypted = ZipEntry::file("x", "secret");
    // Bit 0 of a zip entry's flags marks it as encrypted.
    encrypted.flags = 1;
    const std::vector<Case> cases = {{"longer than declared", longer, true, ZipArchive::kTooLong},
                                     {"shorter than declared", shorter, true, ZipArchive::kDamaged},
                                     {"wrong CRC", badCrc, true, ZipArchive::kDamaged},
                                     {"stored, sizes differ", storedLonger, false, 0},
                                     {"encrypted", encrypted, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(openZip({c.entry}));
        ASSERT_TRUE(zip.first());
        ASSERT_EQ(zip.openEntry(), c.opens);
        if (!c.opens) continue;
        long last = 0;
        const std::string got = readAll(8192, last);
        EXPECT_EQ(last, c.result);
        // Holds for all three entries that open: 100 bytes declared, 100 bytes present, and the 5
        // of "hello".
        EXPECT_LE(got.size(), 100u);
        zip.close();
    }
}

TEST_F(ZipArchiveTest, NamesOfTheBufferSizeOrWithANulAreRefusedNotCut) {
    // The length 3 keeps what follows the NUL; without it the string would end after "a".
    const std::string nul("a\0b", 3);
    // 511 characters and a closing NUL just fill 512 bytes, so 511 is the longest name that can be
    // read.
    for (const auto& [name, readable] : std::vector<std::pair<std::string, bool>>{
             {std::string(511, 'n'), true}, {std::string(512, 'n'), false}, {std::string(600, 'n'), false}, {nul, false}}) {
        SCOPED_TRACE(name.size());
        // The archive of the previous round is still open here, so open() has to replace it.
        ASSERT_TRUE(openZip({ZipEntry::file(name, "d")}));
        ASSERT_TRUE(zip.first());
        engine::ZipEntryInfo info;
        EXPECT_EQ(zip.entryInfo(info), readable);
        if (readable) {
            EXPECT_EQ(info.name, name);
        }
    }
}

TEST_F(ZipArchiveTest, WhatIsNoArchiveDoesNotOpen) {
    const std::string path = dir.file("junk.zip");
    // Begins like a local file header but has no central directory, so the signature alone must
    // not be enough.
    ASSERT_TRUE(testsupport::writeBytes(path, "PK\x03\x04 not really a zip at all"));
    EXPECT_FALSE(zip.open(path));
    EXPECT_FALSE(zip.open(dir.file("missing.zip")));
    std::uint64_t count = 0;
    // After a failed open there is no archive behind the object, and its calls report failure.
    EXPECT_FALSE(zip.entryCount(count));
    EXPECT_FALSE(zip.first());
    char c;
    EXPECT_EQ(zip.read(&c, 1), ZipArchive::kReadError);
}

} // namespace
