/*
 * Takes the player from the server choice to the first game screen. A channel check, where there
 * is one, ends in loginGame; its HTTP reply brings the player id, openSocketConnect links to the
 * game server and sends kGameLoginMsg, and the answer leads to kCheckUserMsg, whose status picks
 * the hub, role creation or the choice of a general. m_road names the step being waited for, and
 * watchRoad polls it during the socket steps. The server address and login data must be stored
 * before loginGame. HTTP replies can outlive the screen, so the login handlers ask isLive first.
 */
#include "login/LoginBackLayer.h"

#include <cstdio>
#include <cstdlib>

#include "GameHeadLayer.h"
#include "GameLayerManager.h"
#include "GameMainLayer.h"
#include "MainMenuLayer.h"
#include "base/GameLanguageString.h"
#include "base/GlobalData.h"
#include "base/JsonRead.h"
#include "base/MD5.h"
#include "engine/base/Log.h"
#include "engine/base/RetainScope.h"
#include "engine/base/Values.h"
#include "engine/director/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/platform/SystemEnv.h"
#include "engine/platform/UserDefault.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "login/PlayerName.h"
#include "login/SelectFirstGeneralLayer.h"
#include "login/SelectServerLayer.h"
#include "platform/PlatformHelper.h"
#include "platform/PlatformSettings.h"
#include "platform/SDKNupraJniHelper.h"
#include "social/ChatBtn.h"
#include "socket/GameCommand.h"
#include "socket/InputMessage.h"
#include "socket/LoginHttp.h"
#include "socket/MessageRoutes.h"
#include "socket/SocketDataAndLoad.h"
#include "ui/BaseButton.h"

// Points to the current login screen without owning it: set by getInstance after a successful
// init, cleared by clean() or the destructor.
LoginBackLayer* LoginBackLayer::s_instance = nullptr;

namespace {

const int kLoginLock = SocketDataAndLoad::kLoginLockId;

const char* const kSheets[] = {"Base2/gongyong.plist", "Base2/gongyong2.plist", "Base2/biaoti.plist",
                               "Base2/zbqh-gold.plist"};

std::string text(const char* s) {
    engine::String* localized = GameLanguageString::localization(s);
    // A text without a translation is shown as it was passed in.
    return localized ? localized->getString() : std::string(s);
}

void toast(const char* s) { SocketDataAndLoad::popMessage(text(s), 10); }

engine::Dictionary* form(std::initializer_list<std::pair<const char*, std::string>> fields) {
    engine::Dictionary* d = engine::Dictionary::create();
    for (const auto& [key, value] : fields) d->setObject(engine::String::create(value), key);
    return d;
}

std::string platformUrl(const char* path) { return platformBaseUrl()->getString() + path; }

std::string timestampText() {
    char buf[24];
    std::snprintf(buf, sizeof buf, "%d", static_cast<int>(engine::SystemEnv::unixSeconds()));
    return buf;
}

// Refers to a static empty string when there is no value, so that the getters returning a
// reference have something lasting to refer to before a server is chosen.
const std::string& textOf(const engine::String* s) {
    static const std::string kEmpty;
    return s ? s->getString() : kEmpty;
}

} // namespace

// ---- the singleton --------------------------------------------------------------

LoginBackLayer* LoginBackLayer::getInstance() {
    if (!s_instance) {
        auto* layer = new LoginBackLayer();
        // A failed init leaves s_instance null, so the next call tries again.
        if (!layer->init()) {
            delete layer;
            return nullptr;
        }
        // The pointer below holds no reference, so the caller has to add the layer to a parent
        // soon; otherwise it is freed with the pool and the destructor clears the pointer.
        layer->autorelease();
        s_instance = layer;
    }
    return s_instance;
}

bool LoginBackLayer::isExistInstance() { return s_instance != nullptr; }

// Stricter than isExistInstance: a layer that was created but is not on screen does not count.
LoginBackLayer* LoginBackLayer::liveInstance() {
    return s_instance && s_instance->isRunning() && s_instance->getParent() ? s_instance : nullptr;
}

