#pragma once
// Tests of the activity centre and its pages against the fake game server,
// which answers every command from the devserver's fixtures
// (tools/devserver/fixtures/game, by first argument where a fixture says
// so); a test sets its own answer with server.setAnswer or pushes one.
// The hub comes up on the fixtures' player data (level 30, every activity
// switch on, the ranking activities 301 and 302). The money tree's sprite
// sheets ("HD/yqfg.plist", "HD/yqdl.plist", 29 frames each) are written to
// the harness folder.

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include <json/json.h>

#include "activity/ActivityMainLayer.h"
#include "base/GlobalData.h"
#include "base/JsonRead.h"
#include "engine/labels/LabelTTF.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/ImageSizeManifest.h"
#include "engine/render/PlaceholderFactory.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/sprites/TextureCache.h"
#include "socket/SocketDataAndLoad.h"
#include "support/GameFixtures.h"
#include "support/GameScreenFixture.h"
#include "support/SpriteSheet.h"
#include "ui/BaseButton.h"
#include "ui/WarnDialog.h"

namespace activitytest {

using Args = std::vector<std::vector<std::string>>;

using testsupport::fixtureReply;

// "yqfg_10001.png" ... "yqfg_10029.png".
inline std::vector<std::string> sheetFrames(const std::string& prefix) {
    std::vector<std::string> names;
    for (int i = 1; i <= 29; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "%s_100%02d.png", prefix.c_str(), i);
        names.push_back(name);
    }
    return names;
}

class ActivityTest : public testsupport::GameScreenTest {
protected:
    bool answersFromFixtures() const override { return true; }

    void SetUp() override {
        GameScreenTest::SetUp();
        engine::FileUtils::getInstance()->addSearchPath(harness().tempDir().path(), true);
        for (const char* prefix : {"yqfg", "yqdl"}) {
            ASSERT_TRUE(testsupport::writeSpriteSheet(harness().tempDir().path(), std::string("HD/") + prefix + ".plist",
                                                      std::string(prefix) + ".png", sheetFrames(prefix), 20, 20));
        }
        ASSERT_EQ(GlobalData::Instance()->getlevel(), 30) << "the fixtures' player data";
        static_cast<void>(closeNoticeBoard());
        m_seen = server.commands().size();
    }
    void TearDown() override {
        m_kept.clear();
        GameScreenTest::TearDown();
    }

    // Every command sent and answered, every answer dispatched.
    void settle() {
        static_cast<void>(tickUntil(
            [this] { return link()->getLockedId() == -1 && link()->getSendQueueLength() == 0; }, 30));
        tick(2);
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
    static void setPlayerKey(const char* key, const std::string& json) {
        Json::Value v;
        ASSERT_TRUE(jsonParse(json, v)) << json;
        GlobalData::Instance()->playerData[key] = v;
    }

    // The centre pushed on the hub as the bottom menu does, its page's first
    // request answered.
    ActivityMainLayer* openCentre(int kind, int tab) {
        ActivityMainLayer* centre = ActivityMainLayer::create(kind, tab);
        EXPECT_NE(centre, nullptr);
        if (!centre) return nullptr;
        keep(centre);
        MainMenuLayer::addLayer(centre, false);
        settle();
        return centre;
    }
    template <class Page>
    Page* openPage(int kind, int tab) {
        ActivityMainLayer* centre = openCentre(kind, tab);
        auto* page = dynamic_cast<Page*>(centre ? centre->getPage() : nullptr);
        EXPECT_NE(page, nullptr);
        return page;
    }
    static void closeCentreOf(engine::Node* page) {
        engine::Node* container = page ? page->getParent() : nullptr;
        if (auto* centre = dynamic_cast<GameLayer*>(container ? container->getParent() : nullptr))
            MainMenuLayer::removeLayer(centre);
    }
    // A tap with nothing after it: the answer to what it sends cannot have
    // come in yet.
    bool tapOnly(const engine::Node* node) {
        harness().stepFrames(1);
        return harness().tapNode(node);
    }
    // Ticks until no toast is up: a toast swallows every touch while it shows.
    bool toastsGone() {
        return tickUntil([this] { return harness().findByType("GameMessBox") == nullptr; });
    }
    // The server's next answer to id (until the test ends or clears it).
    void answer(int id, const char* body) { server.setAnswer(id, body); }
    void answer(int id, const Json::Value& body) { server.setAnswer(id, testsupport::jsonText(body)); }

    // The commands the server got since the last clearSent(), after settling.
    std::vector<testsupport::ReceivedCommand> sentSince() {
        settle();
        const std::vector<testsupport::ReceivedCommand> all = server.commands();
        return std::vector<testsupport::ReceivedCommand>(all.begin() + static_cast<std::ptrdiff_t>(std::min(m_seen, all.size())), all.end());
    }
    std::vector<int> sentIds() {
        std::vector<int> out;
        for (const auto& c : sentSince()) out.push_back(static_cast<int>(c.id));
        return out;
    }
    Args sentArgs(int id) {
        Args out;
        for (const auto& c : sentSince()) {
            if (c.id == id) out.push_back(c.args);
        }
        return out;
    }
    void clearSent() {
        settle();
        m_seen = server.commands().size();
    }

    // Keeps a node alive to the end of the test, so a closed one can still be asked.
    template <class T>
    T* keep(T* node) {
        if (node) m_kept.emplace_back(node);
        return node;
    }
    // The room a missing picture takes from now on.
    static void setImageSize(const std::string& name, const engine::Size& size) {
        engine::ImageSizeManifest::shared().sizeFor(name);
        engine::ImageSizeManifest::shared().setSize(name, size);
        engine::SpriteFrameCache::destroyInstance();
        engine::TextureCache::destroyInstance();
        engine::PlaceholderFactory::purgeCache();
    }

    // The warning dialogs on the hub.
    std::vector<WarnDialog*> warnDialogs() const {
        std::vector<WarnDialog*> out;
        for (engine::Node* c : hub()->getChildren()) {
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
    static std::vector<std::string> imagesUnder(engine::Node* root) {
        std::vector<std::string> out;
        for (engine::Sprite* s : allOf<engine::Sprite>(root)) {
            if (!s->getImageName().empty()) out.push_back(s->getImageName());
        }
        return out;
    }
    static bool hasImage(engine::Node* root, const std::string& name) {
        const std::vector<std::string> images = imagesUnder(root);
        return std::find(images.begin(), images.end(), name) != images.end();
    }
    static engine::LabelTTF* labelWithText(engine::Node* root, const std::string& text) {
        for (engine::LabelTTF* l : allOf<engine::LabelTTF>(root)) {
            if (l->getString() == text) return l;
        }
        return nullptr;
    }
    static BaseButton* buttonWithCaption(engine::Node* root, const std::string& text) {
        for (BaseButton* b : allOf<BaseButton>(root)) {
            if (b->getBtnName() && b->getBtnName()->getString() == text) return b;
        }
        return nullptr;
    }
    static std::string caption(BaseButton* b) { return b && b->getBtnName() ? b->getBtnName()->getString() : ""; }

private:
    std::size_t m_seen = 0;
    std::vector<engine::RefPtr<engine::Node>> m_kept;
};

} // namespace activitytest
