/*
 * Launches the game and wires its parts together. Launch sets up the view, picks a design size and
 * scale from the window's shape, registers the callbacks through which the screens, the login and
 * the link reach each other, and then runs the root scene and adds the back-key layer. The
 * callbacks sit in other classes' static slots, so installing and removing them needs no instance
 * of this class. Going to the background and back touches nothing but the audio.
 */
#include "AppDelegate.h"

#include <string>

#include "GameButtonLayer.h"
#include "GameLayerManager.h"
#include "GameLinkPresenter.h"
#include "MainMenuLayer.h"
#include "base/GameBackLayer.h"
#include "base/GameLayer.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/host/FrameSource.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "engine/renderer/SceneRenderer.h"
#include "fight/FightRoute.h"
#include "guide/SoftGuideSource.h"
#include "login/LoginBackLayer.h"
#include "platform/ShellRoutes.h"
#include "service/ServicePlatform.h"
#include "socket/LinkPresenter.h"
#include "socket/SocketDataAndLoad.h"
#include "team/TeamButtonLayer.h"

// Owns the presenter; LinkPresenter gets the bare pointer, so the object has to live here as long
// as it is installed there.
std::unique_ptr<GameLinkPresenter> AppDelegate::s_presenter;

namespace {

// 0 in the user defaults means "on".
float volumeFor(const char* key) {
    // A key that was never written reads as the default 0 and so gives full volume; any other
    // stored number mutes.
    return engine::UserDefault::getInstance()->getIntegerForKey(key, 0) == 0 ? 1.0f : 0.0f;
}

} // namespace

AppDelegate::AppDelegate() = default;

AppDelegate::~AppDelegate() = default;

engine::Size AppDelegate::designSizeFor(const engine::Size& window) {
    // A 640 x 1136 window has ratio 1.775 and gets 320 x 568; 640 x 960 has 1.5 and gets 320 x
    // 480. A zero width skips the division and takes the normal height.
    const bool tall = window.width > 0 && window.height / window.width > kTallRatio;
    return engine::Size(kDesignWidth, tall ? kTallDesignHeight : kDesignHeight);
}

void AppDelegate::installSeams() {
    SocketDataAndLoad::setRootStackFactory(
        [](engine::Layer* mainLayer) -> engine::Ref* { return GameLayerManager::create(mainLayer); });
    GameLayer::setMainLayerProvider([]() -> engine::Node* { return GameLayerManager::getMainLayer(); });
    // Made once: a repeated call installs the same presenter instead of destroying one still in
    // use.
    if (!s_presenter) s_presenter = std::make_unique<GameLinkPresenter>();
    LinkPresenter::install(s_presenter.get());
    MainMenuLayer::setBattleRoute(&FightRoute::open);
    MainMenuLayer::setGuideSource(&SoftGuideSource::guideFor);
    GameBackLayer::setCloseRoute(&MainMenuLayer::removeLayer);
    GameBackLayer::setTeamButtonFactory([](bool blinking) -> engine::Node* {
        TeamButtonLayer* team = TeamButtonLayer::create();
        if (team && blinking) team->showBtnAndAnimate();
        return team;
    });
    ShellRoutes::install({
        [](const std::string& userId, const std::string& sessionId) {
            // False tells the caller that no login screen is alive to take the account.
            if (!LoginBackLayer::liveInstance()) return false;
            LoginBackLayer::checkingFalmeUin(userId, sessionId);
            return true;
        },
        [](const std::string& name) {
            LoginBackLayer* layer = LoginBackLayer::liveInstance();
            if (layer) layer->loginGame(name);
            return layer != nullptr;
        },
        &LoginBackLayer::logout,
        &ServicePlatform::queuePickedImage,
    });
}

void AppDelegate::removeSeams() {
    SocketDataAndLoad::setRootStackFactory(nullptr);
    MainMenuLayer::setBattleRoute(nullptr);
    MainMenuLayer::setGuideSource(nullptr);
    GameLayer::setMainLayerProvider(nullptr);
    GameBackLayer::setCloseRoute(nullptr);
    GameBackLayer::setTeamButtonFactory(nullptr);
    ShellRoutes::install({});
    // Another presenter may have been installed since; that one stays. Ours is taken out before
    // reset() frees it, so the link isn't left with a dangling pointer.
    if (LinkPresenter::installed() == s_presenter.get()) LinkPresenter::install(nullptr);
    s_presenter.reset();
}

void AppDelegate::installFrameOutput() {
    engine::SceneRenderer::install();
    engine::FrameSource::setProvider([]() {
        engine::FrameView view;
        const engine::SceneRenderer::Pixels pixels = engine::SceneRenderer::getInstance()->lastFramePixels();
        view.pixels = pixels.rgba;
        view.width = pixels.width;
        view.height = pixels.height;
        // Bytes per row at four per pixel: a frame 320 pixels wide has a stride of 1280.
        view.stride = pixels.width * 4;
        return view;
    });
}

bool AppDelegate::applicationDidFinishLaunching() {
    engine::Director* director = engine::Director::getInstance();
    engine::GLView* view = engine::GLView::sharedView();
    director->setOpenGLView(view);
    director->setAnimationInterval(1.0 / 60);

    const engine::Size window = director->getWinSize();
    engine::log("height:%.1f,width:%.1f,pre:%.1f", static_cast<double>(window.height),
                static_cast<double>(window.width), static_cast<double>(kTallRatio));
    const engine::Size design = designSizeFor(window);
    // 640 / 320 gives 2, two artwork pixels to each design unit, for both design heights.
    director->setContentScaleFactor(kArtworkWidth / design.width);
    view->setDesignResolutionSize(design.width, design.height, engine::ResolutionPolicy::ShowAll);

    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setSearchPaths({files->getWritablePath() + "tmpdir"});

    installSeams();
    installFrameOutput();
    // Comes after installSeams(), so the root stack factory is already set when launch asks for
    // the scene.
    director->runWithScene(SocketDataAndLoad::Instance());
    if (GameButtonLayer* keys = GameButtonLayer::create()) SocketDataAndLoad::Instance()->addChild(keys, 0);

    engine::SimpleAudioEngine* audio = engine::SimpleAudioEngine::getInstance();
    audio->setBackgroundMusicVolume(volumeFor("bgMusic"));
    audio->setEffectsVolume(volumeFor("effectMusic"));
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    engine::SimpleAudioEngine* audio = engine::SimpleAudioEngine::getInstance();
    audio->pauseBackgroundMusic();
    audio->pauseAllEffects();
}

void AppDelegate::applicationWillEnterForeground() {
    engine::SimpleAudioEngine* audio = engine::SimpleAudioEngine::getInstance();
    audio->resumeBackgroundMusic();
    audio->resumeAllEffects();
}
