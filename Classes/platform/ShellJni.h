#pragma once
// Calls from the game into the Java shell's main activity class.
//
// Every call looks the class and method up afresh (no JNI state is kept
// between calls). A static method is called on the class; an instance
// method on the activity object that the static "rtnActivity" returns.
// When the method cannot be found, the activity cannot be obtained, or the
// Java method throws, the call is skipped (the exception cleared) and the
// caller's default stands.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/jni/JniHelper.h"

class ShellJni {
public:
    static constexpr const char* kActivityClass = "com/trom/rux/TarvoProject";
    static constexpr const char* kStringResult = "()Ljava/lang/String;";
    static constexpr const char* kNoArguments = "()V";
    // The shell's protected key store: static "seal" and "open", each
    // "(Ljava/lang/String;)Ljava/lang/String;".
    static constexpr const char* kKeyStoreClass = "com/trom/rux/ShellKeyStore";

    // The class every call goes to: kActivityClass unless a test points the
    // calls at a stand-in class; null restores kActivityClass.
    static void setActivityClass(const char* className);
    static const char* activityClass();

    // A static "()Ljava/lang/String;" method; def when it cannot be called.
    static std::string callStaticString(const char* method, const std::string& def);

    // A method of the key store class with one text; nullopt when it cannot
    // be called or answers null. The text is never logged.
    static std::optional<std::string> callKeyStore(const char* method, const std::string& text);

    template <class... A>
    static bool callStaticVoid(const char* method, const char* signature, const A&... args) {
        return engine::JniHelper::callStaticVoidMethod(activityClass(), method, signature, args...);
    }

    // An instance method of the activity returning nothing.
    template <class... A>
    static bool callActivityVoid(const char* method, const char* signature, const A&... args) {
        jobject activity = findActivity(method, signature);
        if (!activity) return false;
        bool ok = engine::JniHelper::callVoidMethod(activity, activityClass(), method, signature, args...);
        dropLocal(activity);
        return ok;
    }

    // An instance method of the activity returning a byte array ("()[B").
    static bool callActivityBytes(const char* method, std::vector<uint8_t>& out);

private:
    // The activity (a local reference) when it was obtained and the method
    // exists on the class; logs the two lines of a call about to be made.
    static jobject findActivity(const char* method, const char* signature);
    static void dropLocal(jobject object);
};
