#pragma once
// Tests of the activity centre and its pages: the hub on the connection
// scene (no server), every command recorded, fixed text metrics, the
// money tree's sprite sheets ("HD/yqfg.plist", "HD/yqdl.plist", 29 frames
// each) in the harness folder, and the replies the devserver gives
// (tools/devserver/fixtures/game) for a test that wants the shared bodies.

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "activity/ActivityMainLayer.h"
#include "base/GlobalData.h"
#include "base/JsonRead.h"
#include "engine/platform/FileUtils.h"
#include "game/general/PiecesTestSupport.h"
#include "socket/InputMessage.h"
#include "socket/SocketDataAndLoad.h"
#include "support/SpriteSheet.h"
#include "ui/WarnDialog.h"

namespace activitytest {

// The devserver's answer to a command: its variant for the first argument
// when it has one, else its own reply ("m" and all).
inline Json::Value fixtureReply(int id, const std::string& firstArg = std::string()) {
    std::ifstream in(std::string(TEST_SOURCE_DIR) + "/../tools/devserver/fixtures/game/" + std::to_string(id) + ".json");
    std::stringstream text;
    text << in.rdbuf();
    Json::Value fixture;
    EXPECT_TRUE(jsonParse(text.str(), fixture)) << "no fixture " << id;
    const Json::Value& variant = jsonAt(fixture, {"byFirstArg", firstArg.c_str()});
    return variant.isObject() ? variant["reply"] : fixture["reply"];
}

// The frame names of a money-tree sheet: "yqfg_10001.png" ... "yqfg_10029.png".
inline std::vector<std::string> sheetFrames(const std::string& prefix) {
    std::vector<std::string> names;
    for (int i = 1; i <= 29; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "%s_100%02d.png", prefix.c_str(), i);
        names.push_back(name);
    }
    return names;
}

class ActivityTest : public piecestest::PiecesTest {
protected:
    void SetUp() override {
        PiecesTest::SetUp();
        startHubScene();
        engine::FileUtils::getInstance()->addSearchPath(harness().tempDir().path(), true);
        for (const char* prefix : {"yqfg", "yqdl"}) {
            ASSERT_TRUE(testsupport::writeSpriteSheet(harness().tempDir().path(), std::string("HD/") + prefix + ".plist",
                                                      std::string(prefix) + ".png", sheetFrames(prefix), 20, 20));
        }
        GlobalData* data = GlobalData::Instance();
        data->setlevel(30);
        data->setactivityCharge(0);
        data->setactivitycost(0);
        data->setactivityGambel(0);
        data->setIsLoginGiftGuideLayer(false);
        data->setIsUpgradeGiftGuideLayer(false);
        GlobalData::setUserGold(5000);
        GlobalData::setUserCopper(120000);
    }
    void TearDown() override {
        GlobalData* data = GlobalData::Instance();
        data->setactivityCharge(0);
        data->setactivitycost(0);
        data->setactivityGambel(0);
        data->setIsLoginGiftGuideLayer(false);
        data->setIsUpgradeGiftGuideLayer(false);
        GlobalData::setUserGold(0);
        GlobalData::setUserCopper(0);
        PiecesTest::TearDown();
    }

    // The player data of 11102 ("m"), as the head bar keeps it.
    static void setPlayerData(const std::string& json) {
        Json::Value m;
        ASSERT_TRUE(jsonParse(json, m));
        GlobalData::Instance()->playerData = m;
    }
    // Every switch of the player data and of the head bar on or off.
    static void setAllSwitches(int value) {
        GlobalData* data = GlobalData::Instance();
        data->setactivityCharge(value);
        data->setactivitycost(value);
        data->setactivityGambel(value);
        for (const char* key : {"activity_firstcharge", "activity_general", "activity_exam", "activity_goddess",
                                "activity_austausch", "activity_login", "activity_upgrade", "activity_meijiang"})
            data->playerData[key] = value;
    }

    // The centre pushed on the hub as the bottom menu does, one frame run.
    ActivityMainLayer* openCentre(int kind, int tab) {
        ActivityMainLayer* centre = ActivityMainLayer::create(kind, tab);
        EXPECT_NE(centre, nullptr);
        if (!centre) return nullptr;
        keep(centre);
        MainMenuLayer::addLayer(centre, false);
        harness().stepFrames(1);
        return centre;
    }

    // A server reply handed to whoever holds its id now.
    static void deliver(int id, const Json::Value& body) {
        InputMessage* msg = InputMessage::CreateInputMessage(id, body, 0, 0);
        SocketDataAndLoad::onIntputMssage(msg);
        msg->release();
    }
    static void deliver(int id, const char* json) {
        Json::Value body;
        ASSERT_TRUE(jsonParse(json, body)) << json;
        deliver(id, body);
    }

    std::vector<int> sentIds() const {
        std::vector<int> out;
        for (const auto& c : hooks.sent) out.push_back(static_cast<int>(c.id));
        return out;
    }
    // The commands with this id, in order.
    std::vector<std::vector<std::string>> sentArgs(int id) const {
        std::vector<std::vector<std::string>> out;
        for (const auto& c : hooks.sent) {
            if (c.id == id) out.push_back(c.args);
        }
        return out;
    }
    void clearSent() { hooks.sent.clear(); }

    // The warning dialogs on the hub, by their text.
    std::vector<WarnDialog*> warnDialogs() const {
        std::vector<WarnDialog*> out;
        for (engine::Node* c : hub->getChildren()) {
            if (auto* d = dynamic_cast<WarnDialog*>(c)) out.push_back(d);
        }
        return out;
    }

    // Every node of a type under root, depth first.
    template <class T>
    static std::vector<T*> allOf(engine::Node* root) {
        std::vector<T*> out;
        if (!root) return out;
        for (engine::Node* c : root->getChildren()) {
            if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
            for (T* inner : allOf<T>(c)) out.push_back(inner);
        }
        return out;
    }
    // The pictures under root, by image name.
    static std::vector<std::string> imagesUnder(engine::Node* root) {
        std::vector<std::string> out;
        for (engine::Sprite* s : allOf<engine::Sprite>(root)) {
            if (!s->getImageName().empty()) out.push_back(s->getImageName());
        }
        return out;
    }
};

} // namespace activitytest
