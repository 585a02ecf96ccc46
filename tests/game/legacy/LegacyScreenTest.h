#pragma once
// The older general and bag screens on a running hub: FeatureScreenTest
// (commands recorded, replies delivered to the newest handler of their id)
// with the three animation packs of the training results written for the
// test, and small helpers to build the replies the screens are made from.

#include <string>
#include <vector>

#include "engine/audio/SimpleAudioEngine.h"
#include "engine/labels/LabelTTF.h"
#include "engine/platform/FileUtils.h"
#include "game/general/GeneralsTestSupport.h"
#include "support/FeatureScreenTest.h"
#include "socket/InputMessage.h"
#include "support/NodeQuery.h"
#include "support/ProbeScreen.h"
#include "support/TestSheets.h"

namespace legacytest {

using testsupport::jsonText;

// The body {"m": {key: value}} as text.
inline std::string body(const char* key, const Json::Value& value) {
    Json::Value b;
    b["m"][key] = value;
    return jsonText(b);
}

class LegacyTest : public testsupport::FeatureScreenTest {
protected:
    void SetUp() override {
        FeatureScreenTest::SetUp();
        const std::string folder = harness().writablePath() + "legacy/";
        for (const char* name : {"wjsj", "wjfg", "wjrh"}) writePack(folder, name);
        engine::FileUtils::getInstance()->addSearchPath(folder, true);
    }

    // A message as the link delivers it; the caller releases it.
    static InputMessage* message(int id, const std::string& json) { return testsupport::makeMessage(id, json); }

    // Pushes the screen on the hub and lets a frame pass.
    template <class T>
    T* open(T* screen, bool hideHead = true) {
        EXPECT_NE(screen, nullptr);
        if (!screen) return nullptr;
        keep(screen);
        MainMenuLayer::addLayer(screen, hideHead);
        harness().step(0.05f);
        return screen;
    }

    // Times the effect was played.
    static std::size_t effects(const std::string& path) {
        std::size_t n = 0;
        for (const auto& c : engine::SimpleAudioEngine::getInstance()->getCalls())
            n += c.name == "playEffect" && !c.args.empty() && c.args[0] == path;
        return n;
    }
    // The texts posted under name, in order.
    std::vector<std::string> posted(const std::string& name) {
        std::vector<std::string> out;
        for (const auto& p : harness().posts())
            if (p.name == name) out.push_back(p.text);
        return out;
    }
    static std::string text(const engine::LabelTTF* label) { return label ? label->getString() : "(none)"; }
    // Nodes under root whose query text is text ("image:<name>" for pictures).
    static std::size_t count(engine::Node* root, const std::string& text) {
        return testsupport::findAll(root, [&](const engine::Node* n) { return n->queryText() == text; }).size();
    }

private:
    // "<name>.xml": one animation <name> of three frames from its own sheet.
    static void writePack(const std::string& folder, const std::string& name) {
        std::vector<std::string> frames = testsupport::numberedFrames(name + "_", 1, 3);
        ASSERT_TRUE(testsupport::writeSheet(folder, name + ".plist", frames));
        std::string xml = "<animations><plist>" + name + ".plist</plist><animation><name>" + name +
                          "</name><delay>0.1</delay>";
        for (const std::string& f : frames) xml += "<spriteFrame>" + f + "</spriteFrame>";
        xml += "</animation></animations>";
        ASSERT_TRUE(engine::FileUtils::getInstance()->writeToFile(folder + name + ".xml", xml));
    }
};

} // namespace legacytest
