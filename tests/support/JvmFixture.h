#pragma once
// A real Java VM for JNI tests, with the compiled test classes on its class
// path, and the shell's own classes behind them (the test stand-ins of the
// activity win; the shell's key store is the real one). The VM is created once per process, on first use, and never destroyed
// (a JVM cannot be created twice in one process).

#include <gtest/gtest.h>
#include <jni.h>

namespace testsupport {

class JvmFixture : public ::testing::Test {
public:
    // The process's VM, created on the calling thread on first use; null when
    // creation failed.
    static JavaVM* sharedVm();
    // Puts the Java test classes' own state back (call records, counters,
    // modes) when the VM exists; makes no VM.
    static void resetJavaClasses();

protected:
    // Hands the VM to the engine's JNI helper.
    void SetUp() override;
    // The calling thread's environment.
    JNIEnv* env();
};

} // namespace testsupport
