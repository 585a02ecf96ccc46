// The head bar and the home screen inside the hub: the menu badges and the
// campaign pointer that the player data drives, and the logout clean-up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <json/json.h>

#include "GameHeadLayer.h"
#include "GameLayerManager.h"
#include "GameMainLayer.h"
#include "MainMenuLayer.h"
#include "base/GlobalData.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "engine/base/Values.h"
#include "engine/director/Director.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/labels/LabelTTF.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/platform/UserDefault.h"
#include "social/KillNoticeLayer.h"
#include "social/NewMsgNotice.h"
#include "socket/SocketDataAndLoad.h"
#include "support/GameScreenFixture.h"
#include "support/NodeQuery.h"
#include "team/TeamButtonLayer.h"
#include "team/TeamButtonMsgLayer.h"


namespace {

// Feeds the head bar full and partial player messages, reads the outcome off the hub, and finally
// takes the whole hub apart. playerData() and update() build the JSON bodies and push them;
// badge() and pointers() turn the resulting nodes into values a test can compare. Within a test
// the pushes build on each other, since the badges and the pointer keep their state in between.
// The logout test holds its own references across the clean() calls, so that retain counts can
// still be read afterwards.
class HubHeadTest : public testsupport::GameScreenTest {
protected:
    void SetUp() override {
        GameScreenTest::SetUp();
        ASSERT_EQ(GameHeadLayer::m_instance->getParent(), hub());
    }
    void playerData(int level, const char* prompts) {
        Json::Value body;
        body["m"]["playerLevel"] = level;
        body["m"]["prompts"] = prompts;
        push(GameHeadLayer::kMsgPlayerData, body);
    }
    // Sends a partial update: only the keys a test put in info travel, so a push with prompts
    // alone says nothing about the level.
    void update(const Json::Value& info) {
        Json::Value body;
        body["m"]["playerupdateinfo"] = info;
        push(GameHeadLayer::kMsgPlayerUpdate, body);
    }
    // "hidden", or the text with the background's x.
    static std::string badge(engine::LabelTTF* b) {
        if (!b || !b->isVisible()) return "hidden";
        engine::Node* back = b->getChildByTag(MainMenuLayer::kBadgeBackTag);
        return b->getString() + "@" + (back ? std::to_string(static_cast<int>(back->getPositionX())) : "-");
    }
    std::vector<engine::Node*> pointers() { return testsupport::findAllByTag(hub(), GameHeadLayer::kCampaignPointerTag); }
};

// The prompts are three numbers separated by commas. The activity badge shows the first plus the
// third, the store badge the second; zero hides a badge, and a value such as 11 or 12 is shown as
// N. For "3,12,8" that is 3 + 8 = 11 and 12, so both read N.
TEST_F(HubHeadTest, PromptsDriveTheMenuBadges) {
    EXPECT_EQ(badge(hub()->getActivityBadge()), "hidden");
    EXPECT_EQ(badge(hub()->getStoreBadge()), "hidden");
    playerData(30, "3,12,8");
    EXPECT_EQ(badge(hub()->getActivityBadge()), "N@5");
    EXPECT_EQ(badge(hub()->getStoreBadge()), "N@5");
    Json::Value info;
    // Two numbers are one short, so the update changes nothing and both badges keep their N.
    info["prompts"] = "1,2";
    update(info);
    EXPECT_EQ(badge(hub()->getActivityBadge()), "N@5");
    EXPECT_EQ(badge(hub()->getStoreBadge()), "N@5");
    info["prompts"] = "1,2,0";
    update(info);
    EXPECT_EQ(badge(hub()->getActivityBadge()), "1@4");
    EXPECT_EQ(badge(hub()->getStoreBadge()), "2@4");
    info["prompts"] = "0,0,0";
    update(info);
    EXPECT_EQ(badge(hub()->getActivityBadge()), "hidden");
    EXPECT_EQ(badge(hub()->getStoreBadge()), "hidden");
    // 4 + 5 gives 9 for activity, while the x in the middle yields no number and hides the store
    // badge.
    info["prompts"] = "4,x,5";
    update(info);
    EXPECT_EQ(badge(hub()->getActivityBadge()), "9@4");
    EXPECT_EQ(badge(hub()->getStoreBadge()), "hidden");
}

TEST_F(HubHeadTest, CampaignPointerUpToLevelFourteen) {
    playerData(10, "");
    ASSERT_EQ(pointers().size(), 1u);
    engine::Node* pointer = pointers()[0];
    EXPECT_EQ(pointer->getParent(), hub());
    EXPECT_EQ(pointer->getPosition(), engine::Point(160 - 77, 240 - 213));
    EXPECT_FLOAT_EQ(pointer->getScale(), 2.0f);
    EXPECT_EQ(pointer->getZOrder(), 2);
    // Once, however often the player data comes.
    playerData(14, "");
    EXPECT_EQ(pointers().size(), 1u);
    Json::Value info;
    info["playerLevel"] = 14;
    update(info);
    EXPECT_EQ(pointers().size(), 1u);
    // Level 15 is the first without the pointer: the update removes it, and the full player data
    // that follows must not bring it back.
    info["playerLevel"] = 15;
    update(info);
    EXPECT_TRUE(pointers().empty());
    playerData(15, "");
    EXPECT_TRUE(pointers().empty());
}

TEST_F(HubHeadTest, LogoutCleanUpLeavesNothingBehind) {
    harness().stepFrames(1);
    GameHeadLayer* head = GameHeadLayer::m_instance;
    GameMainLayer* home = GameMainLayer::m_instance;
    auto* kills = testsupport::findFirstOf<KillNoticeLayer>(home);
    NewMsgNotice* mail = hub()->getNewMailMsgNotice();
    auto* team = testsupport::findFirstOf<TeamButtonMsgLayer>(head);
    ASSERT_TRUE(kills && mail && team);
    TeamButtonLayer* teamButton = team->getTeamButtonLayer();
    std::vector<engine::Ref*> kept{head, home, kills, mail, team, teamButton};
    // These references keep the objects readable after clean(); without them the pointers used
    // below could dangle.
    for (engine::Ref* r : kept) r->retain();

    MainMenuLayer::clean();
    GameHeadLayer::clean();
    GameMainLayer::clean();
    harness().stepFrames(1);

    for (int id : {11102, 11103, 10998, 10104, 10997, 23000, 19021, 10996, 12004, 60019, 60029})
        EXPECT_EQ(SocketDataAndLoad::findMsgObj(id), nullptr) << id;
    auto* nc = engine::NotificationCenter::getInstance();
    EXPECT_FALSE(nc->isObserving(home, "BASE_BUTTON_SOUND_EFFECT"));
    EXPECT_FALSE(nc->isObserving(teamButton, TeamButtonLayer::kInviteMsg));
    EXPECT_FALSE(nc->isObserving(teamButton, TeamButtonLayer::kHideMsg));
    // Only this test's references are left (the notices are held by their
    // parents until those go).
    EXPECT_EQ(head->retainCount(), 1u);
    EXPECT_EQ(home->retainCount(), 1u);
    // Head and home go before the loop because the notices are still their children; each notice
    // drops to this test's one reference only once its parent is destroyed.
    head->release();
    home->release();
    for (engine::Ref* r : {static_cast<engine::Ref*>(kills), static_cast<engine::Ref*>(mail),
                           static_cast<engine::Ref*>(team)}) {
        EXPECT_EQ(r->retainCount(), 1u);
        r->release();
    }
    // The button came from team, so its count is read only after the loop has released team.
    EXPECT_EQ(teamButton->retainCount(), 1u);
    teamButton->release();
    EXPECT_EQ(GameHeadLayer::m_instance, nullptr);
    EXPECT_EQ(GameMainLayer::m_instance, nullptr);
}

} // namespace
