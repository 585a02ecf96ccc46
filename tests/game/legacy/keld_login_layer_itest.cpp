// The publisher auto-login layer against a local account site and
// platform: its three ways in, the account site's reply codes, and a reply
// taken as the account name only when it can be one.
#include "legacy/KeldLoginLayer.h"

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "engine/base/Values.h"
#include "engine/labels/LabelTTF.h"
#include "engine/platform/UserDefault.h"
#include "support/OfflineHubTest.h"
#include "game/legacy/LegacySite.h"
#include "game/legacy/LegacyTestSupport.h"
#include "login/AccountSite.h"
#include "login/LoginLayer.h"
#include "login/SelectServerLayer.h"
#include "platform/ProtectedStore.h"
#include "support/FakePlatformConfig.h"
#include "support/FakePlatformKeyStore.h"
#include "support/NodeQuery.h"
#include "ui/GameMessBox.h"

namespace {

// The local site files received forms by path, so these two tell the account check from the game
// login that follows it.
constexpr const char* kAccountPath = "/account/mobile/iphone/user/login.php";
constexpr const char* kGameLoginPath = "/platform/login/getPlayerId";
// The lock held while a login is under way. Cases compare the locked id with it to see whether a
// reply let go.
constexpr int kLock = SocketDataAndLoad::kLoginLockId;

// Requests here really travel to a local site, so replies arrive some frames later and cases wait
// with until instead of stepping a fixed time. The stored login data carries the name: the game
// login sends "guest-9" unless the account site has replaced it.
class KeldLoginLayerTest : public testsupport::OfflineHubTest {
protected:
    void SetUp() override {
        startScene();
        // The site has to be running first, since both base addresses written to the settings
        // below are taken from it.
        ASSERT_TRUE(site.start());
        config = std::make_unique<testsupport::FakePlatformConfig>(harness().writablePath() + "cfg/");
        config->pointPlatformAt(site.platformBase());
        ASSERT_TRUE(config->overrideSettings(R"({"accountSiteLoginBase": ")" + site.accountBase() + "\"}"));
        // In place before a case saves a password.
        ProtectedStore::getInstance()->setKeyStore(std::make_unique<testsupport::FakePlatformKeyStore>());
        back = LoginBackLayer::getInstance();
        ASSERT_NE(back, nullptr);
        mainLayer()->addChild(back);
        // The name set here is the one the game login sends when no account has been saved.
        engine::Dictionary* data = engine::Dictionary::create();
        for (const auto& [k, v] : {std::pair{"id", "3"}, {"uid", "u-1"}, {"login_type", "1"}, {"name", "guest-9"}})
            data->setObject(engine::String::create(v), k);
        back->savaHttpLoginData(data);
        back->saveServerUrlAndPort("127.0.0.1", "9");
        // The background asks for its server list under the same lock: that
        // reply must be in before a case reads the lock.
        ASSERT_TRUE(until([&] {
            auto* servers = testsupport::findFirstOf<SelectServerLayer>(back);
            return servers && !servers->isAwaitingReply();
        }));
    }
    void TearDown() override {
        // The store is one shared instance that outlives the test, so the fake must be taken out
        // again.
        ProtectedStore::getInstance()->setKeyStore(nullptr);
        site.stop();
        testsupport::OfflineHubTest::TearDown();
    }
    // An empty password is not written at all, which leaves the state of a known name without a
    // usable password.
    static void saveAccount(const std::string& name, const std::string& password) {
        engine::UserDefault::getInstance()->setStringForKey(AccountSite::kNameKey, name);
        if (!password.empty()) {
            ASSERT_TRUE(AccountSite::writePassword(AccountSite::kPasswordKey, password));
        }
    }
    KeldLoginLayer* start() {
        KeldLoginLayer* layer = legacytest::build<KeldLoginLayer>();
        // An EXPECT, because a function returning a value cannot use ASSERT.
        EXPECT_NE(layer, nullptr);
        back->addChild(layer);
        return layer;
    }
    // Steps one frame at a time with a short sleep, giving the network threads real time between
    // frames. It returns false after ten seconds, so callers wrap it in an ASSERT. The condition
    // is tested before the deadline, so one that already holds costs no frame.
    bool until(const std::function<bool()>& pred) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!pred()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            harness().stepFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    // Messages are children of SocketDataAndLoad, not of the login scene. They come in child
    // order, and boxes without a label are left out.
    static std::vector<std::string> toasts() {
        std::vector<std::string> out;
        for (engine::Node* c : SocketDataAndLoad::Instance()->getChildren())
            if (auto* box = dynamic_cast<GameMessBox*>(c); box && box->getLabel()) out.push_back(box->getLabel()->getString());
        return out;
    }
    // Reads the latest game login. The marker makes a failed comparison say that no request came,
    // as opposed to an empty name.
    std::string gameLoginName() const {
        auto forms = site.forms(kGameLoginPath);
        return forms.empty() ? std::string("<none>") : forms.back().field("name");
    }
    static std::size_t countOf(const std::string& text) {
        std::size_t n = 0;
        for (const std::string& t : toasts()) n += t == text;
        return n;
    }
    static int locked() { return SocketDataAndLoad::Instance()->getLockedId(); }