void LoginBackLayer::clean() {
    ChatBtn::create();
    LoginBackLayer* layer = s_instance;
    // Cleared before the removal, so that code run by the removal no longer finds the departing
    // screen through the pointer.
    s_instance = nullptr;
    if (layer && layer->getParent()) layer->removeFromParentAndCleanup(true);
}

// The comparison matters when an old screen is freed late: goBackLogin may have made a new one by
// then, and its pointer must stay.
LoginBackLayer::~LoginBackLayer() {
    // Nothing may reach a freed login background through the pointer.
    if (s_instance == this) s_instance = nullptr;
}

// False as soon as clean() has run, even while something still holds the object.
bool LoginBackLayer::isLive() const { return s_instance == this && isRunning(); }

// ---- building -------------------------------------------------------------------------

bool LoginBackLayer::init() {
    if (!GameLayer::init()) return false;
    const engine::Size win = engine::Director::getInstance()->getWinSize();

    m_bgA = engine::Sprite::create("Login/loginBG.jpg");
    m_bgB = engine::Sprite::create("Login/loginBG.jpg");
    // Both copies or neither: one alone could not fill the gap it leaves while scrolling. Their
    // pointers double as the mark that there is something to scroll.
    if (m_bgA && m_bgB) {
        m_bgA->setAnchorPoint(engine::Point(0, 0));
        m_bgA->setPosition(engine::Point(0, 0));
        addChild(m_bgA);
        m_bgB->setAnchorPoint(engine::Point(0, 0));
        m_bgB->setPosition(engine::Point(m_bgA->getContentSize().width, 0));
        addChild(m_bgB);
    } else {
        m_bgA = m_bgB = nullptr;
    }
    if (engine::Sprite* art = engine::Sprite::create("Login/0014_0007.png")) {
        art->setPosition(engine::Point(win.width / 2, win.height / 2));
        addChild(art);
    }
    if (engine::Sprite* title = engine::Sprite::create("Login/0014_0000.png")) {
        title->setPosition(engine::Point(win.width / 2, win.height - title->getContentSize().height / 2));
        addChild(title);
    }
    // Loading waits for a timer, so that the background can be drawn before the sheets are read.
    scheduleOnce(schedule_selector(LoginBackLayer::loadingResource), 0.05f);
    return true;
}

void LoginBackLayer::loadingResource(float) {
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    for (const char* sheet : kSheets) cache->addSpriteFramesWithFile(sheet);
    // The server list is built in a further step, once all sheets have been handed to the cache.
    scheduleOnce(schedule_selector(LoginBackLayer::loadSelectServerLayer), 0.01f);
}

void LoginBackLayer::loadSelectServerLayer(float) {
    // Taken off first, so that running this step again does not leave the scrolling scheduled
    // twice.
    unschedule(schedule_selector(LoginBackLayer::scrollBackground));
    schedule(schedule_selector(LoginBackLayer::scrollBackground));
    if (SelectServerLayer* servers = SelectServerLayer::create()) addChild(servers);
    engine::UserDefault* defaults = engine::UserDefault::getInstance();
    // An id that is already stored is kept; only an empty one is filled from getMac().
    if (defaults->getStringForKey("DefaultUserID").empty()) {
        defaults->setStringForKey("DefaultUserID", SocketDataAndLoad::getMac());
        defaults->flush();
    }
    PlatformHelper::SharedInstance()->checkUpdate();
}

void LoginBackLayer::scrollBackground(float) {
    for (engine::Sprite* bg : {m_bgA, m_bgB}) {
        if (!bg) continue;
        const float width = bg->getContentSize().width;
        bg->setPositionX(bg->getPositionX() - 0.5f);
        // A copy that has left on the left side jumps behind the other. With a width of 480, the
        // first copy starts at 0 and reaches -480 after 960 steps of 0.5; the second has then come
        // from 480 to 0, so placing the first at 480 closes the row.
        if (bg->getPositionX() <= -width) bg->setPosition(engine::Point(width, 0));
    }
}

