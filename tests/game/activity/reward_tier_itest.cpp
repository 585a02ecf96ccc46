// The reward-tier pages: their requests, headers and cards, the claim
// states and what a claim reply may change.
#include "activity/ContinuRecharLayer.h"
#include "activity/ContinuRecharSprite.h"
#include "activity/ContinueCostLayer.h"
#include "activity/ContinueLoginLayer.h"
#include "activity/ContinueLoginSprite.h"
#include "activity/PromoteGiftLayer.h"
#include "activity/PromoteGiftSprite.h"
#include "game/activity/ActivityTestSupport.h"

namespace activitytest {
namespace {

// The recharge, spend, login and level pages are all reached through RewardTierLayer and
// RewardTierSprite, so one helper reads the cards of each. What differs between them is the
// request ids, the header text and what a claim reply does.
class RewardTierTest : public ActivityTest {
protected:
    // The cards of a page, top to bottom.
    static std::vector<RewardTierSprite*> cards(RewardTierLayer* page) {
        std::vector<RewardTierSprite*> out = allOf<RewardTierSprite>(page->getList());
        // y grows upwards, so the highest position comes first and index 0 is the top card.
        std::sort(out.begin(), out.end(),
                  [](auto* a, auto* b) { return a->getPositionY() > b->getPositionY(); });
        return out;
    }
};

TEST_F(RewardTierTest, EachPageAsksForItsListAndShowsItsHeader) {
    // Set before the pages open: the header of the last case shows this 33.
    GlobalData::Instance()->setlevel(33);
    // kind and tab choose the page, listId and args are the request it must send, and reply
    // supplies the order the cards are compared with.
    const struct {
        int kind;
        int tab;
        int listId;
        Args args;
        Json::Value reply;
        const char* header;
    } cases[] = {
        {0, 101, 50220, {{"1"}}, fixtureReply(50220, {"1"}), "当前累计充值:  1200元宝"},
        {0, 100, 50220, {{"2"}}, fixtureReply(50220, {"2"}), "当前累计消费:  350元宝"},
        {1, 8, 10107, {{}}, fixtureReply(10107), "当前累计登陆: 10天"},
        {1, 7, 50210, {{}}, fixtureReply(50210), "当前等级: 33级"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tab);
        // Without this, the requests of the previous case would be counted too, and the first two
        // cases even share the id 50220.
        clearSent();
        auto* page = openPage<RewardTierLayer>(c.kind, c.tab);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(sentArgs(c.listId), c.args);
        ASSERT_NE(page->getHeader(), nullptr);
        EXPECT_EQ(page->getHeader()->getString(), c.header);
        // The cards keep the reply's order, first at the top, the list opened at its top.
        const std::vector<RewardTierSprite*> shown = cards(page);
        const Json::Value& datas = c.reply["m"]["datas"];
        // Asserted because the loop below indexes both lists with the same counter.
        ASSERT_EQ(shown.size(), datas.size());
        // The claim button carries the tier's value as its id, so comparing ids in order also
        // proves the order of the cards.
        for (std::size_t i = 0; i < shown.size(); ++i)
            EXPECT_EQ(shown[i]->getClaimButton()->getID(), datas[static_cast<Json::ArrayIndex>(i)]["value"].asInt());
        engine::ScrollView* list = page->getList();
        EXPECT_FLOAT_EQ(list->getContentOffset().y, 290 - list->getContentSize().height);
        // The last card stands at the bottom of the content, so the cards are stacked upwards from
        // 0 although the reply is read from the top.
        EXPECT_FLOAT_EQ(shown.back()->getPositionY(), 0);
        // Each case opens the activity centre itself, so the one from this pass is closed first.
        closeCentreOf(page);
    }
}

TEST_F(RewardTierTest, CardsCountEveryLineOfItems) {
    auto* page = openPage<ContinuRecharLayer>(0, 101);
    ASSERT_NE(page, nullptr);
    // This reply replaces the cards of the opening. Its tiers hold no items, three items, an
    // object where a list belongs, and four items.
    push(50220, R"({"m":{"totalCharge":0,"datas":[
        {"value":1,"button":3,"items":[]},
        {"value":2,"button":3,"items":[{"itemType":1},{"itemType":2},{"itemType":4,"itemImage":"p"}]},
        {"value":3,"button":3,"items":{"itemType":1}},
        {"value":4,"button":3,"items":[{},{},{},{}]}]}})");
    const std::vector<RewardTierSprite*> shown = cards(page);
    ASSERT_EQ(shown.size(), 4u);
    // Two items fit on a line. No line gives 80, and two lines give 180, which is 50 a line. Three
    // and four items both need two lines, and items that are not a list count as none.
    const float heights[] = {80, 180, 80, 180};
    float total = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(shown[i]->getContentSize().height, heights[i]) << i;
        EXPECT_FLOAT_EQ(shown[i]->getContentSize().width, 280);
        total += heights[i];
    }
    // 80 + 180 + 80 + 180 is 520, and the three gaps of 6 between four cards bring it to 538.
    EXPECT_FLOAT_EQ(page->getList()->getContentSize().height, total + 3 * 6);
    // Three items: two lines, the last holding one item in the left column.
    const std::vector<std::string> pictures = imagesUnder(shown[1]);
    // Types 1 and 2 show a picture although they name none. Type 4 takes its name from itemImage,
    // so p becomes SC/p.jpg.
    for (const char* p : {"SC/sc_yinbi.jpg", "SC/sc_yuanbao.jpg", "SC/p.jpg"})
        EXPECT_NE(std::find(pictures.begin(), pictures.end(), p), pictures.end()) << p;
    std::vector<engine::Sprite*> icons;
    for (engine::Sprite* s : allOf<engine::Sprite>(shown[1])) {
        // rfind with position 0 is a test for a prefix; it keeps the item pictures and drops the
        // card's other sprites.
        if (s->getImageName().rfind("SC/", 0) == 0) icons.push_back(s);
    }
    ASSERT_EQ(icons.size(), 3u);
    // Third under first and second to the right of first: together these checks pin down the
    // two-column order. They rely on allOf returning the icons in the order of the items.
    EXPECT_FLOAT_EQ(icons[2]->getPositionX(), icons[0]->getPositionX());
    EXPECT_GT(icons[1]->getPositionX(), icons[0]->getPositionX());
    EXPECT_LT(icons[2]->getPositionY(), icons[0]->getPositionY());
    // A login card is 40 higher than its lines.
    Json::Value tier;
    ASSERT_TRUE(jsonParse(R"({"value":3,"button":1,"items":[{},{},{}]})", tier));
    ContinueLoginSprite* login = ContinueLoginSprite::create(page, nullptr, tier);
    ASSERT_NE(login, nullptr);
    // Three items make two lines of 50, so the card is 100 + 40 = 140 high. The recharge card with
    // three items above is 180.
    EXPECT_FLOAT_EQ(login->getContentSize().height, 140);
}