    legacytest::LegacySite site;
    std::unique_ptr<testsupport::FakePlatformConfig> config;
    LoginBackLayer* back = nullptr;
};

TEST_F(KeldLoginLayerTest, WithoutASavedAccountTheGameLoginGoesOnAtOnce) {
    start();
    ASSERT_TRUE(until([&] { return !site.forms(kGameLoginPath).empty(); }));
    EXPECT_EQ(gameLoginName(), "guest-9");
    // Checked once the game login has arrived, so the account site was passed over and is not
    // merely late.
    EXPECT_TRUE(site.forms(kAccountPath).empty());
}

TEST_F(KeldLoginLayerTest, ASavedNameWithoutAPasswordOpensTheLoginDialog) {
    saveAccount("caocao@wei.cn", "");
    KeldLoginLayer* layer = start();
    EXPECT_EQ(toasts().back(), "账号会话已过期,请重新登录");
    EXPECT_NE(testsupport::findFirstOf<LoginLayer>(back), nullptr);
    EXPECT_NE(layer->getParent(), nullptr) << "added after its set-up";
    // Gives a wrongly sent request some frames to show up before the site is checked.
    harness().stepFrames(10);
    EXPECT_TRUE(site.forms(kAccountPath).empty());
}

TEST_F(KeldLoginLayerTest, TheAccountSitesRepliesAndWhatCountsAsAnAccountName) {
    saveAccount("caocao@wei.cn", "s3cret-pw");
    // The lock flag is tested only for cases with a toast, as the successful case waits for the
    // game login instead.
    struct Case {
        std::string reply;
        std::string toast;  // empty: the game login goes on
        bool lockReleased;
    };
    // Codes 1 to 6 have their own message and release the lock. Code 7 and any text that cannot be
    // a name, such as an empty reply, an HTML page, one with a space or 65 characters, share the
    // delay message and keep it. The accepted name comes last because it replaces "guest-9", which
    // the failing cases expect to find.
    const std::vector<Case> cases = {
        {"1", "帐号不能为空，请重新输入", true},   {"2", "此帐号不存在，请重新输入", true},
        {"3", "密码不能为空", true},               {"4", "密码必须6-12字符之间，请重新输入", true},
        {"5", "您输入的帐号或密码有误，请重新输入", true}, {"6", "帐号未绑定", true},
        {"7", "登陆延迟", false},                  {"", "登陆延迟", false},
        {"<html><body>502 Bad Gateway</body></html>", "登陆延迟", false},
        {"two words", "登陆延迟", false},          {std::string(65, 'n'), "登陆延迟", false},
        {"caocao@wei.cn", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        // The last case's toast has gone: one of the same text would only start over.
        harness().step(7.0f);
        site.setReply(kAccountPath, c.reply);
        // The site keeps its forms across cases, so each case compares with the counts taken
        // before its own start.
        const std::size_t asked = site.forms(kAccountPath).size();
        const std::size_t games = site.forms(kGameLoginPath).size();
        const std::size_t shown = countOf(c.toast);
        KeldLoginLayer* layer = start();
        // A success removes the layer from its parent, and the layer is still examined after that.
        engine::RefPtr<KeldLoginLayer> hold(layer);
        // The lock is taken during the layer's set-up, before any reply can have come.
        EXPECT_EQ(locked(), kLock);
        ASSERT_TRUE(until([&] { return site.forms(kAccountPath).size() == asked + 1; }));
        const legacytest::SiteForm form = site.forms(kAccountPath).back();
        EXPECT_EQ(form.field("uname"), "caocao@wei.cn");
        EXPECT_EQ(form.field("pwd"), "s3cret-pw");
        if (c.toast.empty()) {
            ASSERT_TRUE(until([&] { return site.forms(kGameLoginPath).size() == games + 1; }));
            // The reply itself becomes the name, both in the request and in the stored login data.
            EXPECT_EQ(gameLoginName(), c.reply);
            EXPECT_EQ(back->getHttpLoginData()->valueForKey("name"), c.reply);
            EXPECT_EQ(layer->getParent(), nullptr);
        } else {
            ASSERT_TRUE(until([&] { return countOf(c.toast) > shown; }));
            // Compares two truths: when lockReleased is false the lock must still be held.
            EXPECT_EQ(locked() != kLock, c.lockReleased);
            EXPECT_EQ(back->getHttpLoginData()->valueForKey("name"), "guest-9");
            // A few more frames, so that a game login sent in spite of the failure would be
            // counted.
            harness().stepFrames(5);
            EXPECT_EQ(site.forms(kGameLoginPath).size(), games);
            // A failed login leaves the layer in place, so it is removed here before the next case
            // adds its own.
            layer->removeFromParentAndCleanup(true);
        }
        // The delay cases leave the lock held. Freeing it here means that the next case's first
        // check sees a lock taken by its own start.
        SocketDataAndLoad::unlockMsg(-1);
    }
    // The password was sent in every case above, and none of that may reach the log.
    EXPECT_FALSE(harness().logContains("s3cret-pw"));
}

} // namespace
