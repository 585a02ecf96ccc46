#pragma once
// The first screen of the game and the owner of the login road: a scrolling
// background with the title art that hosts every login-phase screen as its
// children (server list, account dialogs, role creation, first general).
//
// The road: the channel SDK reports a login (checkingFalmeUin) -> the
// platform checks it -> the platform gives the player id for the chosen
// server (loginGame) -> the client connects and sends 10100, then 11090 ->
// the reply opens the hub, role creation or the first-general choice. Every
// failure on the way posts "LOGIN_FAILED_MSG", which gives the server list
// its start button back.
//
// It is also the way back: goBackLogin tears the game down and shows a
// fresh login screen.
//
// A singleton: getInstance() makes it; the root stack holds it once it is
// pushed; clean() removes and forgets it. Replies that arrive for a login
// background that is no longer the live one are dropped.

#include <string>

#include "base/GameLayer.h"
#include "base/SharedTags.h"

namespace engine {
class Array;
class Dictionary;
class HttpClient;
class HttpResponse;
class Sprite;
class String;
}
class InputMessage;
class MessageRoutes;

class LoginBackLayer : public GameLayer {
public:
    static constexpr int kGameLoginMsg = 10100;
    static constexpr int kCheckUserMsg = 11090;
    static constexpr int kChatButtonTag = SharedTags::kChatButton;
    static constexpr float kLoginTimeOutSeconds = 20.0f;
    static constexpr float kRoadWatchSeconds = 0.1f;
    // What a missing or mistyped 11090 status reads as.
    static constexpr int kUnknownStatus = -1;
    static constexpr const char* kLoginFailedMsg = "LOGIN_FAILED_MSG";
    static constexpr const char* kLoginSuccessMsg = "LOGIN_SUCCESS_MSG";

    // Where the road is; only the live instance moves it.
    enum class Road { Idle, ChannelCheck, GameLogin, AwaitLogin, AwaitCheckUser };

    static LoginBackLayer* getInstance();
    static bool isExistInstance();
    // The live instance when it is on the scene (the login screen is up);
    // null otherwise. Never makes one.
    static LoginBackLayer* liveInstance();
    // Ends the login phase: the floating chat button, then the singleton
    // leaves its parent and is forgotten.
    static void clean();
    // Back to a fresh login screen (logout, lost connection, channel logout).
    static void goBackLogin();
    static void logout();

    // The live channel's login check; dropped when no login screen is up.
    static void checkingFalmeUin(const std::string& userId, const std::string& session);
    void checkingFalmeUinCallBack(engine::HttpClient* client, engine::HttpResponse* response);

    // The game login on the platform for an account name.
    void loginGame(const std::string& name);
    void getStartGameHttpData(engine::HttpClient* client, engine::HttpResponse* response);
    // Connects to the chosen game server and sends 10100.
    void openSocketConnect(engine::String* playerId);
    void getGameLoginMsg(InputMessage* msg);
    void getCheckUserExistMsg(InputMessage* msg);
    void sendGameLoginMsg(engine::Array* args);
    void sendCheckUserExistMsg(engine::Array* args);

    // Written by the server list.
    void saveServerUrlAndPort(const std::string& address, const std::string& port);
    void savaHttpLoginData(engine::Dictionary* data);
    engine::Dictionary* getHttpLoginData() const { return m_loginData; }
    const std::string& getServerAddress() const;
    const std::string& getServerPort() const;
    // The channel user id of the last channel check ("" before any).
    std::string getChannelUserId() const;
    Road getRoad() const { return m_road; }

    void removeScrollBg();
    // Arms (again) or disarms the 20 s login time-out.
    void startLoginTimeOutCheck();
    void stopLoginTimeOutCheck();
    // Arms the time-out for an account's login and does nothing else; no
    // screen calls it.
    void startAccountLogin(const std::string& name);

    // 11090 status 1 and 2: the login background is emptied and the next
    // screen of the road goes on it.
    void showRoleCreation();
    void showFirstGeneralChoice();

    // Other channels' login checks; no channel of this build calls them.
    static void checkingVornUin(const std::string& uin, const std::string& session);
    static void checkingJexoUin(const std::string& uid, const std::string& session);
    static void checkingNupraUin(const std::string& code);
    static void checkingQuibUin(const std::string& mid, const std::string& token);
    static void checkingWetchUin(const std::string& uid, const std::string& session);
    static void checkingDrumoUin(const std::string& uid, const std::string& timestamp, const std::string& sign);
    static void checkingGrostiUin(const std::string& uid, const std::string& token, const std::string& rid);
    static void checkingYorleUin(const std::string& uid, const std::string& token);
    static void checkingPivetUin(const std::string& uin, const std::string& session);
    static void checkingHamixUin(const std::string& uid);
    static void checkingPeltoUin(const std::string& uid);
    void otherChannelCallBack(engine::HttpClient* client, engine::HttpResponse* response);
    // Reply handlers that no request uses.
    void stateCodeLoginCallBack(engine::HttpClient* client, engine::HttpResponse* response);
    void defaultUserIdCallBack(engine::HttpClient* client, engine::HttpResponse* response);

    void onEnter() override;
    void onExit() override;
    bool init() override;
    ~LoginBackLayer() override;

    engine::Sprite* getBackgroundA() const { return m_bgA; }
    engine::Sprite* getBackgroundB() const { return m_bgB; }

    std::string typeName() const override { return "LoginBackLayer"; }

private:
    static const MessageRoutes& routes();
    LoginBackLayer() = default;

    // One row of the other channels' table.
    enum class Channel { None, Vorn, Jexo, Nupra, Quib, Wetch, Drumo, Grosti, Yorle, Pivet, Hamix, Pelto };
    static void startChannelCheck(Channel channel, const std::string& userId, const char* path,
                                  engine::Dictionary* form);

    void loadingResource(float dt);
    void loadSelectServerLayer(float dt);
    void scrollBackground(float dt);
    void loginTimeOut(float dt);
    void watchRoad(float dt);
    void playButtonSound(engine::Ref* object);
    // A platform step failed: toast (when text is given), "LOGIN_FAILED_MSG",
    // the road back at the server list.
    void failLogin(const char* text);
    // The link is no longer used for this attempt: closed, its handlers
    // (ours put back) and lock reset.
    void resetLink();
    // Whether a reply belongs to the live login screen.
    bool isLive() const;

    static LoginBackLayer* s_instance;

    engine::String* m_channelUserId = nullptr;
    engine::Sprite* m_bgA = nullptr;
    engine::Sprite* m_bgB = nullptr;
    engine::String* m_serverAddress = nullptr;
    engine::String* m_serverPort = nullptr;
    engine::Dictionary* m_loginData = nullptr;
    Road m_road = Road::Idle;
    Channel m_pendingChannel = Channel::None;
};
