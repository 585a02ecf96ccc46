/*
 * Exercises the store of user settings: typed values are set, flushed to a plist in the writable
 * folder and read back. The store is a singleton, and restart() destroys it so that later reads
 * come from disk instead of memory. Other tests write, cut short or replace the main file and its
 * backup by hand, then check which values survive and what is logged.
 */
#include <filesystem>

#include "PlatformFixture.h"
#include "engine/platform/PropertyList.h"

using namespace engine;

namespace {

class UserDefaultTest : public PlatformTest {
protected:
    // Fetched anew on each call, since restart() destroys the instance and a pointer kept from
    // before would dangle.
    UserDefault* ud() { return UserDefault::getInstance(); }
    // Drops the in-memory store, as quitting the game would.
    UserDefault* restart() {
        // Destroying does not flush: a bgMusic of 5 set after a flush of 1 reads as 1 again.
        UserDefault::destroyInstance();
        return UserDefault::getInstance();
    }
    std::string mainFile() { return writable() + "UserDefault.xml"; }
};

TEST_F(UserDefaultTest, FlushedValuesSurviveARestart) {
    EXPECT_EQ(ud()->getFilePath(), mainFile());
    // Nothing is stored yet, so the getters give their defaults: 0 and the empty string when none
    // is passed, otherwise the caller's own.
    EXPECT_EQ(ud()->getIntegerForKey("bgMusic"), 0);
    EXPECT_TRUE(ud()->getBoolForKey("AudioOpen", true));
    EXPECT_EQ(ud()->getStringForKey("DeviceToken"), "");

    ud()->setIntegerForKey("bgMusic", 1);
    // The smallest 32-bit int, written as a difference because 2147483648 does not fit an int and
    // so cannot simply be negated.
    ud()->setIntegerForKey("neg", -2147483647 - 1);
    ud()->setBoolForKey("down_1.0.3_7", true);
    ud()->setBoolForKey("AudioOpen", false);
    // The comparisons after the restart are exact, so the file must hold enough digits: up to 9
    // for a float and 17 for a double such as 1.0 / 3.
    ud()->setFloatForKey("f", 0.1f);
    ud()->setDoubleForKey("d", 1e-300);
    ud()->setDoubleForKey("third", 1.0 / 3);
    // An XML parser turns a raw \r\n into \n, so the \r survives only if it is written escaped, as
    // the & and < must be.
    ud()->setStringForKey("uname", "张三 <a&b> \"q\"\r\n");
    ud()->setStringForKey("pwd", "");
    ASSERT_TRUE(ud()->flush());
    ud()->setIntegerForKey("bgMusic", 5); // never flushed

    UserDefault* u = restart();
    EXPECT_EQ(u->getIntegerForKey("bgMusic"), 1);
    EXPECT_EQ(u->getIntegerForKey("neg"), -2147483647 - 1);
    EXPECT_TRUE(u->getBoolForKey("down_1.0.3_7"));
    EXPECT_FALSE(u->getBoolForKey("AudioOpen", true));
    EXPECT_EQ(u->getFloatForKey("f"), 0.1f);
    EXPECT_EQ(u->getDoubleForKey("d"), 1e-300);
    EXPECT_EQ(u->getDoubleForKey("third"), 1.0 / 3);
    EXPECT_EQ(u->getStringForKey("uname"), "张三 <a&b> \"q\"\r\n");
    // A stored empty string is a value, so the default must not replace it.
    EXPECT_EQ(u->getStringForKey("pwd", "unset"), "");

    // The file is a plist of strings.
    Dictionary* onDisk = PropertyList::readDictionaryFromFile(mainFile());
    ASSERT_NE(onDisk, nullptr);
    EXPECT_EQ(onDisk->valueForKey("bgMusic"), "1");
    EXPECT_EQ(onDisk->valueForKey("AudioOpen"), "false");
}

TEST_F(UserDefaultTest, TextThatIsNotOfTheAskedTypeGivesTheDefault) {
    put(mainFile(), "<plist><dict>"
                    "<key>word</key><string>abc</string>"
                    "<key>num</key><string> 12 </string>"
                    "<key>real</key><real>2.5</real>"
                    "<key>big</key><integer>99999999999</integer>"
                    "<key>yes</key><true/>"
                    "<key>no</key><string>No</string>"
                    "<key>nested</key><dict/>"
                    "</dict></plist>");
    EXPECT_EQ(ud()->getIntegerForKey("word", 9), 9);
    // Spaces around a number are ignored.
    EXPECT_EQ(ud()->getIntegerForKey("num", 9), 12);
    // 2.5 is not cut to 2: text that is not a whole number gives the default.
    EXPECT_EQ(ud()->getIntegerForKey("real", 9), 9);
    EXPECT_EQ(ud()->getIntegerForKey("big", 9), 9) << "out of range";
    EXPECT_EQ(ud()->getDoubleForKey("real"), 2.5);
    EXPECT_TRUE(ud()->getBoolForKey("yes"));
    EXPECT_EQ(ud()->getIntegerForKey("yes"), 1);
    // "No" is recognised in mixed case and beats the default true, while "abc" on the next line
    // says neither yes nor no and leaves the default.
    EXPECT_FALSE(ud()->getBoolForKey("no", true));
    EXPECT_TRUE(ud()->getBoolForKey("word", true));
    EXPECT_TRUE(ud()->getBoolForKey("num"));
    EXPECT_EQ(ud()->getStringForKey("nested", "none"), "none");
    EXPECT_TRUE(logged("\"nested\" holds no plain value"));
}

TEST_F(UserDefaultTest, AnInterruptedWriteLosesNothingFlushedBefore) {
    ud()->setStringForKey("uname", "first");
    ud()->setIntegerForKey("bgMusic", 1);
    ASSERT_TRUE(ud()->flush());
    std::string good = slurp(mainFile());

    // Cut short before the rename: a half-written temporary file is left.
    put(writable() + ".UserDefault.xml.tmp-Ab12Cd", good.substr(0, good.size() / 2));
    UserDefault* u = restart();
    // The half-written temporary file must not be taken in place of the intact main file.
    EXPECT_EQ(u->getStringForKey("uname"), "first");
    EXPECT_EQ(u->getIntegerForKey("bgMusic"), 1);

    // Cut short after the rename, before the data reached the disk: the main
    // file itself is truncated. The backup still holds the last flush.
    put(mainFile(), good.substr(0, good.size() / 2));
    // Emptied so that the backup message checked below can only come from this restart.
    logs.clear();
    u = restart();
    EXPECT_EQ(u->getStringForKey("uname"), "first");
    EXPECT_EQ(u->getIntegerForKey("bgMusic"), 1);
    EXPECT_TRUE(logged("is damaged; read the backup"));
    // The next flush writes a sound main file again.
    u->setStringForKey("uname", "second");
    // bgMusic came from the backup and is not set again, yet this flush has to write it along with
    // the new uname.
    ASSERT_TRUE(u->flush());
    Dictionary* onDisk = PropertyList::readDictionaryFromFile(mainFile());
    ASSERT_NE(onDisk, nullptr);
    EXPECT_EQ(onDisk->valueForKey("uname"), "second");
    EXPECT_EQ(onDisk->valueForKey("bgMusic"), "1");

    // An empty main file (zero length after a crash) is the same case.
    put(mainFile(), "");
    // With the main file empty, "second" can only come from the backup, so the backup must have
    // followed the latest flush too.
    EXPECT_EQ(restart()->getStringForKey("uname"), "second");
}

TEST_F(UserDefaultTest, ADamagedFileWithoutBackupReadsEmptyAndIsRewritten) {
    // Cut inside a closing tag. The 1 that could still be made out is not salvaged: the getter
    // below gives its default 7.
    put(mainFile(), "<plist><dict><key>bgMusic</key><string>1</str");
    UserDefault* u = ud();
    EXPECT_TRUE(logged("is damaged and has no sound backup"));
    EXPECT_EQ(u->getIntegerForKey("bgMusic", 7), 7);
    u->setIntegerForKey("effectMusic", 1);
    ASSERT_TRUE(u->flush());
    logs.clear();
    u = restart();
    EXPECT_FALSE(logged("damaged"));
    EXPECT_EQ(u->getIntegerForKey("effectMusic"), 1);

    // Both copies damaged: still empty, never a crash.
    put(mainFile(), "junk");
    put(mainFile() + ".bak", "<plist>");
    // The 1 flushed earlier was overwritten in both copies, so the default 3 comes back.
    EXPECT_EQ(restart()->getIntegerForKey("effectMusic", 3), 3);
}

TEST_F(UserDefaultTest, KeysWrittenByAnotherWriterAreSeenAndKept) {
    ud()->setIntegerForKey("bgMusic", 1);
    ASSERT_TRUE(ud()->flush());
    ud()->setStringForKey("serverName", "S1"); // not flushed yet

    // The Java shell rewrites the file with its push token (and an older
    // value of a key we changed since).
    put(mainFile(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                    "<key>bgMusic</key><string>1</string>"
                    "<key>serverName</key><string>old</string>"
                    "<key>DeviceToken</key><string>tok-123</string>"
                    "</dict></plist>\n");
    // Read without a restart: the store picks up the rewritten file by itself, as this key was
    // never set here.
    EXPECT_EQ(ud()->getStringForKey("DeviceToken"), "tok-123");
    // A change not yet flushed wins over the file, which says "old".
    EXPECT_EQ(ud()->getStringForKey("serverName"), "S1");
    ASSERT_TRUE(ud()->flush());

    UserDefault* u = restart();
    // The flush merged both sides: the other writer's token is kept although this store never set
    // it.
    EXPECT_EQ(u->getStringForKey("DeviceToken"), "tok-123");
    EXPECT_EQ(u->getStringForKey("serverName"), "S1");
    EXPECT_EQ(u->getIntegerForKey("bgMusic"), 1);
}

TEST_F(UserDefaultTest, RefusesKeysAndValuesTheFileCannotHold) {
    ud()->setStringForKey("good", "kept");
    // XML 1.0 cannot hold the control character 7, not even as a reference. The refused call
    // leaves the earlier value in place.
    ud()->setStringForKey("good", "bell\x07");
    // The byte 0xff never occurs in valid UTF-8.
    ud()->setStringForKey("bad\xff", "x");
    ud()->setStringForKey("", "x");
    EXPECT_EQ(ud()->getStringForKey("good"), "kept");
    EXPECT_TRUE(logged("refused key \"good\""));
    EXPECT_TRUE(logged("refused an empty key"));
    ASSERT_TRUE(ud()->flush());
    EXPECT_EQ(restart()->getStringForKey("good"), "kept");
}

TEST_F(UserDefaultTest, FollowsTheWritableFolderAfterAReset) {
    ud()->setIntegerForKey("bgMusic", 1);
    ASSERT_TRUE(ud()->flush());
    testsupport::TempDir other;
    // Set before the restart, so that the new instance takes its file path from this folder.
    FileUtils::getInstance()->setWritablePath(other.path());
    UserDefault* u = restart();
    EXPECT_EQ(u->getFilePath(), other.path() + "/UserDefault.xml");
    EXPECT_EQ(u->getIntegerForKey("bgMusic"), 0);
    EXPECT_FALSE(logged("damaged")) << "a missing file is a fresh install, not damage";
    // Nothing was set since the restart, yet flush() still creates the file.
    ASSERT_TRUE(u->flush());
    EXPECT_TRUE(std::filesystem::exists(other.path() + "/UserDefault.xml"));
}

} // namespace
