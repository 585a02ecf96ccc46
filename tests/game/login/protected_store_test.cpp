// Secrets kept for a later login: apart from the user defaults, owner-only,
// never logged, and through whatever backend the shell gives.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <map>
#include <sstream>

#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "platform/ProtectedStore.h"
#include "support/FakePlatformConfig.h"
#include "support/Harness.h"

namespace {

// The store is a singleton shared by the tests, while the harness and its writable path are new
// for each one. Members are built in the order declared, so the harness must stay above the config
// that takes its path.
class ProtectedStoreTest : public ::testing::Test {
protected:
    testsupport::Harness harness;
    testsupport::FakePlatformConfig config{harness.writablePath()};
    ProtectedStore* store = ProtectedStore::getInstance();
};

// Keeps the secrets in a map owned by the test, so they can be inspected after the store has taken
// the backend over. The map must outlive the backend's use.
struct MapBackend : ProtectedStore::Backend {
    std::map<std::string, std::string>* values;
    explicit MapBackend(std::map<std::string, std::string>* v) : values(v) {}
    bool put(const std::string& k, const std::string& s) override {
        (*values)[k] = s;
        return true;
    }
    std::optional<std::string> get(const std::string& k) override {
        auto it = values->find(k);
        if (it == values->end()) return std::nullopt;
        return it->second;
    }
    bool remove(const std::string& k) override { return values->erase(k) > 0; }
};

// A file that cannot be opened gives an empty string, not an error.
std::string fileText(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

} // namespace

TEST_F(ProtectedStoreTest, TheStandInKeepsSecretsInAnOwnerOnlyFileOfTheirOwn) {
    EXPECT_FALSE(store->hasSecret("pwd0"));
    EXPECT_EQ(store->getSecret("pwd0"), "");
    // The markup characters would break a property list if written unescaped, so reading the same
    // text back covers the escaping.
    ASSERT_TRUE(store->putSecret("pwd0", "s3cret & <more>"));
    ASSERT_TRUE(store->putSecret("pwd1", "another"));
    EXPECT_EQ(store->getSecret("pwd0"), "s3cret & <more>");
    EXPECT_TRUE(store->hasSecret("pwd1"));

    struct stat st {};
    ASSERT_EQ(::stat(ProtectedStore::standInPath().c_str(), &st), 0);
    // The mask drops the file type bits and leaves the permissions: read and write for the owner,
    // nothing for others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // A default is stored and flushed so that there is a defaults file to search. With no file the
    // text would be empty and the search would pass without proving anything.
    engine::UserDefault::getInstance()->setStringForKey("uname0", "someone@example.com");
    engine::UserDefault::getInstance()->flush();
    EXPECT_EQ(fileText(engine::UserDefault::getInstance()->getFilePath()).find("s3cret"), std::string::npos);
    EXPECT_FALSE(harness.logContains("s3cret"));

    EXPECT_TRUE(store->removeSecret("pwd0"));
    EXPECT_FALSE(store->hasSecret("pwd0"));
    EXPECT_EQ(store->getSecret("pwd1"), "another");
    // Removing a key that is already gone still counts as success.
    EXPECT_TRUE(store->removeSecret("pwd0"));

    // Text a property list cannot hold is refused, not stored mangled.
    EXPECT_FALSE(store->putSecret("pwd2", std::string("a\x01b", 3)));
    EXPECT_FALSE(store->putSecret("", "x"));
}

TEST_F(ProtectedStoreTest, TheShellsBackendTakesOver) {
    std::map<std::string, std::string> values;
    store->setBackend(std::make_unique<MapBackend>(&values));
    ASSERT_TRUE(store->putSecret("pwd0", "kept by the shell"));
    EXPECT_EQ(values["pwd0"], "kept by the shell");
    EXPECT_FALSE(engine::FileUtils::getInstance()->isFileExist(ProtectedStore::standInPath()));
    EXPECT_EQ(store->getSecret("pwd0"), "kept by the shell");
    store->setBackend(nullptr);
    EXPECT_FALSE(store->hasSecret("pwd0"));
}
