// The ranking activity page: its three views, the rows of each, and the
// claims of the two award views.
#include "activity/AwardListSprite.h"
#include "activity/ListActivityLayer.h"
#include "activity/playerListSprite.h"
#include "engine/menu/MenuItemSprite.h"
#include "game/activity/ActivityTestSupport.h"
#include "ui/CountDownLabel.h"
#include "ui/GameLabelTTF.h"

namespace activitytest {
namespace {

// Each test starts at openRanking, so it begins on the daily view with an empty record of sent
// requests. Replies are then either pushed straight at the page or fetched through its buttons,
// and the rows are read back from the list.
class RankingTest : public ActivityTest {
protected:
    // The page of the second ranking activity of the fixtures' player data
    // (302), its daily awards answered.
    ListActivityLayer* openRanking() {
        // Cleared before the page opens, so that the check two lines down sees only what the
        // opening itself asks for.
        clearSent();
        auto* page = openPage<ListActivityLayer>(0, 201);
        EXPECT_EQ(sentArgs(ListActivityLayer::kDailyMsg), (Args{{"302"}}));
        // Cleared again, because the tests compare whole lists of requests and the opening one
        // would stand in front of theirs.
        clearSent();
        return page;
    }
    // Sorts by falling y, since y grows upwards: index 0 is the top row in whatever order the list
    // holds its children. Call it again after each view reply, which rebuilds the list and leaves
    // earlier row pointers out of date.
    template <class Row>
    std::vector<Row*> rows(ListActivityLayer* page) {
        std::vector<Row*> out = allOf<Row>(page->getListView());
        std::sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->getPositionY() > b->getPositionY(); });
        return out;
    }
    BaseButton* viewButton(ListActivityLayer* page, const std::string& caption) {
        return buttonWithCaption(page->getHeaderLayer(), caption);
    }
};

TEST_F(RankingTest, TheDailyViewListsTiersFirstOnTop) {
    ListActivityLayer* page = openRanking();
    EXPECT_EQ(page->getView(), ListActivityLayer::kDailyView);
    EXPECT_TRUE(page->getAwardBackground()->isVisible());
    EXPECT_FALSE(page->getRankingFrame()->isVisible());
    EXPECT_NE(labelWithText(page, "活动时间:1月1日-1月7日"), nullptr);
    EXPECT_EQ(labelWithText(page, "(已结束)"), nullptr);
    EXPECT_NE(labelWithText(page, "活动描述：战力排行：每日达成目标即可领取奖励。"), nullptr);

    // The size is asserted, not just expected, because the lines below index three rows.
    const std::vector<AwardListSprite*> shown = rows<AwardListSprite>(page);
    ASSERT_EQ(shown.size(), 3u);
    // One item, five items (two lines), none.
    EXPECT_FLOAT_EQ(shown[0]->getContentSize().height, 105);
    EXPECT_FLOAT_EQ(shown[1]->getContentSize().height, 170);
    EXPECT_FLOAT_EQ(shown[2]->getContentSize().height, 105);
    EXPECT_FLOAT_EQ(shown[2]->getPositionY(), 0);
    // Rows are laid out from the bottom up: the last one sits at 0, and the middle one starts
    // above its 105 plus a gap of 3, at 108.
    EXPECT_FLOAT_EQ(shown[1]->getPositionY(), 105 + 3);
    engine::ScrollView* list = page->getListView();
    EXPECT_FLOAT_EQ(list->getViewSize().height, 215);
    EXPECT_FLOAT_EQ(list->getContentSize().height, 105 + 170 + 105 + 2 * 3);
    // The content is 105 + 170 + 105 + 6 = 386 high, so the offset is 215 - 386 = -171. That lines
    // the top of the content up with the top of the view.
    EXPECT_FLOAT_EQ(list->getContentOffset().y, 215 - list->getContentSize().height);
    EXPECT_EQ(caption(shown[0]->getClaimButton()), "领取");
    EXPECT_EQ(caption(shown[1]->getClaimButton()), "未达到");
    EXPECT_EQ(caption(shown[2]->getClaimButton()), "已领取");
    // The middle row is the one with five items, so it alone has to show all of these pictures.
    const std::vector<std::string> pictures = imagesUnder(shown[1]);
    for (const char* p : {"HD/sj_yb.jpg", "SC/1001.jpg", "WJ/TX/zhaoyun.jpg", "ZB/qinglong.jpg", "HD/dl_yb.jpg"})
        EXPECT_NE(std::find(pictures.begin(), pictures.end(), p), pictures.end()) << p;
    EXPECT_NE(labelWithText(shown[1], "元宝x20"), nullptr);
    // The list drags inside the screen that claims the band.
    const float before = list->getContentOffset().y;
    const engine::Point c = harness().worldCentre(list);
    // An upward drag raises the offset from -171, which brings the lower rows into view.
    harness().drag(c, engine::Point(c.x, c.y + 40));
    EXPECT_GT(list->getContentOffset().y, before);
}