// The timer stops and the pointers are cleared along with the sprites, so a second call does no
// harm and scrollBackground cannot touch removed ones.
void LoginBackLayer::removeScrollBg() {
    unschedule(schedule_selector(LoginBackLayer::scrollBackground));
    if (m_bgA) removeChild(m_bgA, true);
    if (m_bgB) removeChild(m_bgB, true);
    m_bgA = m_bgB = nullptr;
}

// ---- scene hooks ------------------------------------------------------------------------

const MessageRoutes& LoginBackLayer::routes() {
    // Two server messages and one local notification. The table is static and shared, so enter and
    // leave pass the instance.
    static const MessageRoutes r{{{kGameLoginMsg, msg_selector(LoginBackLayer::getGameLoginMsg)},
                                  {kCheckUserMsg, msg_selector(LoginBackLayer::getCheckUserExistMsg)}},
                                 {{BaseButton::kSoundEffectMsg, callfuncO_selector(LoginBackLayer::playButtonSound)}}};
    return r;
}

void LoginBackLayer::onEnter() {
    GameLayer::onEnter();
    routes().enter(this);
}

void LoginBackLayer::onExit() {
    // The routes are left before the base class leaves, the reverse of onEnter.
    routes().leave(this);
    GameLayer::onExit();
}

void LoginBackLayer::playButtonSound(engine::Ref*) {
    char path[64];
    std::snprintf(path, sizeof path, "Music/%s", "BUTTON.ogg");
    GameLayerManager::playSoundEffects(path);
}

// ---- data from the server list ---------------------------------------------------------

void LoginBackLayer::saveServerUrlAndPort(const std::string& address, const std::string& port) {
    // Both are kept as text; the port becomes a number only in openSocketConnect.
    m_serverAddress = engine::String::create(address);
    m_serverPort = engine::String::create(port);
}

// loginGame reads "id", "uid" and "login_type" from this dictionary and refuses to start without
// an "id".
void LoginBackLayer::savaHttpLoginData(engine::Dictionary* data) { m_loginData = data; }

const std::string& LoginBackLayer::getServerAddress() const { return textOf(m_serverAddress); }

const std::string& LoginBackLayer::getServerPort() const { return textOf(m_serverPort); }

std::string LoginBackLayer::getChannelUserId() const { return textOf(m_channelUserId); }

// ---- failure -------------------------------------------------------------------------------

void LoginBackLayer::failLogin(const char* message) {
    // Common end of a failed login. It does not release kLoginLock, so callers that may hold it
    // unlock first. A null message means no toast; the notification goes out in either case.
    m_road = Road::Idle;
    unschedule(schedule_selector(LoginBackLayer::watchRoad));
    if (message) toast(message);
    engine::NotificationCenter::getInstance()->postNotification(kLoginFailedMsg);
}

void LoginBackLayer::resetLink() {
    SocketDataAndLoad* link = SocketDataAndLoad::s_instance;
    if (!link) return;
    // Switched off before the link is cleaned, so that closing it on purpose does not count as a
    // lost connection.
    link->setIsPopupWarnDialog(false);
    link->clean();
    // The clean emptied the registry; the observer, still held, is not added twice.
    if (isRunning()) routes().enter(this);
}

// ---- the live channel's check ------------------------------------------------------------

void LoginBackLayer::checkingFalmeUin(const std::string& userId, const std::string& session) {
    // A channel's answer can come when the login screen is gone. Asking before the lock is taken
    // means that a dropped login leaves no lock behind.
    LoginBackLayer* layer = liveInstance();
    if (!layer) {
        engine::log("LoginBackLayer: channel login without a login screen, dropped");
        return;
    }
    LoginHttp::lockMsg(kLoginLock);
    // Kept because the reply handler passes this id on to loginGame as the account name.
    layer->m_channelUserId = engine::String::create(userId);
    layer->m_road = Road::ChannelCheck;
    LoginHttp::RegisterHttpMsg(layer, httpresponse_selector(LoginBackLayer::checkingFalmeUinCallBack),
                               platformUrl("falMe/checkLogin/?"), form({{"sessionid", session}, {"userId", userId}}));
}

