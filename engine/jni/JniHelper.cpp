/*
 * Carries calls and strings from native code to Java through JNI. The header's call templates open
 * a local frame with pushFrame, turn their arguments into lettered values with arg, and hand them
 * to invoke, which checks them against the signature, looks the method up and runs it; popFrame
 * then frees the references made on the way. Strings cross as UTF-16 in both directions. The state
 * shared between threads is the VM pointer, which setJavaVM must store before getEnv can give
 * anything but null.
 */
#include "engine/jni/JniHelper.h"

#include <atomic>

#include "engine/base/Log.h"
#include "engine/base/Utf8.h"

namespace engine {

namespace {

// Atomic because the thread that stores the VM need not be the one that later reads it in getEnv.
std::atomic<JavaVM*> g_vm{nullptr};

// Detaches a thread that getEnv() attached, when the thread ends.
struct ThreadDetacher {
    JavaVM* vm = nullptr;
    ~ThreadDetacher() {
        if (vm) vm->DetachCurrentThread();
    }
};

// Builds the units by hand because NewStringUTF expects JNI's modified UTF-8, which encodes
// characters above U+FFFF differently. A sequence gives no more units than it has bytes, so
// reserving n is enough.
std::vector<jchar> utf8ToUtf16(const char* s, std::size_t n) {
    const std::string_view text(s, n);
    std::vector<jchar> out;
    out.reserve(n);
    for (std::size_t i = 0; i < n;) {
        char32_t cp;
        const std::size_t len = utf8::sequenceAt(text, i, cp);
        // When no sequence is decoded at i, that one byte becomes a replacement character and
        // decoding resumes at the very next byte.
        if (len == 0) {
            out.push_back(static_cast<jchar>(utf8::kReplacement));
            ++i;
            continue;
        }
        if (cp >= 0x10000) {
            // Splits into a surrogate pair: U+1F600 leaves 0xF600, whose upper bits 0x3D give
            // 0xD83D and whose lower ten bits 0x200 give 0xDE00.
            cp -= 0x10000;
            out.push_back(static_cast<jchar>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<jchar>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<jchar>(cp));
        }
        i += len;
    }
    return out;
}

std::string utf16ToUtf8(const jchar* s, std::size_t n) {
    std::string out;
    out.reserve(n * 3);
    for (std::size_t i = 0; i < n;) {
        char32_t cp = s[i++];
        // A high surrogate joins only with a low one right after it, and i < n keeps a high
        // surrogate at the end from reading past the buffer. 0xD83D and 0xDE00 give 0x10000 +
        // 0xF400 + 0x200 = 0x1F600.
        if (cp >= 0xD800 && cp <= 0xDBFF && i < n && s[i] >= 0xDC00 && s[i] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (s[i++] - 0xDC00);
        }
        utf8::append(out, cp);  // a lone surrogate comes out as U+FFFD
    }
    return out;
}

std::string toUtf8(JNIEnv* env, jstring text) {
    if (!env || !text) return {};
    const jsize len = env->GetStringLength(text);
    if (len <= 0) return {};
    std::vector<jchar> buf(static_cast<std::size_t>(len));
    // Copies into our own buffer, so there are no borrowed characters to release afterwards.
    env->GetStringRegion(text, 0, len, buf.data());
    return utf16ToUtf8(buf.data(), buf.size());
}

// Returns a local reference, or null with the exception cleared when the string cannot be created.
// The length is explicit, so zero characters inside text are kept.
jstring newJString(JNIEnv* env, const char* text, std::size_t n) {
    std::vector<jchar> units = utf8ToUtf16(text, n);
    jstring s = env->NewString(units.data(), static_cast<jsize>(units.size()));
    if (!s) JniHelper::clearException(env, "NewString");
    return s;
}

// The exception's toString(), for the log.
std::string describe(JNIEnv* env, jthrowable t) {
    std::string what = "(unknown exception)";
    jclass cls = env->GetObjectClass(t);
    jmethodID toString = cls ? env->GetMethodID(cls, "toString", "()Ljava/lang/String;") : nullptr;
    if (toString) {
        auto s = static_cast<jstring>(env->CallObjectMethod(t, toString));
        // toString() is Java code and may throw too; that second exception is dropped and the
        // fallback text stays.
        if (env->ExceptionCheck()) {
            env->ExceptionClear();
        } else if (s) {
            what = toUtf8(env, s);
        }
        if (s) env->DeleteLocalRef(s);
    } else {
        env->ExceptionClear();
    }
    if (cls) env->DeleteLocalRef(cls);
    return what;
}

// Clears a pending exception; returns its description, empty when none.
std::string takeException(JNIEnv* env) {
    if (!env->ExceptionCheck()) return {};
    jthrowable t = env->ExceptionOccurred();
    // Has to come before describe, whose JNI calls are not allowed while an exception is pending;
    // the local reference t keeps the object alive after the clear.
    env->ExceptionClear();
    std::string what = t ? describe(env, t) : "(unknown exception)";
    if (t) env->DeleteLocalRef(t);
    return what;
}

// Writes info only on success. The class reference then passes to the receiver: invoke leaves it
// to the local frame.
bool lookup(JniMethodInfo& info, const char* className, const char* methodName, const char* signature,
            bool isStatic) {
    if (!className || !methodName || !signature) return false;
    JNIEnv* env = JniHelper::getEnv();
    if (!env) return false;
    // Any JNI call with an exception pending is illegal.
    JniHelper::clearException(env, "an earlier call");
    jclass cls = env->FindClass(className);
    if (!cls) {
        std::string why = takeException(env);
        logDebug("JniHelper: class %s not found: %s", className, why.c_str());
        return false;
    }
    jmethodID mid = isStatic ? env->GetStaticMethodID(cls, methodName, signature)
                             : env->GetMethodID(cls, methodName, signature);
    if (!mid) {
        std::string why = takeException(env);
        logDebug("JniHelper: method %s.%s%s not found: %s", className, methodName, signature, why.c_str());
        env->DeleteLocalRef(cls);
        return false;
    }
    info.env = env;
    info.classID = cls;
    info.methodID = mid;
    return true;
}

// Splits a method signature into one letter per parameter ('L' for objects
// and arrays) and the return type as written. False when malformed.
bool parseSignature(const char* sig, std::string& params, std::string& ret) {
    if (!sig || *sig != '(') return false;
    const char* p = sig + 1;
    // For (I[Ljava/lang/String;)V the loop adds I, then skips the bracket and runs to the
    // semicolon to add L, which leaves params as IL and ret as V.
    while (*p && *p != ')') {
        bool array = false;
        while (*p == '[') {
            array = true;
            ++p;
        }
        if (*p == 'L') {
            while (*p && *p != ';') ++p;
            if (!*p) return false;
        } else if (!*p || std::string("ZBCSIJFD").find(*p) == std::string::npos) {
            return false;
        }
        params.push_back(array || *p == ';' ? 'L' : *p);
        ++p;
    }
    if (*p != ')') return false;
    // The return type only has to be non-empty here; invoke compares it with the kind of call.
    ret = p + 1;
    return !ret.empty();
}

} // namespace

void JniHelper::setJavaVM(JavaVM* vm) { g_vm.store(vm); }

JavaVM* JniHelper::getJavaVM() { return g_vm.load(); }

JNIEnv* JniHelper::getEnv() {
    JavaVM* vm = g_vm.load();
    if (!vm) return nullptr;
    JNIEnv* env = nullptr;
    jint rc = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4);
    if (rc == JNI_OK) return env;
    if (rc != JNI_EDETACHED) {
        log("JniHelper: GetEnv failed (%d)", static_cast<int>(rc));
        return nullptr;
    }
    if (vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) {
        log("JniHelper: could not attach the thread to the Java VM");
        return nullptr;
    }
    // Constructed only on a thread that had to be attached here, so one that was already attached
    // returns earlier and keeps its attachment. Android requires an attached native thread to
    // detach before it exits, which the destructor takes care of.
    thread_local ThreadDetacher detacher;
    detacher.vm = vm;
    return env;
}

