// A power's star reward: what each rating shows, and the claim.
#include <gtest/gtest.h>

#include "engine/labels/LabelTTF.h"
#include "game/mission/MissionTestSupport.h"
#include "mission/MissionAwardDialog.h"
#include "ui/VariableLabelTTF.h"

namespace missiontest {
namespace {

// Opens the star reward dialog on hand-made reward records and checks its rating picture, claim
// button, reward rows and the claim's round trip. The open() helper turns a rating and a claim
// state into a record, shows it and puts the dialog in the scene. One test walks through the
// ratings without rewards, one shows a single reward in detail, and one follows a claim through a
// refusal and a success. Commands are recorded from SetUp on, so the claims sent can be counted
// over a whole test.
class MissionAwardDialogTest : public CampaignTest {
protected:
    void SetUp() override {
        CampaignTest::SetUp();
        recordCommands();
    }
    // Rewards default to an empty array, which gives a dialog without icon or reward rows. Each
    // call adds another dialog to the scene, so a caller that opens several closes each one first.
    MissionAwardDialog* open(int evaluate, int gotReward, const Json::Value& rewards = Json::arrayValue) {
        Json::Value r;
        r["evaluate"] = evaluate;
        r["gotReward"] = gotReward;
        // The claim command must carry this id, as "103", and nothing else.
        r["powerId"] = 103;
        r["rewardType"] = 1;
        r["rewards"] = rewards;
        MissionAwardDialog* dialog = MissionAwardDialog::create();
        // The content is filled in before the dialog joins the scene; the frame after that lets it
        // settle before a test taps it.
        dialog->showInfo(StageRecords::rewardRecord(r));
        harness().scene()->addChild(dialog);
        harness().stepFrames(1);
        return dialog;
    }
    // A button without a name label gives an empty text, so a missing caption fails the comparison
    // instead of crashing the test.
    static std::string caption(BaseButton* b) { return b->getBtnName() ? b->getBtnName()->getString() : ""; }
};

TEST_F(MissionAwardDialogTest, OnlyAPerfectPowerCanBeClaimed) {
    struct Case {
        int evaluate, gotReward;
        const char* picture;
        bool touchable;
        const char* caption;
    };
    // Read gotReward with care: 1 means the reward is still to be had and 0 that it has been
    // taken, as the last two rows show. The button takes touches only for rating 3 together with
    // gotReward 1; ratings 0 to 2 keep the claim caption but stay disabled.
    const Case cases[] = {
        {0, 1, "image:MainView/0004_0064.png", false, "领取"},
        {1, 1, "image:0004_0045.png", false, "领取"},
        {2, 1, "image:0004_0046.png", false, "领取"},
        {3, 1, "image:0004_0044.png", true, "领取"},
        {3, 0, "image:0004_0044.png", false, "已领取"},
    };
    for (const Case& c : cases) {
        // Gives 31 and 30 for the two rows with rating 3, so a failure names the exact row.
        SCOPED_TRACE(c.evaluate * 10 + c.gotReward);
        MissionAwardDialog* dialog = open(c.evaluate, c.gotReward);
        EXPECT_NE(testsupport::findByText(dialog, c.picture), nullptr);
        EXPECT_EQ(dialog->getClaimButton()->getIsTouch(), c.touchable);
        EXPECT_EQ(caption(dialog->getClaimButton()), c.caption);
        EXPECT_EQ(dialog->getClaimButton()->getPosition(), engine::Point(w() / 2, h() / 2 - 72));
        // Without rewards: no icon, name or quality.
        EXPECT_EQ(testsupport::findByText(dialog, "品质:"), nullptr);
        // Closed before the next round, so that one dialog at a time is in the scene and
        // registered for the reward reply.
        dialog->closeCallback(nullptr, 0);
    }
}

TEST_F(MissionAwardDialogTest, TheRewardKeepsAPlainFrameWhateverItsQuality) {
    Json::Value reward;
    reward["name"] = "赵云";
    reward["image"] = "s_1203";
    // Quality 6 must show up only in the text, as the word 紫 in its own colour. The icon's top
    // picture stays the plain one.
    reward["quality"] = 6;
    reward["type"] = "武将";
    reward["intro"] = "常山赵子龙";
    Json::Value rewards(Json::arrayValue);
    rewards.append(reward);
    // Rating 2 is short of perfect, so the hint about clearing every stage is expected as the
    // first row.
    MissionAwardDialog* dialog = open(2, 1, rewards);
    // The path comes from the record's image name: s_1203 becomes WJ/TX/s_1203.jpg.
    auto* icon = dynamic_cast<BaseButton*>(testsupport::findByText(dialog, "image:WJ/TX/s_1203.jpg"));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->getPosition(), engine::Point(w() / 2 - 90, h() / 2 + 18));
    EXPECT_EQ(icon->getTopImg()->queryText(), "image:0002_0009.png");
    std::vector<std::string> rows;
    for (engine::Node* n : testsupport::findAllByType(dialog, "VariableLabelTTF")) {
        auto* row = static_cast<VariableLabelTTF*>(n);
        std::string text;
        // A row is made of several labels, so their texts are joined before comparing: "品质:" and
        // "紫" become "品质:紫".
        for (int i = 0; i < row->getLabelCount(); ++i) text += row->getLabelByID(i)->getString();
        rows.push_back(text);
    }
    EXPECT_EQ(rows, (std::vector<std::string>{"需完美通关本场景所有关卡后才可领取", "类型:武将", "品质:紫"}));
    // The quality word is a label of its own, which is what lets its colour be checked apart from
    // the caption before it.
    auto* purple = dynamic_cast<engine::LabelTTF*>(testsupport::findByText(dialog, "紫"));
    ASSERT_NE(purple, nullptr);
    EXPECT_EQ(purple->getColor(), engine::Color3B(177, 101, 255));
    EXPECT_NE(testsupport::findByText(dialog, "常山赵子龙"), nullptr);
}

TEST_F(MissionAwardDialogTest, AClaimIsSentOnceAndTheCampaignReloads) {
    // Opened without rewards, so the name in the success toast further down can only come from the
    // reply.
    MissionAwardDialog* dialog = open(3, 1);
    ASSERT_TRUE(harness().tapNode(dialog->getClaimButton()));
    EXPECT_EQ(sent(MissionAwardDialog::kRewardMsg), (std::vector<std::vector<std::string>>{{"103"}}));
    // A refusal changes nothing: the claim can be tried again.
    Json::Value refused;
    refused["m"]["message"] = "还不能领取";
    InputMessage* error = InputMessage::CreateInputMessage(20005, refused, 1, 0);
    SocketDataAndLoad::onErrMessage(error);
    // The message is made by hand here, so the test also gives up its reference once the handler
    // has returned.
    error->release();
    EXPECT_TRUE(dialog->getClaimButton()->getIsTouch());

    // Drops whatever was posted up to the refusal, so the single reload notice counted below
    // belongs to the success.
    harness().posts().clear();
    Json::Value reply = fixtureReply(20005);
    deliver(MissionAwardDialog::kRewardMsg, reply);
    harness().stepFrames(1);
    EXPECT_EQ(caption(dialog->getClaimButton()), "已领取");
    EXPECT_FALSE(dialog->getClaimButton()->getIsTouch());
    EXPECT_EQ(postedCount("MISSION_MAIN_LAYER_REFLESH_MISSION_LIST_MSG"), 1);
    EXPECT_EQ(toasts().back(), "领取成功，获得赵云");
    // The tap itself still lands on the disabled button. What matters is the next line: the total
    // since the test began stays at one command.
    ASSERT_TRUE(harness().tapNode(dialog->getClaimButton()));
    EXPECT_EQ(sent(MissionAwardDialog::kRewardMsg).size(), 1u);

    // Closed, the dialog takes no reply any more.
    dialog->closeCallback(nullptr, 0);
    // Looked up by message rather than through the dialog, which may be gone after closing.
    EXPECT_EQ(SocketDataAndLoad::findMsgObj(MissionAwardDialog::kRewardMsg), nullptr);
}

} // namespace
} // namespace missiontest
