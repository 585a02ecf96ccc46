#pragma once
// The one scene of the game and, at once, the game-server connection.
//
// The scene lives for the whole process (Instance()). Its tick, updateMsg,
// runs every 0.1 s: it advances a pending connect, or, while connected,
// sends the heartbeat, counts the busy lock down, writes one queued frame
// and receives the next server message, which it dispatches to the handler
// registered for its id.
//
// Ownership:
//  - Received messages: the link holds one reference until dispatch is over,
//    then releases it. A handler that keeps a message retains it.
//  - Handlers: per message id a stack of (target, handler); the newest entry
//    receives. Targets are not retained: screens unregister when they leave
//    the scene, and every entry of a node goes when the node is destroyed
//    (the link watches node destruction while it exists). A target that is
//    not a node unregisters before it goes away (unregisterAllForTarget does
//    all of its ids at once).
//  - Outgoing frames: the queue retains them until fully written; a frame
//    the socket takes only in part keeps its rest at the head of the queue.
//
// Every static operation does nothing while the scene does not exist.
// Everything runs on the rendering thread.

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/KeypadDelegate.h"
#include "engine/nodes/Scene.h"
#include "socket/Delegate_OnMessage.h"
#include "socket/FrameProgress.h"
#include "socket/LinkHooks.h"
#include "socket/ServerMessageDecoder.h"

namespace engine {
class Array;
class Layer;
}
class InputMessage;
class LockLayer;
class ODSocket;
class OutputMessage;

class SocketDataAndLoad : public engine::Scene, public engine::KeypadDelegate {
public:
    // Reserved lock ids: the login phase and HTTP requests; customer-service
    // uploads; notice image downloads.
    static constexpr int kLoginLockId = 2147483647;
    static constexpr int kUploadLockId = 2147483646;
    static constexpr int kDownloadLockId = 2147483645;
    static constexpr int kLockLayerTag = 888;
    static constexpr int kToastZ = 99;
    static constexpr float kTickSeconds = 0.1f;
    static constexpr float kLockSeconds = 10.0f;
    static constexpr float kHeartbeatSeconds = 60.0f;
    static constexpr float kConnectTimeoutSeconds = 60.0f;
    static constexpr int kHeartbeatId = 11104;

    // ---- the scene -----------------------------------------------------------
    // Creates the scene on first use.
    static SocketDataAndLoad* Instance();
    // Drops the scene (tests; the game never does). Statics do nothing after.
    static void destroyInstance();
    static SocketDataAndLoad* s_instance;

    // The root screen stack is made by the screens code: the factory gets the
    // main layer and returns an auto-released stack (GameLayerManager::create),
    // which the scene retains. Install it before the first Instance().
    using RootStackFactory = std::function<engine::Ref*(engine::Layer* mainLayer)>;
    static void setRootStackFactory(RootStackFactory factory);
    engine::Layer* getMainLayer() const { return m_mainLayer; }
    engine::Ref* getRootStack() const { return m_rootStack; }

    // ---- connection -------------------------------------------------------------
    // Resolves host (IPv4, blocking) and starts connecting; returns the first
    // connect result (106 when connected at once). The tick goes on from
    // there. The queue, the registry and the lock keep their contents.
    int connect(const char* host, int port);
    // The tick.
    void updateMsg(float dt);
    // Appends msg to the outgoing queue (retained until written).
    static void Send(OutputMessage* msg);
    // Judges a socket error; place names the failing step, for nobody.
    void getSocketErr(int code, const char* place);
    // Whether a lost link opens the disconnection dialog (true at start).
    void setIsPopupWarnDialog(bool flag) { m_warnFlag = flag; }
    bool getIsPopupWarnDialog() const { return m_warnFlag; }
    // Back to idle before a new login: socket closed, registry and queue
    // emptied, lock and receive state reset.
    void clean();
    // Unused by the game: pause drops the link; resume reconnects to the last
    // server when the login screen is not up.
    void pause();
    void resume();

    bool isConnecting() const { return m_connecting; }
    bool isConnected() const { return m_connected; }
    int getLockedId() const { return m_lockedId; }
    std::size_t getSendQueueLength() const;
    const char* getServerAddress() const { return m_serverAddress; }
    int getServerPort() const { return m_serverPort; }