TEST_F(RewardTierTest, RechargeCardsNameQualityAndKind) {
    auto* page = openPage<ContinuRecharLayer>(0, 101);
    const std::vector<RewardTierSprite*> shown = cards(page);
    ASSERT_EQ(shown.size(), 3u);
    // The middle card is the tier of 500, and all the labels and pictures that follow are looked
    // for on it alone.
    RewardTierSprite* card = shown[1];
    EXPECT_NE(labelWithText(card, "累计充值: 500"), nullptr);
    EXPECT_NE(labelWithText(card, "赵云x1"), nullptr);
    EXPECT_NE(labelWithText(card, "类型:技能"), nullptr);
    EXPECT_NE(labelWithText(card, "属性:攻击+120"), nullptr);
    engine::LabelTTF* red = labelWithText(card, "红");
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(red->getColor(), engine::Color3B(255, 48, 48));
    const std::vector<std::string> pictures = imagesUnder(card);
    for (const char* p : {"WJ/TX/zhaoyun.jpg", "SC/1001.jpg", "ZB/qinglong.jpg", "0002_0013.png", "0002_0014.png",
                          "MainView/0008_0044.png"})
        EXPECT_NE(std::find(pictures.begin(), pictures.end(), p), pictures.end()) << p;
    // The spend card calls a general's kind its growth.
    ActivityMainLayer* spend = openCentre(0, 100);
    // Searched from the whole activity centre and not from a single card, so it is enough that one
    // card of the spend page shows the text.
    EXPECT_NE(labelWithText(spend, "成长:法术"), nullptr);
    EXPECT_NE(labelWithText(spend, "累计消费: 1000"), nullptr);
}

