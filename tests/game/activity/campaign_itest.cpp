// The campaign activity: the start and offer views, where each reply's data
// is read, the counters, the high-quality guard, the refresh level, joining
// and the reward's detail.
#include "GameHeadLayer.h"
#include "activity/ActionTwo.h"
#include "activity/ActionTwoDialog.h"
#include "activity/ActionTwoDialogLayer.h"
#include "game/activity/ActivityTestSupport.h"

namespace activitytest {
namespace {

// The helpers bring the page to its start view or its offer, and build the replies that the tests
// push into it.
class CampaignActivityTest : public ActivityTest {
protected:
    // The width of 295 matters to the first test, which works out the outer names' edges from half
    // of it, 147.5.
    void SetUp() override {
        ActivityTest::SetUp();
        setImageSize("MainView/0012_0100.jpg", engine::Size(295, 305));
    }
    // The page on its start view (the fixture's 50100 ["0"]).
    ActionTwo* openCampaigns() {
        // Cleared before opening so that only the page's own request is compared, and again
        // afterwards so that a test sees just what its own taps send.
        clearSent();
        auto* page = openPage<ActionTwo>(0, 4);
        EXPECT_EQ(sentArgs(ActionTwo::kCampaignMsg), (Args{{"0"}}));
        clearSent();
        return page;
    }
    // The offer of the fixture's 50100 ["1"], from "开始".
    ActionTwo* openOffer() {
        // Goes through the start view, so the page has handled reply "0" before "1". Returns null
        // if the page did not open, which callers must assert on.
        ActionTwo* page = openCampaigns();
        if (!page) return nullptr;
        EXPECT_TRUE(tap(page->getStartButton()));
        EXPECT_EQ(sentArgs(ActionTwo::kCampaignMsg), (Args{{"1"}}));
        clearSent();
        return page;
    }
    // Reads the page's stored data rather than its labels, in list order, which shows where the
    // last reply was read from.
    std::vector<std::string> names(ActionTwo* page) {
        std::vector<std::string> out;
        for (const Json::Value& c : jsonArray(page->getCampaignData(), "list")) out.push_back(jsonString(c, "name"));
        return out;
    }
    // Changes only the three counters in the fixture's offer; the campaigns stay as they were, so
    // a push alters nothing else.
    static Json::Value counters(int free, int vip, int charge) {
        Json::Value body = fixtureReply(ActionTwo::kCampaignMsg, {"1"});
        body["m"]["data"]["freeCount"] = free;
        body["m"]["data"]["vipCount"] = vip;
        body["m"]["data"]["chargeGold"] = charge;
        return body;
    }
    // Looks at the page's direct children only and returns null once the dialog is gone, so it
    // serves to check both opening and closing.
    ActionTwoDialogLayer* confirmDialog(ActionTwo* page) {
        for (engine::Node* c : page->getChildren()) {
            if (auto* d = dynamic_cast<ActionTwoDialogLayer*>(c)) return d;
        }
        return nullptr;
    }
};

TEST_F(CampaignActivityTest, StartThenTheOfferOfThreeCampaigns) {
    ActionTwo* page = openCampaigns();
    ASSERT_NE(page, nullptr);
    EXPECT_NE(labelWithText(page->getContent(), "三国战役"), nullptr);
    EXPECT_NE(labelWithText(page->getContent(), "3 可花费元宝刷新战役列表。"), nullptr);
    // No campaign is selected until an offer arrives, so the id is 0 and there is no join button
    // yet.
    EXPECT_EQ(page->getSelectedId(), 0);
    ASSERT_NE(page->getStartButton(), nullptr);
    EXPECT_EQ(caption(page->getStartButton()), "开始");
    EXPECT_EQ(page->getJoinButton(), nullptr);

    ASSERT_TRUE(tap(page->getStartButton()));
    settle();
    // False means the campaigns were read from "m"."data", the layout of this reply; a refresh
    // turns it true.
    EXPECT_FALSE(page->getReplyLayoutFlag());
    EXPECT_EQ(names(page), (std::vector<std::string>{"虎牢关", "赤壁", "官渡"}));
    for (const char* name : {"虎牢关", "赤壁", "官渡"}) EXPECT_NE(labelWithText(page->getContent(), name), nullptr) << name;
    // The first campaign is selected without a tap, and the reward button carries its id.
    EXPECT_EQ(page->getSelectedId(), 501);
    EXPECT_EQ(page->getRewardButton()->getID(), 501);
    EXPECT_EQ(page->getRewardText()->getString(), "青龙刀x1");
    EXPECT_EQ(page->getSelectedPicture()->getImageName(), "HD/zy_hlg.jpg");
    EXPECT_TRUE(page->hasHighQualityOffer());
    EXPECT_EQ(page->getRefreshPrice(), 10);
    EXPECT_EQ(caption(page->getJoinButton()), "参与战役");
    // The first and last names stand 23 points inside the background.
    engine::LabelTTF* first = labelWithText(page->getContent(), "虎牢关");
    // With the background centred at 160, the left edge is 12.5 and the name starts at 35.5. The
    // last name ends at 307.5 - 23 = 284.5.
    EXPECT_FLOAT_EQ(first->boundingBox().getMinX(), 160 - 147.5f + 23);
    engine::LabelTTF* last = labelWithText(page->getContent(), "官渡");
    EXPECT_FLOAT_EQ(last->boundingBox().getMaxX(), 160 + 147.5f - 23);
}

TEST_F(CampaignActivityTest, CountersShowFreeVisitsOrThePriceWithTheLastPositiveValues) {
    ActionTwo* page = openOffer();
    ASSERT_NE(page, nullptr);
    // The rows run in order on one page and must stay so. Free visits come first, then the vip
    // count: 2/1 shows 2, and 0/2 also shows 2. With both at zero the price shows, and a charge of
    // 0 or -5 keeps the 30 from the third row.
    const struct {
        int free, vip, charge;
        bool priceShown;
        const char* free_text;
        const char* price;
    } cases[] = {
        {2, 1, 20, false, "今日还能免费访问2次", nullptr},
        {0, 2, 0, false, "今日还能免费访问2次", nullptr},
        {0, 0, 30, true, nullptr, "消耗元宝:30"},
        {0, 0, 0, true, nullptr, "消耗元宝:30"},
        {-1, 0, -5, true, nullptr, "消耗元宝:30"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.free) + "/" + std::to_string(c.vip) + "/" + std::to_string(c.charge));
        push(ActionTwo::kCampaignMsg, counters(c.free, c.vip, c.charge));
        EXPECT_EQ(page->getPriceLabel()->isVisible(), c.priceShown);
        EXPECT_EQ(page->getFreeText()->isVisible(), !c.priceShown);
        // A null text marks the label that is hidden in that row, so its stale string is not
        // compared.
        if (c.free_text) {
            EXPECT_EQ(page->getFreeText()->getString(), c.free_text);
        }
        if (c.price) {
            EXPECT_EQ(page->getPriceLabel()->getString(), c.price);
        }
    }
}

TEST_F(CampaignActivityTest, AHighQualityOfferAsksOnceBeforeItIsThrownAway) {
    ActionTwo* page = openOffer();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->hasHighQualityOffer());
    // The first press on a high-quality offer only opens the question; nothing is sent.
    ASSERT_TRUE(tap(page->getRefreshButton()));
    EXPECT_TRUE(sentIds().empty());
    ActionTwoDialogLayer* dialog = confirmDialog(page);
    ASSERT_NE(dialog, nullptr);
    // Cancelling still uses up the question for this offer, which is why the next press goes
    // straight out.
    ASSERT_TRUE(tap(buttonWithCaption(dialog, "取  消")));
    EXPECT_EQ(confirmDialog(page), nullptr);
    EXPECT_TRUE(sentIds().empty());

