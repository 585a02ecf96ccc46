/*
 * Runs the game's link to the server as a scene whose scheduled tick drives everything: it
 * finishes a pending connect, sends a heartbeat, counts down the busy lock, writes from the
 * queue's head and receives one piece. Complete messages go from the decoder through dispatch to
 * the newest handler registered for their id, or to a toast when they carry an error code. The
 * static calls work on the single instance and mostly do nothing without one. Any step may take
 * the link down, so m_connected is tested again between steps, and handlers may change the
 * registry, the queue or the link while they run.
 */
#include "socket/SocketDataAndLoad.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <utility>

#include "base/GlobalData.h"
#include "base/JsonRead.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/base/Values.h"
#include "engine/director/Director.h"
#include "engine/input/KeypadDispatcher.h"
#include "engine/jni/JniHelper.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/NodeDestructionHooks.h"
#include "engine/platform/MessageBox.h"
#include "socket/InputMessage.h"
#include "socket/LinkPresenter.h"
#include "socket/LockLayer.h"
#include "socket/ODSocket.h"
#include "socket/OutputMessage.h"

SocketDataAndLoad* SocketDataAndLoad::s_instance = nullptr;
// Seconds left for the pending connect: set by connect, counted down by advanceConnect and zeroed
// on success.
float SocketDataAndLoad::s_connectTimeout = 0;
SocketDataAndLoad::RootStackFactory SocketDataAndLoad::s_rootStackFactory;

namespace {

// These are the numbers ODSocket::Connect returns; connect and advanceConnect choose their next
// state by them.
constexpr int kConnected = 106;  // EISCONN
constexpr int kAlready = 114;    // EALREADY
constexpr int kInProgress = 115; // EINPROGRESS

const char* const kConnectFailedText = "无法连接服务器,请检查网络!";
const char* const kResetText = "与服务器连接已断开，请重新登录游戏！";
const char* const kBrokenText = "您的网络被敌人破坏，请重新运行游戏！";
const char* const kBadDataText = "数据异常，请稍后再试。";
const char* const kLockTimeoutText = "网络延迟，请稍后再试";
// onErrMessage compares this with the server's own text, so it must match that text byte for byte.
const char* const kNoCurrencyText = "元宝不足";

} // namespace

// ---- the scene ------------------------------------------------------------------

SocketDataAndLoad* SocketDataAndLoad::Instance() {
    if (!s_instance) {
        // Set before init: the root stack made there may already reach the
        // connection's statics.
        s_instance = new SocketDataAndLoad();
        s_instance->init();
    }
    return s_instance;
}

void SocketDataAndLoad::destroyInstance() {
    SocketDataAndLoad* s = s_instance;
    if (!s) return;
    // Cleared first, so static calls made while the scene comes down find no instance and return.
    s_instance = nullptr;
    s->unscheduleAllSelectors();
    engine::Director::getInstance()->getKeypadDispatcher()->removeDelegate(s);
    s->release();
}

void SocketDataAndLoad::setRootStackFactory(RootStackFactory factory) { s_rootStackFactory = std::move(factory); }

SocketDataAndLoad::SocketDataAndLoad() {
    m_queue = engine::Array::create();
    m_queue->retain();
}

bool SocketDataAndLoad::init() {
    engine::Scene::init();
    schedule(schedule_selector(SocketDataAndLoad::updateMsg), kTickSeconds);
    // The keys themselves do nothing here; the back-key layer handles them.
    engine::Director::getInstance()->getKeypadDispatcher()->addDelegate(this);
    ODSocket::Init();
    // Installed before the root stack is made, so commands built while the factory runs already
    // find the hooks.
    LinkHooks::install(&m_hooks);
    // A destroyed node loses its handlers here even if it never unregistered, so no message is
    // delivered to a dead screen. The returned handle is needed to remove the hook in the
    // destructor.
    m_nodeWatch = engine::NodeDestructionHooks::add([](engine::Ref* node) { unregisterAllForTarget(node); });

    m_mainLayer = engine::Layer::create();
    addChild(m_mainLayer, 0);
    // Seam: the root screen stack (GameLayerManager::create(main layer))
    // comes from the screens code through the factory.
    if (s_rootStackFactory) {
        m_rootStack = s_rootStackFactory(m_mainLayer);
        engine::safeRetain(m_rootStack);
    }
    return true;
}

