#pragma once
// Tests of the social screens: the game-screen fixture (the hub up, the link
// to the fake game server, the real toasts recorded) with helpers to answer
// a request, to read what the client sent and to open screens. The player is
// "曹操" with id 1024.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <json/json.h>

#include "GameHeadLayer.h"
#include "MainMenuLayer.h"
#include "base/GlobalData.h"
#include "engine/nodes/Node.h"
#include "engine/platform/NotificationCenter.h"
#include "socket/SocketDataAndLoad.h"
#include "support/GameFixtures.h"
#include "support/GameScreenFixture.h"
#include "support/NodeQuery.h"
#include "ui/BaseButton.h"
#include "ui/GameMessBox.h"

namespace socialtest {

using testsupport::ReceivedCommand;

inline std::string text(const Json::Value& v) { return testsupport::jsonText(v); }

using testsupport::chatPush;

// {"m": m} as text.
inline std::string reply(const Json::Value& m) {
    Json::Value body;
    body["m"] = m;
    return text(body);
}

inline Json::Value parse(const std::string& json) {
    Json::Value v;
    Json::CharReaderBuilder b;
    std::string errors;
    std::unique_ptr<Json::CharReader> reader(b.newCharReader());
    reader->parse(json.data(), json.data() + json.size(), &v, &errors);
    return v;
}

class SocialTest : public testsupport::GameScreenTest {
protected:
    static constexpr int kOwnId = 1024;

    void SetUp() override {
        GameScreenTest::SetUp();
        GlobalData::setUserId(kOwnId);
        GlobalData::Instance()->setname("曹操");
        GlobalData::Instance()->playerData["playerId"] = kOwnId;
        // The head bar's first requests.
        drain();
        harness().stepFrames(2);
    }

    // The commands with this id among those sent since the last call.
    std::vector<ReceivedCommand> sentWithId(int id, int ticks = 3) {
        std::vector<ReceivedCommand> out;
        for (const ReceivedCommand& c : sent(ticks)) {
            if (c.id == id) out.push_back(c);
        }
        return out;
    }
    // The arguments of the one command with this id sent since the last
    // call; a failure when there is not exactly one.
    std::vector<std::string> sentArgs(int id) {
        std::vector<ReceivedCommand> cs = sentWithId(id);
        EXPECT_EQ(cs.size(), 1u) << "commands " << id;
        return cs.empty() ? std::vector<std::string>{"<none>"} : cs.back().args;
    }
    // Forgets what was sent and releases the busy lock of a request the test
    // leaves unanswered.
    void drain() {
        (void)sent();
        SocketDataAndLoad::unlockMsg(-1);
    }
    // The server answers id with {"m": m}; the lock goes, a frame passes.
    void answer(int id, const Json::Value& m) {
        push(id, reply(m));
        harness().stepFrames(1);
    }
    void answer(int id, const char* mJson) { answer(id, parse(mJson)); }
    void tapAt(const engine::Point& p) {
        harness().tap(p);
        harness().stepFrames(1);
    }
    // Pushes a screen on the hub and lets its buttons register.
    template <class T>
    T* open(T* screen, bool hideHead = false) {
        EXPECT_NE(screen, nullptr);
        if (!screen) return nullptr;
        MainMenuLayer::addLayer(screen, hideHead);
        harness().stepFrames(2);
        return screen;
    }
    bool toasted(const std::string& t) const {
        for (const std::string& s : toasts()) {
            if (s == t) return true;
        }
        return false;
    }
    void clearToasts() { gamePresenter.toasts.clear(); }
    // A toast takes every touch while it is up: lets the shown ones go.
    void waitOutToasts() { harness().step(GameMessBox::kDefaultStay + 1.6f); }
    // Posts of a name since the harness started.
    std::size_t posted(const std::string& name) { return postCount(name); }
    static std::vector<engine::Node*> ofType(engine::Node* root, const char* type) {
        return testsupport::findAllByType(root, type);
    }
    static engine::Node* withText(engine::Node* root, const std::string& t) { return testsupport::findByText(root, t); }
    // The first button below root with this id (tabs, page buttons).
    static BaseButton* buttonWithId(engine::Node* root, int id) {
        return static_cast<BaseButton*>(testsupport::findFirst(root, [id](const engine::Node* n) {
            auto* b = dynamic_cast<const BaseButton*>(n);
            return b && b->getID() == id;
        }));
    }
};

} // namespace socialtest