    // The second press refreshes; the refreshed campaigns come in "m" itself.
    ASSERT_TRUE(tap(page->getRefreshButton()));
    EXPECT_EQ(sentArgs(ActionTwo::kRefreshMsg), (Args{{"1"}}));
    EXPECT_TRUE(page->getReplyLayoutFlag());
    EXPECT_EQ(names(page), (std::vector<std::string>{"长坂坡", "定军山", "街亭"}));
    EXPECT_EQ(page->getSelectedId(), 511);
    EXPECT_EQ(page->getFreeText()->getString(), "今日还能免费访问1次");
    EXPECT_FALSE(page->hasHighQualityOffer());

    // The dialog's refresh goes out at once, without the level check.
    // While the flag is set the campaigns are read from "m".
    Json::Value again;
    // Moves the fixture's "data" up into "m", because after the refresh the page no longer looks
    // under "m"."data".
    again["m"] = fixtureReply(ActionTwo::kCampaignMsg, {"1"})["m"]["data"];
    push(ActionTwo::kRefreshMsg, again);
    ASSERT_TRUE(page->hasHighQualityOffer());
    // Level 1 would stop a press of the refresh button with a toast, so a request sent from here
    // proves that the dialog's path skips that check.
    GlobalData::Instance()->setlevel(1);
    clearSent();
    // The new high-quality offer brings the question back, although it was already answered for
    // the previous one.
    page->reflushBattle();
    dialog = confirmDialog(page);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(tap(buttonWithCaption(dialog, "刷新战役")));
    EXPECT_EQ(sentArgs(ActionTwo::kRefreshMsg), (Args{{"1"}}));
    EXPECT_EQ(confirmDialog(page), nullptr);
}

