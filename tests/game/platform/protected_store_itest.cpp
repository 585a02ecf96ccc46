// Passwords at rest through the real bridge: the library hands them to the
// shell's key store in a Java VM (AES-GCM under a key in the shell's own
// owner-only PKCS12 store) and keeps only the cipher text.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/Values.h"
#include "engine/platform/UserDefault.h"
#include "login/AccountSite.h"
#include "login/MoreAccountLayer.h"
#include "platform/ProtectedStore.h"
#include "support/FakePlatformFixture.h"

namespace {

namespace fs = std::filesystem;

class ShellKeyStoreTest : public testsupport::FakePlatformTest {
protected:
    static std::string raw(const std::string& key) { return engine::UserDefault::getInstance()->getStringForKey(key); }
    static void put(const std::string& key, const std::string& value) {
        engine::UserDefault::getInstance()->setStringForKey(key, value);
    }
    static unsigned mode(const fs::path& p) {
        struct stat st {};
        return ::stat(p.c_str(), &st) == 0 ? st.st_mode & 0777 : 0;
    }
    // The files under folder whose bytes hold text.
    static std::vector<std::string> filesHolding(const fs::path& folder, const std::string& text) {
        std::vector<std::string> out;
        std::error_code ec;
        for (const auto& e : fs::recursive_directory_iterator(folder, ec)) {
            if (!e.is_regular_file()) continue;
            std::ifstream in(e.path(), std::ios::binary);
            std::ostringstream bytes;
            bytes << in.rdbuf();
            if (bytes.str().find(text) != std::string::npos) out.push_back(e.path().string());
        }
        return out;
    }
    fs::path writable() { return fs::path(harness().tempDir().path()); }
};

} // namespace

TEST_F(ShellKeyStoreTest, OnlyCipherTextReachesTheDiskAndThePasswordsComeBack) {
    const std::string keys = useShellKeyStore();
    ASSERT_FALSE(keys.empty());
    AccountSite::saveAccount("me@x.y", "Pw-Secret-1");
    MoreAccountLayer::writeUserAndPwd("me@x.y", "Pw-Secret-1");
    MoreAccountLayer::writeUserAndPwd("b@x.y", "Pw-Secret-2 密码");

    for (const char* key : {"pwd", "key0", "key1"}) {
        SCOPED_TRACE(key);
        EXPECT_TRUE(ProtectedStore::isProtected(raw(key)));
        EXPECT_EQ(raw(key).find("Pw-Secret"), std::string::npos);
    }
    // Nonce, cipher text and tag: more than the password itself.
    EXPECT_GT(raw("pwd").size(), std::string(ProtectedStore::kSealedPrefix).size() + 40);
    EXPECT_NE(raw("key0").substr(8), raw("pwd").substr(8));  // a fresh nonce each time

    EXPECT_EQ(AccountSite::readPassword("pwd"), "Pw-Secret-1");
    engine::Array* slots = MoreAccountLayer::readAllUserAndPwd();
    ASSERT_EQ(slots->count(), 2u);
    EXPECT_EQ(slots->objectAt<engine::Dictionary>(1)->valueForKey("pwd"), "Pw-Secret-2 密码");

    // Neither the game's writable folder (user defaults included), nor the
    // key store's folder, nor the log holds a password.
    engine::UserDefault::getInstance()->flush();
    EXPECT_EQ(filesHolding(writable(), "Pw-Secret"), std::vector<std::string>{});
    EXPECT_FALSE(harness().logContains("Pw-Secret"));

    // The key store is the shell's own, owner-only, outside the writable folder.
    EXPECT_EQ(mode(keys), 0700u);
    for (const char* file : {"keys.p12", "keys.pass"}) {
        SCOPED_TRACE(file);
        EXPECT_EQ(mode(fs::path(keys) / file), 0600u);
    }
    EXPECT_GT(fs::file_size(fs::path(keys) / "keys.p12"), 0u);
    const std::string userDefaults = engine::UserDefault::getInstance()->getFilePath();
    EXPECT_EQ(fs::path(userDefaults).parent_path().string().find(keys), std::string::npos);
}

TEST_F(ShellKeyStoreTest, APlainValueIsMigratedAndWhatDoesNotOpenReadsAsEmpty) {
    ASSERT_FALSE(useShellKeyStore().empty());
    put("user0", "old@x.y");
    put("key0", "plain-pw0");
    EXPECT_EQ(AccountSite::readPassword("key0"), "plain-pw0");
    const std::string sealed = raw("key0");
    EXPECT_TRUE(ProtectedStore::isProtected(sealed));
    EXPECT_EQ(filesHolding(writable(), "plain-pw0"), std::vector<std::string>{});
    EXPECT_EQ(AccountSite::readPassword("key0"), "plain-pw0");

    // A damaged cipher text: empty, with a log line.
    std::string damaged = sealed;
    const std::size_t at = damaged.size() / 2;
    damaged[at] = damaged[at] == 'A' ? 'B' : 'A';
    put("pwd", damaged);
    EXPECT_EQ(AccountSite::readPassword("pwd"), "");
    EXPECT_TRUE(harness().logContains("ProtectedStore: the protected value of \"pwd\" does not open"));
    put("pwd", std::string(ProtectedStore::kSealedPrefix) + "not base64 at all!");
    EXPECT_EQ(AccountSite::readPassword("pwd"), "");

    // Under another key store (another key) it does not open; back in its
    // own, read afresh from the disk, it does.
    ASSERT_FALSE(useShellKeyStore("other-keys").empty());
    EXPECT_EQ(AccountSite::readPassword("key0"), "");
    ASSERT_TRUE(AccountSite::writePassword("key1", "pw-under-other"));
    ASSERT_FALSE(useShellKeyStore().empty());
    EXPECT_EQ(AccountSite::readPassword("key0"), "plain-pw0");
    EXPECT_EQ(AccountSite::readPassword("key1"), "");
}

TEST_F(ShellKeyStoreTest, AKeyStoreThatCannotBeMadeKeepsNoPassword) {
    // Its folder's place is taken by a file: no key, so no password is kept.
    const std::string keys = useShellKeyStore("taken");
    ASSERT_FALSE(keys.empty());
    std::ofstream(keys) << "not a folder";
    AccountSite::saveAccount("me@x.y", "Pw-Secret-3");
    EXPECT_EQ(raw("uname"), "me@x.y");
    EXPECT_EQ(raw("pwd"), "");
    EXPECT_EQ(AccountSite::readPassword("pwd"), "");
    EXPECT_EQ(filesHolding(writable(), "Pw-Secret"), std::vector<std::string>{});
    EXPECT_TRUE(harness().logContains("ProtectedStore: the key store cannot protect a secret, it is not kept"));
}
