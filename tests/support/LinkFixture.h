#pragma once
// Tests of the connection scene: the scene running under the harness, a
// presenter that records what the connection shows, and helpers to connect
// to a FakeGameServer and run the 0.1 s tick.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/nodes/Node.h"
#include "socket/LinkPresenter.h"
#include "socket/SocketDataAndLoad.h"
#include "support/FakeGameServer.h"
#include "support/Harness.h"

namespace testsupport {

// A toast as the recording presenter makes it: a full-window node that
// queries show by type "GameMessBox" and by its text.
class LinkToastNode : public engine::Node {
public:
    static LinkToastNode* create(const std::string& text, int size, std::optional<float> seconds);
    std::string typeName() const override { return "GameMessBox"; }
    std::string queryText() const override { return text; }
    std::string text;
    int size = 0;
    std::optional<float> seconds;
    engine::Node* label = nullptr;  // for a label toast; not retained
};

class LinkDialogNode : public engine::Node {
public:
    static LinkDialogNode* create(const std::string& text);
    std::string typeName() const override { return "ConnectResultDialog"; }
    std::string queryText() const override { return text; }
    std::string text;
};

class LinkRecordingPresenter : public LinkPresenter {
public:
    engine::Node* createToast(const std::string& text, int size, std::optional<float> seconds) override;
    engine::Node* createLabelToast(engine::Node* label) override;
    bool isToast(const engine::Node* node) const override;
    bool showsText(const engine::Node* toast, const std::string& text) const override;
    // Recorded in toasts like a new one.
    void restartToast(engine::Node* toast) override;
    engine::Node* createConnectDialog(const std::string& text) override;
    void showMoneyNotice() override { ++moneyNotices; }
    bool isLoginShown() const override { return loginShown; }

    // Every toast shown, new or restarted, in order.
    std::vector<std::string> toasts;
    std::vector<std::string> dialogs;
    int moneyNotices = 0;
    bool loginShown = false;
};

class LinkTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // What shows the link's toasts and dialogs: the recording presenter.
    virtual void installPresenter();

    SocketDataAndLoad* link() const { return SocketDataAndLoad::s_instance; }
    Harness& harness() { return *m_harness; }

    // Runs n ticks of the link (0.1 s each) on the harness clock.
    void tick(int n = 1);
    // Ticks until pred holds, sleeping a little between ticks so that the
    // server thread can move bytes; false when it never held.
    [[nodiscard]] bool tickUntil(const std::function<bool()>& pred, int maxTicks = 200);
    // Connects the link to the server and ticks until connected.
    [[nodiscard]] bool connectTo(FakeGameServer& server);
    // Queues the reply and waits until the server has written all of it, so
    // that it is in the client's socket before the next tick.
    void deliver(FakeGameServer& server, const ServerReply& reply);
    void deliverRaw(FakeGameServer& server, const std::string& bytes);

    // The client end of the link's connection to port (the link keeps its
    // socket to itself); -1 when there is none.
    static int clientSocketTo(uint16_t port);
    // Shrinks the client's send buffer, so the socket soon takes frames in part.
    static bool shrinkSendBuffer(uint16_t port);

    // Toasts on the scene, in child order.
    std::vector<LinkToastNode*> toastsOnScene() const;
    std::vector<LinkDialogNode*> dialogsOnScene() const;
    engine::Node* lockLayer() const;
    // The busy layer is up: it exists, is visible and swallows touches.
    bool spinnerShown() const;
    bool touchesBlocked() const;

    LinkRecordingPresenter presenter;

private:
    std::unique_ptr<Harness> m_harness;
};

} // namespace testsupport
