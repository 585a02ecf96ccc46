#pragma once
// The training screen on the hub, over FeatureScreenTest: commands
// recorded, replies from the devserver's fixtures delivered to the newest
// handler of their id, the player holding 1234 copper and 56 gold.

#include <string>
#include <vector>

#include "base/GlobalData.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "engine/nodes/Scene.h"
#include "game/general/GeneralsTestSupport.h"
#include "general/GeneralMainLayer.h"
#include "support/FeatureScreenTest.h"

namespace trainingtest {

using generaltest::fixtureReply;
using generaltest::jsonText;

class TrainingTest : public testsupport::FeatureScreenTest {
protected:
    void SetUp() override {
        FeatureScreenTest::SetUp();
        GlobalData::setUserCopper(1234);
        GlobalData::setUserGold(56);
    }
    // The training screen of general `id` on the hub with tab 1, 2 or 3,
    // kept for the test so that it can be asked after it closed.
    GeneralMainLayer* open(int tab, int id = 3001) {
        training = keep(GeneralMainLayer::create(id, tab));
        if (!training) return nullptr;
        MainMenuLayer::addLayer(training, true);
        harness().step(0.05f);
        return training;
    }
    // The open tab's layer as T, null when another tab is open.
    template <class T>
    T* tab() const {
        return training ? dynamic_cast<T*>(training->getContent()) : nullptr;
    }
    // The fixture's reply with its "m" changed by edit.
    template <class Edit>
    void replyEdited(int id, Edit edit) {
        Json::Value v = fixtureReply(id);
        edit(v["m"]);
        replyWith(id, jsonText(v));
    }
    // Times the effect was played.
    static std::size_t effectCount(const std::string& path) {
        std::size_t n = 0;
        for (const auto& c : engine::SimpleAudioEngine::getInstance()->getCalls())
            n += c.name == "playEffect" && !c.args.empty() && c.args[0] == path;
        return n;
    }
    // The texts posted under name, in order.
    std::vector<std::string> postedTexts(const std::string& name) {
        std::vector<std::string> out;
        for (const auto& p : harness().posts())
            if (p.name == name) out.push_back(p.text);
        return out;
    }
    static std::string imageOf(const engine::Node* n) {
        auto* s = dynamic_cast<const engine::Sprite*>(n);
        return s ? s->getImageName() : "(none)";
    }

    GeneralMainLayer* training = nullptr;
};

} // namespace trainingtest