SocketDataAndLoad::~SocketDataAndLoad() {
    // Our own children are destroyed after the registry: they must not reach it.
    engine::NodeDestructionHooks::remove(m_nodeWatch);
    // Both tests leave alone a newer instance or other hooks installed in the meantime; after
    // destroyInstance the pointer is already null.
    if (s_instance == this) s_instance = nullptr;
    if (LinkHooks::installed() == &m_hooks) LinkHooks::install(nullptr);
    clearRegistry();
    engine::safeRelease(m_queue);
    engine::safeRelease(m_rootStack);
}

// ---- connection ------------------------------------------------------------------

int SocketDataAndLoad::connect(const char* host, int port) {
    if (m_socket) {
        m_socket->Close();
    } else {
        m_socket = std::make_unique<ODSocket>();
    }
    // The lookup blocks the calling thread. A name that does not resolve gives an empty address,
    // which Connect answers with EINVAL.
    std::string address = ODSocket::ResolveIPv4(host);

    s_connectTimeout = kConnectTimeoutSeconds;
    m_connecting = false;
    m_connected = false;
    std::snprintf(m_serverAddress, sizeof m_serverAddress, "%s", address.c_str());
    m_serverPort = port;
    // Must come before the new socket is used: half a message received on the old connection would
    // otherwise be continued with bytes of the new one.
    resetStreams();

    int rc = m_socket->Create(ODSocket::kIPv4, ODSocket::kStream, 0) ? connectNow() : m_socket->GetError();
    if (rc == kConnected) {
        m_connected = true;
    } else {
        // Every other result counts as pending, even an outright error. The next tick's
        // advanceConnect tries again and shows the dialog if that fails too, so this call itself
        // never reports a failure on screen.
        m_connecting = true;
    }
    return rc;
}

std::size_t SocketDataAndLoad::getSendQueueLength() const { return m_queue ? m_queue->count() : 0; }

void SocketDataAndLoad::updateMsg(float dt) {
    // A completed header gets a second pass at once, for a body already
    // waiting behind it.
    if (tickPass(dt)) tickPass(0);
}

bool SocketDataAndLoad::tickPass(float dt) {
    if (m_connecting) {
        advanceConnect(dt);
        return false;
    }
    // While the link is down or still connecting, neither the heartbeat nor the lock countdown
    // advances.
    if (!m_connected) return false;

    m_heartbeatTime += dt;
    if (m_heartbeatTime > kHeartbeatSeconds) {
        m_heartbeatTime = 0;
        // The heartbeat joins the end of the queue like any other command, and takes no lock
        // because nobody waits for its answer.
        OutputMessage::CreateOutputMessage(kHeartbeatId, false, nullptr)->Send();
    }
    m_frame.advance(dt);
    countDownLock(dt);
    // countDownLock may have taken the link down for a stalled message, and sendOne below may do
    // so after a write error; going on would use a dead connection.
    if (!m_connected) return false;
    sendOne();
    if (!m_connected) return false;
    return receiveOne();
}

// Polls the pending connect by calling connect again. The limit is checked after the attempt, so a
// connect that completes in the very last tick still counts.
void SocketDataAndLoad::advanceConnect(float dt) {
    int rc = connectNow();
    if (rc == kConnected) {
        m_connecting = false;
        m_connected = true;
    } else if (rc != kAlready && rc != kInProgress) {
        m_connecting = false;
        connectFailed();
    }
    if (m_connected) {
        s_connectTimeout = 0;
        return;
    }
    s_connectTimeout -= dt;
    // m_connecting is tested as well because an error above has already cleared it and shown the
    // dialog; without the test a failure in the last tick would show two.
    if (s_connectTimeout <= 0 && m_connecting) {
        m_connecting = false;
        connectFailed();
    }
}

int SocketDataAndLoad::connectNow() {
    if (!m_socket) return EBADF;
    // The cast below would wrap a larger number: 65536 would become port 0.
    if (m_serverPort < 0 || m_serverPort > 65535) return EINVAL;
    return m_socket->Connect(m_serverAddress, static_cast<unsigned short>(m_serverPort));
}

