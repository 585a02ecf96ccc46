// The natives the shell calls, called from Java code in a real JVM: each
// reaches its function with its arguments. The test binds the classes'
// natives to this binary's exports (libgame.so's own table is checked by
// LibraryNativesTest, in a JVM of its own).
#include <gtest/gtest.h>

#include "base/GlobalData.h"
#include "engine/jni/JniHelper.h"
#include "engine/platform/UserDefault.h"
#include "login/LoginBackLayer.h"
#include "platform/PlatformHelper.h"
#include "platform/ShellNatives.h"
#include "support/FakePlatformRoad.h"

using testsupport::FakePlatformConfig;
using testsupport::FakePlatformRoadTest;

namespace {

// Calls the library's exported natives the way the shell does, from Java, and watches what they
// cause in C++. SetUp() binds the exports to the two shell classes that declare them; the tests
// then call static methods of a Java caller class, which lead into those natives. Effects are read
// from the fake platform's requests, the user defaults, the login screen and the director. Binding
// must succeed before any call, since a Java native method without a bound function throws when
// called.
const char* const kCaller = "logintest/NativeCaller";
// JNI descriptor for three String parameters and a void return, used both to bind startGame and to
// call the caller's method of that name.
const char* const kStrings3 = "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V";

// Binds count natives to a class and tells whether it worked. Both a class that isn't found and a
// refused registration leave a Java exception pending, so it is cleared on each path; the result
// is saved first, and the clear does nothing if there is no exception.
bool bind(JNIEnv* env, const char* className, const JNINativeMethod* methods, int count) {
    jclass cls = env->FindClass(className);
    if (!cls) {
        env->ExceptionClear();
        return false;
    }
    const bool ok = env->RegisterNatives(cls, methods, count) == JNI_OK;
    env->ExceptionClear();
    env->DeleteLocalRef(cls);
    return ok;
}

class ShellNativesTest : public FakePlatformRoadTest {
protected:
    // The road fixture is set up first, then the natives are bound. Each name and descriptor has
    // to match a native method declared in the Java class, or the registration fails and the
    // assertion stops the test.
    void SetUp() override {
        FakePlatformRoadTest::SetUp();
        JNIEnv* env = engine::JniHelper::getEnv();
        ASSERT_NE(env, nullptr);
        // JNINativeMethod takes non-const char pointers, hence the casts.
        const JNINativeMethod activity[] = {
            {const_cast<char*>("startGame"), const_cast<char*>(kStrings3),
             reinterpret_cast<void*>(&Java_com_trom_rux_TarvoProject_startGame)},
            {const_cast<char*>("startGameDerector"), const_cast<char*>("(Ljava/lang/String;)V"),
             reinterpret_cast<void*>(&Java_com_trom_rux_TarvoProject_startGameDerector)},
            {const_cast<char*>("backToLogin"), const_cast<char*>("()V"),
             reinterpret_cast<void*>(&Java_com_trom_rux_TarvoProject_backToLogin)},
            {const_cast<char*>("setStartButtonEnable"), const_cast<char*>("(Z)V"),
             reinterpret_cast<void*>(&Java_com_trom_rux_TarvoProject_setStartButtonEnable)},
            {const_cast<char*>("setBtnVisible"), const_cast<char*>("()V"),
             reinterpret_cast<void*>(&Java_com_trom_rux_TarvoProject_setBtnVisible)},
        };
        const JNINativeMethod helper[] = {
            {const_cast<char*>("nativeGetServerId"), const_cast<char*>("()I"),
             reinterpret_cast<void*>(&Java_com_trom_rux_notify_HttpHelper_nativeGetServerId)},
            {const_cast<char*>("nativeGetUserId"), const_cast<char*>("()I"),
             reinterpret_cast<void*>(&Java_com_trom_rux_notify_HttpHelper_nativeGetUserId)},
            {const_cast<char*>("nativeGetURLBase"), const_cast<char*>("()Ljava/lang/String;"),
             reinterpret_cast<void*>(&Java_com_trom_rux_notify_HttpHelper_nativeGetURLBase)},
        };
        // The counts must equal the lengths of the tables above: 5 for the activity and 3 for the
        // helper.
        ASSERT_TRUE(bind(env, "com/trom/rux/TarvoProject", activity, 5));
        ASSERT_TRUE(bind(env, "com/trom/rux/notify/HttpHelper", helper, 3));
    }
    // Starts at -1 so that a failed call can't be mistaken for a genuine 0, which the natives
    // return when they have no id.
    int callInt(const char* method) {
        int v = -1;
        EXPECT_TRUE(engine::JniHelper::callStaticIntMethod(v, kCaller, method, "()I")) << method;
        return v;
    }
    std::string urlBase() {
        std::string s;
        EXPECT_TRUE(engine::JniHelper::callStaticStringMethod(s, kCaller, "urlBase", "()Ljava/lang/String;"));
        return s;
    }
    void callVoid(const char* method, const char* signature) {
        EXPECT_TRUE(engine::JniHelper::callStaticVoidMethod(kCaller, method, signature)) << method;
    }
};

} // namespace

