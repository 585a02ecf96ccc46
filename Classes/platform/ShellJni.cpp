/*
 * Wraps the engine's JNI helper for calls into the shell's classes. An instance call first obtains
 * the activity and checks that the method exists, then makes the call and releases the activity; a
 * static call needs only the class name. The activity class name is the one thing kept between
 * calls, while key store calls go to a fixed class.
 */
#include "platform/ShellJni.h"

namespace {
std::string g_activityClass = ShellJni::kActivityClass;
} // namespace

void ShellJni::setActivityClass(const char* className) {
    g_activityClass = className ? className : kActivityClass;
}

// The pointer belongs to g_activityClass and may go stale at the next setActivityClass, so callers
// should not keep it.
const char* ShellJni::activityClass() { return g_activityClass.c_str(); }

std::string ShellJni::callStaticString(const char* method, const std::string& def) {
    // Starts as def because the helper's outcome is not checked: a call that fails leaves it
    // standing.
    std::string result = def;
    engine::JniHelper::callStaticStringMethod(result, activityClass(), method, kStringResult);
    return result;
}

std::optional<std::string> ShellJni::callKeyStore(const char* method, const std::string& text) {
    jobject result = nullptr;
    if (!engine::JniHelper::callStaticObjectMethod(result, kKeyStoreClass, method,
                                                   "(Ljava/lang/String;)Ljava/lang/String;", text))
        return std::nullopt;
    if (!result) return std::nullopt;
    std::string out = engine::JniHelper::jstring2string(static_cast<jstring>(result));
    // Released only after the text is copied out. A local reference otherwise lasts until control
    // returns to Java.
    dropLocal(result);
    return out;
}

jobject ShellJni::findActivity(const char* method, const char* signature) {
    jobject activity = nullptr;
    if (!engine::JniHelper::callStaticObjectMethod(activity, activityClass(), "rtnActivity", "()Ljava/lang/Object;"))
        return nullptr;
    if (!activity) return nullptr;
    engine::log("正确获取到 jobj");
    engine::JniMethodInfo info;
    // Only a check: the real call looks the method up again, so the class reference obtained here
    // is released below.
    if (!engine::JniHelper::getMethodInfo(info, activityClass(), method, signature)) {
        // The caller gets null on this path and could not release the activity itself.
        dropLocal(activity);
        return nullptr;
    }
    if (info.env && info.classID) info.env->DeleteLocalRef(info.classID);
    engine::log("jni-java函数执行完毕");
    // The caller now owns this local reference and must pass it to dropLocal.
    return activity;
}

void ShellJni::dropLocal(jobject object) {
    JNIEnv* env = engine::JniHelper::getEnv();
    if (env && object) env->DeleteLocalRef(object);
}

bool ShellJni::callActivityBytes(const char* method, std::vector<uint8_t>& out) {
    jobject activity = findActivity(method, "()[B");
    if (!activity) return false;
    bool ok = engine::JniHelper::callByteArrayMethod(out, activity, activityClass(), method, "()[B");
    dropLocal(activity);
    return ok;
}