void LoginBackLayer::checkingFalmeUinCallBack(engine::HttpClient*, engine::HttpResponse* response) {
    if (!isLive()) return;
    LoginHttp::unlockMsg(kLoginLock);
    Json::Value root = LoginHttp::translateDataToJson(response);
    // A reply without a status reads as 0 and fails here just like a refusal.
    if (root.isNull() || jsonInt(root, "status") != 1) {
        failLogin("登陆失败！");
        return;
    }
    loginGame(getChannelUserId());
}

// ---- the game login --------------------------------------------------------------------------

void LoginBackLayer::loginGame(const std::string& name) {
    if (!m_loginData || m_loginData->valueForKey("id").empty() || !m_serverAddress) {
        // No server chosen yet (or no list at all): nothing to log in to.
        LoginHttp::unlockMsg(kLoginLock);
        failLogin("登陆未知错误");
        return;
    }
    // The login type and the timestamp are each read once, because the same text must go into the
    // digest and into the form; a second clock reading could differ and spoil the signature.
    const std::string loginType = m_loginData->valueForKey("login_type");
    const std::string timestamp = timestampText();
    // The parts are joined in this order without separators: name "ann", type "1" and time
    // "1700000000" give "ann11700000000", followed by the key. The key goes into the digest only,
    // not into the form.
    const std::string sign =
        MD5::hexDigest(name + loginType + timestamp + PlatformSettings::getInstance()->platformLoginKey());
    // watchRoad does not cover this step, which waits for HTTP; the login time-out does, if it was
    // started.
    m_road = Road::GameLogin;
    LoginHttp::RegisterHttpMsg(this, httpresponse_selector(LoginBackLayer::getStartGameHttpData),
                               platformUrl("login/getPlayerId?"),
                               form({{"uid", m_loginData->valueForKey("uid")},
                                     {"serverid", m_loginData->valueForKey("id")},
                                     {"name", name},
                                     {"login_type", loginType},
                                     {"source", "an14"},
                                     {"mac", SocketDataAndLoad::getMac()},
                                     {"timestamp", timestamp},
                                     {"sign", sign}}));
}

void LoginBackLayer::getStartGameHttpData(engine::HttpClient*, engine::HttpResponse* response) {
    if (!isLive()) return;
    Json::Value root = LoginHttp::translateDataToJson(response);
    LoginHttp::unlockMsg(kLoginLock);
    if (root.isNull()) {
        failLogin("登陆未知错误");
        return;
    }
    // Without a real player id the game server would take us for player 0.
    const int id = jsonStrictInt(root, "playerId", 0);
    // Both conditions must hold. Status 1 with a missing, textual or zero playerId still fails,
    // since the strict reader gives 0 for it.
    if (jsonInt(root, "status") != 1 || id <= 0) {
        if (id <= 0) engine::log("LoginBackLayer: the game login gave no usable player id");
        failLogin("登陆未知错误");
        return;
    }
    char playerId[24];
    std::snprintf(playerId, sizeof playerId, "%d", id);
    openSocketConnect(engine::String::create(playerId));
    // The HTTP part is over; from here watchRoad looks after the login instead of the time-out.
    stopLoginTimeOutCheck();
}

// ---- the game server ------------------------------------------------------------------------------