    // ---- handlers -----------------------------------------------------------------
    // Pushes (target, handler) for id. A target that already holds id has its
    // entry replaced in place, with the "Assert error" box; a second target
    // on the same id is a normal stack entry and shows nothing.
    static void registerOnMsg(int id, engine::Ref* target, SEL_OnMessage handler);
    // Removes the newest entry of id.
    static void unregisterOnMsg(int id);
    // Removes target's entry of id wherever it is in the stack.
    static void unregisterOnMsg(int id, engine::Ref* target);
    // Removes every entry of target (a screen going away).
    static void unregisterAllForTarget(engine::Ref* target);
    // The target that receives id now, or null.
    static engine::Ref* findMsgObj(int id);
    // Every id that has a handler now, in ascending order.
    static std::vector<int> registeredIds();
    // Calls the newest handler of the message's id; nobody: dropped.
    static void onIntputMssage(InputMessage* msg);
    // An error reply: "m"."message" as a toast, or the not-enough-currency
    // prompt for "元宝不足" outside the newbie guide.
    static void onErrMessage(InputMessage* msg);

    // ---- busy lock --------------------------------------------------------------------
    // Locks id (replacing a held lock) for 10 s of connected time: every
    // touch is swallowed; the spinner shows at once when show, else at the
    // next tick. When the lock runs out while the message in progress has
    // stalled (FrameProgress::isStalled), the link goes down as on a reset.
    static void lockMsg(int id, bool show);
    // Releases the lock when id is -1 or the locked id.
    static void unlockMsg(int id);

    // ---- toasts ------------------------------------------------------------------------
    // Moves every toast up by its height and shows text at z 99; a toast of
    // the same text still up is restarted in place of a copy.
    static void popMessage(const std::string& text, int size);
    static void popMessage(const std::string& text, float seconds, int size);
    // A toast around a ready label, without moving the others.
    static void popMessageWithGameLabel(engine::Node* label);

    // ---- device --------------------------------------------------------------------------
    // The Java shell's MAC address text; empty when it gives none.
    static std::string MACAddress();
    static std::string getMac();
    // Constant "1"; the real model and OS version come from the platform helper.
    static std::string getAPPVersion();
    static std::string getPhoneNum();
    static std::string getModel();
    static std::string getRelease();

    std::string typeName() const override { return "SocketDataAndLoad"; }

    ~SocketDataAndLoad() override;

private:
    SocketDataAndLoad();
    bool init() override;

    // Where OutputMessage reaches the link.
    struct Hooks : LinkHooks {
        void lockMsg(int id, bool show) override { SocketDataAndLoad::lockForCommand(id, show); }
        void send(OutputMessage* msg) override { SocketDataAndLoad::Send(msg); }
    };
    // A command's lock. While the link is neither up nor connecting no reply
    // can come: the command waits in the queue for the next connection and
    // takes no lock, which would only freeze the screen.
    static void lockForCommand(int id, bool show);

    // One pass of the tick; true when a header completed and a second pass
    // should run at once.
    bool tickPass(float dt);
    void advanceConnect(float dt);
    // One connect call on the socket to the stored address; its result code.
    int connectNow();
    void connectFailed();
    void countDownLock(float dt);
    void logStalledMessage() const;
    void sendOne();
    bool receiveOne();
    void dispatch(const ServerMessageDecoder::Header& header, Json::Value&& value);
    // Connected becomes false, every lock goes, the dialog opens when warned.
    void linkDown(const char* logText, const char* dialogText);
    // A new stream starts: a half-received message or half-written frame of
    // the old one must not leak into it.
    void resetStreams();
    void showConnectDialog(const char* text, int z);
    LockLayer* lockLayer() const;
    void hideLockLayer();
    static void showToast(const std::string& text, std::optional<float> seconds, int size);
    void clearRegistry();

    int m_lockedId = -1;
    float m_lockCountdown = 0;
    float m_heartbeatTime = 0;
    bool m_connecting = false;
    bool m_connected = false;
    bool m_paused = false;
    std::unique_ptr<ODSocket> m_socket;
    engine::Array* m_queue = nullptr;
    // Bytes of the queue's head frame (with its NUL) already written.
    int m_headSent = 0;
    bool m_warnFlag = true;
    // The last server header read, and the receive state (header buffer,
    // bytes read, phase, body buffer).
    ServerMessageDecoder::Header m_header;
    ServerMessageDecoder m_decoder;
    // How the message in progress is arriving.
    FrameProgress m_frame;
    engine::Ref* m_rootStack = nullptr;
    std::map<int, std::vector<Delegate_OnMessage*>> m_registry;
    char m_serverAddress[128] = {};
    int m_serverPort = 0;

    engine::Layer* m_mainLayer = nullptr;
    Hooks m_hooks;
    // Our subscription to node destruction.
    int m_nodeWatch = 0;

    static float s_connectTimeout;
    static RootStackFactory s_rootStackFactory;
};
