/*
 * Receives the Java shell's native calls and passes them to the game. Logins, logout and picked
 * pictures go to the handlers installed in ShellRoutes, while the id and address queries are
 * answered directly from the user defaults, GlobalData and the platform base address. A route may
 * be absent, so each is tested before it is called. The exported function names encode the Java
 * package, class and method, so a rename on either side must be made on both.
 */
#include "platform/ShellNatives.h"

#include <cstdlib>

#include "base/GlobalData.h"
#include "engine/base/Log.h"
#include "engine/base/Values.h"
#include "engine/jni/JniHelper.h"
#include "engine/platform/UserDefault.h"
#include "platform/PlatformHelper.h"
#include "platform/ShellJni.h"
#include "platform/ShellRoutes.h"

namespace {

std::string utf8(jstring text) { return engine::JniHelper::jstring2string(text); }

// Reads the number at the start and ignores what follows: "12a" gives 12, and text without a
// leading number gives 0.
int leadingInt(const std::string& text) { return std::atoi(text.c_str()); }

} // namespace

void loginAndStartGame(const std::string& userId, const std::string& sessionId, const std::string& userName) {
    // The session token is a credential: only its length is logged.
    engine::log("开始游戏....%s,<%zu>,%s", userId.c_str(), sessionId.size(), userName.c_str());
    const ShellRoutes::Routes& routes = ShellRoutes::installed();
    // A missing handler and one that answers false are treated alike. Returning here leaves the
    // saved "nameid" and "uname" as they were, so they change only after a login was accepted.
    if (!routes.channelLogin || !routes.channelLogin(userId, sessionId)) {
        engine::log("LoginBackLayer: channel login without a login screen, dropped");
        return;
    }
    engine::UserDefault* defaults = engine::UserDefault::getInstance();
    defaults->setStringForKey("nameid", userId);
    defaults->setStringForKey("uname", userName);
    // Writes both values out now instead of leaving them to a later save.
    defaults->flush();
}

void loginDerector(const std::string& name) {
    const ShellRoutes::Routes& routes = ShellRoutes::installed();
    // The test for a handler must come first, since calling an empty std::function throws.
    if (!routes.accountLogin || !routes.accountLogin(name))
        engine::log("LoginBackLayer: account login without a login screen, dropped");
}

extern "C" {

JNIEXPORT void JNICALL Java_com_trom_rux_TarvoProject_startGame(JNIEnv*, jobject, jstring userId, jstring sessionId,
                                                                jstring userName) {
    loginAndStartGame(utf8(userId), utf8(sessionId), utf8(userName));
}

JNIEXPORT void JNICALL Java_com_trom_rux_TarvoProject_startGameDerector(JNIEnv*, jobject, jstring name) {
    loginDerector(utf8(name));
}

JNIEXPORT void JNICALL Java_com_trom_rux_TarvoProject_backToLogin(JNIEnv*, jobject) {
    engine::log("native logout");
    if (const auto& logout = ShellRoutes::installed().logout) logout();
}

// Does nothing, but the symbol must exist: a Java call to a native method without one throws
// UnsatisfiedLinkError.
JNIEXPORT void JNICALL Java_com_trom_rux_TarvoProject_setStartButtonEnable(JNIEnv*, jobject, jboolean) {}

JNIEXPORT void JNICALL Java_com_trom_rux_TarvoProject_setBtnVisible(JNIEnv*, jobject) {
    // Only the copy happens here; the rendering thread writes the file and
    // tells the forms (ServicePlatform::selectImgCallBack).
    std::vector<uint8_t> picked;
    // When the bytes cannot be fetched the sink is not called, so the forms hear nothing of this
    // pick.
    if (!ShellJni::callActivityBytes("getBitmapByte", picked)) return;
    // The buffer is moved into the sink to avoid a second copy of the picture; picked must not be
    // read afterwards.
    if (const auto& sink = ShellRoutes::installed().pickedImage) sink(std::move(picked));
}

JNIEXPORT jint JNICALL Java_com_trom_rux_notify_HttpHelper_nativeGetServerId(JNIEnv*, jobject) {
    engine::log("native get server id");
    // Java receives an int, so a server id that does not start with a number arrives as 0.
    return leadingInt(engine::UserDefault::getInstance()->getStringForKey("serverID", ""));
}

JNIEXPORT jint JNICALL Java_com_trom_rux_notify_HttpHelper_nativeGetUserId(JNIEnv*, jobject) {
    engine::log("native get user id");
    return leadingInt(GlobalData::getUserId());
}

JNIEXPORT jstring JNICALL Java_com_trom_rux_notify_HttpHelper_nativeGetURLBase(JNIEnv*, jobject) {
    // The new local reference passes to Java with the return, so it must not be deleted here.
    return engine::JniHelper::string2jstring(platformBaseUrl()->getString());
}

} // extern "C"