TEST_F(RankingTest, TheRankViewShowsTheTimeLeftOnlyOnceTheActivityEnded) {
    ListActivityLayer* page = openRanking();
    for (int ended : {0, 1}) {
        SCOPED_TRACE(ended);
        // Both passes use the same fixture reply and differ only in isEnd, so any difference in
        // the header comes from that flag.
        Json::Value reply = fixtureReply(50271, {"302"});
        reply["m"]["isEnd"] = ended;
        push(ListActivityLayer::kRankAwardMsg, reply);
        EXPECT_EQ(page->getView(), ListActivityLayer::kRankAwardView);
        engine::LabelTTF* caption = labelWithText(page->getHeaderLayer(), "领奖剩余时间: ");
        std::vector<CountDownLabel*> countdowns = allOf<CountDownLabel>(page->getHeaderLayer());
        ASSERT_NE(caption, nullptr);
        ASSERT_EQ(countdowns.size(), 1u);
        EXPECT_EQ(countdowns[0]->getRemainingSeconds(), 86400);
        // The caption and the countdown are in the header in both passes, and only their opacity
        // tells them apart. Looking for the labels alone would therefore not show whether the
        // player sees them. The ended mark checked below works differently: its label is missing
        // while isEnd is 0.
        EXPECT_EQ(caption->getOpacity(), ended ? 255 : 0);
        EXPECT_EQ(countdowns[0]->getLabel()->getOpacity(), ended ? 255 : 0);
        EXPECT_EQ(labelWithText(page, "(已结束)") != nullptr, ended == 1);
        EXPECT_NE(labelWithText(page, "活动结束后按排名发放奖励。"), nullptr);
        EXPECT_NE(viewButton(page, "排行榜"), nullptr);
        EXPECT_NE(viewButton(page, "每日奖励"), nullptr);
        // The rank text carries its colour as font markup, so the whole marked-up string is
        // compared through getText.
        bool seat = false;
        for (GameLabelTTF* l : allOf<GameLabelTTF>(page->getHeaderLayer()))
            seat = seat || l->getText() == "当前排名: <font color=\"#00ff00\">3</font>";
        EXPECT_TRUE(seat);
    }
}

TEST_F(RankingTest, AShortLeaderboardStartsAtTheTop) {
    ListActivityLayer* page = openRanking();
    // The outer seat, 11, is matched against the seat of each row. The second row has it too and
    // so takes the green colour, while the first row, seat 2, keeps the colour of its rank.
    push(ListActivityLayer::kLeaderboardMsg, R"({"m":{"title":"战力","seat":11,"datas":[
        {"seat":2,"playerName":"乙","playerLevel":50,"value":900,"monthCardId":1},
        {"seat":11,"playerName":"丙","playerLevel":40,"value":800,"monthCardId":0}]}})");
    EXPECT_EQ(page->getView(), ListActivityLayer::kLeaderboardView);
    EXPECT_FALSE(page->getAwardBackground()->isVisible());
    EXPECT_TRUE(page->getRankingFrame()->isVisible());
    engine::ScrollView* list = page->getListView();
    EXPECT_FLOAT_EQ(list->getViewSize().height, 233);
    const std::vector<playerListSprite*> shown = rows<playerListSprite>(page);
    ASSERT_EQ(shown.size(), 2u);
    const float h = shown[0]->getContentSize().height;
    // Two rows are lower than the view, so the content is stretched to the full 233 and the rows
    // hang from its top, at 233 - h and 233 - 2h. Without the stretch they would stand at the
    // bottom of the view.
    EXPECT_FLOAT_EQ(shown[0]->getPositionY(), 233 - h);
    EXPECT_FLOAT_EQ(shown[1]->getPositionY(), 233 - 2 * h);
    EXPECT_FLOAT_EQ(list->getContentSize().height, 233);
    EXPECT_EQ(labelWithText(shown[0], "乙")->getColor(), engine::Color3B(255, 255, 0));
    EXPECT_EQ(labelWithText(shown[1], "丙")->getColor(), engine::Color3B(0, 255, 0));
    EXPECT_EQ(labelWithText(shown[1], "800")->getColor(), engine::Color3B(0, 255, 0));
    // The picture goes with monthCardId: the first row has 1 and shows it, the second has 0 and
    // does not.
    const std::vector<std::string> marks = imagesUnder(shown[0]);
    EXPECT_NE(std::find(marks.begin(), marks.end(), "0028_0016.png"), marks.end());
    const std::vector<std::string> none = imagesUnder(shown[1]);
    EXPECT_EQ(std::find(none.begin(), none.end(), "0028_0016.png"), none.end());
    for (const char* head : {"排名", "角色名", "等级", "战力"}) EXPECT_NE(labelWithText(page->getHeaderLayer(), head), nullptr);
    EXPECT_EQ(playerListSprite::rankColor(1), engine::Color3B(255, 0, 0));
    EXPECT_EQ(playerListSprite::rankColor(3), engine::Color3B(255, 127, 0));
    // A row only lights while pressed.
    EXPECT_EQ(shown[0]->getOpacity(), 0);
    harness().stepFrames(1);
    // The finger is held down between press and release, so the lit state can be read in the
    // middle of the touch. A plain tap would show only the state after it.
    const int finger = harness().press(harness().worldCentre(shown[0]));
    EXPECT_EQ(shown[0]->getOpacity(), 255);
    harness().release(finger);
    EXPECT_EQ(shown[0]->getOpacity(), 0);

    // A long board scrolls, opened at its top.
    Json::Value board = fixtureReply(50272, {"301"});
    Json::Value& datas = board["m"]["datas"];
    for (int i = 0; i < 20; ++i) datas.append(datas[0]);
    push(ListActivityLayer::kLeaderboardMsg, board);
    // The 20 copies come on top of the fixture's own five rows, which makes 25. Unlike the award
    // rows, these stand without a gap, so the height is exactly 25 * h.
    EXPECT_FLOAT_EQ(list->getContentSize().height, 25 * h);
    EXPECT_FLOAT_EQ(list->getContentOffset().y, 233 - 25 * h);
}