bool JniHelper::getStaticMethodInfo(JniMethodInfo& info, const char* className, const char* methodName,
                                    const char* signature) {
    return lookup(info, className, methodName, signature, true);
}

bool JniHelper::getMethodInfo(JniMethodInfo& info, const char* className, const char* methodName,
                              const char* signature) {
    return lookup(info, className, methodName, signature, false);
}

std::string JniHelper::jstring2string(jstring text) {
    if (!text) return {};
    return toUtf8(getEnv(), text);
}

jstring JniHelper::string2jstring(const std::string& text) {
    JNIEnv* env = getEnv();
    if (!env) return nullptr;
    return newJString(env, text.data(), text.size());
}

bool JniHelper::clearException(JNIEnv* env, const char* context) {
    if (!env || !env->ExceptionCheck()) return false;
    std::string what = takeException(env);
    log("JniHelper: Java exception in %s: %s", context ? context : "?", what.c_str());
    return true;
}

// A null pointer is a valid Java null and keeps the letter L; a string that could not be created
// gets 0, which matches no parameter letter and makes invoke refuse the call.
JniHelper::Arg JniHelper::arg(JNIEnv* env, const char* text) {
    jvalue j;
    j.l = nullptr;
    if (!text) return {j, 'L'};
    j.l = newJString(env, text, std::char_traits<char>::length(text));
    return {j, j.l ? 'L' : '\0'};
}