void LoginBackLayer::openSocketConnect(engine::String* playerId) {
    SocketDataAndLoad* link = SocketDataAndLoad::s_instance;
    // Without a link or an id nothing is started, and m_road keeps its value.
    if (!link || !playerId) return;
    // From here on a lost link may show its dialog; resetLink and goBackLogin switch that off
    // again before they clean the link.
    link->setIsPopupWarnDialog(true);
    link->connect(getServerAddress().c_str(), std::atoi(getServerPort().c_str()));
    SocketDataAndLoad::lockMsg(kLoginLock, true);
    // Stored before kGameLoginMsg is sent below, so that the login goes out with this player's id
    // already set.
    GlobalData::setUserId(playerId->intValue());
    engine::Array* args = engine::Array::create();
    // The order counts: phone model first, then system version.
    args->addObject(engine::String::createWithFormat("%s", PlatformHelper::getPhoneModel().c_str()));
    args->addObject(engine::String::createWithFormat("%s", PlatformHelper::getOSVersion().c_str()));
    // Set before sending, so that the reply and the watch both find the right step. The watch
    // starts last, and its first look comes one interval later, when the message is already out.
    m_road = Road::AwaitLogin;
    sendGameLoginMsg(args);
    schedule(schedule_selector(LoginBackLayer::watchRoad), kRoadWatchSeconds);
}

// Null stands for no arguments and is sent as an empty array; sendCheckUserExistMsg does the same.
void LoginBackLayer::sendGameLoginMsg(engine::Array* args) {
    GameCommand::send(kGameLoginMsg, args ? args : engine::Array::create());
}

void LoginBackLayer::sendCheckUserExistMsg(engine::Array* args) {
    GameCommand::send(kCheckUserMsg, args ? args : engine::Array::create());
}

void LoginBackLayer::getGameLoginMsg(InputMessage*) {
    // Moved on before the next message is sent. If the road still said AwaitLogin, watchRoad would
    // look for the lock of kGameLoginMsg, find another one and give the login up.
    m_road = Road::AwaitCheckUser;
    sendCheckUserExistMsg(nullptr);
}

void LoginBackLayer::getCheckUserExistMsg(InputMessage* msg) {
    // Without a message the road stays at AwaitCheckUser, which leaves the decision to watchRoad.
    if (!msg) return;
    // Status 0 (the hub) is the plain readers' default: read it strictly, so
    // that a missing, text or array status is an unknown one.
    switch (jsonStrictInt(msg->value, {"m", "status"}, kUnknownStatus)) {
    case 0: {
        // Idle ends the waiting: even if the watch ran once more, it would find nothing awaited
        // and take itself off.
        m_road = Road::Idle;
        unschedule(schedule_selector(LoginBackLayer::watchRoad));
        removeScrollBg();
        // Held across clean(), which frees this screen.
        engine::RetainScope keep(this);
        // The hub goes onto the stack before the login screen leaves it, so there is no moment
        // with neither.
        GameLayerManager::addLayer(MainMenuLayer::getInstance());
        LoginBackLayer::clean();
        break;
    }
    case 1:
        // The waiting ends here too, since the player may take any time over the next screen. A
        // watch still running would see the lock gone and report a failed login.
        m_road = Road::Idle;
        unschedule(schedule_selector(LoginBackLayer::watchRoad));
        showRoleCreation();
        break;
    case 2:
        m_road = Road::Idle;
        unschedule(schedule_selector(LoginBackLayer::watchRoad));
        showFirstGeneralChoice();
        break;
    default:
        // Not a road the client knows: the watch gives the start button back.
        break;
    }
}

void LoginBackLayer::showRoleCreation() {
    // Comes before the children are removed, so that the background pointers are null by the time
    // their sprites go.
    removeScrollBg();
    removeAllChildrenWithCleanup(true);
    // Only the content changes: the login background stays as the parent, with its routes in
    // place.
    if (PlayerName* screen = PlayerName::create()) addChild(screen);
}

void LoginBackLayer::showFirstGeneralChoice() {
    // Same order as in showRoleCreation: scrolling and its pointers first, then the remaining
    // children.
    removeScrollBg();
    removeAllChildrenWithCleanup(true);
    if (SelectFirstGeneralLayer* screen = SelectFirstGeneralLayer::create()) addChild(screen);
}