TEST_F(RewardTierTest, LoginTitlesShowTheDaysInDigitPictures) {
    // The first picture is the title, and the rest are the digits, where digit d is 0012_001d. So
    // 125 gives 0011, 0012 and 0015 after the title. The title picture of 9 differs from that of
    // the two longer numbers.
    const struct {
        int days;
        std::vector<std::string> images;
    } cases[] = {
        {9, {"0012_0009.png", "0012_0019.png"}},
        {10, {"0012_0023.png", "0012_0011.png", "0012_0010.png"}},
        {125, {"0012_0023.png", "0012_0011.png", "0012_0012.png", "0012_0015.png"}},
    };
    for (const auto& c : cases) {
        Json::Value tier;
        tier["value"] = c.days;
        tier["button"] = 1;
        // The card is built without a page or a list, as only its look is tested here.
        ContinueLoginSprite* card = ContinueLoginSprite::create(nullptr, nullptr, tier);
        ASSERT_NE(card, nullptr);
        std::vector<std::string> titles;
        std::vector<float> xs;
        for (engine::Sprite* s : allOf<engine::Sprite>(card)) {
            if (s->getImageName().rfind("0012_00", 0) == 0) {
                titles.push_back(s->getImageName());
                xs.push_back(s->getPositionX());
            }
        }
        // The vectors are compared in order, so digits drawn in the wrong sequence fail as well.
        EXPECT_EQ(titles, c.images) << c.days;
        // The first digit stands at 18 + 90 = 108 and each further one 10 to the right, so 125 has
        // its digits at 108, 118 and 128. The title at index 0 is left out.
        for (std::size_t i = 1; i < xs.size(); ++i) EXPECT_FLOAT_EQ(xs[i], 18 + 90 + 10 * static_cast<float>(i - 1));
    }
    // The level-up card wraps item names at 80 points.
    Json::Value tier;
    ASSERT_TRUE(jsonParse(R"({"value":30,"button":3,"items":[{"itemType":2,"itemName":"很长的元宝礼包名字","itemCount":5}]})", tier));
    PromoteGiftSprite* level = PromoteGiftSprite::create(nullptr, nullptr, tier);
    ASSERT_NE(level, nullptr);
    EXPECT_NE(labelWithText(level, "升到30奖励:"), nullptr);
    engine::LabelTTF* name = labelWithText(level, "很长的元宝礼包名字x5");
    ASSERT_NE(name, nullptr);
    // The width stays at the wrapping limit of 80, so a long name grows downwards and not over its
    // neighbour.
    EXPECT_FLOAT_EQ(name->getContentSize().width, 80);
}

TEST_F(RewardTierTest, ClaimStatesOfTheButton) {
    // Only state 3 can be claimed. State 0 and a missing state look the same as 2, already
    // claimed, and a state sent as the string "3" counts as the number.
    const struct {
        Json::Value state;
        const char* caption;
        bool enabled;
    } cases[] = {{1, "未达到", false}, {3, "领取", true}, {2, "已领取", false}, {0, "已领取", false},
                 {Json::Value("3"), "领取", true}, {Json::Value(), "已领取", false}};
    for (const auto& c : cases) {
        Json::Value tier;
        tier["value"] = 100;
        tier["button"] = c.state;
        ContinuRecharSprite* card = ContinuRecharSprite::create(nullptr, nullptr, tier);
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(caption(card->getClaimButton()), c.caption) << c.state;
        EXPECT_EQ(card->getClaimButton()->getIsTouch(), c.enabled);
        EXPECT_EQ(card->getClaimButton()->getID(), 100);
    }
}

TEST_F(RewardTierTest, AClaimMarksThePressedButtonOnce) {
    auto* page = openPage<ContinuRecharLayer>(0, 101);
    const std::vector<RewardTierSprite*> shown = cards(page);
    BaseButton* claimable = shown[1]->getClaimButton();
    ASSERT_TRUE(claimable->getIsTouch());
    clearSent();
    // The list is scrolled to its top; the card's button is in view.
    ASSERT_TRUE(tap(claimable));
    // Read before sentArgs, while the press is still waiting for its reply. Once the reply is
    // handled, the pointer is null again, as checked further down.
    EXPECT_EQ(page->getPressedButton(), claimable);
    // The first argument is the one this page also sends with its list request, and the second is
    // the value of the pressed card.
    EXPECT_EQ(sentArgs(50221), (Args{{"1", "500"}}));

    EXPECT_EQ(caption(claimable), "已领取");
    EXPECT_FALSE(claimable->getIsTouch());
    ASSERT_EQ(warnDialogs().size(), 1u);
    EXPECT_NE(labelWithText(warnDialogs()[0], "领取成功，奖励已发放"), nullptr);
    EXPECT_EQ(page->getPressedButton(), nullptr);
    // The other cards keep their states, and nothing is asked again.
    EXPECT_EQ(caption(shown[2]->getClaimButton()), "未达到");
    EXPECT_TRUE(sentArgs(50220).empty());

    // A second reply without a press touches no button.
    BaseButton* other = shown[0]->getClaimButton();
    const std::string before = caption(other);
    // With no button remembered, this reply has nothing to mark, so the caption saved just before
    // must still stand.
    push(50221, fixtureReply(50221));
    EXPECT_EQ(caption(other), before);
}

