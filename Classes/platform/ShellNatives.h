#pragma once
// What the Java shell's reports lead to. The exported natives
// (Java_com_trom_rux_TarvoProject_*, Java_com_trom_rux_notify_HttpHelper_*,
// defined in ShellNatives.cpp) convert their arguments and call these, on
// the rendering thread.

#include <string>

#include "engine/jni/JniHelper.h"

// The channel login succeeded: the platform checks it, then the game login
// runs; "nameid" and "uname" are stored. Dropped when no login screen is up.
void loginAndStartGame(const std::string& userId, const std::string& sessionId, const std::string& userName);
// Straight to the game login for an account name, without a channel check.
void loginDerector(const std::string& name);

extern "C" {
JNIEXPORT void JNICALL Java_com_trom_rux_TarvoProject_startGame(JNIEnv*, jobject, jstring userId, jstring sessionId,
                                                                jstring userName);
JNIEXPORT void JNICALL Java_com_trom_rux_TarvoProject_startGameDerector(JNIEnv*, jobject, jstring name);
JNIEXPORT void JNICALL Java_com_trom_rux_TarvoProject_backToLogin(JNIEnv*, jobject);
// Does nothing, whatever the shell passes.
JNIEXPORT void JNICALL Java_com_trom_rux_TarvoProject_setStartButtonEnable(JNIEnv*, jobject, jboolean);
// The customer service's picked image.
JNIEXPORT void JNICALL Java_com_trom_rux_TarvoProject_setBtnVisible(JNIEnv*, jobject);
// The user default "serverID" as a number, 0 when none.
JNIEXPORT jint JNICALL Java_com_trom_rux_notify_HttpHelper_nativeGetServerId(JNIEnv*, jobject);
JNIEXPORT jint JNICALL Java_com_trom_rux_notify_HttpHelper_nativeGetUserId(JNIEnv*, jobject);
// platformBaseUrl as a new Java string.
JNIEXPORT jstring JNICALL Java_com_trom_rux_notify_HttpHelper_nativeGetURLBase(JNIEnv*, jobject);
}
