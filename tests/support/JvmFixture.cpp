#include "support/JvmFixture.h"

#include <atomic>
#include <mutex>
#include <string>

#include "engine/jni/JniHelper.h"

namespace testsupport {

namespace {
std::atomic<JavaVM*> g_vm{nullptr};

// The Java classes of the tests that keep state between calls; each has a
// static reset().
const char* const kStatefulClasses[] = {"enginetest/JniTarget", "com/trom/rux/TarvoProject"};
// System properties tests set (the shell's key store folder).
const char* const kTestProperties[] = {"com.trom.rux.keyStoreDir"};
} // namespace

JavaVM* JvmFixture::sharedVm() {
    static std::once_flag once;
    std::call_once(once, [] {
        JavaVM* vm = nullptr;
        // The test stand-ins first; the shell's own classes (its key store) behind them.
        std::string classPath = std::string("-Djava.class.path=") + TEST_JAVA_CLASSES_DIR + ":" + TEST_SHELL_CLASSES_DIR;
        JavaVMOption options[] = {
            {const_cast<char*>(classPath.c_str()), nullptr},
            // Misuse of JNI shows up as warnings or a stop, not as luck.
            {const_cast<char*>("-Xcheck:jni"), nullptr},
            // Leave the process's signals (SIGINT, SIGTERM, SIGQUIT) alone.
            {const_cast<char*>("-Xrs"), nullptr},
            {const_cast<char*>("-Xmx64m"), nullptr},
            {const_cast<char*>("-XX:+UseSerialGC"), nullptr},
        };
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = static_cast<jint>(sizeof options / sizeof options[0]);
        args.options = options;
        args.ignoreUnrecognized = JNI_FALSE;
        JNIEnv* env = nullptr;
        if (JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &args) != JNI_OK) vm = nullptr;
        g_vm = vm;
    });
    return g_vm;
}

void JvmFixture::resetJavaClasses() {
    JavaVM* vm = g_vm;
    if (!vm) return;
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK &&
        vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK)
        return;
    for (const char* name : kStatefulClasses) {
        jclass cls = env->FindClass(name);
        if (!cls) {
            env->ExceptionClear();
            continue;
        }
        jmethodID reset = env->GetStaticMethodID(cls, "reset", "()V");
        if (reset) env->CallStaticVoidMethod(cls, reset);
        env->ExceptionClear();
        env->DeleteLocalRef(cls);
    }
    jclass system = env->FindClass("java/lang/System");
    jmethodID clear =
        system ? env->GetStaticMethodID(system, "clearProperty", "(Ljava/lang/String;)Ljava/lang/String;") : nullptr;
    for (const char* name : kTestProperties) {
        if (!clear) break;
        jstring key = env->NewStringUTF(name);
        jobject previous = env->CallStaticObjectMethod(system, clear, key);
        env->ExceptionClear();
        if (previous) env->DeleteLocalRef(previous);
        env->DeleteLocalRef(key);
    }
    env->ExceptionClear();
    if (system) env->DeleteLocalRef(system);
}

void JvmFixture::SetUp() {
    JavaVM* vm = sharedVm();
    ASSERT_NE(vm, nullptr) << "could not create the Java VM";
    engine::JniHelper::setJavaVM(vm);
}

JNIEnv* JvmFixture::env() { return engine::JniHelper::getEnv(); }

} // namespace testsupport
