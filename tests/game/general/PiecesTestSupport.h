#pragma once
// Tests of the shared cards and dialogs: the connection scene with the hub
// (no server), the test world's fixed text metrics (ASCII 0.5 em, others
// 1 em, lines 1 em), and every command the code sends recorded instead of
// queued.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Values.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/labels/LabelTTF.h"
#include "engine/render/ImageSizeManifest.h"
#include "engine/render/PlaceholderFactory.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/sprites/TextureCache.h"
#include "engine/text/FixedMetricFontBackend.h"
#include "engine/text/FontBackend.h"
#include "game/hub/ScreenTestSupport.h"
#include "socket/LinkHooks.h"
#include "socket/OutputMessage.h"
#include "support/FakeGameServer.h"
#include "ui/BaseButton.h"
#include "ui/GameMessBox.h"

namespace piecestest {

// Takes the commands off the link: each one parsed by the fake server's
// own reader, with the lock flag it asked for.
struct RecordingHooks : LinkHooks {
    std::vector<testsupport::ReceivedCommand> sent;
    std::vector<int> locks;
    void lockMsg(int id, bool) override { locks.push_back(id); }
    void send(OutputMessage* msg) override {
        sent.push_back(testsupport::FakeGameServer::parseFrame(msg->getMsgCont(), key));
    }
    std::string key = testsupport::FakeGameServer::packagedSigningKey();
};

// Records the widget callbacks and the replies it is given.
class Opener : public GameLayer {
public:
    static Opener* create() {
        auto* o = new Opener();
        o->init();
        o->autorelease();
        return o;
    }
    void onEvent(engine::Ref* sender, unsigned int event) {
        senders.push_back(sender);
        events.push_back(event);
        if (onPress) onPress(sender);
    }
    void onReply(InputMessage* msg) {
        replies.push_back(msg->getMsgId());
        if (onMessage) onMessage(msg);
    }
    ~Opener() override { ++destroyed(); }
    static int& destroyed() {
        static int n = 0;
        return n;
    }
    std::string typeName() const override { return "Opener"; }

    std::vector<engine::Ref*> senders;
    std::vector<unsigned int> events;
    std::vector<int> replies;
    std::function<void(engine::Ref*)> onPress;
    std::function<void(InputMessage*)> onMessage;
};

class PiecesTest : public screentest::ScreenTest {
protected:
    // The harness's world takes the hooks, the manifest, the caches and the
    // metrics back.
    void TearDown() override {
        for (engine::Ref* r : m_kept) r->release();
        m_kept.clear();
        ScreenTest::TearDown();
    }

    // The connection scene and the hub, commands recorded. Its harness starts
    // a fresh world: the picture sizes set before are set again.
    void startHubScene(float designHeight = 480) {
        startScene(designHeight);
        for (const auto& [name, size] : m_imageSizes) setImageSize(name, size);
        hub = startHub();
        LinkHooks::install(&hooks);
    }

    // Keeps a node alive until the end of the test, so that one that closed
    // can still be asked where it is.
    template <class T>
    T* keep(T* node) {
        if (node) {
            node->retain();
            m_kept.push_back(node);
        }
        return node;
    }

    // Lets go of a node kept with keep(), so that it can go away now.
    void forget(engine::Ref* node) {
        auto it = std::find(m_kept.begin(), m_kept.end(), node);
        if (it == m_kept.end()) return;
        m_kept.erase(it);
        node->release();
    }

    // The room a missing picture takes from now on (also in the scene that
    // startHubScene starts later).
    void setImageSize(const std::string& name, const engine::Size& size) {
        m_imageSizes[name] = size;
        // The packaged sizes first, then this one over them.
        engine::ImageSizeManifest::shared().sizeFor(name);
        engine::ImageSizeManifest::shared().setSize(name, size);
        purgeImages();
    }
    static void purgeImages() {
        engine::SpriteFrameCache::destroyInstance();
        engine::TextureCache::destroyInstance();
        engine::PlaceholderFactory::purgeCache();
    }

    // The first button in the subtree whose caption is text.
    static BaseButton* buttonWithCaption(engine::Node* root, const std::string& text) {
        if (!root) return nullptr;
        for (engine::Node* c : root->getChildren()) {
            auto* b = dynamic_cast<BaseButton*>(c);
            if (b && b->getBtnName() && b->getBtnName()->getString() == text) return b;
            if (BaseButton* inner = buttonWithCaption(c, text)) return inner;
        }
        return nullptr;
    }
    // The first label in the subtree showing text.
    static engine::LabelTTF* labelWithText(engine::Node* root, const std::string& text) {
        if (!root) return nullptr;
        for (engine::Node* c : root->getChildren()) {
            auto* l = dynamic_cast<engine::LabelTTF*>(c);
            if (l && l->getString() == text) return l;
            if (engine::LabelTTF* inner = labelWithText(c, text)) return inner;
        }
        return nullptr;
    }
    int priorityOf(const engine::TouchDelegate* d) {
        auto r = harness().touchDispatcher()->registrationOf(d);
        return r ? r->priority : 12345;
    }
    bool isRegistered(const engine::TouchDelegate* d) { return harness().touchDispatcher()->isRegistered(d); }
    std::vector<std::string> toasts() const {
        std::vector<std::string> out;
        for (engine::Node* c : SocketDataAndLoad::Instance()->getChildren()) {
            auto* box = dynamic_cast<GameMessBox*>(c);
            if (box && box->getLabel()) out.push_back(box->getLabel()->getString());
        }
        return out;
    }

    MainMenuLayer* hub = nullptr;
    RecordingHooks hooks;

private:
    std::vector<engine::Ref*> m_kept;
    std::map<std::string, engine::Size> m_imageSizes;
};

} // namespace piecestest