TEST_F(CampaignActivityTest, BelowTheLevelTheRefreshOnlyToasts) {
    Json::Value offer = fixtureReply(ActionTwo::kCampaignMsg, {"1"});
    // Quality 2 throughout keeps the confirm dialog out of the way, so the press reaches the level
    // check.
    for (Json::Value& c : offer["m"]["data"]["list"]) c["quality"] = 2;
    answer(ActionTwo::kCampaignMsg, offer);
    // The offer already answers the opening request, so the refresh button is there without a tap
    // on the start button.
    ActionTwo* page = openCampaigns();
    ASSERT_NE(page, nullptr);
    ASSERT_FALSE(page->hasHighQualityOffer());
    // One below the 20 named in the toast.
    GlobalData::Instance()->setlevel(19);
    ASSERT_TRUE(tap(page->getRefreshButton()));
    EXPECT_TRUE(sentIds().empty());
    EXPECT_EQ(toasts().back(), "主公，等级20以上方可手动刷新战役列表噢");
    EXPECT_TRUE(page->getReplyLayoutFlag());
}

TEST_F(CampaignActivityTest, JoiningTheThirdCampaignAndTheHeadBarAfterTheOutcome) {
    ActionTwo* page = openOffer();
    ASSERT_NE(page, nullptr);
    // Picture buttons count from 0, so index 2 is the third campaign, id 503.
    ASSERT_TRUE(tap(page->getPictureButton(2)));
    EXPECT_EQ(page->getSelectedId(), 503);
    EXPECT_EQ(page->getRewardButton()->getID(), 503);
    EXPECT_EQ(page->getRewardText()->getString(), "兵符x2");
    EXPECT_EQ(page->getSelectedPicture()->getImageName(), "HD/zy_gd.jpg");

    ASSERT_TRUE(tap(page->getJoinButton()));
    settle();
    EXPECT_EQ(sentArgs(ActionTwo::kJoinMsg), (Args{{"503"}}));
    // After the join the page asks for its start view again, so it does not stay on the used
    // offer.
    EXPECT_EQ(sentArgs(ActionTwo::kCampaignMsg), (Args{{"0"}}));
    const std::vector<WarnDialog*> shown = warnDialogs();
    ASSERT_EQ(shown.size(), 1u);
    // The dialog's reward is not taken from the selection, whose text was "兵符x2".
    EXPECT_NE(labelWithText(shown[0], "主公大获全胜，获得青龙刀x1"), nullptr);
    EXPECT_EQ(shown[0]->getTitle()->getImageName(), "0010_0010.png");
    // The head bar stays hidden while the outcome is shown; the dialog's sure button brings it
    // back.
    EXPECT_FALSE(GameHeadLayer::getInstance()->isVisible());
    EXPECT_TRUE(harness().logContains("-----------战斗开始-------------"));

    ASSERT_TRUE(tap(shown[0]->getSureButton()));
    EXPECT_TRUE(warnDialogs().empty());
    EXPECT_TRUE(GameHeadLayer::getInstance()->isVisible());
}

TEST_F(CampaignActivityTest, TheRewardsDetailGoesAtTheNextTouch) {
    ActionTwo* page = openOffer();
    ASSERT_NE(page, nullptr);
    // Selects the second campaign first, since the reward button opens the detail of the selected
    // one.
    ASSERT_TRUE(tap(page->getPictureButton(1)));
    ASSERT_TRUE(tap(page->getRewardButton()));
    auto* detail = dynamic_cast<ActionTwoDialog*>(harness().findByType("ActionTwoDialog"));
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->getParent(), page);
    EXPECT_NE(labelWithText(detail, "白马"), nullptr);
    EXPECT_EQ(labelWithText(detail, "白马")->getColor(), engine::Color3B(255, 48, 48));
    EXPECT_NE(labelWithText(detail, "10级"), nullptr);
    EXPECT_NE(labelWithText(detail, "限制:武将20级可穿戴"), nullptr);
    EXPECT_NE(labelWithText(detail, "生命值"), nullptr);
    EXPECT_NE(labelWithText(detail, "+120"), nullptr);
    // Lets a frame pass before the touch that closes the detail; the tap aims at a bare point, not
    // at a close button.
    harness().stepFrames(1);
    harness().tap(engine::Point(5, 300));
    EXPECT_EQ(harness().findByType("ActionTwoDialog"), nullptr);
}

} // namespace
} // namespace activitytest