JniHelper::Arg JniHelper::arg(JNIEnv* env, const std::string& text) {
    jvalue j;
    j.l = newJString(env, text.data(), text.size());
    return {j, j.l ? 'L' : '\0'};
}

// Must succeed before arg creates any Java string, so that the strings land in the frame. It asks
// for one reference per argument and 16 more for the class, the result and temporaries. On false
// there is no frame, and popFrame must not be called.
bool JniHelper::pushFrame(JNIEnv* env, std::size_t count) {
    clearException(env, "an earlier call");
    if (env->PushLocalFrame(static_cast<jint>(count) + 16) != JNI_OK) {
        clearException(env, "PushLocalFrame");
        return false;
    }
    return true;
}

// Frees the local references made since pushFrame; keep comes back as a new reference valid in the
// outer frame. After a failed invoke, call passes null.
jobject JniHelper::popFrame(JNIEnv* env, jobject keep) { return env->PopLocalFrame(keep); }

// Runs between pushFrame and popFrame, which is why it can return early without deleting the class
// or the result. A null object selects a static call; the instance templates turn a null object
// away before getting here.
bool JniHelper::invoke(JNIEnv* env, jobject object, const char* className, const char* methodName,
                       const char* signature, Kind kind, const Arg* args, std::size_t count, Result& out) {
    if (!className || !methodName || !signature) return false;
    std::string params, ret;
    if (!parseSignature(signature, params, ret)) {
        log("JniHelper: malformed signature %s for %s.%s", signature, className, methodName);
        return false;
    }
    bool retFits = false;
    // JNI needs the call function that matches the declared return type and does not promise to
    // report a mismatch, so the kind is compared before anything is called.
    switch (kind) {
    case Kind::Void: retFits = ret == "V"; break;
    case Kind::Object: retFits = ret[0] == 'L' || ret[0] == '['; break;
    case Kind::String: retFits = ret == "Ljava/lang/String;"; break;
    case Kind::Int: retFits = ret == "I"; break;
    case Kind::Boolean: retFits = ret == "Z"; break;
    case Kind::ByteArray: retFits = ret == "[B"; break;
    }
    if (!retFits) {
        log("JniHelper: %s.%s%s called for another return type", className, methodName, signature);
        return false;
    }
    // The count is compared first, so params[i] stays in range in the loop.
    bool argsFit = params.size() == count;
    for (std::size_t i = 0; argsFit && i < count; ++i) argsFit = args[i].type == params[i];
    if (!argsFit) {
        log("JniHelper: arguments do not fit %s.%s%s", className, methodName, signature);
        return false;
    }

    JniMethodInfo info;
    if (!lookup(info, className, methodName, signature, object == nullptr)) return false;
    // A method ID may only be used on an instance of the class it was looked up in or of a
    // subclass.
    if (object && !env->IsInstanceOf(object, info.classID)) {
        log("JniHelper: object is not a %s", className);
        return false;
    }
    // The spare element keeps data() a valid pointer when there are no arguments.
    std::vector<jvalue> values(count + 1);
    for (std::size_t i = 0; i < count; ++i) values[i] = args[i].value;
    const jvalue* v = values.data();
    jclass cls = info.classID;
    jmethodID mid = info.methodID;

    jobject result = nullptr;
    switch (kind) {
    case Kind::Void:
        if (object) env->CallVoidMethodA(object, mid, v); else env->CallStaticVoidMethodA(cls, mid, v);
        break;
    case Kind::Int:
        out.i = object ? env->CallIntMethodA(object, mid, v) : env->CallStaticIntMethodA(cls, mid, v);
        break;
    case Kind::Boolean:
        out.z = (object ? env->CallBooleanMethodA(object, mid, v) : env->CallStaticBooleanMethodA(cls, mid, v)) != JNI_FALSE;
        break;
    case Kind::Object:
    case Kind::String:
    case Kind::ByteArray:
        result = object ? env->CallObjectMethodA(object, mid, v) : env->CallStaticObjectMethodA(cls, mid, v);
        break;
    }
    std::string context = std::string(className) + "." + methodName;
    // Must precede any use of the result: after a throw the returned value means nothing, and the
    // string and array functions below may not be called with the exception pending.
    if (clearException(env, context.c_str())) return false;

    if (kind == Kind::Object) {
        // Still a reference of the current frame; popFrame turns it into one that outlives the
        // call.
        out.object = result;
    } else if (kind == Kind::String) {
        out.text = toUtf8(env, static_cast<jstring>(result));
    } else if (kind == Kind::ByteArray && result) {
        auto array = static_cast<jbyteArray>(result);
        const jsize len = env->GetArrayLength(array);
        out.bytes.resize(static_cast<std::size_t>(len));
        if (len > 0) env->GetByteArrayRegion(array, 0, len, reinterpret_cast<jbyte*>(out.bytes.data()));
    }
    return true;
}

} // namespace engine
