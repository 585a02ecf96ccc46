// Secrets kept for a later login: only their sealed form leaves the store,
// nothing is kept without a key store, and a sealed text that does not open
// reads as nothing with a log line.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/jni/JniHelper.h"
#include "platform/ProtectedStore.h"
#include "support/FakePlatformKeyStore.h"
#include "support/Harness.h"

namespace {

class ProtectedStoreTest : public ::testing::Test {
protected:
    testsupport::Harness harness;
    ProtectedStore* store = ProtectedStore::getInstance();
};

} // namespace

TEST_F(ProtectedStoreTest, ASecretIsKeptSealedAndOpensAgain) {
    store->setKeyStore(std::make_unique<testsupport::FakePlatformKeyStore>());
    const std::string secret = "s3cret & <more> 密码";
    const auto sealed = store->protect(secret);
    ASSERT_TRUE(sealed);
    EXPECT_TRUE(ProtectedStore::isProtected(*sealed));
    EXPECT_EQ(sealed->rfind(ProtectedStore::kSealedPrefix, 0), 0u);
    EXPECT_EQ(sealed->find("s3cret"), std::string::npos);
    EXPECT_EQ(store->reveal(*sealed, "pwd"), secret);
    // Each sealing is its own; both open.
    const auto again = store->protect(secret);
    ASSERT_TRUE(again);
    EXPECT_EQ(store->reveal(*again, "pwd"), secret);

    EXPECT_FALSE(ProtectedStore::isProtected("plain-pw"));
    EXPECT_FALSE(ProtectedStore::isProtected(""));
    EXPECT_FALSE(harness.logContains("s3cret"));
}

TEST_F(ProtectedStoreTest, WhatDoesNotOpenReadsAsNothingWithALogLine) {
    store->setKeyStore(std::make_unique<testsupport::FakePlatformKeyStore>());
    const auto sealed = store->protect("pw-123456");
    ASSERT_TRUE(sealed);
    std::string damaged = *sealed;
    damaged[damaged.size() - 3] = damaged[damaged.size() - 3] == 'a' ? 'b' : 'a';
    for (const std::string& text : {damaged, std::string(ProtectedStore::kSealedPrefix), std::string("sealed1:zz"),
                                    std::string("plain-pw")}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(store->reveal(text, "\"key3\""), std::nullopt);
    }
    EXPECT_TRUE(harness.logContains("ProtectedStore: the protected value of \"key3\" does not open"));

    // Another key (a new key store) cannot open it either.
    store->setKeyStore(std::make_unique<testsupport::FakePlatformKeyStore>());
    EXPECT_EQ(store->reveal(*sealed, "pwd"), std::nullopt);
    for (const std::string& line : harness.logLines()) EXPECT_EQ(line.find("pw-123456"), std::string::npos) << line;
}

TEST_F(ProtectedStoreTest, WithoutAKeyStoreNothingIsKept) {
    // No JVM: the shell's key store cannot be reached.
    EXPECT_EQ(store->protect("pw-123456"), std::nullopt);
    EXPECT_TRUE(harness.logContains("ProtectedStore: the key store cannot protect a secret, it is not kept"));
    EXPECT_EQ(store->reveal("sealed1:AAAA", "pwd"), std::nullopt);

    // A key store that refuses is the same.
    auto state = std::make_shared<testsupport::FakePlatformKeyStore::State>();
    state->refuse = true;
    store->setKeyStore(std::make_unique<testsupport::FakePlatformKeyStore>(state));
    EXPECT_EQ(store->protect("pw-123456"), std::nullopt);
    EXPECT_EQ(state->seals, 1);
    EXPECT_FALSE(harness.logContains("pw-123456"));
}