TEST_F(RankingTest, TheViewButtonsAskForTheirViews) {
    ListActivityLayer* page = openRanking();
    ASSERT_TRUE(tapOnly(viewButton(page, "排行奖励")));
    // The view changes only with its reply.
    EXPECT_EQ(page->getView(), ListActivityLayer::kDailyView);
    // The order of these checks matters. The view is read once before sentArgs and once after it,
    // and by the second time the reply has been taken in. Moving the first check below this line
    // would make it fail.
    EXPECT_EQ(sentArgs(ListActivityLayer::kRankAwardMsg), (Args{{"302"}}));
    EXPECT_EQ(page->getView(), ListActivityLayer::kRankAwardView);
    clearSent();
    ASSERT_TRUE(tap(viewButton(page, "排行榜")));
    settle();
    EXPECT_EQ(page->getView(), ListActivityLayer::kLeaderboardView);
    ASSERT_TRUE(tap(viewButton(page, "返  回")));
    settle();
    EXPECT_EQ(page->getView(), ListActivityLayer::kRankAwardView);
    ASSERT_TRUE(tap(viewButton(page, "每日奖励")));
    // Three taps since the last clear, three requests: leaderboard, rank awards, daily awards. The
    // back button is the middle one, so going back asks the server again instead of restoring an
    // old view.
    EXPECT_EQ(sentIds(), (std::vector<int>{50272, 50271, 50270}));
    EXPECT_EQ(page->getView(), ListActivityLayer::kDailyView);
    EXPECT_TRUE(harness().logContains("点击返回按钮"));
    // Any other id asks for the daily awards.
    clearSent();
    // The button is never added to the page; jumpLayer is called directly with it because it reads
    // the id to choose the view.
    BaseButton* other = BaseButton::create();
    other->setID(9);
    page->jumpLayer(other, BaseButton::kButtonEvent);
    EXPECT_EQ(sentArgs(ListActivityLayer::kDailyMsg), (Args{{"302"}}));
}

