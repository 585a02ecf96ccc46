// The saved publisher accounts in the user defaults: five slots, names in
// plain text, passwords only in protected form (sealed by the platform's key
// store; a test key store stands in for the shell's here).
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Values.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "login/AccountSite.h"
#include "login/MoreAccountLayer.h"
#include "platform/ProtectedStore.h"
#include "support/FakePlatformKeyStore.h"
#include "support/Harness.h"

namespace {

// Stores accounts through MoreAccountLayer and AccountSite, then looks at the result twice:
// through their own readers, and as raw strings in the user defaults or the file behind them. Slot
// n uses the entries "user" and "key" followed by n, while the last login uses "uname" and "pwd".
// The fake key store and the fixture share one state object, through which a test makes sealing
// refuse or counts the seals.
class AccountSlotsTest : public ::testing::Test {
protected:
    void SetUp() override {
        harness = std::make_unique<testsupport::Harness>();
        // The store takes over the fake here, so the fixture keeps just the shared state. Setting
        // keys->refuse later still reaches the installed fake.
        ProtectedStore::getInstance()->setKeyStore(std::make_unique<testsupport::FakePlatformKeyStore>(keys));
    }
    void TearDown() override { harness.reset(); }
    // Flattens the account list into name and password pairs, so one comparison covers order,
    // content and count. A slot whose password does not open is missing from the list, so a
    // position here need not be the slot number.
    std::vector<std::pair<std::string, std::string>> all() {
        std::vector<std::pair<std::string, std::string>> out;
        for (engine::Ref* r : *MoreAccountLayer::readAllUserAndPwd()) {
            auto* d = static_cast<engine::Dictionary*>(r);
            out.emplace_back(d->valueForKey("user"), d->valueForKey("pwd"));
        }
        return out;
    }
    // Flushes first, so values still pending in memory are part of the text. Use diskText()
    // instead when the question is whether the tested code flushed by itself.
    std::string fileText() {
        engine::UserDefault::getInstance()->flush();
        std::ifstream in(engine::UserDefault::getInstance()->getFilePath());
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Gives the stored string without opening it, so a password shows in its sealed form. A
    // cleared entry reads as empty.
    static std::string raw(const std::string& key) { return engine::UserDefault::getInstance()->getStringForKey(key); }
    // The text on disk, without a flush of ours.
    std::string diskText() {
        std::ifstream in(engine::UserDefault::getInstance()->getFilePath());
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    std::unique_ptr<testsupport::Harness> harness;
    std::shared_ptr<testsupport::FakePlatformKeyStore::State> keys =
        std::make_shared<testsupport::FakePlatformKeyStore::State>();
};

} // namespace

TEST_F(AccountSlotsTest, ASixthAccountReplacesSlotZeroAndAKnownOneIsUpdatedInPlace) {
    // Fills slots 0 to 4 in order, so account number i lands in slot i - 1, for example u3 in slot
    // 2.
    for (int i = 1; i <= 5; ++i) MoreAccountLayer::writeUserAndPwd("u" + std::to_string(i), "pw" + std::to_string(i));
    // A name that is already stored keeps its slot and just gets the new password.
    MoreAccountLayer::writeUserAndPwd("u3", "new3");
    EXPECT_EQ(all(), (std::vector<std::pair<std::string, std::string>>{
                         {"u1", "pw1"}, {"u2", "pw2"}, {"u3", "new3"}, {"u4", "pw4"}, {"u5", "pw5"}}));
    // With five slots taken and u6 unknown, slot 0 is overwritten: u1 is lost and the count stays
    // at five.
    MoreAccountLayer::writeUserAndPwd("u6", "pw6");
    EXPECT_EQ(all().front(), (std::pair<std::string, std::string>{"u6", "pw6"}));
    EXPECT_EQ(all().size(), 5u);

    engine::Dictionary* slot = MoreAccountLayer::readUserAndPwd(2);
    EXPECT_EQ(slot->valueForKey("userkey"), "user2");
    EXPECT_EQ(slot->valueForKey("pwdkey"), "key2");
    // A slot number outside 0 to 4 gives an empty dictionary rather than null, which is why
    // count() can be called on it directly.
    EXPECT_EQ(MoreAccountLayer::readUserAndPwd(5)->count(), 0u);
    EXPECT_EQ(MoreAccountLayer::readUserAndPwd(-1)->count(), 0u);

    // Names stay in the user defaults; passwords only in the protected store.
    const std::string file = fileText();
    // Finding the name proves that the file was really read; on an empty text the password
    // searches below would pass without testing anything.
    EXPECT_NE(file.find("u6"), std::string::npos);
    // One overwritten password, one from the newest account and one updated in place.
    for (const char* pw : {"pw1", "pw6", "new3"}) EXPECT_EQ(file.find(pw), std::string::npos) << pw;
    EXPECT_TRUE(ProtectedStore::isProtected(raw("key0")));
    EXPECT_EQ(ProtectedStore::getInstance()->reveal(raw("key0"), "key0"), "pw6");
}

TEST_F(AccountSlotsTest, DeletingASlotClosesTheGap) {
    MoreAccountLayer::writeUserAndPwd("a", "1");
    MoreAccountLayer::writeUserAndPwd("b", "2");
    MoreAccountLayer::writeUserAndPwd("c", "3");
    // Slot 1 holds b. Removing it moves c from slot 2 to slot 1 and empties both entries of slot
    // 2.
    MoreAccountLayer::deleteUserAndPwd(1);
    EXPECT_EQ(all(), (std::vector<std::pair<std::string, std::string>>{{"a", "1"}, {"c", "3"}}));
    EXPECT_EQ(raw("user1"), "c");
    EXPECT_EQ(raw("user2"), "");
    EXPECT_EQ(raw("key2"), "");
    // The moved password is still sealed under its new key name, and the list above has shown that
    // it opens there as "3".
    EXPECT_TRUE(ProtectedStore::isProtected(raw("key1")));
    // A slot number out of range removes nothing.
    MoreAccountLayer::deleteUserAndPwd(7);
    EXPECT_EQ(all().size(), 2u);
}

TEST_F(AccountSlotsTest, APlainPasswordOfAnEarlierClientIsAcceptedAndWrittenBackProtected) {
    engine::UserDefault* defaults = engine::UserDefault::getInstance();
    defaults->setStringForKey("user0", "old@x.y");
    // The text contains "plain-pw", the other password set here, so one later search of the file
    // covers both.
    defaults->setStringForKey("key0", "plain-pw0");
    defaults->setStringForKey("pwd", "plain-pw");
    defaults->flush();
    // Without this the later check that the text is gone could pass simply because it never
    // reached the disk.
    ASSERT_NE(diskText().find("plain-pw0"), std::string::npos);

    // Reading is what converts: listing the accounts seals "key0", and the read below seals "pwd".
    EXPECT_EQ(all(), (std::vector<std::pair<std::string, std::string>>{{"old@x.y", "plain-pw0"}}));
    EXPECT_EQ(AccountSite::readPassword("pwd"), "plain-pw");
    // Gone from the file at once, without anyone else flushing.
    EXPECT_EQ(diskText().find("plain-pw"), std::string::npos);
    EXPECT_TRUE(ProtectedStore::isProtected(raw("pwd")));
    EXPECT_TRUE(ProtectedStore::isProtected(raw("key0")));
    // Taken after the converting reads, so that the next read can be shown to open the value
    // without sealing it again.
    const int seals = keys->seals;
    EXPECT_EQ(AccountSite::readPassword("pwd"), "plain-pw");
    EXPECT_EQ(keys->seals, seals);  // read, not sealed again
    AccountSite::clearPassword("pwd");
    EXPECT_EQ(raw("pwd"), "");
    EXPECT_EQ(AccountSite::readPassword("pwd"), "");

    // Without a key store the plain value stays as it was (nothing lost).
    keys->refuse = true;
    // Conversion cannot succeed now, so the read must return the plain value and leave the entry
    // alone.
    defaults->setStringForKey("pwd", "plain-pw");
    EXPECT_EQ(AccountSite::readPassword("pwd"), "plain-pw");
    EXPECT_EQ(raw("pwd"), "plain-pw");
}

TEST_F(AccountSlotsTest, ADamagedProtectedPasswordReadsAsEmptyWithALogLine) {
    MoreAccountLayer::writeUserAndPwd("a@x.y", "pw-a");
    AccountSite::saveAccount("a@x.y", "pw-a");
    std::string damaged = raw("pwd");
    // Changes just the last character, to one that surely differs: a final 0 becomes 1, anything
    // else becomes 0. The front of the value stays intact, so it still counts as protected.
    damaged.back() = damaged.back() == '0' ? '1' : '0';
    engine::UserDefault::getInstance()->setStringForKey("pwd", damaged);
    // The prefix matters: without it "zz" would be taken for a plain password and accepted.
    engine::UserDefault::getInstance()->setStringForKey("key0", std::string(ProtectedStore::kSealedPrefix) + "zz");

    EXPECT_EQ(AccountSite::readPassword("pwd"), "");
    EXPECT_TRUE(harness->logContains("ProtectedStore: the protected value of \"pwd\" does not open"));
    EXPECT_EQ(raw("pwd"), damaged);  // left for a later save to replace
    // A slot whose password does not open is not offered.
    EXPECT_TRUE(all().empty());
    EXPECT_TRUE(harness->logContains("ProtectedStore: the protected value of \"key0\" does not open"));
}

TEST_F(AccountSlotsTest, WhenTheKeyStoreRefusesNoPasswordIsKept) {
    keys->refuse = true;
    MoreAccountLayer::writeUserAndPwd("a", "secret");
    AccountSite::saveAccount("a", "secret");
    EXPECT_EQ(raw("key0"), "");
    EXPECT_EQ(raw("pwd"), "");
    // The name is kept although its password could not be sealed; the slot is still not listed, as
    // there is no password to offer.
    EXPECT_EQ(raw("uname"), "a");
    EXPECT_TRUE(all().empty());
    EXPECT_EQ(fileText().find("secret"), std::string::npos);
}

TEST_F(AccountSlotsTest, ReplyCodesReadPerForm) {
    using Form = AccountSite::Form;
    // An empty text means the reply is no failure for that form. The same code differs by form:
    // "6" is an unbound account for Login but two unequal passwords for Register. For Bind, "7"
    // and "12" are no failure, while "x" gets the general text.
    struct Case {
        Form form;
        const char* reply;
        const char* text;  // "" for a reply that names an account
    } cases[] = {
        {Form::Login, "1", "帐号不能为空，请重新输入"},
        {Form::Login, "6", "帐号未绑定"},
        {Form::Login, "7", "网络超时"},
        {Form::Login, "", "网络超时"},
        {Form::Login, "me@x.y", ""},
        {Form::Register, "2", "帐号必须为邮箱地址，请重新输入"},
        {Form::Register, "6", "您两次输入的密码不一致，请重新输入"},
        {Form::Register, "9", "网络延时，请稍后重试。"},
        {Form::Bind, "3", "您输入的账号已存在，请重新输入"},
        {Form::Bind, "7", ""},
        {Form::Bind, "x", "账号绑定异常，请联系客服！"},
        {Form::Bind, "12", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.reply) + " form " + std::to_string(static_cast<int>(c.form)));
        EXPECT_EQ(AccountSite::failureText(c.form, c.reply), c.text);
    }
    // Replies that are not an account give an empty string, so a caller can test for that; an
    // address comes back unchanged.
    EXPECT_EQ(AccountSite::lookedUpAccount("1"), "");
    EXPECT_EQ(AccountSite::lookedUpAccount("2"), "");
    EXPECT_EQ(AccountSite::lookedUpAccount("x"), "");
    EXPECT_EQ(AccountSite::lookedUpAccount("bound@x.y"), "bound@x.y");
}
