// Team invitations: the listener (60019, 60029), the blinking buttons, the
// invitation dialog and its join request (60025).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameHeadLayer.h"
#include "GameLayerManager.h"
#include "GameMainLayer.h"
#include "MainMenuLayer.h"
#include "base/GlobalData.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "engine/base/Values.h"
#include "engine/labels/LabelTTF.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/platform/UserDefault.h"
#include "socket/SocketDataAndLoad.h"
#include "support/GameScreenFixture.h"
#include "support/NodeQuery.h"
#include "team/TeamButtonLayer.h"
#include "team/TeamButtonMsgLayer.h"
#include "team/TeamDialogue.h"
#include "ui/BaseButton.h"


namespace {

// Joins the JSON by hand without escaping, so the names and the team id must not contain quotes or
// backslashes. The sizes go out as numbers and the other fields as strings.
std::string invite(int current, int max, const char* leader, const char* teamId, const char* boss) {
    return std::string(R"({"m":{"currentSize":)") + std::to_string(current) + R"(,"maxSize":)" + std::to_string(max) +
           R"(,"leaderName":")" + leader + R"(","teamId":")" + teamId + R"(","bossName":")" + boss + "\"}}";
}

class TeamInviteTest : public testsupport::GameScreenTest {
protected:
    // The hub has a team button of its own. Without it, the buttons made in SetUp are the ones the
    // tests have to account for.
    bool startsWithHub() const override { return false; }
    void SetUp() override {
        // The base set-up comes first, because it provides the main layer that the listener and
        // the screens are added to.
        GameScreenTest::SetUp();
        listener = TeamButtonMsgLayer::create();
        ASSERT_NE(listener, nullptr);
        mainLayer()->addChild(listener);
        // Two screens with a team button each.
        for (int i = 0; i < 2; ++i) {
            TeamButtonLayer* b = TeamButtonLayer::create();
            mainLayer()->addChild(b);
            screens.push_back(b);
        }
    }
    std::vector<TeamButtonLayer*> allButtons() {
        std::vector<TeamButtonLayer*> all = screens;
        all.push_back(listener->getTeamButtonLayer());
        return all;
    }
    // Visibility alone is not enough: a button that was shown but whose animation did not start
    // has no running action.
    bool blinking(TeamButtonLayer* l) {
        return l->getButton()->isVisible() && l->getButton()->numberOfRunningActions() > 0;
    }
    TeamDialogue* dialog() { return static_cast<TeamDialogue*>(harness().findByType("TeamDialogue")); }
    // Taps the dialog button captioned text.
    void tapCaption(const char* caption) {
        engine::Node* label = harness().findByText(caption);
        // The assertion leaves this helper and not the test that called it, so a missing caption
        // is reported while the test carries on.
        ASSERT_NE(label, nullptr) << caption;
        harness().tapNode(label);
    }
    TeamButtonMsgLayer* listener = nullptr;
    std::vector<TeamButtonLayer*> screens;
};

TEST_F(TeamInviteTest, ButtonsStartHiddenAndBlinkOnAnInvitation) {
    for (TeamButtonLayer* l : allButtons()) EXPECT_FALSE(l->getButton()->isVisible());
    auto* button = listener->getTeamButtonLayer()->getButton();
    // The expected place is (30, 350).
    EXPECT_EQ(button->getPosition(), engine::Point(160 - 130, 240 + 110));
    push(60019, invite(2, 5, "甲", "t1", "董卓"));
    for (TeamButtonLayer* l : allButtons()) EXPECT_TRUE(blinking(l));
    EXPECT_TRUE(GlobalData::Instance()->getshowTeamBtnAnimation());
    // A full blink: down to 10 in 1 s and back in 1 s.
    harness().step(1.0f);
    // The tolerance of 10 covers frame rounding: anything from 0 to 20 passes at the low point,
    // and at least 245 is needed when the blink returns.
    EXPECT_NEAR(button->getOpacity(), 10, 10);
    harness().step(1.0f);
    EXPECT_NEAR(button->getOpacity(), 255, 10);
}

