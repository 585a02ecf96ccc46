/*
 * Runs the game's scene against a fake platform, with a fresh harness, configuration and platform
 * for each test. SetUp builds them in order of need, and the test then drives frames by hand while
 * the HTTP work goes on in other threads. Toasts and dialogs are read from whichever presenter was
 * installed, and the Java side is reached through static JNI calls once a VM is set.
 */
#include "support/FakePlatformFixture.h"

#include <algorithm>
#include <thread>

#include "AppDelegate.h"
#include "engine/jni/JniHelper.h"
#include "platform/ProtectedStore.h"
#include "support/JvmFixture.h"

namespace testsupport {

namespace {

void setKeyStoreFolder(const std::string& folder) {
    jobject previous = nullptr;
    const bool ok = engine::JniHelper::callStaticObjectMethod(
        previous, "java/lang/System", "setProperty", "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;",
        "com.trom.rux.keyStoreDir", folder);
    EXPECT_TRUE(ok) << "the key store's folder could not be set";
    // setProperty returns the old value, or null the first time. Native code that was not called
    // from Java has no return that would free the local reference, so it is deleted by hand.
    if (previous) engine::JniHelper::getEnv()->DeleteLocalRef(previous);
}

} // namespace

void FakePlatformTest::SetUp() {
    HarnessOptions options;
    // The scene is started at the end of SetUp instead, once the platform address and the
    // presenter are in place.
    options.runScene = false;
    m_harness = std::make_unique<Harness>(options);
    m_config = std::make_unique<FakePlatformConfig>(m_harness->writablePath());
    m_platform = std::make_unique<FakePlatform>();
    // The platform must be running before its address is passed on, since baseUrl contains the
    // server's port.
    ASSERT_TRUE(m_platform->start());
    m_config->pointPlatformAt(m_platform->baseUrl());

    if (gameScreens()) {
        AppDelegate::installSeams();
        LinkPresenter::install(&gamePresenter);
    } else {
        LinkPresenter::install(&presenter);
    }
    m_harness->director()->runWithScene(SocketDataAndLoad::Instance());
}

// The harness's world takes every screen, the link, the seams and the HTTP
// client (whose worker may still be talking to the platform) before the
// platform stops.
void FakePlatformTest::TearDown() {
    m_harness.reset();
    // TearDown also runs after a failed SetUp, so the platform may not exist.
    if (m_platform) m_platform->stop();
    m_config.reset();
    m_platform.reset();
}

bool FakePlatformTest::useJvm() {
    JavaVM* vm = JvmFixture::sharedVm();
    EXPECT_NE(vm, nullptr) << "could not create the Java VM";
    if (!vm) return false;
    engine::JniHelper::setJavaVM(vm);
    callJavaStatic("reset", "()V");
    return true;
}

// The test world clears the folder property again.
std::string FakePlatformTest::useShellKeyStore(const std::string& name) {
    // Starts the Java VM only if none is set, and gives "" when that fails.
    if (!engine::JniHelper::getJavaVM() && !useJvm()) return std::string();
    const std::string folder = m_harness->tempDir().path() + "/" + name;
    setKeyStoreFolder(folder);
    // Comes after the folder property is set, so a key store made from now on finds the new
    // folder.
    ProtectedStore::getInstance()->setKeyStore(nullptr);
    return folder;
}

std::string FakePlatformTest::javaCalls() {
    std::string out;
    engine::JniHelper::callStaticStringMethod(out, "com/trom/rux/TarvoProject", "takeCalls", "()Ljava/lang/String;");
    return out;
}

void FakePlatformTest::callJavaStatic(const char* method, const char* signature) {
    EXPECT_TRUE(engine::JniHelper::callStaticVoidMethod("com/trom/rux/TarvoProject", method, signature)) << method;
}

void FakePlatformTest::setJavaMode(int mode) {
    JNIEnv* env = engine::JniHelper::getEnv();
    if (!env) return;
    jclass cls = env->FindClass("com/trom/rux/TarvoProject");
    if (!cls) {
        // A failed FindClass leaves an exception pending, and most JNI calls are not allowed until
        // it is cleared. The same holds for a field that is not found below.
        env->ExceptionClear();
        return;
    }
    jfieldID field = env->GetStaticFieldID(cls, "mode", "I");
    if (field) env->SetStaticIntField(cls, field, mode);
    env->ExceptionClear();
    env->DeleteLocalRef(cls);
}

// Tests the condition before the first frame, so one that already holds costs no step, and again
// after each step before the deadline is looked at. The short sleep gives the worker threads time
// to deliver.
bool FakePlatformTest::stepUntil(const std::function<bool()>& pred, std::chrono::milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!pred()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        m_harness->stepFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Steps a fixed number of frames with no condition, which suits checks that nothing more happens.
// 50 frames take at least 100 ms.
void FakePlatformTest::settle(int frames) {
    for (int i = 0; i < frames; ++i) {
        m_harness->stepFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

std::vector<std::string> FakePlatformTest::posted() const { return m_harness->postedNames(); }

int FakePlatformTest::postCount(const std::string& name) const { return m_harness->postCount(name); }

// Must choose by gameScreens just as SetUp does, or it would read the presenter that is not
// installed. The reference is to the live list, which clearToasts empties.
const std::vector<std::string>& FakePlatformTest::toasts() const {
    return gameScreens() ? gamePresenter.toasts : presenter.toasts;
}

const std::vector<std::string>& FakePlatformTest::dialogs() const {
    return gameScreens() ? gamePresenter.dialogs : presenter.dialogs;
}

bool FakePlatformTest::toasted(const std::string& text) const {
    const std::vector<std::string>& t = toasts();
    return std::find(t.begin(), t.end(), text) != t.end();
}

void FakePlatformTest::clearToasts() {
    presenter.toasts.clear();
    gamePresenter.toasts.clear();
}

} // namespace testsupport