void SocketDataAndLoad::connectFailed() {
    // Releases whatever lock was taken while connecting, such as the one resume sets, since no
    // reply can come to do it.
    unlockMsg(-1);
    showConnectDialog(kConnectFailedText, 1);
}

// The stall window lies in the lock's second half: the reply to the locked
// request, swallowed by a stalled message right after it was sent, does not
// count as the message still arriving.
static_assert(FrameProgress::kWindowSeconds <= SocketDataAndLoad::kLockSeconds / 2);

// Expiry takes effect one pass after the countdown runs out: with 0.1 s left and a tick of 0.2 s
// the value drops to -0.1, and the next pass takes the second branch. A lock taken without showing
// becomes visible at the first counting pass. On expiry a stalled message ends the link; otherwise
// only the lock is dropped, with a toast, and the link goes on.
void SocketDataAndLoad::countDownLock(float dt) {
    if (m_lockCountdown > 0) {
        m_lockCountdown -= dt;
        if (LockLayer* layer = lockLayer()) layer->setVisible(true);
    } else if (m_lockedId >= 0) {
        if (m_frame.isStalled()) {
            // Whatever the server sends now would be taken as bytes of that
            // message: nothing can be received any more.
            logStalledMessage();
            linkDown("网络断开", kResetText);
            return;
        }
        m_lockedId = -1;
        hideLockLayer();
        popMessage(kLockTimeoutText, 10);
    }
}

void SocketDataAndLoad::logStalledMessage() const {
    const std::size_t missing = m_decoder.bytesWanted();
    char part[96];
    if (m_decoder.inBody()) {
        // The decoder tells only what is missing, so the received part is the difference: a header
        // lacking 20 bytes is logged as 16 of 36. In a body, m_header already belongs to this
        // message, because receiveOne copied it at HeaderReady.
        std::snprintf(part, sizeof part, "message %d: body at %zu of %d bytes", m_header.msgId,
                      static_cast<std::size_t>(m_header.bodyLength) - missing, m_header.bodyLength);
    } else {
        std::snprintf(part, sizeof part, "a header at %zu of %d bytes",
                      static_cast<std::size_t>(ServerMessageDecoder::kHeaderSize) - missing,
                      ServerMessageDecoder::kHeaderSize);
    }
    engine::log("SocketDataAndLoad: %s after %.1f s, %zu bytes in the last %.0f s (%zu needed): stalled", part,
                m_frame.age(), m_frame.recentBytes(), FrameProgress::kWindowSeconds,
                static_cast<std::size_t>(FrameProgress::kMinBytesPerSecond * FrameProgress::kWindowSeconds));
}

// Sends at most one command per pass. The head stays in the queue until its last byte is out, with
// m_headSent as the offset: if 60 of 100 bytes were taken, the next pass starts at byte 60, so
// frames never mix.
void SocketDataAndLoad::sendOne() {
    if (!m_queue || m_queue->empty()) return;
    auto* msg = dynamic_cast<OutputMessage*>(m_queue->objectAtIndex(0));
    if (!msg) {
        m_queue->removeObjectAtIndex(0);
        m_headSent = 0;
        return;
    }
    const int total = msg->getMegLenght() + 1;  // the NUL goes too
    // Only the first attempt prints the frame; the passes that continue it stay silent.
    if (m_headSent == 0) {
        std::printf("getMsgCont:%s\n", msg->getMsgCont());
        std::printf("getMegLenght:%d\n", msg->getMegLenght());
    }
    int n = m_socket->SendSome(msg->getMsgCont() + m_headSent, total - m_headSent);
    if (n < 0) {
        // The error is read before the removal, because releasing the message could change errno.
        int err = m_socket->GetError();
        m_queue->removeObjectAtIndex(0);
        // Zeroed before getSocketErr, whose reset of the streams would otherwise take the
        // following command for a half-sent one and drop it as well.
        m_headSent = 0;
        engine::log("disconnect");
        getSocketErr(err, "send1");
        return;
    }
    m_headSent += n;
    if (m_headSent >= total) {
        m_queue->removeObjectAtIndex(0);
        m_headSent = 0;
    }
}

