/*
 * Runs the connection scene under a harness and records what it shows. SetUp() builds the harness,
 * installs the presenter and only then runs the scene; from there tick() moves the harness clock
 * and with it the link. Toasts and dialogs come out of the presenter as plain nodes, so a test can
 * check either the presenter's lists of texts or the nodes now on the scene. The server works in
 * real time, which is why the helpers that wait for it also sleep or block.
 */
#include "support/LinkFixture.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <thread>

#include "base/GlobalData.h"
#include "engine/director/Director.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/nodes/Layer.h"
#include "socket/LockLayer.h"

using namespace std::chrono_literals;

namespace testsupport {

LinkToastNode* LinkToastNode::create(const std::string& text, int size, std::optional<float> seconds) {
    auto* n = new LinkToastNode();
    n->init();
    n->text = text;
    n->size = size;
    n->seconds = seconds;
    // A toast covers the window.
    n->setContentSize(engine::Director::getInstance()->getWinSize());
    n->autorelease();
    return n;
}

LinkDialogNode* LinkDialogNode::create(const std::string& text) {
    auto* n = new LinkDialogNode();
    n->init();
    n->text = text;
    n->autorelease();
    return n;
}

engine::Node* LinkRecordingPresenter::createToast(const std::string& text, int size, std::optional<float> seconds) {
    toasts.push_back(text);
    return LinkToastNode::create(text, size, seconds);
}

// A label toast has an empty text and a size of 0, and it is not entered in toasts, which holds
// texts only.
engine::Node* LinkRecordingPresenter::createLabelToast(engine::Node* label) {
    LinkToastNode* n = LinkToastNode::create(std::string(), 0, std::nullopt);
    n->label = label;
    return n;
}

bool LinkRecordingPresenter::isToast(const engine::Node* node) const {
    return dynamic_cast<const LinkToastNode*>(node) != nullptr;
}

bool LinkRecordingPresenter::showsText(const engine::Node* toast, const std::string& text) const {
    auto* t = dynamic_cast<const LinkToastNode*>(toast);
    // Without the label check, a label toast would match a search for the empty text.
    return t && !t->label && t->text == text;
}

// The same node is used again: its actions stop and it returns to the origin. The text is recorded
// once more, so one node can stand behind several entries in toasts.
void LinkRecordingPresenter::restartToast(engine::Node* toast) {
    auto* t = dynamic_cast<LinkToastNode*>(toast);
    if (!t) return;
    toasts.push_back(t->text);
    t->stopAllActions();
    t->setPosition(engine::Point(0, 0));
}

engine::Node* LinkRecordingPresenter::createConnectDialog(const std::string& text) {
    dialogs.push_back(text);
    return LinkDialogNode::create(text);
}

void LinkTest::SetUp() {
    HarnessOptions options;
    // The link's scene is run below instead, once the user id and the presenter are in place.
    options.runScene = false;
    m_harness = std::make_unique<Harness>(options);
    GlobalData::setUserId(1024);
    installPresenter();
    m_harness->director()->runWithScene(SocketDataAndLoad::Instance());
}

// The harness's world takes the link, the presenter and the player state.
void LinkTest::TearDown() { m_harness.reset(); }

void LinkTest::installPresenter() { LinkPresenter::install(&presenter); }

// Six frames make one 0.1 s tick, so tick(5) steps 30 frames, or half a second of harness time.
void LinkTest::tick(int n) { m_harness->stepFrames(6 * n); }

bool LinkTest::tickUntil(const std::function<bool()>& pred, int maxTicks) {
    for (int i = 0; i < maxTicks; ++i) {
        // Tested before the tick, so a condition that already holds moves no clock, and again
        // after it, to skip the sleep. The last test after the loop catches what arrived during
        // the final sleep.
        if (pred()) return true;
        tick();
        if (pred()) return true;
        std::this_thread::sleep_for(2ms);
    }
    return pred();
}

bool LinkTest::connectTo(FakeGameServer& server) {
    link()->connect("127.0.0.1", server.port());
    // Both ends are awaited, as a TCP client can count as connected before the server has accepted
    // it. The 100 ticks are 10 s of link time.
    return tickUntil([this] { return link()->isConnected(); }, 100) && server.waitForConnection(2s);
}

void LinkTest::deliver(FakeGameServer& server, const ServerReply& reply) {
    deliverRaw(server, FakeGameServer::encodeReply(reply));
}

void LinkTest::deliverRaw(FakeGameServer& server, const std::string& bytes) {
    server.sendRaw(bytes);
    EXPECT_TRUE(server.waitIdle(3s));
    // Loopback hands the bytes over at once; a moment more for slow machines.
    std::this_thread::sleep_for(1ms);
}

int LinkTest::clientSocketTo(uint16_t port) {
    // Tries each descriptor number; getpeername() fails on closed ones, plain files and
    // unconnected sockets, and those are passed over. Only the client end has the server's port as
    // its peer: the accepted socket in the same process sees the client's own port there.
    for (int fd = 0; fd < 4096; ++fd) {
        sockaddr_in peer{};
        socklen_t len = sizeof peer;
        if (::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &len) == 0 && peer.sin_family == AF_INET &&
            ntohs(peer.sin_port) == port)
            return fd;
    }
    return -1;
}

bool LinkTest::shrinkSendBuffer(uint16_t port) {
    int fd = clientSocketTo(port);
    int small = 4096;
    return fd >= 0 && ::setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &small, sizeof small) == 0;
}

std::vector<LinkToastNode*> LinkTest::toastsOnScene() const {
    std::vector<LinkToastNode*> out;
    for (engine::Node* c : link()->getChildren())
        if (auto* t = dynamic_cast<LinkToastNode*>(c)) out.push_back(t);
    return out;
}

std::vector<LinkDialogNode*> LinkTest::dialogsOnScene() const {
    std::vector<LinkDialogNode*> out;
    for (engine::Node* c : link()->getChildren())
        if (auto* d = dynamic_cast<LinkDialogNode*>(c)) out.push_back(d);
    return out;
}

engine::Node* LinkTest::lockLayer() const { return link()->getChildByTag(SocketDataAndLoad::kLockLayerTag); }

bool LinkTest::spinnerShown() const {
    engine::Node* l = lockLayer();
    return l && l->isVisible();
}

bool LinkTest::touchesBlocked() const {
    // The cast of a null lock layer is null too, so a missing layer counts as not blocking.
    auto* l = dynamic_cast<engine::Layer*>(lockLayer());
    return l && l->isTouchEnabled() &&
           engine::Director::getInstance()->getTouchDispatcher()->isRegistered(l);
}

} // namespace testsupport
