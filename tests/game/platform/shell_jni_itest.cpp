// Calls from the library into the Java shell, in a real JVM against the test
// activity: each method with its signature and arguments, the defaults when
// a method is missing, and a throwing method that aborts nothing.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/GlobalData.h"
#include "engine/base/Values.h"
#include "engine/jni/JniHelper.h"
#include "engine/platform/UserDefault.h"
#include "platform/CaduJniHelper.h"
#include "platform/PlatformHelper.h"
#include "platform/SDKDrumoJniHelper.h"
#include "platform/SDKFalmeJniHelper.h"
#include "platform/SDKGrostiJniHelper.h"
#include "platform/SDKHamixJniHelper.h"
#include "platform/SDKJexoJniHelper.h"
#include "platform/SDKNupraJniHelper.h"
#include "platform/SDKPeltoJniHelper.h"
#include "platform/SDKPivetJniHelper.h"
#include "platform/SDKQuibJniHelper.h"
#include "platform/SDKVornJniHelper.h"
#include "platform/SDKWetchJniHelper.h"
#include "platform/SDKYorleJniHelper.h"
#include "platform/SDKZimbJniHelper.h"
#include "platform/ShellJni.h"
#include "support/FakePlatformFixture.h"

using testsupport::FakePlatform;
using testsupport::FakePlatformTest;

namespace {

// Drives the channel helpers from C++ into a test activity in a real JVM and checks what arrived
// there. The activity records its calls, and javaCalls() returns them joined by newlines and
// empties the record, so each read covers only the calls since the last one. setJavaMode()
// switches the activity between normal answers (0), a null activity (1), and exceptions (2 and 3),
// while ShellJni::setActivityClass() points the library at another class. Tests put both back to
// normal before they read the record.
class ShellJniTest : public FakePlatformTest {
protected:
    // The base fixture comes first, since the JVM and the fake platform are reached through it.
    // The user id, player name and server name set here reappear in the expected Java arguments,
    // for example in buyGold6 and shareGame. If the JVM can't be used, the fatal assertion keeps
    // the test body from running.
    void SetUp() override {
        FakePlatformTest::SetUp();
        ASSERT_TRUE(useJvm());
        GlobalData::setUserId(1024);
        GlobalData::Instance()->setname("刘备");
        engine::UserDefault::getInstance()->setStringForKey("serverName", "本地一服");
        engine::UserDefault::getInstance()->setStringForKey("serverID", "12");
    }
    // Undoes what would outlive the test: the activity class override, the global player name and
    // the Nupra singleton with its tokens. The base fixture is torn down last.
    void TearDown() override {
        ShellJni::setActivityClass(nullptr);
        GlobalData::Instance()->setname("");
        SDKNupraJniHelper::destroy();
        FakePlatformTest::TearDown();
    }
    // False also when there is no JNIEnv, so a lost VM can't pass as success. ExceptionCheck()
    // only looks and clears nothing; an exception left pending would make most later JNI calls
    // invalid.
    bool noPendingException() {
        JNIEnv* env = engine::JniHelper::getEnv();
        return env && !env->ExceptionCheck();
    }
};

// A labelled call and the exact record it must leave in the activity, one Java call per line.
struct Case {
    const char* name;
    std::function<void()> call;
    std::string javaCalls;
};

} // namespace

