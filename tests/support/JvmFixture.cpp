#include "support/JvmFixture.h"

#include <mutex>
#include <string>

#include "engine/jni/JniHelper.h"

namespace testsupport {

JavaVM* JvmFixture::sharedVm() {
    static JavaVM* vm = nullptr;
    static std::once_flag once;
    std::call_once(once, [] {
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
    });
    return vm;
}

void JvmFixture::SetUp() {
    JavaVM* vm = sharedVm();
    ASSERT_NE(vm, nullptr) << "could not create the Java VM";
    engine::JniHelper::setJavaVM(vm);
}

JNIEnv* JvmFixture::env() { return engine::JniHelper::getEnv(); }

} // namespace testsupport
