#include "support/TestWorld.h"

#include <memory>
#include <vector>

#include "AppDelegate.h"
#include "GameHeadLayer.h"
#include "GameMainLayer.h"
#include "MainMenuLayer.h"
#include "base/AnimatePacker.h"
#include "base/GameSettings.h"
#include "base/GlobalData.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/host/Application.h"
#include "engine/host/FrameSource.h"
#include "engine/host/Host.h"
#include "engine/host/TextInput.h"
#include "engine/jni/JniHelper.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/MessageBox.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/platform/UserDefault.h"
#include "engine/render/ImageSizeManifest.h"
#include "engine/render/PlaceholderFactory.h"
#include "engine/render/RenderConfig.h"
#include "engine/renderer/SceneRenderer.h"
#include "engine/sprites/AnimationCache.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/sprites/TextureCache.h"
#include "engine/text/FixedMetricFontBackend.h"
#include "engine/text/FontBackend.h"
#include "engine/views/IMEDispatcher.h"
#include "login/LoginBackLayer.h"
#include "platform/PlatformHelper.h"
#include "platform/PlatformSettings.h"
#include "platform/ProtectedStore.h"
#include "platform/ShellJni.h"
#include "socket/LinkHooks.h"
#include "socket/LinkPresenter.h"
#include "socket/SocketDataAndLoad.h"
#include "support/JvmFixture.h"
#include "ui/ConnectResultDialog.h"
#include "ui/RichTextLayout.h"

namespace testsupport {

namespace {

TestWorld* g_current = nullptr;

void drainPool() { engine::AutoreleasePool::getInstance()->drain(); }

void freeAnimatePacks() {
    AnimatePacker* packer = AnimatePacker::getInstance();
    const std::vector<std::string> packs = packer->getLoadedPacks();
    for (const std::string& p : packs) packer->freeAnimations(p);
}

void resetFiles(const std::string& folder) {
    engine::UserDefault::destroyInstance();
    engine::FileUtils::destroyInstance();
    if (!folder.empty()) engine::FileUtils::getInstance()->setWritablePath(folder);
}

void resetKeyboard() {
    engine::IMEDispatcher* ime = engine::IMEDispatcher::getInstance();
    ime->removeAllDelegates();
    engine::IMEKeyboardNotificationInfo hidden;
    ime->dispatchKeyboardWillHide(hidden);
    engine::TextInput::setHandler(nullptr, nullptr);
}

// One line a singleton, in order. Game objects go first, while the engine
// they sit on is still up; the settings come after the files they are read
// from. restarted: the world whose folder this is, restarted (see
// TestWorld::restart); null for the whole reset.
void resetAll(const std::string& folder, const TempDir* restarted) {
    // ---- game objects on the scene ----------------------------------------------
    MainMenuLayer::clean();           // the hub
    GameHeadLayer::clean();           // the head bar
    GameMainLayer::clean();           // the home screen
    PlatformHelper::Destroy();        // the platform helper (registered with the link)

    // ---- the engine's scene, then the link that was its scene -------------------------
    engine::Director::getInstance()->reset();
    engine::GLView::sharedView()->reset();
    // The login background, once no scene runs (its clean() would put the
    // floating chat button on a running one).
    LoginBackLayer::clean();
    SocketDataAndLoad::destroyInstance();
    drainPool();

    // ---- seams ------------------------------------------------------------------------------
    AppDelegate::removeSeams();       // root-stack factory, screen hooks, the game's presenter
    LinkPresenter::install(nullptr);
    LinkHooks::install(nullptr);
    MainMenuLayer::setBattleRoute(nullptr);
    MainMenuLayer::setGuideSource(nullptr);
    ConnectResultDialog::setBackToLoginHook(nullptr);
    ShellJni::setActivityClass(nullptr);

    // ---- engine singletons ------------------------------------------------------------
    engine::NotificationCenter::destroyInstance();  // observers and the post observer
    engine::MessageBox::clearRecords();
    engine::SimpleAudioEngine::end();
    engine::Host::resetForTesting();
    engine::Application::setFactory(nullptr);
    engine::FrameSource::setProvider(nullptr);
    resetKeyboard();
    engine::HttpClient::destroyInstance();
    freeAnimatePacks();
    engine::AnimationCache::destroyInstance();
    engine::SpriteFrameCache::destroyInstance();
    engine::TextureCache::destroyInstance();
    if (!restarted) engine::PlaceholderFactory::purgeCache();
    engine::PlaceholderFactory::setByteBudget(engine::PlaceholderFactory::kDefaultByteBudget);
    engine::PlaceholderFactory::setEnabled(true);
    engine::RenderConfig::setContentScale(engine::RenderConfig::kDefaultContentScale);
    engine::SceneRenderer::getInstance()->reset();  // its last frame
    engine::FontBackend::setCurrent(std::make_shared<engine::FixedMetricFontBackend>());
    RichTextLayout::clearWidthCache();
    engine::Log::setSink(nullptr);
    engine::Log::setDebugEnabled(false);
    JvmFixture::resetJavaClasses();
    engine::JniHelper::setJavaVM(nullptr);
    if (restarted) restarted->clear();  // after the last write of what went down, before the first read
    resetFiles(folder);               // writable folder and user defaults
    // The tests' own sizes, so that a change to the packaged ones moves no expected value.
    engine::ImageSizeManifest::shared().loadFromFile(std::string(TEST_SOURCE_DIR) + "/support/test-image-sizes.json");

    // ---- game state and settings ---------------------------------------------------------
    GlobalData::Instance()->reset();
    GameSettings::getInstance()->loadDefault();
    PlatformSettings::getInstance()->reset();
    ProtectedStore::getInstance()->setKeyStore(nullptr);  // back to the shell's
    drainPool();
}

} // namespace

TestWorld::TestWorld() : m_outer(g_current) {
    g_current = this;
    reset(writablePath());
}

TestWorld::~TestWorld() {
    g_current = m_outer;
    reset(m_outer ? m_outer->writablePath() : std::string());
}

TestWorld* TestWorld::current() { return g_current; }

void TestWorld::restart() { resetAll(writablePath(), &m_dir); }

void TestWorld::reset(const std::string& writableFolder) { resetAll(writableFolder, nullptr); }

} // namespace testsupport
