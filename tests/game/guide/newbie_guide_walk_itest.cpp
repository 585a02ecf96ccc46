// The newbie guide walked as a new player walks it, over the devserver's
// "newbie-guide" answers: from step 1 on the hub, one tap in the middle of
// each step's frame once its text is out and nothing is on its way; each
// frame stands where its row of the step table says, each tap opens what the
// step leads to, and after the third battle the guide hands over to its
// farewell dialog, whose claim shows the server's text.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "MainMenuLayer.h"
#include "base/GlobalData.h"
#include "engine/director/Director.h"
#include "engine/labels/LabelTTF.h"
#include "engine/render/ImageSizeManifest.h"
#include "engine/render/PlaceholderFactory.h"
#include "engine/sprites/Scale9Sprite.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/sprites/TextureCache.h"
#include "game/guide/NewbieStepTable.h"
#include "guide/GuideLayer.h"
#include "guide/LoginGiftGuideDialog.h"
#include "support/GameScreenFixture.h"
#include "support/NodeQuery.h"
#include "ui/BaseButton.h"

namespace guidetest {
namespace {

using Args = std::vector<std::string>;

// What a step's tap leads to: the screen then on top of the hub ("" for the
// home screen alone) and a command it sends (0: none looked at; no
// arguments: any).
struct WalkStep {
    int step;
    const char* top;
    int command = 0;
    Args args = {};
};

// Run-on steps 2, 13 and 24 are never on screen: 1, 12 and 23 lead past them.
const WalkStep kWalk[] = {
    {1, "MissionMainLayer", 20003, {"101"}},
    {3, "GameFight", 20019, {"10101"}},
    {4, "MissionMainLayer"},
    {5, "StoreMainLayer", 70104},
    {6, "StoreMainLayer", 70105},
    {7, ""},
    {8, "FormationDetailLayer", 20011, {"9"}},
    {9, "GeneralUpgradeLayer", 20015, {"9"}},
    {10, "GeneralUpgradeLayer"},
    {11, "FormationDetailLayer", 20008, {"9", "4", "5001"}},
    {12, "MissionMainLayer", 20003, {"101"}},
    {14, "GameFight", 20019, {"10101"}},
    {15, "MissionMainLayer"},
    {16, ""},
    {17, "GeneralEquipmentLayer"},
    {18, "GeneralMainLayer", 23020, {"3001"}},
    {19, "GeneralUpgradeLayer", 23021, {"3001"}},
    {20, "GeneralUpgradeLayer"},
    {21, "GeneralMainLayer", 23022, {"6001"}},
    {22, "GeneralMainLayer", 23023, {"3001", "6001"}},
    {23, "MissionMainLayer", 20003, {"101"}},
    {25, "GameFight", 20019, {"10101"}},
    {26, "LoginGiftGuideDialog", LoginGiftGuideDialog::kRewardsMsg},
};

class NewbieGuideWalkTest : public testsupport::GameScreenTest {
protected:
    bool answersFromFixtures() const override { return true; }
    std::vector<std::string> fixtureVariants() const override { return {"newbie-guide"}; }

    void SetUp() override {
        GameScreenTest::SetUp();
        // The pictures whose room places the marked controls, at the sizes
        // the frames were drawn for: the general card frame (the general
        // detail's training button, the level-up screen's panel), the wide
        // button (the battle result's return, the level-up start), the
        // level-up screen's slot panel (its start button's height) and the
        // farewell's panel (its close button clear of the claim). The screens
        // that use them open later.
        for (const auto& [name, size] : std::vector<std::pair<const char*, engine::Size>>{
                 {"MainView/0008_0027.png", {160, 280}}, {"0008_0060.png", {96, 32}}, {"MainView/0008_0049.png", {110, 263}},
                 {"MainView/0017_0020.png", {290, 330}}}) {
            engine::ImageSizeManifest::shared().sizeFor(name);
            engine::ImageSizeManifest::shared().setSize(name, size);
        }
        engine::SpriteFrameCache::destroyInstance();
        engine::TextureCache::destroyInstance();
        engine::PlaceholderFactory::purgeCache();
    }