bool SocketDataAndLoad::receiveOne() {
    std::size_t wanted = m_decoder.bytesWanted();
    // Only a broken decoder wants nothing. A receive of length 0 would return 0 and look like a
    // closed connection below.
    if (wanted == 0) return false;
    const bool inBody = m_decoder.inBody();
    if (wanted > static_cast<std::size_t>(INT_MAX)) wanted = INT_MAX;
    int n = m_socket->Recv(m_decoder.receiveBuffer(), static_cast<int>(wanted));
    if (n == 0) {
        // The server closed the connection: nothing more will come.
        linkDown("网络断开", kResetText);
        return false;
    }
    if (n < 0) {
        getSocketErr(m_socket->GetError(), inBody ? "Recv2" : "Recv1");
        return false;
    }
    // Tells the frame timer about progress, which is how a slow message is told from a stalled one
    // when the lock runs out.
    m_frame.received(static_cast<std::size_t>(n));
    using Status = ServerMessageDecoder::Status;
    switch (m_decoder.commit(static_cast<std::size_t>(n))) {
    case Status::NeedMore:
        return false;
    case Status::HeaderReady:
        m_header = m_decoder.header();
        // True asks updateMsg for the second pass that reads the body.
        return true;
    case Status::Message:
        m_frame.reset();
        // Needed although HeaderReady copied it before: a message with an empty body completes
        // without that status.
        m_header = m_decoder.header();
        dispatch(m_header, m_decoder.takeValue());
        return false;
    case Status::BadData:
        m_frame.reset();
        m_header = m_decoder.header();
        engine::log("SocketDataAndLoad: %s", m_decoder.reason().c_str());
        popMessage(kBadDataText, 10);
        return false;
    case Status::Fatal:
        m_header = m_decoder.header();
        // The reason is logged first, since linkDown resets the decoder and clears it.
        engine::log("SocketDataAndLoad: %s", m_decoder.reason().c_str());
        linkDown("网络异常", kBrokenText);
        return false;
    }
    return false;
}

void SocketDataAndLoad::dispatch(const ServerMessageDecoder::Header& header, Json::Value&& value) {
    // Handlers may clean the link or start a new message while we run.
    const ServerMessageDecoder::Header h = header;
    InputMessage* msg = InputMessage::CreateInputMessage(h.msgId, std::move(value), h.isCode, h.uid);
    // An error reply does not reach the registered handler; the screen that sent the command sees
    // only its lock released.
    if (h.isCode) {
        onErrMessage(msg);
    } else {
        onIntputMssage(msg);
    }
    if (h.trailing) engine::log("serverAndisBelow!");
    // Comes after the handler and only for this id, so a handler that has just sent a locked
    // command with another id keeps that new lock.
    unlockMsg(h.msgId);
    msg->release();
}

// Sorts a socket error into ignore, log or link down. EAGAIN is the normal result of a receive
// with no data waiting, so it must stay silent; a code not listed here ends the link.
void SocketDataAndLoad::getSocketErr(int code, const char* place) {
    switch (code) {
    case 0:
    case EAGAIN:
    case EINVAL:
    case EISCONN:
        return;
    case ENOENT:
        engine::log("未知网络状态%d", code);
        return;
    case ECONNRESET:
        linkDown("网络断开", kResetText);
        return;
    default:
        linkDown("网络异常", kBrokenText);
        return;
    }
}

void SocketDataAndLoad::linkDown(const char* logText, const char* dialogText) {
    // Set first, as tickPass reads it to stop the rest of the pass. Commands that have not begun
    // to go out stay queued for the next connection, while a half-sent one is dropped by
    // resetStreams.
    m_connected = false;
    hideLockLayer();
    // -1 releases the lock whatever its id, because no reply for it can arrive any more.
    unlockMsg(-1);
    resetStreams();
    engine::log("%s", logText);
    if (m_warnFlag) showConnectDialog(dialogText, 0);
}

void SocketDataAndLoad::resetStreams() {
    m_decoder.reset();
    m_frame.reset();
    // The rest of a half-sent frame would start in the middle on a new connection. A head with
    // nothing sent is kept and goes out whole later.
    if (m_headSent > 0 && m_queue && !m_queue->empty()) m_queue->removeObjectAtIndex(0);
    m_headSent = 0;
}