// A reply to 10100 or 11090 releases its lock after its handler ran, and the
// handler moves the road on. The lock gone while the road still waits means
// the reply was an error (toasted by the link), the lock ran out (toasted),
// or the link failed (the link's dialog): give the start button back.
void LoginBackLayer::watchRoad(float) {
    // Every other road, such as Idle or GameLogin, gives 0, and the watch then ends itself.
    const int awaited = m_road == Road::AwaitLogin ? kGameLoginMsg : m_road == Road::AwaitCheckUser ? kCheckUserMsg : 0;
    SocketDataAndLoad* link = SocketDataAndLoad::s_instance;
    if (!awaited || !link) {
        unschedule(schedule_selector(LoginBackLayer::watchRoad));
        return;
    }
    // The lock of the awaited message is still held, so the reply may yet come. During
    // AwaitCheckUser, for instance, the watch goes on for as long as the locked id is
    // kCheckUserMsg.
    if (link->getLockedId() == awaited) return;
    engine::log("LoginBackLayer: no reply to %d, back to the server list", awaited);
    // Read before failLogin, whose notification can run other code.
    const bool linkUp = link->isConnected() || link->isConnecting();
    // No text, because the player has already been told, by a toast or by the link's dialog.
    failLogin(nullptr);
    // A link that went down keeps its dialog, whose button goes back to login.
    if (linkUp) resetLink();
}

// ---- time-out --------------------------------------------------------------------------------------

void LoginBackLayer::startLoginTimeOutCheck() {
    // A time-out still pending is dropped, so each start gets the full kLoginTimeOutSeconds.
    unschedule(schedule_selector(LoginBackLayer::loginTimeOut));
    scheduleOnce(schedule_selector(LoginBackLayer::loginTimeOut), kLoginTimeOutSeconds);
}

void LoginBackLayer::stopLoginTimeOutCheck() { unschedule(schedule_selector(LoginBackLayer::loginTimeOut)); }

void LoginBackLayer::startAccountLogin(const std::string&) { startLoginTimeOutCheck(); }

void LoginBackLayer::loginTimeOut(float) {
    LoginHttp::unlockMsg(kLoginLock);
    // With the road idle, a watch that is still scheduled stops itself at its next tick.
    m_road = Road::Idle;
    toast("登陆延迟");
    engine::NotificationCenter::getInstance()->postNotification(kLoginFailedMsg);
}

// ---- the way back -------------------------------------------------------------------------------------

void LoginBackLayer::goBackLogin() {
    if (!GameLayerManager::getInstance()) {
        engine::log("LoginBackLayer: no root stack, nothing to go back to");
        return;
    }
    // Open dialogs are told to close while the layers under them still exist.
    engine::NotificationCenter::getInstance()->postNotification("CloseBaseDialogLayerMsg");
    SocketDataAndLoad* link = SocketDataAndLoad::s_instance;
    // Must come before link->clean() below, so that leaving on purpose brings up no lost-link
    // dialog.
    if (link) link->setIsPopupWarnDialog(false);
    GameLayerManager::stopMusic();
    // The main screens are cleaned one by one before the stack is emptied, so that none of them is
    // kept for the next session.
    GameMainLayer::clean();
    MainMenuLayer::clean();
    GameHeadLayer::clean();
    GameLayerManager::removeAllChild();
    if (link) link->clean();
    if (engine::Array* chat = GlobalData::Instance()->playerChat) chat->removeAllObjects();
    // An invitation of this session must not blink, nor be joined, after the next login.
    if (engine::Dictionary* invite = GlobalData::Instance()->teamInviteInfo) invite->removeAllObjects();
    GlobalData::Instance()->setshowTeamBtnAnimation(false);
    // Drops a login screen that may still exist; otherwise getInstance() at the end would return
    // the used one instead of building a fresh one.
    LoginBackLayer::clean();
    // The chat button hangs directly on the scene, so emptying the layer stack does not remove it.
    if (engine::Scene* scene = engine::Director::getInstance()->getRunningScene())
        scene->removeChildByTag(kChatButtonTag, true);
    GlobalData::Instance()->setMainPage(true);
    // A weaving team left by a logout or a lost link holds nobody in the next session.
    GlobalData::Instance()->setisExistWeaveTeam(0);
    // Started again only after the main page flag has been set.
    GameLayerManager::playBackgroundMusic();
    if (LoginBackLayer* fresh = LoginBackLayer::getInstance()) GameLayerManager::addLayer(fresh);
}

