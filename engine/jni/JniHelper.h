#pragma once
// Calls from the library into Java. The VM is handed over once, at library
// load (JNI_OnLoad); every call looks its class and method up afresh on the
// calling thread, attaching that thread to the VM when needed.
//
// Nothing here aborts or lets a Java exception stay pending: a class or
// method that cannot be found, a return or argument type that does not fit
// the signature, or an exception thrown by the Java method makes the call
// report failure, with the exception cleared (and logged when the method
// itself threw). Without a VM every lookup and call fails.
//
// Arguments of the call helpers are matched against the signature: bool or
// jboolean for Z, jbyte for B, jchar for C, jshort for S, int for I, jlong
// for J, float for F, double for D; const char*, std::string (passed as new
// Java strings made from UTF-8, released after the call), any jobject or
// nullptr for an object or array parameter.

#include <jni.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

struct JniMethodInfo {
    JNIEnv* env = nullptr;
    jclass classID = nullptr;  // a local reference: the caller deletes it
    jmethodID methodID = nullptr;
};

class JniHelper {
public:
    static void setJavaVM(JavaVM* vm);
    static JavaVM* getJavaVM();
    // The calling thread's environment, attaching the thread when it is not
    // yet attached (it is detached again when the thread ends); null without
    // a VM or when attaching fails.
    static JNIEnv* getEnv();

    // Class names use slashes ("com/example/Main"). False ("not found") on
    // any failure, with no exception left pending.
    static bool getStaticMethodInfo(JniMethodInfo& info, const char* className, const char* methodName,
                                    const char* signature);
    static bool getMethodInfo(JniMethodInfo& info, const char* className, const char* methodName,
                              const char* signature);

    // UTF-8 <-> Java strings; characters outside the Basic Multilingual Plane
    // survive both ways, and invalid input becomes U+FFFD. A null jstring
    // gives the empty text; string2jstring returns a new local reference, or
    // null without a VM.
    static std::string jstring2string(jstring text);
    static jstring string2jstring(const std::string& text);

    // When an exception is pending: clears it, logs it with the context and
    // returns true.
    static bool clearException(JNIEnv* env, const char* context);

    // Static calls. The result is written only when the call succeeded, so a
    // caller's default stays in place otherwise. A null Java string or array
    // gives the empty text or vector.
    template <class... A>
    static bool callStaticVoidMethod(const char* className, const char* methodName, const char* signature,
                                     const A&... args) {
        Result r;
        return call(nullptr, className, methodName, signature, Kind::Void, r, args...);
    }
    // The object is a new local reference (possibly null) that the caller deletes.
    template <class... A>
    static bool callStaticObjectMethod(jobject& result, const char* className, const char* methodName,
                                       const char* signature, const A&... args) {
        Result r;
        if (!call(nullptr, className, methodName, signature, Kind::Object, r, args...)) return false;
        result = r.object;
        return true;
    }
    template <class... A>
    static bool callStaticStringMethod(std::string& result, const char* className, const char* methodName,
                                       const char* signature, const A&... args) {
        Result r;
        if (!call(nullptr, className, methodName, signature, Kind::String, r, args...)) return false;
        result = std::move(r.text);
        return true;
    }
    template <class... A>
    static bool callStaticIntMethod(int& result, const char* className, const char* methodName,
                                    const char* signature, const A&... args) {
        Result r;
        if (!call(nullptr, className, methodName, signature, Kind::Int, r, args...)) return false;
        result = r.i;
        return true;
    }
    template <class... A>
    static bool callStaticBooleanMethod(bool& result, const char* className, const char* methodName,
                                        const char* signature, const A&... args) {
        Result r;
        if (!call(nullptr, className, methodName, signature, Kind::Boolean, r, args...)) return false;
        result = r.z;
        return true;
    }
    template <class... A>
    static bool callStaticByteArrayMethod(std::vector<uint8_t>& result, const char* className,
                                          const char* methodName, const char* signature, const A&... args) {
        Result r;
        if (!call(nullptr, className, methodName, signature, Kind::ByteArray, r, args...)) return false;
        result = std::move(r.bytes);
        return true;
    }