void SocketDataAndLoad::showConnectDialog(const char* text, int z) {
    if (engine::Node* dialog = LinkPresenter::installed()->createConnectDialog(text)) addChild(dialog, z);
}

// Ends the session without a dialog. Unlike linkDown it also drops the handlers and the whole
// queue; the server address and port are kept.
void SocketDataAndLoad::clean() {
    if (m_socket) {
        m_socket->Close();
        m_socket.reset();
    }
    clearRegistry();
    m_connecting = false;
    m_connected = false;
    m_paused = false;
    m_lockedId = -1;
    m_lockCountdown = 0;
    m_heartbeatTime = 0;
    m_decoder.reset();
    m_frame.reset();
    m_header = ServerMessageDecoder::Header();
    // Commands signed for the ended session never reach the next one.
    if (m_queue) m_queue->removeAllObjects();
    m_headSent = 0;
}

void SocketDataAndLoad::pause() {
    // Stops sending and receiving without closing the descriptor; connect closes it when resume
    // calls it.
    m_connected = false;
    m_paused = true;
}

void SocketDataAndLoad::resume() {
    engine::log("GameResume");
    // Without a preceding pause nothing happens. While the login screen is shown the paused flag
    // stays set and no connection is made.
    if (LinkPresenter::installed()->isLoginShown() || !m_paused) return;
    m_paused = false;
    std::string address = m_serverAddress;
    connect(address.c_str(), m_serverPort);
    // Set after connect so that it covers the wait: the countdown starts once the link is up, and
    // a failed connect releases it.
    lockMsg(kLoginLockId, true);
}

void SocketDataAndLoad::Send(OutputMessage* msg) {
    // The state of the link is not tested: a command sent while it is down waits in the queue.
    // Refused messages stay out, as their frame is empty.
    if (!s_instance || !msg || msg->isRefused()) return;
    s_instance->m_queue->addObject(msg);
}

// ---- handlers ------------------------------------------------------------------------

void SocketDataAndLoad::clearRegistry() {
    std::map<int, std::vector<Delegate_OnMessage*>> registry;
    // The map is emptied before any release. If a release destroys a node, the destruction hook
    // comes back to the registry and must not find a map that is being walked.
    registry.swap(m_registry);
    for (auto& entry : registry) {
        for (Delegate_OnMessage* d : entry.second) d->release();
    }
}

void SocketDataAndLoad::registerOnMsg(int id, engine::Ref* target, SEL_OnMessage handler) {
    SocketDataAndLoad* s = s_instance;
    if (!s) return;
    if (!target || !handler) {
        engine::log("registerOnMsg: message %d without target or handler ignored", id);
        return;
    }
    Delegate_OnMessage* entry = Delegate_OnMessage::create(target, handler);
    entry->retain();
    std::vector<Delegate_OnMessage*>& stack = s->m_registry[id];
    for (Delegate_OnMessage*& d : stack) {
        // One target holds at most one entry per id. Registering again replaces the handler in
        // place, so an entry lower in the stack stays there and does not become the newest.
        if (d->getTarget() != target) continue;
        // The same target twice is a programming error; the new handler wins.
        d->release();
        d = entry;
        char text[160];
        std::snprintf(text, sizeof text, "%s function:%s line:%d", "jni/../../../Classes/socket/SocketDataAndLoad",
                      "registerOnMsg", 220);
        engine::messageBox(text, "Assert error");
        return;
    }
    // The end of the vector is the top: with A and then B registered, B answers, and A does again
    // once B leaves.
    stack.push_back(entry);
}

// Takes off the newest entry whoever owns it; the overload with a target removes that target's
// entry wherever it stands.
void SocketDataAndLoad::unregisterOnMsg(int id) {
    SocketDataAndLoad* s = s_instance;
    if (!s) return;
    auto it = s->m_registry.find(id);
    if (it == s->m_registry.end()) return;
    Delegate_OnMessage* d = it->second.empty() ? nullptr : it->second.back();
    if (d) it->second.pop_back();
    // An id without entries leaves the map, and the release waits until the map is consistent,
    // because it may lead back into the registry.
    if (it->second.empty()) s->m_registry.erase(it);
    if (d) d->release();
}

