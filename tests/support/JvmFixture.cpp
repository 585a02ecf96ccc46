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
} // namespace

JavaVM* JvmFixture::sharedVm() {
    static std::once_flag once;
    std::call_once(once, [] {
        JavaVM* vm = nullptr;
        std::string classPath = std::string("-Djava.class.path=") + TEST_JAVA_CLASSES_DIR;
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
}

void JvmFixture::SetUp() {
    JavaVM* vm = sharedVm();
    ASSERT_NE(vm, nullptr) << "could not create the Java VM";
    engine::JniHelper::setJavaVM(vm);
}

JNIEnv* JvmFixture::env() { return engine::JniHelper::getEnv(); }

} // namespace testsupport