TEST_F(RewardTierTest, ALoginClaimReplyWithoutAPressTouchesNoButton) {
    auto* page = openPage<ContinueLoginLayer>(1, 8);
    const std::vector<RewardTierSprite*> shown = cards(page);
    ASSERT_EQ(shown.size(), 4u);
    // Another screen's claim of the same id (the guide's gift dialog sends 10108 ["1"]).
    push(10108, fixtureReply(10108));
    // The expected caption is worked out from each card's own tier, so every card has to look just
    // as the list reply left it.
    for (RewardTierSprite* card : shown)
        EXPECT_EQ(caption(card->getClaimButton()), RewardTierSprite::captionOf(card->getTier()["button"].asInt()));
    // A press of its own: 10108 [value].
    clearSent();
    // Called directly, without a tap, so it does not matter whether the third card is scrolled
    // into view.
    page->sendMsgGetGift(shown[2]->getClaimButton(), BaseButton::kButtonEvent);
    EXPECT_EQ(sentArgs(10108), (Args{{"10"}}));
    EXPECT_EQ(caption(shown[2]->getClaimButton()), "已领取");
}

TEST_F(RewardTierTest, LevelUpClaimsAreMarkedOnlyWhenTheStatusSaysSo) {
    auto* page = openPage<PromoteGiftLayer>(1, 7);
    BaseButton* claimable = cards(page)[1]->getClaimButton();
    clearSent();
    // Status 0 must neither mark the button nor open a dialog, so the card stays claimable.
    answer(50211, R"({"m":{"status":0}})");
    page->sendMsgGetGift(claimable, BaseButton::kButtonEvent);
    EXPECT_EQ(sentArgs(50211), (Args{{"30"}}));
    EXPECT_EQ(caption(claimable), "领取");
    EXPECT_TRUE(warnDialogs().empty());

    // Removing the answer lets the next claim succeed, on the very button that was refused before.
    // It shows that the refusal left the page able to claim again.
    server.clearAnswer(50211);
    page->sendMsgGetGift(claimable, BaseButton::kButtonEvent);
    settle();
    EXPECT_EQ(caption(claimable), "已领取");
    ASSERT_EQ(warnDialogs().size(), 1u);
    EXPECT_NE(labelWithText(warnDialogs()[0], "领取成功!"), nullptr);
}

TEST_F(RewardTierTest, AnEmptyOrBrokenListShowsTheHeaderAlone) {
    // An empty list, a string in its place and no list at all have to end the same way:
    // totalCharge still reaches the header, and there are no cards.
    for (const char* body : {R"({"m":{"totalCharge":5,"datas":[]}})", R"({"m":{"totalCharge":5,"datas":"x"}})",
                             R"({"m":{"totalCharge":5}})"}) {
        auto* page = openPage<ContinuRecharLayer>(0, 101);
        push(50220, body);
        ASSERT_NE(page->getHeader(), nullptr) << body;
        EXPECT_EQ(page->getHeader()->getString(), "当前累计充值:  5元宝");
        EXPECT_TRUE(cards(page).empty());
        // Without cards the height is exactly 0, so no gap may be counted for them either.
        EXPECT_FLOAT_EQ(page->getList()->getContentSize().height, 0);
    }
    // A reply that is not even an object builds a header of zero.
    auto* page = openPage<ContinueCostLayer>(0, 100);
    push(50220, R"([1,2])");
    EXPECT_EQ(page->getHeader()->getString(), "当前累计消费:  0元宝");
}

} // namespace
} // namespace activitytest