    bool idle() { return link()->getLockedId() == -1 && link()->getSendQueueLength() == 0; }
    // Ticks until nothing is locked or queued, then lets the screens settle.
    bool settle() {
        const bool ok = tickUntil([this] { return idle(); }, 600);
        tick(2);
        return ok;
    }
    // The guide on step n with its text out and its frame shown, nothing on its way.
    GuideLayer* readyAt(int n) {
        const bool ready = tickUntil(
            [n] {
                GuideLayer* g = GuideLayer::existing();
                return g && g->getStep() == n && !g->isTyping() && g->isPassThrough() && g->getFrame()->isVisible();
            },
            1200);
        if (!ready || !settle()) return nullptr;
        return GuideLayer::existing();
    }
    static std::string topType() {
        GameLayer* top = MainMenuLayer::getTopLayer();
        return top ? top->typeName() : "";
    }
    std::vector<Args> argsSince(std::size_t from, int id) const {
        std::vector<Args> out;
        const std::vector<testsupport::ReceivedCommand> all = server.commands();
        for (std::size_t i = from; i < all.size(); ++i) {
            if (all[i].id == id) out.push_back(all[i].args);
        }
        return out;
    }
    static engine::Point at(float dx, float dy) {
        const engine::Size win = engine::Director::getInstance()->getWinSize();
        return engine::Point(win.width / 2 + dx, win.height / 2 + dy);
    }
};

TEST_F(NewbieGuideWalkTest, EveryStepByATapInsideItsFrameToTheFarewell) {
    EXPECT_EQ(harness().findByType("NoticeNewLayer"), nullptr);
    for (const WalkStep& w : kWalk) {
        SCOPED_TRACE("step " + std::to_string(w.step));
        const NewbieStepRow& row = newbieStep(w.step);
        GuideLayer* guide = readyAt(w.step);
        ASSERT_NE(guide, nullptr) << "top " << topType();
        EXPECT_EQ(guide->getFrame()->getPosition(), at(row.dx, row.dy));
        EXPECT_EQ(guide->getFrame()->getContentSize(), engine::Size(row.width, row.height));
        EXPECT_EQ(guide->getLabel()->getString(), row.text ? row.text : "");
        // The battle's "ShowGuid" has brought every node of a hide-all step back.
        if (row.end == Ends::HideAll) {
            EXPECT_TRUE(guide->getPortrait()->isVisible());
        } else if (row.talk != Talk::Leave) {
            EXPECT_EQ(guide->getPortrait()->isVisible(), row.talk == Talk::Show);
        }

        const std::size_t before = server.commands().size();
        const engine::Rect open = guide->openArea();
        harness().tap(engine::Point(open.getMidX(), open.getMidY()));
        ASSERT_TRUE(tickUntil([&w] { return !GuideLayer::existing() || GuideLayer::existing()->getStep() != w.step; }))
            << "the tap did not finish the step; top " << topType();
        EXPECT_TRUE(settle());
        EXPECT_EQ(topType(), w.top);
        if (w.command) {
            const std::vector<Args> sent = argsSince(before, w.command);
            ASSERT_FALSE(sent.empty()) << w.command;
            if (!w.args.empty()) {
                EXPECT_EQ(sent.back(), w.args);
            }
        }
        EXPECT_EQ(argsSince(before, GuideLayer::kStepMsg), std::vector<Args>{{std::to_string(w.step)}});
    }

    // The reply after step 26 ends the guide.
    EXPECT_EQ(GuideLayer::existing(), nullptr);
    EXPECT_EQ(GlobalData::Instance()->getguideStep(), 0);
    EXPECT_EQ(GlobalData::Instance()->getIsNewGuide(), 0);
    auto* farewell = dynamic_cast<LoginGiftGuideDialog*>(MainMenuLayer::getTopLayer());
    ASSERT_NE(farewell, nullptr);
    for (const char* reward : {"银两x10000", "元宝x20", "体力丹x2"})
        EXPECT_NE(testsupport::findByText(farewell, reward), nullptr) << reward;
    const std::size_t before = server.commands().size();
    ASSERT_TRUE(tap(farewell->getClaimButton()));
    EXPECT_TRUE(settle());
    EXPECT_EQ(argsSince(before, LoginGiftGuideDialog::kClaimMsg), std::vector<Args>{{"1"}});
    // Back on the campaign, where the last battle left the player.
    EXPECT_EQ(topType(), "MissionMainLayer");
    EXPECT_NE(testsupport::findByTextContaining(harness().scene(), "领取成功，获得银两x10000"), nullptr);
}

} // namespace
} // namespace guidetest
