#pragma once
// Tests of the battle screens: the connection scene with the hub up and the
// game's seams installed (the battle route among them), replies handed to
// the hub as the link would, audio and notifications recorded, and helpers
// that write battle reports and read the devserver's reply fixtures.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <json/json.h>

#include "base/AnimatePacker.h"
#include "engine/platform/FileUtils.h"
#include "engine/scheduler/Scheduler.h"
#include "fight/FightRole.h"
#include "fight/GameFight.h"
#include "fight/GameFightInfo.h"
#include "fight/GameFightResult.h"
#include "game/hub/ScreenTestSupport.h"

namespace fighttest {

// One place of a side: name, image, level, id, hpMax, hp, quality.
struct Card {
    std::string name;
    int hpMax = 1000;
    int hp = 1000;
    int quality = 3;
    int id = 0;
    std::string image = "p";
    int level = 10;
};

// A side section: three unread fields and nine places; missing places are "0".
inline std::string side(const std::vector<Card>& cards) {
    std::string s = "0|0|0";
    for (std::size_t k = 0; k < 9; ++k) {
        if (k < cards.size() && !cards[k].name.empty()) {
            const Card& c = cards[k];
            s += "|" + c.name + "|" + c.image + "|" + std::to_string(c.level) + "|" + std::to_string(c.id) + "|" +
                 std::to_string(c.hpMax) + "|" + std::to_string(c.hp) + "|" + std::to_string(c.quality);
        } else {
            s += "|0|0|0|0|0|0|0";
        }
    }
    return s;
}

// Two sides and the operations, joined by ";".
inline std::string report(const std::vector<Card>& a, const std::vector<Card>& b, const std::vector<std::string>& ops) {
    std::string r = side(a) + ";" + side(b);
    for (const std::string& op : ops) r += ";" + op;
    return r;
}

// A battle reply body of status 1 with the report; `extra` members go into "m".
inline std::string jsonText(const Json::Value& v) {
    Json::StreamWriterBuilder b;
    b["indentation"] = "";
    return Json::writeString(b, v);
}

// A devserver game fixture (fixtures/game/<id>.json, or of a variant layer).
inline Json::Value fixtureFile(int id, const std::string& variant = "") {
    std::string path = std::string(TEST_SOURCE_DIR) + "/../tools/devserver/fixtures/";
    path += variant.empty() ? "game/" : "variants/" + variant + "/game/";
    std::ifstream in(path + std::to_string(id) + ".json");
    std::stringstream text;
    text << in.rdbuf();
    Json::Value fixture;
    EXPECT_TRUE(jsonParse(text.str(), fixture)) << path;
    return fixture;
}
// Its reply body as text.
inline std::string fixtureReply(int id, const std::string& variant = "") { return jsonText(fixtureFile(id, variant)["reply"]); }
// The body of its push `index`, as text.
inline std::string fixturePush(int id, const std::string& variant, int index = 0) {
    return jsonText(fixtureFile(id, variant)["pushes"][index]["body"]);
}

inline std::string battleBody(const std::string& reportText, const Json::Value& extra = Json::Value()) {
    Json::Value m(Json::objectValue);
    m["status"] = 1;
    m["battlereport"]["report"] = reportText;
    m["battlereport"]["evaluate"] = 3;
    m["battlereport"]["fround"] = 4;
    for (const std::string& key : extra.getMemberNames()) m[key] = extra[key];
    Json::Value body;
    body["m"] = m;
    return jsonText(body);
}

class FightTest : public screentest::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        startScene();
        hub = startHub();
        // Test packs in the writable folder come before the packaged ones.
        engine::FileUtils::getInstance()->addSearchPath(harness().writablePath(), true);
        engine::SimpleAudioEngine::getInstance()->clearCalls();
    }
    void TearDown() override {
        for (const std::string& p : std::vector<std::string>(AnimatePacker::getInstance()->getLoadedPacks()))
            AnimatePacker::getInstance()->freeAnimations(p);
        GlobalData* d = GlobalData::Instance();
        d->setTeamShowFaultResult(true);
        d->setIsCopyGuide(0);
        d->setpassStep(0);
        d->setIsTJSBGuide(0);
        d->setIsFightLayer(false);
        d->setexp(0);
        d->setmaxExp(0);
        engine::Director::getInstance()->getScheduler()->setTimeScale(1.0f);
        ScreenTest::TearDown();
    }

    // The hub gets the reply as from the link; the playback it started, or null.
    GameFight* deliverBattle(const std::string& body, int id = 20019) {
        screentest::deliverLocally(id, body);
        return fight();
    }
    GameFight* fight() const { return dynamic_cast<GameFight*>(hub->getChildByTag(MainMenuLayer::kFightTag)); }

    // Writes a file into the writable folder (searched first).
    void put(const std::string& name, const std::string& content) {
        engine::FileUtils* files = engine::FileUtils::getInstance();
        const std::string full = harness().writablePath() + name;
        files->createDirectory(full.substr(0, full.rfind('/')));
        files->writeToFile(full, content);
    }
    // A named skill's pack "fight/ptgj/<word>.xml" (centred and both
    // directional forms) over the packaged gesture sheet: `frames` frames
    // of `delay` seconds each.
    void putSkillPack(const std::string& word, int frames, float delay) {
        std::string xml = "<animations><plist>ptgj.plist</plist>";
        for (const std::string& name : {word, word + "_ON", word + "_DOWN"}) {
            xml += "<animation><name>" + name + "</name><delay>" + std::to_string(delay) + "</delay>";
            for (int k = 0; k < frames; ++k) xml += "<spriteFrame>ptgj_0" + std::to_string(k % 5) + ".png</spriteFrame>";
            xml += "</animation>";
        }
        put("fight/ptgj/" + word + ".xml", xml + "</animations>");
    }

    // Game seconds that pass in the next frame.
    static float frameGameTime() {
        return testsupport::Harness::kFrame * engine::Director::getInstance()->getScheduler()->getTimeScale();
    }
    // Steps frame by frame up to `seconds` of game time or until pred holds;
    // the game time it took, or -1 when pred never held.
    template <class Pred>
    float gameTimeUntil(Pred pred, float seconds) {
        float t = 0;
        while (t <= seconds) {
            if (pred()) return t;
            t += frameGameTime();
            harness().stepFrames(1);
        }
        return pred() ? t : -1;
    }
    bool resultShown() const {
        GameFight* f = fight();
        return f && f->getResult() && f->getResult()->isVisible();
    }
    int audioCount(const std::string& effect) const {
        int n = 0;
        for (const auto& c : engine::SimpleAudioEngine::getInstance()->getCalls())
            n += c.name == "playEffect" && !c.args.empty() && c.args[0] == effect;
        return n;
    }

    MainMenuLayer* hub = nullptr;
};

} // namespace fighttest