void SocketDataAndLoad::unregisterOnMsg(int id, engine::Ref* target) {
    SocketDataAndLoad* s = s_instance;
    if (!s) return;
    auto it = s->m_registry.find(id);
    if (it == s->m_registry.end()) return;
    std::vector<Delegate_OnMessage*>& stack = it->second;
    Delegate_OnMessage* removed = nullptr;
    // Searches from the newest entry down; the iterator is stepped before use because end() itself
    // points at nothing.
    for (auto d = stack.end(); d != stack.begin();) {
        --d;
        if ((*d)->getTarget() == target) {
            removed = *d;
            stack.erase(d);
            break;
        }
    }
    if (stack.empty()) s->m_registry.erase(it);
    if (removed) removed->release();
}

void SocketDataAndLoad::unregisterAllForTarget(engine::Ref* target) {
    SocketDataAndLoad* s = s_instance;
    if (!s || !target) return;
    std::vector<Delegate_OnMessage*> removed;
    for (auto it = s->m_registry.begin(); it != s->m_registry.end();) {
        std::vector<Delegate_OnMessage*>& stack = it->second;
        for (auto d = stack.begin(); d != stack.end();) {
            if ((*d)->getTarget() == target) {
                // Entries are gathered first and released after the walk, as a release in the loop
                // could change the registry and invalidate both iterators.
                removed.push_back(*d);
                d = stack.erase(d);
            } else {
                ++d;
            }
        }
        it = stack.empty() ? s->m_registry.erase(it) : std::next(it);
    }
    for (Delegate_OnMessage* d : removed) d->release();
}

engine::Ref* SocketDataAndLoad::findMsgObj(int id) {
    SocketDataAndLoad* s = s_instance;
    if (!s) return nullptr;
    auto it = s->m_registry.find(id);
    if (it == s->m_registry.end() || it->second.empty()) return nullptr;
    return it->second.back()->getTarget();
}

std::vector<int> SocketDataAndLoad::registeredIds() {
    std::vector<int> ids;
    if (!s_instance) return ids;
    for (const auto& entry : s_instance->m_registry) {
        if (!entry.second.empty()) ids.push_back(entry.first);
    }
    return ids;
}

void SocketDataAndLoad::onIntputMssage(InputMessage* msg) {
    SocketDataAndLoad* s = s_instance;
    if (!s || !msg) return;
    auto it = s->m_registry.find(msg->getMsgId());
    if (it == s->m_registry.end() || it->second.empty()) return;
    Delegate_OnMessage* d = it->second.back();
    // A dead entry on top is removed and this message is dropped; the entry below answers from the
    // next message on.
    if (!d->isValid()) {
        unregisterOnMsg(msg->getMsgId());
        return;
    }
    d->invoke(msg);
}

void SocketDataAndLoad::onErrMessage(InputMessage* msg) {
    if (!s_instance || !msg) return;
    engine::log("錯誤提示");
    const Json::Value& message = jsonAt(msg->value, {"m", "message"});
    // A missing or non-text message becomes an empty string, and the toast is still requested with
    // it.
    const std::string text = message.isString() ? message.asString() : std::string();
    if (text == kNoCurrencyText && GlobalData::Instance()->getguideStep() == 0) {
        LinkPresenter::installed()->showMoneyNotice();
    } else {
        popMessage(text, 10);
    }
}

// ---- busy lock ---------------------------------------------------------------------------

LockLayer* SocketDataAndLoad::lockLayer() const {
    return dynamic_cast<LockLayer*>(getChildByTag(kLockLayerTag));
}

void SocketDataAndLoad::hideLockLayer() {
    if (LockLayer* layer = lockLayer()) {
        layer->setVisible(false);
        layer->setTouchEnabled(false);
    }
}

