#pragma once
// The login screen's working surface: which game server the player will
// enter and under which account, with the start button. It asks the
// platform for the server list, picks the default server (the last one
// entered, else the first recommended one), lets the player choose another
// in the modal list, and stores the choice in the login background and the
// user defaults ("serverName", "serverID", "url"). Start hands over to the
// channel's account login; a later failure ("LOGIN_FAILED_MSG") gives the
// start button back.
//
// The list request goes out on the next frame and again every 5 s until a
// reply comes, but never while one is still on its way: at most one
// request is in flight. The first good reply builds the list; later
// replies change nothing. A failed reply (the platform's answer, or the
// request's time-out) shows the screen without servers, and the server bar
// asks again.

#include <string>

#include "base/GameLayer.h"
#include "base/TouchPriority.h"
#include "engine/base/Types.h"

namespace engine {
class Array;
class Dictionary;
class HttpClient;
class HttpResponse;
class Node;
class Touch;
}
class BaseButton;
class LoginBackLayer;
class MessageRoutes;
class VariableLabelTTF;

class SelectServerLayer : public GameLayer {
public:
    static constexpr int kTouchPriority = TouchPriority::kDialog;
    static constexpr int kStartButtonTag = 10990;
    static constexpr int kServerBarId = 0;
    static constexpr int kRecoverAccountId = 2;
    static constexpr int kListZ = 5;
    static constexpr float kResendSeconds = 5.0f;
    static constexpr const char* kBarMsg = "SERVER_LIST_BAR_MSG";
    // A record's "status" when the reply's is missing or not an integer.
    static constexpr int kUnknownServerStatus = -1;

    ENGINE_CREATE_FUNC(SelectServerLayer)

    void sendHTTPgetData();
    void refleshSendHTTPgetData(float dt);
    void httpPostData(engine::HttpClient* client, engine::HttpResponse* response);

    // Buttons by id: 0 opens the server list; 1 to 4 the account dialogs.
    void pressBtn(engine::Ref* sender, unsigned int event);
    void pressStartGameBtn(engine::Ref* sender, unsigned int event);
    // Observers.
    void waitBarMsg(engine::Ref* record);
    void waitLoginSuccessMsg(engine::Ref* object);
    void waitMsgLoginFailed(engine::Ref* object);

    bool onTouchBegan(engine::Touch* touch) override;
    void registerWithTouchDispatcher() override;
    void onEnter() override;
    void onExit() override;
    bool init() override;
    ~SelectServerLayer() override;

    engine::Array* getFullList() const { return m_fullList; }
    engine::Array* getRecommendList() const { return m_recommendList; }
    engine::Array* getRecentList() const { return m_recentList; }
    engine::Dictionary* getLoginData() const { return m_loginData; }
    bool isAwaitingReply() const { return m_awaiting; }
    // A list request was sent and its reply has not come yet.
    bool isRequestPending() const { return m_requestPending; }
    // True once a reply (of any kind) built the full view.
    bool isListShown() const { return m_fullView; }
    VariableLabelTTF* getServerNameLabel() const { return m_nameLabel; }
    BaseButton* getStartButton() const { return m_startButton; }
    BaseButton* getServerBarButton() const { return m_serverBar; }

    std::string typeName() const override { return "SelectServerLayer"; }

private:
    static const MessageRoutes& routes();
    SelectServerLayer() = default;

    void sendOnNextFrame(float dt);
    void showWaitingView();
    void showFullView();
    // Chooses a record as the default server; font of its name label.
    void chooseServer(engine::Dictionary* record, const char* font);
    void setServerName(const std::string& name, const char* font, const engine::Color3B& color);
    // The login background that holds this screen, or the live one.
    LoginBackLayer* loginBack() const;
    void clearLists();

    engine::Size m_winSize;
    engine::Node* m_content = nullptr;
    engine::Array* m_fullList = nullptr;
    engine::Array* m_recommendList = nullptr;
    engine::Array* m_recentList = nullptr;
    VariableLabelTTF* m_nameLabel = nullptr;
    engine::Dictionary* m_loginData = nullptr;
    bool m_awaiting = true;
    bool m_requestPending = false;
    bool m_fullView = false;
    bool m_haveList = false;
    BaseButton* m_startButton = nullptr;
    BaseButton* m_serverBar = nullptr;
};