TEST_F(TeamInviteTest, LatestInvitationWinsAndConfirmJoinsIt) {
    push(60019, invite(2, 5, "甲", "t1", "董卓"));
    push(60019, invite(3, 4, "乙", "t2", "吕布"));
    engine::Dictionary* record = GlobalData::Instance()->teamInviteInfo;
    // Still five keys after two invitations: the second overwrites the record and does not add to
    // it.
    EXPECT_EQ(record->count(), 5u);
    EXPECT_EQ(record->valueForKey("leaderName"), "乙");
    EXPECT_EQ(record->valueForKey("teamId"), "t2");
    // The size was sent as the number 3 and is kept as text.
    EXPECT_EQ(record->valueForKey("currentSize"), "3");

    ASSERT_TRUE(harness().tapNode(screens[0]->getButton()));
    TeamDialogue* d = dialog();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->getParent(), link());
    EXPECT_EQ(d->getTeamId(), "t2");
    EXPECT_NE(harness().findByText("确认要加入乙的队伍吗？"), nullptr);
    EXPECT_NE(harness().findByText("吕布"), nullptr);
    // Pressing one hides every button and ends the blinking state.
    for (TeamButtonLayer* l : allButtons()) EXPECT_FALSE(l->getButton()->isVisible());
    EXPECT_FALSE(GlobalData::Instance()->getshowTeamBtnAnimation());
    // One press posts the hide message once, and that single post reaches the buttons on the other
    // screens too.
    EXPECT_EQ(postCount(TeamButtonLayer::kHideMsg), 1u);

    // Empties the log, so the next reading holds the join request alone.
    sent();
    harness().stepFrames(1);
    tapCaption("确定");
    auto cmds = sent();
    ASSERT_EQ(cmds.size(), 1u);
    EXPECT_EQ(cmds[0].id, TeamDialogue::kMsgJoin);
    // The team id is the dialog's own, t2, from the later invitation.
    EXPECT_EQ(cmds[0].args, (std::vector<std::string>{"t2", "*"}));

    // Refused: the dialog stays.
    push(TeamDialogue::kMsgJoin, R"({"m":{"status":0}})");
    // Status 0 neither closes the dialog nor touches the list's polling, so the player can confirm
    // again or cancel.
    EXPECT_NE(dialog(), nullptr);
    EXPECT_EQ(postCount("DuTeamRefleshListMsg"), 0u);
    // Accepted: the team list stops polling and the dialog closes.
    push(TeamDialogue::kMsgJoin, R"({"m":{"status":1}})");
    EXPECT_EQ(postCount("DuTeamRefleshListMsg"), 1u);
    EXPECT_EQ(dialog(), nullptr);
    // The closed dialog must also give up its registration, or a later join answer would be sent
    // to an object that is gone.
    EXPECT_EQ(SocketDataAndLoad::findMsgObj(TeamDialogue::kMsgJoin), nullptr);
}

TEST_F(TeamInviteTest, InvitationWhileTheDialogIsOpenKeepsTheDialogsTeam) {
    push(60019, invite(2, 5, "甲", "t1", "董卓"));
    harness().tapNode(listener->getTeamButtonLayer()->getButton());
    ASSERT_NE(dialog(), nullptr);
    push(60019, invite(1, 5, "丙", "t3", "张角"));
    // The dialog took its team id when it opened. The shared record now names t3, but confirming
    // would still join t1, the team the player was asked about.
    EXPECT_EQ(dialog()->getTeamId(), "t1");
    // The press had hidden the buttons, so the new invitation has to show them and start the
    // blinking again.
    for (TeamButtonLayer* l : allButtons()) EXPECT_TRUE(blinking(l));
}

TEST_F(TeamInviteTest, CancelClosesAndKeepsTheRecord) {
    push(60019, invite(2, 5, "甲", "t1", "董卓"));
    harness().tapNode(screens[1]->getButton());
    ASSERT_NE(dialog(), nullptr);
    harness().stepFrames(1);
    tapCaption("取消");
    EXPECT_EQ(dialog(), nullptr);
    // Cancelling drops the dialog and not the record, which still names t1 although no button is
    // visible to open it.
    EXPECT_EQ(GlobalData::Instance()->teamInviteInfo->valueForKey("teamId"), "t1");
    for (TeamButtonLayer* l : allButtons()) EXPECT_FALSE(l->getButton()->isVisible());
}

TEST_F(TeamInviteTest, PressWithoutAnInvitationOnlyHides) {
    TeamButtonLayer* l = screens[0];
    // Shows the button by hand, which gives a visible button with no invitation behind it.
    l->showBtnAndAnimate();
    harness().tapNode(l->getButton());
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_FALSE(l->getButton()->isVisible());
    // The animation has to be stopped as well as the button hidden, or it would go on running
    // unseen.
    EXPECT_EQ(l->getButton()->numberOfRunningActions(), 0u);
}

TEST_F(TeamInviteTest, BackToBossListOnlyWhileATeamScreenExists) {
    // The first push comes with the flag still unset and must have no effect; the same push is
    // repeated once the flag is set.
    push(60029, R"({"m":{"msg":"队伍已解散"}})");
    EXPECT_TRUE(toasts().empty());
    EXPECT_EQ(postCount(TeamButtonMsgLayer::kBackToBossListMsg), 0u);
    GlobalData::Instance()->setisBossListOrTeam(true);
    push(60029, R"({"m":{"msg":"队伍已解散"}})");
    // The comparison is with the full list, so a toast left over from the first push would fail
    // here too.
    EXPECT_EQ(toasts(), (std::vector<std::string>{"队伍已解散"}));
    EXPECT_EQ(postCount(TeamButtonMsgLayer::kBackToBossListMsg), 1u);
}

TEST_F(TeamInviteTest, ListenerListensOnlyWhileInTheScene) {
    EXPECT_EQ(SocketDataAndLoad::findMsgObj(60019), listener);
    EXPECT_EQ(SocketDataAndLoad::findMsgObj(60029), listener);
    // Leaving the scene gives up both registrations. The listener may be freed by this call, so
    // the checks after it ask the message table and do not use the pointer.
    listener->removeFromParent();
    EXPECT_EQ(SocketDataAndLoad::findMsgObj(60019), nullptr);
    EXPECT_EQ(SocketDataAndLoad::findMsgObj(60029), nullptr);
}

} // namespace