// Follows two logins and a logout on one screen: startGame goes through the account check,
// startGameDerector skips it, and backToLogin replaces the screen. The request counts are
// cumulative, so the second login is looked up at index 1.
TEST_F(ShellNativesTest, TheLoginNativesReachTheRoadWithTheirArguments) {
    ASSERT_TRUE(waitForList());
    ASSERT_TRUE(pressStart());

    // The button stays off whatever setStartButtonEnable says.
    EXPECT_TRUE(engine::JniHelper::callStaticVoidMethod(kCaller, "setStartButtonEnable", "(Z)V", true));
    EXPECT_FALSE(startTouchable());

    // An empty session still runs the check and stores the account.
    EXPECT_TRUE(engine::JniHelper::callStaticVoidMethod(kCaller, "startGame", kStrings3, "u-8", "", "关羽"));
    ASSERT_TRUE(platform().waitForRequests("falMe/checkLogin", 1));
    EXPECT_EQ(platform().requests("falMe/checkLogin")[0].fields,
              (std::vector<std::pair<std::string, std::string>>{{"sessionid", ""}, {"userId", "u-8"}}));
    EXPECT_EQ(engine::UserDefault::getInstance()->getStringForKey("nameid"), "u-8");
    EXPECT_EQ(engine::UserDefault::getInstance()->getStringForKey("uname"), "关羽");
    // The player id request comes only after the check's reply has been handled, so the program
    // has to be stepped until it shows.
    ASSERT_TRUE(stepUntil([this] { return platform().count("login/getPlayerId") == 1; }));
    EXPECT_EQ(platform().requests("login/getPlayerId")[0].field("name"), "u-8");

    // Straight to the game login with an account name.
    ASSERT_TRUE(waitForCommand(10100));
    link()->clean();
    EXPECT_TRUE(engine::JniHelper::callStaticVoidMethod(kCaller, "startGameDerector", "(Ljava/lang/String;)V",
                                                        "账号-1"));
    ASSERT_TRUE(stepUntil([this] { return platform().count("login/getPlayerId") == 2; }));
    EXPECT_EQ(platform().requests("login/getPlayerId")[1].field("name"), "账号-1");
    // Compared with an engaged optional, so both a wrong signature and a request without a
    // signature result fail. The checkLogin count still at 1 proves that this route made no
    // account check.
    EXPECT_EQ(platform().requests("login/getPlayerId")[1].signatureOk, std::optional<bool>(true));
    EXPECT_EQ(platform().count("falMe/checkLogin"), 1u);

    // The channel's logout: a fresh login screen.
    const uint64_t before = LoginBackLayer::getInstance()->objectId();
    callVoid("backToLogin", "()V");
    EXPECT_TRUE(harness().logContains("native logout"));
    ASSERT_TRUE(LoginBackLayer::isExistInstance());
    EXPECT_NE(LoginBackLayer::getInstance()->objectId(), before);

    // The customer service takes the picked image (ServicePlatformJvmTest follows it).
    callVoid("setBtnVisible", "()V");
}

// Each native is asked again after its source changes, so the answers must be read at call time
// and not remembered.
TEST_F(ShellNativesTest, TheQueriesAnswerFromTheUserDefaultsThePlayerAndTheSettings) {
    EXPECT_EQ(callInt("serverId"), 0);
    EXPECT_EQ(callInt("userId"), 0);
    EXPECT_TRUE(harness().logContains("native get server id"));
    EXPECT_TRUE(harness().logContains("native get user id"));

    // Once the server list has arrived the server id is 1. After that the native follows the text
    // stored under "serverID": "12" gives 12, while "abc" holds no number and gives 0.
    ASSERT_TRUE(waitForList());
    EXPECT_EQ(callInt("serverId"), 1);
    engine::UserDefault::getInstance()->setStringForKey("serverID", "12");
    EXPECT_EQ(callInt("serverId"), 12);
    engine::UserDefault::getInstance()->setStringForKey("serverID", "abc");
    EXPECT_EQ(callInt("serverId"), 0);
    GlobalData::setUserId(1024);
    EXPECT_EQ(callInt("userId"), 1024);

    EXPECT_EQ(urlBase(), platform().baseUrl());
    EXPECT_EQ(urlBase(), platformBaseUrl()->getString());
    // Shows that the two address queries above didn't end the director, so the end seen below
    // comes from the Unknown setting.
    EXPECT_FALSE(harness().director()->isEnded());
    config().setSetting(FakePlatformConfig::Setting::Unknown);
    // Called for its side effect alone: asking for the address under an Unknown setting ends the
    // director, even when the question comes from Java.
    urlBase();
    EXPECT_TRUE(harness().director()->isEnded());
}