void LoginBackLayer::logout() { goBackLogin(); }

// ---- other channels ------------------------------------------------------------------------------------

void LoginBackLayer::startChannelCheck(Channel channel, const std::string& userId, const char* path,
                                       engine::Dictionary* fields) {
    // Shared start of the channel logins below. It differs from checkingFalmeUin in noting the
    // channel, because otherChannelCallBack serves them all and has to know how to read the reply.
    LoginBackLayer* layer = liveInstance();
    if (!layer) {
        engine::log("LoginBackLayer: channel login without a login screen, dropped");
        return;
    }
    LoginHttp::lockMsg(kLoginLock);
    layer->m_channelUserId = engine::String::create(userId);
    // One channel is remembered at a time; the reply handler takes it and resets it to None.
    layer->m_pendingChannel = channel;
    layer->m_road = Road::ChannelCheck;
    LoginHttp::RegisterHttpMsg(layer, httpresponse_selector(LoginBackLayer::otherChannelCallBack), platformUrl(path),
                               fields);
}

void LoginBackLayer::checkingVornUin(const std::string& uin, const std::string& session) {
    startChannelCheck(Channel::Vorn, uin, "vorn/login/?", form({{"uin", uin}, {"sessionId", session}}));
}

void LoginBackLayer::checkingJexoUin(const std::string& uid, const std::string& session) {
    startChannelCheck(Channel::Jexo, uid, "jexo/login/?", form({{"session", session}, {"uid", uid}}));
}

void LoginBackLayer::checkingNupraUin(const std::string& code) {
    // There is no user id yet, so the code is stored in its place; the "id" in the reply replaces
    // it before loginGame.
    startChannelCheck(Channel::Nupra, code, "nupra/login/?", form({{"code", code}}));
}

void LoginBackLayer::checkingQuibUin(const std::string& mid, const std::string& token) {
    startChannelCheck(Channel::Quib, mid, "quib/login/?", form({{"mid", mid}, {"token", token}}));
}

void LoginBackLayer::checkingWetchUin(const std::string& uid, const std::string& session) {
    // Only the session is sent. The uid stays on the device and becomes the account name once the
    // check succeeds.
    startChannelCheck(Channel::Wetch, uid, "wetch/login/?", form({{"sessionId", session}}));
}

void LoginBackLayer::checkingDrumoUin(const std::string& uid, const std::string& timestamp, const std::string& sign) {
    // The timestamp and the sign come from the caller and are passed on unchanged; nothing is
    // computed here.
    startChannelCheck(Channel::Drumo, uid, "drumo/validateLogin/?",
                      form({{"userId", uid}, {"timestamp", timestamp}, {"sign", sign}}));
}

void LoginBackLayer::checkingGrostiUin(const std::string& uid, const std::string& token, const std::string& rid) {
    // Here the field names differ from the parameters: the token travels as "lpsust" and rid as
    // "realm".
    startChannelCheck(Channel::Grosti, uid, "grosti/loginCheck/?", form({{"lpsust", token}, {"realm", rid}}));
}

void LoginBackLayer::checkingYorleUin(const std::string& uid, const std::string& token) {
    startChannelCheck(Channel::Yorle, uid, "yorle/checkLogin/?", form({{"token", token}, {"userId", uid}}));
}

void LoginBackLayer::checkingPivetUin(const std::string& uin, const std::string& session) {
    // The uin is sent, but the login goes on with the "account" from the reply.
    startChannelCheck(Channel::Pivet, uin, "pivet/checkLogin/?", form({{"sessionid", session}, {"userId", uin}}));
}