// Runs every row through the same loop. Instance methods are preceded by rtnActivity(), which
// fetches the activity; getPhoneModel(), getOSVersion(), getChannelId() and shareGame() are called
// without it.
TEST_F(ShellJniTest, EachCallReachesItsJavaMethodWithItsArguments) {
    const std::string base = platform().baseUrl();
    // Arguments don't always pass straight through. Drumo drops the product id and name and sends
    // user id 1024, the player's name and the server's name instead; Grosti replaces the product
    // name with a callback address, which is why base is read before the table is built. Vorn's
    // logout() is expected to arrive as showSocial().
    const std::vector<Case> cases = {
        {"falme login", [] { SDKFalmeJniHelper::shareInstance()->login(); }, "rtnActivity()\naccountLogin()"},
        {"falme logout", [] { SDKFalmeJniHelper::shareInstance()->logout(); }, "rtnActivity()\nlogout()"},
        {"falme user centre", [] { SDKFalmeJniHelper::shareInstance()->showUserCenter(); },
         "rtnActivity()\nshowUserCenter()"},
        {"falme buy", [] { SDKFalmeJniHelper::shareInstance()->buy("B-1", "7", "falme", 30); },
         "rtnActivity()\nbuyGold(B-1|7|falme|30)"},
        {"platform login", [] { PlatformHelper::SharedInstance()->Login(); }, "rtnActivity()\naccountLogin()"},
        {"phone model", [] { EXPECT_EQ(PlatformHelper::getPhoneModel(), "Pixel 7"); }, "getPhoneModel()"},
        {"os version", [] { EXPECT_EQ(PlatformHelper::getOSVersion(), "13"); }, "getOSVersion()"},
        {"vorn login", [] { SDKVornJniHelper::ShareInstance()->Login(); }, "rtnActivity()\naccountLogin()"},
        {"vorn buy", [] { SDKVornJniHelper::ShareInstance()->Buy("V-2", "3", "gold", 6); },
         "rtnActivity()\nbuyGold(V-2|3|gold|6)"},
        {"vorn feedback", [] { SDKVornJniHelper::ShareInstance()->UserFeedBack(); }, "rtnActivity()\nfeedback()"},
        {"vorn bbs", [] { SDKVornJniHelper::ShareInstance()->EnterBBS(); }, "rtnActivity()\nshowBBS()"},
        {"vorn logout", [] { SDKVornJniHelper::ShareInstance()->logout(); }, "rtnActivity()\nshowSocial()"},
        {"vorn channel", [] { EXPECT_EQ(SDKVornJniHelper::ShareInstance()->getChannelId(), "an200"); },
         "getChannelId()"},
        {"drumo buy", [] { SDKDrumoJniHelper::shareInstance()->buy("D-3", "ignored", "ignored", 12); },
         "rtnActivity()\nbuyGold6(D-3|1024|刘备|本地一服|12|12)"},
        {"drumo valid user", [] { SDKDrumoJniHelper::shareInstance()->setAvalidUser(); },
         "rtnActivity()\nsetAvalidUser()"},
        {"drumo channel", [] { EXPECT_EQ(SDKDrumoJniHelper::shareInstance()->getChannelId(), "an200"); },
         "getChannelId()"},
        {"grosti buy", [] { SDKGrostiJniHelper::shareInstance()->buy("G-4", "5", "gold", 1); },
         "rtnActivity()\nbuyGold(G-4|5|" + base + "grosti/payCallBack|1)"},
        {"zimb login", [] { SDKZimbJniHelper::ShareInstance()->Login(); }, "rtnActivity()\naccountLogin()"},
        {"zimb buy", [] { SDKZimbJniHelper::ShareInstance()->Buy("Z-5", "6", "gold", 2); },
         "rtnActivity()\nbuyGold(Z-5|6|gold|2)"},
        {"cadu buy", [] { CaduJniHelper::ShareInstance()->Buy("order text"); }, "rtnActivity()\nbuy(order text)"},
        {"cadu share", [] { CaduJniHelper::ShareInstance()->share(); }, "shareGame(刘备|本地一服)"},
        {"cadu channel", [] { EXPECT_EQ(CaduJniHelper::ShareInstance()->getChannelId(), "an200"); },
         "getChannelId()"},
        {"pelto", [] { SDKPeltoJniHelper::shareInstance()->logout(); }, "rtnActivity()\nlogout()"},
        {"quib", [] { SDKQuibJniHelper::shareInstance()->showUserCenter(); }, "rtnActivity()\nshowUserCenter()"},
        {"hamix", [] { SDKHamixJniHelper::shareInstance()->login(); }, "rtnActivity()\naccountLogin()"},
        {"jexo", [] { SDKJexoJniHelper::shareInstance()->buy("J", "1", "n", 3); }, "rtnActivity()\nbuyGold(J|1|n|3)"},
        {"pivet", [] { SDKPivetJniHelper::shareInstance()->login(); }, "rtnActivity()\naccountLogin()"},
        {"wetch", [] { SDKWetchJniHelper::shareInstance()->logout(); }, "rtnActivity()\nlogout()"},
        {"yorle", [] { SDKYorleJniHelper::shareInstance()->login(); }, "rtnActivity()\naccountLogin()"},
    };
    for (const Case& c : cases) {
        // Rows that return a value check it inside their own lambda, so those expectations run
        // here, before the record is compared.
        c.call();
        EXPECT_EQ(javaCalls(), c.javaCalls) << c.name;
        EXPECT_TRUE(noPendingException()) << c.name;
    }
    EXPECT_TRUE(harness().logContains("正确获取到 jobj"));
    EXPECT_TRUE(harness().logContains("jni-java函数执行完毕"));
    // Left by the "falme buy" row: the log gathers over the whole loop, so it can be searched once
    // at the end.
    EXPECT_TRUE(harness().logContains("szOrderSerial:B-1,strProductId:7,strProductName:falme,nPrice:30"));
    EXPECT_TRUE(harness().logContains("调用android设置有效用户接口"));
}

