#include "support/FakePlatformFixture.h"

#include <algorithm>
#include <thread>

#include "AppDelegate.h"
#include "GameHeadLayer.h"
#include "GameMainLayer.h"
#include "MainMenuLayer.h"
#include "base/GameSettings.h"
#include "base/GlobalData.h"
#include "engine/base/Ref.h"
#include "engine/jni/JniHelper.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/MessageBox.h"
#include "engine/platform/NotificationCenter.h"
#include "login/LoginBackLayer.h"
#include "platform/PlatformHelper.h"
#include "platform/ProtectedStore.h"
#include "support/JvmFixture.h"

namespace testsupport {

engine::Node* RecordingGamePresenter::createToast(const std::string& text, int size, std::optional<float> seconds) {
    toasts.push_back(text);
    return GameLinkPresenter::createToast(text, size, seconds);
}

engine::Node* RecordingGamePresenter::createConnectDialog(const std::string& text) {
    dialogs.push_back(text);
    return GameLinkPresenter::createConnectDialog(text);
}

namespace {

void setKeyStoreFolder(const std::string& folder) {
    jobject previous = nullptr;
    const bool ok = folder.empty()
                        ? engine::JniHelper::callStaticObjectMethod(previous, "java/lang/System", "clearProperty",
                                                                    "(Ljava/lang/String;)Ljava/lang/String;",
                                                                    "com.trom.rux.keyStoreDir")
                        : engine::JniHelper::callStaticObjectMethod(
                              previous, "java/lang/System", "setProperty",
                              "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;", "com.trom.rux.keyStoreDir",
                              folder);
    EXPECT_TRUE(ok) << "the key store's folder could not be set";
    if (previous) engine::JniHelper::getEnv()->DeleteLocalRef(previous);
}

} // namespace

void FakePlatformTest::SetUp() {
    ASSERT_TRUE(GameSettings::getInstance()->loadDefault());
    m_savedUserId = GlobalData::g_userId;
    GlobalData::g_userId.clear();
    engine::MessageBox::clearRecords();
    engine::JniHelper::setJavaVM(nullptr);

    HarnessOptions options;
    options.runScene = false;
    m_harness = std::make_unique<Harness>(options);
    m_config = std::make_unique<FakePlatformConfig>(m_harness->writablePath());
    m_platform = std::make_unique<FakePlatform>();
    ASSERT_TRUE(m_platform->start());
    m_config->pointPlatformAt(m_platform->baseUrl());

    engine::NotificationCenter::getInstance()->setPostObserver(
        [this](const std::string& name, engine::Ref*) { posted.push_back(name); });
    ASSERT_EQ(SocketDataAndLoad::s_instance, nullptr) << "a test left the link behind";
    if (gameScreens()) {
        AppDelegate::installSeams();
        LinkPresenter::install(&gamePresenter);
    } else {
        LinkPresenter::install(&presenter);
    }
    m_harness->director()->runWithScene(SocketDataAndLoad::Instance());
}

void FakePlatformTest::TearDown() {
    if (m_jvm) {
        setJavaMode(0);
        javaCalls();
    }
    if (m_keyStoreFolder) setKeyStoreFolder(std::string());
    m_keyStoreFolder = false;
    ProtectedStore::getInstance()->setKeyStore(nullptr);
    GameMainLayer::clean();
    MainMenuLayer::clean();
    GameHeadLayer::clean();
    LoginBackLayer::clean();
    PlatformHelper::Destroy();
    m_harness.reset();
    SocketDataAndLoad::destroyInstance();
    if (gameScreens()) AppDelegate::removeSeams();
    SocketDataAndLoad::setRootStackFactory(nullptr);
    engine::HttpClient::destroyInstance();
    if (m_platform) m_platform->stop();
    engine::AutoreleasePool::getInstance()->drain();
    engine::NotificationCenter::getInstance()->setPostObserver(nullptr);
    LinkPresenter::install(nullptr);
    engine::MessageBox::clearRecords();
    m_config.reset();
    m_platform.reset();
    GlobalData::g_userId = m_savedUserId;
    engine::JniHelper::setJavaVM(nullptr);
}

bool FakePlatformTest::useJvm() {
    JavaVM* vm = JvmFixture::sharedVm();
    EXPECT_NE(vm, nullptr) << "could not create the Java VM";
    if (!vm) return false;
    engine::JniHelper::setJavaVM(vm);
    m_jvm = true;
    callJavaStatic("reset", "()V");
    return true;
}


std::string FakePlatformTest::useShellKeyStore(const std::string& name) {
    if (!m_jvm && !useJvm()) return std::string();
    const std::string folder = m_harness->tempDir().path() + "/" + name;
    setKeyStoreFolder(folder);
    m_keyStoreFolder = true;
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
        env->ExceptionClear();
        return;
    }
    jfieldID field = env->GetStaticFieldID(cls, "mode", "I");
    if (field) env->SetStaticIntField(cls, field, mode);
    env->ExceptionClear();
    env->DeleteLocalRef(cls);
}

bool FakePlatformTest::stepUntil(const std::function<bool()>& pred, std::chrono::milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!pred()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        m_harness->stepFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

void FakePlatformTest::settle(int frames) {
    for (int i = 0; i < frames; ++i) {
        m_harness->stepFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

int FakePlatformTest::postCount(const std::string& name) const {
    return static_cast<int>(std::count(posted.begin(), posted.end(), name));
}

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