TEST_F(RankingTest, ClaimsSendTheirIdsAndMarkOnlyTheTappedButton) {
    ListActivityLayer* page = openRanking();
    // The bottom row lies below the list's view: its button does not react there.
    Json::Value low = fixtureReply(50270, {"302"});
    // State 3 makes the button claimable. Otherwise the missing request below could just as well
    // come from a disabled button.
    low["m"]["datas"][2]["button"] = 3;
    push(ListActivityLayer::kDailyMsg, low);
    ASSERT_TRUE(rows<AwardListSprite>(page)[2]->getClaimButton()->getIsTouch());
    // That spot is the bottom menu's store entry: keep it from opening the store over the page.
    hub()->getMenuItem(MainMenuLayer::kStore)->setEnabled(false);
    // With the list at its top the offset is -171, so this row, 105 high at position 0, spans -171
    // to -66 and lies wholly below the view's lower edge. The tap must send nothing.
    ASSERT_TRUE(tap(rows<AwardListSprite>(page)[2]->getClaimButton()));
    hub()->getMenuItem(MainMenuLayer::kStore)->setEnabled(true);
    EXPECT_TRUE(sentArgs(ListActivityLayer::kDailyClaimMsg).empty());

    Json::Value daily = fixtureReply(50270, {"302"});
    // The second row is made claimable as well, so that a claim which marked more than the tapped
    // button would show up in its caption.
    daily["m"]["datas"][1]["button"] = 3;
    push(ListActivityLayer::kDailyMsg, daily);
    std::vector<AwardListSprite*> shown = rows<AwardListSprite>(page);
    BaseButton* tapped = shown[0]->getClaimButton();
    // Status 0 is a refused claim: the request goes out, but the button has to keep its caption so
    // that the player can try again.
    answer(ListActivityLayer::kDailyClaimMsg, R"({"m":{"status":0,"message":"no"}})");
    ASSERT_TRUE(tap(tapped));
    EXPECT_EQ(sentArgs(ListActivityLayer::kDailyClaimMsg), (Args{{"302", "3021"}}));
    EXPECT_TRUE(harness().logContains("领取奖励id:3021"));
    EXPECT_EQ(caption(tapped), "领取");
    // With the refusal removed, the same button is tapped once more, and this time the claim
    // succeeds.
    server.clearAnswer(ListActivityLayer::kDailyClaimMsg);
    ASSERT_TRUE(tap(tapped));
    settle();
    EXPECT_EQ(caption(tapped), "已领取");
    EXPECT_FALSE(tapped->getIsTouch());
    EXPECT_EQ(caption(shown[1]->getClaimButton()), "领取");
    EXPECT_EQ(toasts().back(), "领取成功");

    // The rank view claims with the activity id alone, whichever row.
    push(ListActivityLayer::kRankAwardMsg, fixtureReply(50271, {"302"}));
    // Pushing the rank view rebuilt the list, so the rows are fetched again before one of their
    // buttons is used.
    clearSent();
    shown = rows<AwardListSprite>(page);
    page->clickGetAward(shown[0]->getClaimButton(), BaseButton::kButtonEvent);
    EXPECT_EQ(page->getClaimedButton(), shown[0]->getClaimButton());
    // A view reply before the claim's rebuilds the list: the claim's reply only toasts.
    push(ListActivityLayer::kRankAwardMsg, fixtureReply(50271, {"302"}));
    // The rebuild has to forget the remembered button, because the row it belonged to is gone. A
    // claim reply that arrives later then finds nothing to mark.
    EXPECT_EQ(page->getClaimedButton(), nullptr);
    EXPECT_EQ(sentArgs(ListActivityLayer::kRankClaimMsg), (Args{{"302"}}));
    EXPECT_EQ(toasts().back(), "排名奖励领取成功");
    // The new rows still show what the view reply gave them; the late claim reply has changed none
    // of them.
    for (AwardListSprite* row : rows<AwardListSprite>(page)) EXPECT_NE(caption(row->getClaimButton()), "已领取");
}

TEST_F(RankingTest, RepliesOfTheWrongShapeShowEmptyViews) {
    ListActivityLayer* page = openRanking();
    // Here datas is an object and isEnd a string. Neither may stop the view from being built; it
    // just has no rows.
    push(ListActivityLayer::kDailyMsg, R"({"m":{"datas":{"a":1},"isEnd":"yes"}})");
    EXPECT_TRUE(rows<AwardListSprite>(page).empty());
    push(ListActivityLayer::kRankAwardMsg, R"({"m":[]})");
    EXPECT_TRUE(rows<AwardListSprite>(page).empty());
    push(ListActivityLayer::kLeaderboardMsg, R"({"m":{"datas":[1,"x",null]}})");
    // Entries that are not objects still get a row each, so the number of rows follows the length
    // of the array and not the quality of its entries.
    EXPECT_EQ(rows<playerListSprite>(page).size(), 3u);
    // An item of type 7 with this image name falls back to error.png instead of leaving the slot
    // without a picture.
    push(ListActivityLayer::kDailyMsg, R"({"m":{"datas":[{"items":[{"itemType":7,"itemImage":"../../x"}]}]}})");
    const std::vector<std::string> pictures = imagesUnder(page->getListView());
    EXPECT_NE(std::find(pictures.begin(), pictures.end(), "error.png"), pictures.end());
}

} // namespace
} // namespace activitytest