TEST_F(ShellJniTest, MissingMethodsAndAMissingActivityLeaveTheDefaults) {
    // Three ways for a call to go nowhere. A null activityClass keeps the default activity, so in
    // the last row only mode 1 makes the difference.
    struct Where {
        const char* activityClass;
        int mode;
        std::string calls;  // what the test activity saw
    } wheres[] = {
        {"logintest/BareActivity", 0, ""},   // the class has none of the methods
        {"logintest/NoSuchClass", 0, ""},    // no class at all
        {nullptr, 1, "rtnActivity()"},       // rtnActivity gives null
    };
    for (const Where& w : wheres) {
        ShellJni::setActivityClass(w.activityClass);
        setJavaMode(w.mode);
        SDKFalmeJniHelper::shareInstance()->login();
        SDKFalmeJniHelper::shareInstance()->buy("B", "1", "falme", 1);
        CaduJniHelper::ShareInstance()->Buy("x");
        // The 9 is a marker: a failed call must return false and leave the caller's vector as it
        // was, neither cleared nor partly filled.
        std::vector<uint8_t> bytes{9};
        EXPECT_FALSE(ShellJni::callActivityBytes("getBitmapByte", bytes));
        EXPECT_EQ(bytes, std::vector<uint8_t>{9});
        // These calls don't go through rtnActivity(), so a null activity says nothing about them.
        // They are checked only where the method or the class itself is missing: an empty model,
        // "0.0" and "an100" are the defaults.
        if (w.mode == 0) {
            EXPECT_EQ(PlatformHelper::getPhoneModel(), "");
            EXPECT_EQ(PlatformHelper::getOSVersion(), "0.0");
            EXPECT_EQ(SDKDrumoJniHelper::shareInstance()->getChannelId(), "an100");
            CaduJniHelper::ShareInstance()->share();
        }
        EXPECT_TRUE(noPendingException()) << (w.activityClass ? w.activityClass : "null activity");
        // Back to the default class and mode before the record is read and before the next row
        // starts.
        ShellJni::setActivityClass(nullptr);
        setJavaMode(0);
        const std::string seen = javaCalls();
        // In mode 1 login(), the two buys and callActivityBytes() each ask for the activity once,
        // get null and stop, which makes four rtnActivity() lines and no other method.
        EXPECT_EQ(seen, w.mode == 1 ? "rtnActivity()\nrtnActivity()\nrtnActivity()\nrtnActivity()" : w.calls);
    }
}

