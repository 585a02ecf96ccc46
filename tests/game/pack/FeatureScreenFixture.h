#pragma once
// Tests of the feature screens pushed on the hub (formations, bag, divine
// weapon): the connection scene with the hub, fixed text metrics,
// placeholders on, every command recorded instead of queued, and replies
// delivered to the newest handler of their id, by default from the
// devserver's fixture files.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "MainMenuLayer.h"
#include "engine/director/Director.h"
#include "engine/nodes/Scene.h"
#include "game/general/PiecesTestSupport.h"
#include "support/NodeQuery.h"

namespace featuretest {

// A JSON value as one line of text, for reply bodies.
inline std::string jsonText(const Json::Value& v) {
    Json::StreamWriterBuilder writer;
    writer["indentation"] = "";
    return Json::writeString(writer, v);
}

// The reply body of a devserver game fixture (a variant's when named).
inline std::string fixtureBody(int id, const std::string& variant = std::string()) {
    const std::string root = std::string(TEST_SOURCE_DIR) + "/../tools/devserver/fixtures/";
    const std::string path = (variant.empty() ? root : root + "variants/" + variant + "/") + "game/" +
                             std::to_string(id) + ".json";
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    Json::Value file;
    if (!jsonParse(text.str(), file)) {
        ADD_FAILURE() << "no fixture " << path;
        return "{}";
    }
    return jsonText(file["reply"]);
}

class FeatureScreenTest : public piecestest::PiecesTest {
protected:
    // 480, or 568 for the tall screens.
    virtual float designHeight() const { return 480; }
    void SetUp() override {
        PiecesTest::SetUp();
        startHubScene(designHeight());
        hooks.sent.clear();
    }

    // The fixture's reply (or a variant's) to the newest handler of id.
    void reply(int id, const std::string& variant = std::string()) {
        screentest::deliverLocally(id, fixtureBody(id, variant));
    }
    void replyWith(int id, const std::string& body) { screentest::deliverLocally(id, body); }

    // The recorded commands of one id, in order.
    std::vector<testsupport::ReceivedCommand> commands(int id) const {
        std::vector<testsupport::ReceivedCommand> out;
        for (const auto& c : hooks.sent)
            if (c.id == id) out.push_back(c);
        return out;
    }
    std::vector<std::string> lastArgs(int id) const {
        auto all = commands(id);
        return all.empty() ? std::vector<std::string>{"(none)"} : all.back().args;
    }
    void clearSent() { hooks.sent.clear(); }

    static engine::Scene* scene() { return engine::Director::getInstance()->getRunningScene(); }
    template <class T>
    static T* onScene() {
        return testsupport::findFirstOf<T>(scene());
    }
};

} // namespace featuretest
