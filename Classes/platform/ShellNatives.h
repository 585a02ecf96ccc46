#pragma once
// What the Java shell's reports lead to. The exported natives
// (Java_com_trom_rux_TarvoProject_*, Java_com_trom_rux_notify_HttpHelper_*,
// defined in ShellNatives.cpp) convert their arguments and call these, on
// the rendering thread.

#include <string>

// The channel login succeeded: the platform checks it, then the game login
// runs; "nameid" and "uname" are stored. Dropped when no login screen is up.
void loginAndStartGame(const std::string& userId, const std::string& sessionId, const std::string& userName);
// Straight to the game login for an account name, without a channel check.
void loginDerector(const std::string& name);