void LoginBackLayer::checkingHamixUin(const std::string& uid) {
    startChannelCheck(Channel::Hamix, uid, "hamix/checkLogin/?", form({{"userId", uid}}));
}

void LoginBackLayer::checkingPeltoUin(const std::string& uid) {
    startChannelCheck(Channel::Pelto, uid, "pelto/checkLogin/?", form({{"userId", uid}}));
}

void LoginBackLayer::otherChannelCallBack(engine::HttpClient*, engine::HttpResponse* response) {
    if (!isLive()) return;
    LoginHttp::unlockMsg(kLoginLock);
    // Taken out and reset at once, so that the value serves one reply only, whether it succeeds or
    // fails.
    const Channel channel = m_pendingChannel;
    m_pendingChannel = Channel::None;
    Json::Value root = LoginHttp::translateDataToJson(response);
    bool ok = !root.isNull();
    // The id stored at the start is the name unless the channel's reply supplies another one
    // below.
    std::string name = getChannelUserId();
    if (ok) {
        switch (channel) {
        // Success is 200 here. The default of -1 makes a missing code fail, as it does for the two
        // channels below.
        case Channel::Jexo: ok = jsonInt(root, "errcode", -1) == 200; break;
        // Success is 0 here: a missing or mistyped code must not read as it.
        case Channel::Quib: ok = jsonStrictInt(root, "error_code", -1) == 0; break;
        case Channel::Wetch: ok = jsonStrictInt(root, "errcode", -1) == 0; break;
        default: ok = jsonInt(root, "status") == 1; break;
        }
    }
    // Names and tokens are read from an accepted reply only, so a refused login does not overwrite
    // the stored tokens.
    if (ok) {
        switch (channel) {
        case Channel::Nupra: {
            // The helper gets both tokens and the id before the login goes on, and the same id
            // becomes the account name.
            SDKNupraJniHelper* nupra = SDKNupraJniHelper::shareInstance();
            nupra->setAccessToken(jsonString(root, "access_token"));
            nupra->setRefreshToken(jsonString(root, "refresh_token"));
            nupra->setUserId(jsonString(root, "id"));
            name = jsonString(root, "id");
            break;
        }
        case Channel::Pivet: name = jsonString(root, "account"); break;
        // For these two the "id" in the reply takes the place of the uid that was sent.
        case Channel::Hamix:
        case Channel::Pelto: name = jsonString(root, "id"); break;
        default: break;
        }
    }
    if (!ok) {
        failLogin("登陆失败！");
        return;
    }
    loginGame(name);
}

void LoginBackLayer::stateCodeLoginCallBack(engine::HttpClient*, engine::HttpResponse* response) {
    if (!isLive()) return;
    LoginHttp::unlockMsg(kLoginLock);
    Json::Value root = LoginHttp::translateDataToJson(response);
    if (root.isNull()) {
        failLogin("登陆未知错误");
        return;
    }
    // The code lies one level down, as in {"state": {"code": 1}}; a reply without it fails.
    if (jsonInt(root, {"state", "code"}) != 1) {
        failLogin("登陆失败");
        return;
    }
    char ucid[24];
    std::snprintf(ucid, sizeof ucid, "%d", jsonInt(root, {"data", "ucid"}));
    engine::UserDefault* defaults = engine::UserDefault::getInstance();
    // The number is kept as text, so the stored "nameid" and the name given to loginGame are the
    // same.
    defaults->setStringForKey("nameid", ucid);
    defaults->setStringForKey("uname", jsonString(root, {"data", "nickName"}));
    loginGame(ucid);
}

void LoginBackLayer::defaultUserIdCallBack(engine::HttpClient*, engine::HttpResponse* response) {
    engine::UserDefault* defaults = engine::UserDefault::getInstance();
    // Asks no isLive because it touches only the stored settings, not the screen. An id that is
    // there already wins over the one in the reply.
    if (defaults->getStringForKey("DefaultUserID").empty())
        defaults->setStringForKey("DefaultUserID", LoginHttp::translateDataToSrting(response));
}