void SocketDataAndLoad::lockMsg(int id, bool show) {
    SocketDataAndLoad* s = s_instance;
    if (!s) return;
    // There is one lock for all commands: a newer one replaces the id and restarts the countdown,
    // after which the reply to the earlier command no longer releases it.
    s->m_lockedId = id;
    s->m_lockCountdown = kLockSeconds;
    LockLayer* layer = s->lockLayer();
    if (!layer) {
        layer = LockLayer::create();
        if (!layer) return;
        // The layer is made once and found again by its tag; the highest z order puts it over the
        // other children.
        s->addChild(layer, INT_MAX, kLockLayerTag);
    }
    layer->setTouchEnabled(true);
    if (show) layer->setVisible(true);
}

void SocketDataAndLoad::lockForCommand(int id, bool show) {
    SocketDataAndLoad* s = s_instance;
    if (!s) return;
    // With the link down the countdown does not run, so a lock taken now could neither expire nor
    // be answered. While connecting it is allowed, since success starts the countdown and failure
    // releases it.
    if (!s->m_connected && !s->m_connecting) {
        engine::log("SocketDataAndLoad: command %d waits for the link, no lock", id);
        return;
    }
    lockMsg(id, show);
}

void SocketDataAndLoad::unlockMsg(int id) {
    SocketDataAndLoad* s = s_instance;
    if (!s) return;
    // A reply to some other command must not release the lock; -1 stands for any id.
    if (id != -1 && id != s->m_lockedId) return;
    s->m_lockedId = -1;
    s->m_lockCountdown = 0;
    s->hideLockLayer();
}

// ---- toasts ------------------------------------------------------------------------------

void SocketDataAndLoad::showToast(const std::string& text, std::optional<float> seconds, int size) {
    SocketDataAndLoad* s = s_instance;
    if (!s) return;
    LinkPresenter* presenter = LinkPresenter::installed();
    std::vector<engine::Node*> toasts;
    engine::Node* same = nullptr;
    for (engine::Node* child : s->getChildren()) {
        if (!presenter->isToast(child)) continue;
        // Collected before anything is moved or added, so the child list does not change under the
        // loop.
        toasts.push_back(child);
        if (presenter->showsText(child, text)) same = child;
    }
    // The same text again while it is up (a burst of one error) starts that
    // toast over instead of stacking a copy; when it is the newest, nothing
    // else moves.
    if (same && same == toasts.back()) {
        presenter->restartToast(same);
        return;
    }
    for (engine::Node* toast : toasts) {
        if (toast == same) continue;
        // Each other toast moves up by its own height to make room. With A and B up and A's text
        // shown again, B moves, then A restarts and is put back in front.
        toast->runAction(engine::MoveBy::create(0.5f, engine::Point(0, toast->getContentSize().height)));
    }
    if (same) {
        presenter->restartToast(same);
        s->reorderChild(same, kToastZ);
    } else if (engine::Node* toast = presenter->createToast(text, size, seconds)) {
        s->addChild(toast, kToastZ);
    }
}

// No duration is passed, which leaves the choice to the presenter; the other overload fixes the
// seconds.
void SocketDataAndLoad::popMessage(const std::string& text, int size) { showToast(text, std::nullopt, size); }

void SocketDataAndLoad::popMessage(const std::string& text, float seconds, int size) {
    showToast(text, seconds, size);
}

void SocketDataAndLoad::popMessageWithGameLabel(engine::Node* label) {
    SocketDataAndLoad* s = s_instance;
    if (!s || !label) return;
    if (engine::Node* toast = LinkPresenter::installed()->createLabelToast(label)) s->addChild(toast, kToastZ);
}

// ---- device ------------------------------------------------------------------------------

std::string SocketDataAndLoad::MACAddress() {
    std::string mac;
    // A failed Java call gives an empty string, so callers must be ready for an empty result.
    if (!engine::JniHelper::callStaticStringMethod(mac, "com/trom/rux/TarvoProject", "getMACAddress",
                                                   "()Ljava/lang/String;"))
        return std::string();
    return mac;
}

std::string SocketDataAndLoad::getMac() { return MACAddress(); }
std::string SocketDataAndLoad::getAPPVersion() { return "1"; }
std::string SocketDataAndLoad::getPhoneNum() { return "1"; }
std::string SocketDataAndLoad::getModel() { return "1"; }
std::string SocketDataAndLoad::getRelease() { return "1"; }