// Mode 2 throws already in rtnActivity(), mode 3 only in the method called on the activity. In
// both, the C++ side must return its default, clear the exception and be able to make the next
// call.
TEST_F(ShellJniTest, AThrowingMethodIsSkippedAndItsExceptionCleared) {
    setJavaMode(2);
    EXPECT_EQ(PlatformHelper::getPhoneModel(), "");
    EXPECT_EQ(PlatformHelper::getOSVersion(), "0.0");
    EXPECT_EQ(CaduJniHelper::ShareInstance()->getChannelId(), "an100");
    SDKFalmeJniHelper::shareInstance()->login();   // rtnActivity throws
    CaduJniHelper::ShareInstance()->share();
    EXPECT_TRUE(noPendingException());
    setJavaMode(0);
    // The activity records a call before it throws, so all five attempts show. login() ends at
    // rtnActivity() and no accountLogin() follows.
    EXPECT_EQ(javaCalls(), "getPhoneModel()\ngetOSVersion()\ngetChannelId()\nrtnActivity()\nshareGame(刘备|本地一服)");
    EXPECT_TRUE(harness().logContains("test activity throws in getPhoneModel()"));

    // The activity is there, its method throws.
    setJavaMode(3);
    SDKFalmeJniHelper::shareInstance()->login();
    std::vector<uint8_t> bytes{7};
    // Here the activity is obtained and getBitmapByte() itself throws; the marker 7 must survive
    // just as when the method is missing.
    EXPECT_FALSE(ShellJni::callActivityBytes("getBitmapByte", bytes));
    EXPECT_EQ(bytes, std::vector<uint8_t>{7});
    EXPECT_TRUE(noPendingException());
    setJavaMode(0);
    EXPECT_EQ(javaCalls(), "rtnActivity()\naccountLogin()\nrtnActivity()\ngetBitmapByte()");
    // The same call in normal mode shows that the earlier exceptions left nothing behind. The
    // vector is replaced, not appended to: the 7 is gone and only the four returned bytes remain.
    EXPECT_TRUE(ShellJni::callActivityBytes("getBitmapByte", bytes));
    EXPECT_EQ(bytes, (std::vector<uint8_t>{0x89, 'P', 'N', 'G'}));
}

// buy() first posts the refresh token to the fake platform, and the Java purchase follows once
// that request has ended, well or badly. The test therefore has to step the program until buyGold8
// appears, rather than read the record straight after buy().
TEST_F(ShellJniTest, NupraRefreshesItsTokensBeforeItPaysAndLogsNeither) {
    SDKNupraJniHelper* nupra = SDKNupraJniHelper::shareInstance();
    nupra->setAccessToken("access-old");
    nupra->setRefreshToken("refresh-old");
    nupra->setUserId("n-77");
    const std::string base = platform().baseUrl();

    // Collects the activity's calls until one holds the text.
    auto callsUntil = [this](const std::string& text) {
        // javaCalls() empties the record on each read, so the pieces are added up across steps;
        // otherwise rtnActivity() could be lost in an earlier read than buyGold8.
        std::string calls;
        EXPECT_TRUE(stepUntil([&] {
            calls += javaCalls();
            return calls.find(text) != std::string::npos;
        })) << text;
        return calls;
    };

    // Must be in place before buy(), which triggers the request. The access-new in the expected
    // purchase then proves that the reply was taken in before the payment was made.
    platform().setReply("nupra/refresh", R"({"access_token": "access-new", "refresh_token": "refresh-new"})");
    nupra->buy("N-1", "9", "gold", 6);
    EXPECT_EQ(callsUntil("buyGold8"),
              "rtnActivity()\nbuyGold8(N-1|9|gold|" + base + "nupra/payCallBack|access-new|n-77|刘备|6)");
    auto refresh = platform().requests("nupra/refresh");
    ASSERT_EQ(refresh.size(), 1u);
    // The request carries a single field, the refresh token held before the call; the reply's
    // token replaces it afterwards.
    EXPECT_EQ(refresh[0].fields, (std::vector<std::pair<std::string, std::string>>{{"refresh_token", "refresh-old"}}));
    EXPECT_EQ(nupra->refreshToken(), "refresh-new");

    // A failed refresh still pays, with the tokens it has.
    platform().setMode("nupra/refresh", FakePlatform::Mode::ServerError);
    // The server error changes no token, so the purchase again carries access-new from the first
    // refresh, not access-old.
    nupra->buy("N-2", "9", "gold", 6);
    EXPECT_EQ(callsUntil("buyGold8"),
              "rtnActivity()\nbuyGold8(N-2|9|gold|" + base + "nupra/payCallBack|access-new|n-77|刘备|6)");
    // Covers both purchases and both generations of tokens. The line checked after it shows that
    // the refresh step does write to the log, just without the values.
    for (const char* secret : {"access-old", "access-new", "refresh-old", "refresh-new"})
        EXPECT_FALSE(harness().logContains(secret)) << secret;
    EXPECT_TRUE(harness().logContains("get RefreshToken"));
}