    // Instance calls on object, whose class must be className or derive from
    // it; a null object fails.
    template <class... A>
    static bool callVoidMethod(jobject object, const char* className, const char* methodName,
                               const char* signature, const A&... args) {
        Result r;
        return object && call(object, className, methodName, signature, Kind::Void, r, args...);
    }
    template <class... A>
    static bool callObjectMethod(jobject& result, jobject object, const char* className, const char* methodName,
                                 const char* signature, const A&... args) {
        Result r;
        if (!object || !call(object, className, methodName, signature, Kind::Object, r, args...)) return false;
        result = r.object;
        return true;
    }
    template <class... A>
    static bool callStringMethod(std::string& result, jobject object, const char* className,
                                 const char* methodName, const char* signature, const A&... args) {
        Result r;
        if (!object || !call(object, className, methodName, signature, Kind::String, r, args...)) return false;
        result = std::move(r.text);
        return true;
    }
    template <class... A>
    static bool callIntMethod(int& result, jobject object, const char* className, const char* methodName,
                              const char* signature, const A&... args) {
        Result r;
        if (!object || !call(object, className, methodName, signature, Kind::Int, r, args...)) return false;
        result = r.i;
        return true;
    }
    template <class... A>
    static bool callBooleanMethod(bool& result, jobject object, const char* className, const char* methodName,
                                  const char* signature, const A&... args) {
        Result r;
        if (!object || !call(object, className, methodName, signature, Kind::Boolean, r, args...)) return false;
        result = r.z;
        return true;
    }
    template <class... A>
    static bool callByteArrayMethod(std::vector<uint8_t>& result, jobject object, const char* className,
                                    const char* methodName, const char* signature, const A&... args) {
        Result r;
        if (!object || !call(object, className, methodName, signature, Kind::ByteArray, r, args...)) return false;
        result = std::move(r.bytes);
        return true;
    }

private:
    enum class Kind { Void, Object, String, Int, Boolean, ByteArray };
    struct Result {
        jobject object = nullptr;
        std::string text;
        jint i = 0;
        bool z = false;
        std::vector<uint8_t> bytes;
    };
    // One argument: its value and its signature letter ('L' for objects);
    // 0 when a Java string could not be made.
    struct Arg {
        jvalue value;
        char type;
    };

    static Arg arg(JNIEnv*, bool v) { jvalue j; j.z = v ? JNI_TRUE : JNI_FALSE; return {j, 'Z'}; }
    static Arg arg(JNIEnv*, jboolean v) { jvalue j; j.z = v; return {j, 'Z'}; }
    static Arg arg(JNIEnv*, jbyte v) { jvalue j; j.b = v; return {j, 'B'}; }
    static Arg arg(JNIEnv*, jchar v) { jvalue j; j.c = v; return {j, 'C'}; }
    static Arg arg(JNIEnv*, jshort v) { jvalue j; j.s = v; return {j, 'S'}; }
    static Arg arg(JNIEnv*, jint v) { jvalue j; j.i = v; return {j, 'I'}; }
    static Arg arg(JNIEnv*, jlong v) { jvalue j; j.j = v; return {j, 'J'}; }
    static Arg arg(JNIEnv*, jfloat v) { jvalue j; j.f = v; return {j, 'F'}; }
    static Arg arg(JNIEnv*, jdouble v) { jvalue j; j.d = v; return {j, 'D'}; }
    static Arg arg(JNIEnv*, std::nullptr_t) { jvalue j; j.l = nullptr; return {j, 'L'}; }
    template <class T, class = std::enable_if_t<std::is_convertible_v<T*, jobject>>>
    static Arg arg(JNIEnv*, T* v) { jvalue j; j.l = v; return {j, 'L'}; }
    static Arg arg(JNIEnv* env, const char* text);
    static Arg arg(JNIEnv* env, const std::string& text);

    // Checks the arguments' letters against the signature, looks the method
    // up and calls it; everything it creates is released by the caller's frame.
    static bool invoke(JNIEnv* env, jobject object, const char* className, const char* methodName,
                       const char* signature, Kind kind, const Arg* args, std::size_t count, Result& out);
    static bool pushFrame(JNIEnv* env, std::size_t count);
    static jobject popFrame(JNIEnv* env, jobject keep);

    template <class... A>
    static bool call(jobject object, const char* className, const char* methodName, const char* signature,
                     Kind kind, Result& out, const A&... args) {
        JNIEnv* env = getEnv();
        if (!env || !pushFrame(env, sizeof...(A))) return false;
        const Arg values[sizeof...(A) + 1] = {arg(env, args)...};
        bool ok = invoke(env, object, className, methodName, signature, kind, values, sizeof...(A), out);
        out.object = popFrame(env, ok ? out.object : nullptr);
        return ok;
    }
};

} // namespace engine
