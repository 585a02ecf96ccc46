// The money tree: who may shake it, the free and aided shakes and their
// confirmation, the count box's rules and the silver that rises.
#include "activity/GodHelpDialog.h"
#include "activity/MakeMoneyLayer.h"
#include "engine/labels/LabelAtlas.h"
#include "engine/sprites/SpriteFrame.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "game/activity/ActivityTestSupport.h"
#include "support/EditBoxTyping.h"

namespace activitytest {
namespace {

using Args = std::vector<std::vector<std::string>>;

// Checks the money tree page with replies that the test hands over itself: a request stays
// unanswered until deliver is called, so a test can look at the page between the two. openTree
// opens the activity centre, takes its page, checks the opening request, delivers the first reply
// and clears the record of sent messages. Presses go through tapNode where touch handling matters,
// and straight to sendMsgMakeMoney where a toast could take the tap. The results are read back
// from the page's labels, the node tree and the recorded messages, toasts and posts.
class MoneyTreeTest : public ActivityTest {
protected:
    // The default reply leaves 4 shakes (3 free, 1 vip) at a price of 10. Passing null leaves the
    // page without its first reply.
    MakeMoneyLayer* openTree(const char* init = R"({"m":{"freeNum":3,"vipCount":1,"gold":10}})") {
        ActivityMainLayer* centre = openCentre(0, 0);
        // A missing centre and a page of another type both end as null here, so one check covers
        // the two.
        auto* page = dynamic_cast<MakeMoneyLayer*>(centre ? centre->getPage() : nullptr);
        EXPECT_NE(page, nullptr);
        if (!page) return nullptr;
        EXPECT_EQ(sentArgs(MakeMoneyLayer::kInitMsg), (Args{{}}));
        if (init) deliver(MakeMoneyLayer::kInitMsg, init);
        // The frames run before the record is emptied, so whatever opening the page sends is not
        // counted against the test.
        harness().stepFrames(2);
        clearSent();
        return page;
    }
    // The id alone does not settle which button is meant, so the free button is ruled out and the
    // parent and the start of the image name are checked too. Gives null when nothing fits.
    BaseButton* stepButton(MakeMoneyLayer* page, int id) {
        for (BaseButton* b : allOf<BaseButton>(page)) {
            if (b->getID() == id && b != page->getFreeButton() && b->getParent() == page &&
                b->getImageName().rfind("0050_", 0) == 0)
                return b;
        }
        return nullptr;
    }
    // Takes labels at any depth, so with a rate above 1 the list holds the rate as well as its
    // amount. Tests that allow for a rate read the first entry.
    std::vector<engine::LabelAtlas*> figures(MakeMoneyLayer* page) { return allOf<engine::LabelAtlas>(page); }

    testsupport::EditBoxTyping keys;
};

TEST_F(MoneyTreeTest, BelowLevelFiveNeitherButtonShakes) {
    // Level 4 has to come first: its check compares the whole list of toasts.
    for (int level : {4, 5}) {
        GlobalData::Instance()->setlevel(level);
        MakeMoneyLayer* page = openTree();
        ASSERT_NE(page, nullptr);
        // Called as the taps do: the first toast would take the second tap.
        page->sendMsgMakeMoney(page->getFreeButton(), BaseButton::kButtonEvent);
        page->sendMsgMakeMoney(page->getAidButton(), BaseButton::kButtonEvent);
        if (level == 4) {
            EXPECT_TRUE(hooks.sent.empty());
            EXPECT_EQ(toasts(), (std::vector<std::string>{"五级以下无法摇动摇钱树！", "五级以下无法摇动摇钱树！"}));
        } else {
            // The order is that of the two presses. The aided one carries the box's starting
            // count.
            EXPECT_EQ(sentIds(), (std::vector<int>{24002, 24004}));
            EXPECT_EQ(sentArgs(24002), (Args{{"0"}}));
            EXPECT_EQ(sentArgs(24004), (Args{{"1"}}));
        }
        // The layer to remove sits two levels above the page. It goes before the next pass opens a
        // centre of its own.
        MainMenuLayer::removeLayer(dynamic_cast<GameLayer*>(page->getParent()->getParent()));
    }
}

TEST_F(MoneyTreeTest, FreeShakesCountVipShakesTooAndOnlyRepliesLowerThem) {
    GlobalData::Instance()->setlevel(20);
    MakeMoneyLayer* page = openTree(R"({"m":{"freeNum":0,"vipCount":2,"gold":10}})");
    // 0 free + 2 vip: the count that allows a shake is 2, although the label reads "0".
    EXPECT_EQ(page->getFreeShakesLeft(), 2);
    EXPECT_EQ(page->getFreeCountLabel()->getString(), "0");
    // Drops what opening the page posted, so that the count below is of the two presses.
    posted.clear();
    ASSERT_TRUE(harness().tapNode(page->getFreeButton()));
    // No reply has come to the first press, and that does not hold back the second.
    ASSERT_TRUE(harness().tapNode(page->getFreeButton()));
    // Nothing lowers the count but the reply.
    EXPECT_EQ(sentArgs(24002).size(), 2u);
    EXPECT_EQ(postedCount("ShowDuGuideMsg"), 2);
    // Now the count moves: 0 + 0 leaves none, and the next press ends in a toast and no request.
    deliver(24002, R"({"m":{"copper":100,"freeNum":0,"vipCount":0,"gold":12}})");
    EXPECT_EQ(page->getFreeShakesLeft(), 0);
    clearSent();
    ASSERT_TRUE(harness().tapNode(page->getFreeButton()));
    EXPECT_TRUE(hooks.sent.empty());
    EXPECT_EQ(toasts().back(), "免费次数已经用光，请使用仙人相助");
    // Above level 25 no story guide is told.
    GlobalData::Instance()->setlevel(26);
    // One shake is needed here, or the press would be refused for lack of shakes before the level
    // could matter.
    deliver(24002, R"({"m":{"copper":100,"freeNum":1,"vipCount":0}})");
    posted.clear();
    page->sendMsgMakeMoney(page->getFreeButton(), BaseButton::kButtonEvent);
    EXPECT_EQ(sentArgs(24002).size(), 1u);
    EXPECT_EQ(postedCount("ShowDuGuideMsg"), 0);
}

TEST_F(MoneyTreeTest, TwoOrMoreAidedShakesWaitForTheConfirmation) {
    MakeMoneyLayer* page = openTree();
    // This 24004 gets no reply, so no figure rises from it. The check for exactly one figure
    // further down depends on that.
    ASSERT_TRUE(harness().tapNode(page->getAidButton()));
    EXPECT_EQ(sentArgs(24004), (Args{{"1"}}));
    EXPECT_EQ(page->getChildByTag(MakeMoneyLayer::kDialogTag), nullptr);
    clearSent();

    ASSERT_TRUE(harness().tapNode(stepButton(page, MakeMoneyLayer::kPlusId)));
    EXPECT_EQ(page->getCountBox()->getText(), "2");
    ASSERT_TRUE(harness().tapNode(page->getAidButton()));
    EXPECT_EQ(sentArgs(24003), (Args{{"2"}}));
    EXPECT_TRUE(sentArgs(24004).empty());
    // The press itself sets this; no reply has been delivered yet.
    EXPECT_FALSE(page->getLastShakeWasFree());

    // It is this reply that opens the dialog, not the press: the second delivery below opens one
    // without any press.
    deliver(24003, fixtureReply(24003));
    auto* dialog = dynamic_cast<GodHelpDialog*>(page->getChildByTag(MakeMoneyLayer::kDialogTag));
    ASSERT_NE(dialog, nullptr);
    // Held because the dialog's parent is read once more after the page has removed it.
    keep(dialog);
    EXPECT_NE(labelWithText(dialog, "20"), nullptr);
    EXPECT_NE(labelWithText(dialog, "次仙人相助吗？"), nullptr);
    harness().stepFrames(2);
    // The dialog takes every touch but its buttons': the aid button is dead under it.
    clearSent();
    // tapNode reports true although the button stays dead, so the empty record is the real check.
    ASSERT_TRUE(harness().tapNode(page->getAidButton()));
    EXPECT_TRUE(hooks.sent.empty());
    ASSERT_TRUE(harness().tapNode(dialog->getSureButton()));
    EXPECT_EQ(sentArgs(24004), (Args{{"2"}}));
    // The sure button just sends; closing the dialog is left to the 24004 reply.
    EXPECT_EQ(dialog->getParent(), page);

    const int freeBefore = page->getFreeShakesLeft();
    // Set before the delivery, because the silver label is filled from GlobalData and not from a
    // number in this test.
    GlobalData::setUserCopper(126000);
    deliver(24004, fixtureReply(24004));
    EXPECT_EQ(dialog->getParent(), nullptr);
    EXPECT_EQ(page->getFreeShakesLeft(), freeBefore);
    EXPECT_EQ(page->getSilverLabel()->getString(), "126000");
    // One label at any depth means one amount and no rate beside it.
    ASSERT_EQ(figures(page).size(), 1u);
    EXPECT_EQ(figures(page)[0]->getString(), "6000");

    // Closing the dialog sends nothing.
    deliver(24003, fixtureReply(24003));
    auto* second = dynamic_cast<GodHelpDialog*>(page->getChildByTag(MakeMoneyLayer::kDialogTag));
    ASSERT_NE(second, nullptr);
    harness().stepFrames(2);
    clearSent();
    ASSERT_TRUE(harness().tapNode(second->getCloseButton()));
    EXPECT_EQ(page->getChildByTag(MakeMoneyLayer::kDialogTag), nullptr);
    EXPECT_TRUE(hooks.sent.empty());
}

TEST_F(MoneyTreeTest, TheCountBoxKeepsOneToNinetyNine) {
    MakeMoneyLayer* page = openTree();
    GameEditBox* box = page->getCountBox();
    EXPECT_EQ(box->getText(), "1");
    ASSERT_TRUE(harness().tapNode(box));
    // Guards the typing below, which needs the box to be the one in editing.
    ASSERT_EQ(keys.editing(), box);
    ASSERT_TRUE(keys.typeEach("50"));  // "15", then "150"
    EXPECT_EQ(box->getText(), "99");
    // The box never stays empty under the keyboard: the second backspace leaves "1", and the next
    // key is added to it.
    keys.backspace(2);  // "9", then empty
    EXPECT_EQ(box->getText(), "1");
    keys.typeEach("2");
    EXPECT_EQ(box->getText(), "12");
    // Ends the editing before setText and the step buttons change the box.
    keys.pressReturn();

    BaseButton* minus = stepButton(page, MakeMoneyLayer::kMinusId);
    BaseButton* plus = stepButton(page, MakeMoneyLayer::kPlusId);
    ASSERT_NE(minus, nullptr);
    ASSERT_NE(plus, nullptr);
    box->setText("1");
    ASSERT_TRUE(harness().tapNode(minus));
    EXPECT_EQ(box->getText(), "1");
    box->setText("99");
    ASSERT_TRUE(harness().tapNode(plus));
    EXPECT_EQ(box->getText(), "99");
    // 99 - 1 proves the minus button alive; at "1" a dead one would have passed as well.
    ASSERT_TRUE(harness().tapNode(minus));
    EXPECT_EQ(box->getText(), "98");
    // Text that is not digits (set past the keyboard) is refused at the press.
    box->setText("1a");
    clearSent();
    // The text is checked at the press, not by setText, so "1a" gets as far as this call.
    page->sendMsgMakeMoney(page->getAidButton(), BaseButton::kButtonEvent);
    EXPECT_TRUE(hooks.sent.empty());
    EXPECT_EQ(toasts().back(), "请正确输入仙人相助次数");
    // An empty box is no count: 24004 ["0"] goes at once.
    box->setText("");
    page->sendMsgMakeMoney(page->getAidButton(), BaseButton::kButtonEvent);
    // The empty text becomes 0. That is under 2, so no 24003 question comes first.
    EXPECT_EQ(sentArgs(24004), (Args{{"0"}}));
}

TEST_F(MoneyTreeTest, TheRateDecidesHowTheSilverRises) {
    MakeMoneyLayer* page = openTree();
    const struct {
        const char* reply;
        float glyphWidth;
        const char* amount;
    } cases[] = {
        {R"({"m":{"copper":300,"freeNum":3,"vipCount":1,"gold":11}})", 13, "300"},
        {R"({"m":{"copperRate":1,"copper":300,"freeNum":3,"vipCount":1}})", 13, "300"},
        {R"({"m":{"copperRate":0,"copper":300}})", 13, "300"},
        {R"({"m":{"copperRate":1,"maxRate":3,"copper":900}})", 18, "900"},
        {R"({"m":{"copperRate":4,"maxRate":1,"copper":5}})", 13, "5"},
        {R"({"m":{"copperRate":2,"copper":600}})", 18, "600"},
    };
    // A pass must end with its figure gone, since the next one reads the first figure it finds.
    // The closing price of 0 comes from the last case, which has no "gold".
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        ASSERT_TRUE(harness().tapNode(page->getFreeButton()));
        deliver(24002, c.reply);
        std::vector<engine::LabelAtlas*> shown = figures(page);
        ASSERT_FALSE(shown.empty());
        // At width 18 the rate is in the list too; the amount comes before it.
        engine::LabelAtlas* amount = shown.front();
        EXPECT_FLOAT_EQ(amount->getItemWidth(), c.glyphWidth);
        EXPECT_EQ(amount->getString(), c.amount);
        const float y = amount->getPositionY();
        harness().step(0.5f);
        EXPECT_NEAR(amount->getPositionY(), y + 15, 1);
        // 0.5 s brought it 15 up; at 1.05 s in all it has left the page, so amount must not be
        // used from here on.
        harness().step(0.55f);
        EXPECT_TRUE(figures(page).empty());
    }
    // Each reply draws the price again from its own "gold".
    EXPECT_NE(page->getPriceLabel()->getText().find(">0<"), std::string::npos);
}

TEST_F(MoneyTreeTest, TheShakeAndTheLeavesPlayFromTheirSheets) {
    MakeMoneyLayer* page = openTree();
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    std::vector<engine::Sprite*> leaves = allOf<engine::Sprite>(page->getFreeButton());
    ASSERT_EQ(leaves.size(), 1u);
    EXPECT_FLOAT_EQ(leaves[0]->getScale(), 2);
    // Three frames of 0.15 s have passed and the fourth is showing. The extra 0.05 s lands inside
    // that frame, away from its edge, where rounding could tip the result.
    harness().step(0.15f * 3 + 0.05f);
    EXPECT_TRUE(leaves[0]->isFrameDisplayed(frames->spriteFrameByName("yqfg_10004.png")));
    // One whole round of 29 frames, 4.35 s, must come back to the same picture, which shows that
    // the leaves loop.
    harness().step(0.15f * 29);
    EXPECT_TRUE(leaves[0]->isFrameDisplayed(frames->spriteFrameByName("yqfg_10004.png")));

    ASSERT_TRUE(harness().tapNode(page->getFreeButton()));
    deliver(24002, fixtureReply(24002));
    auto shakes = [&] {
        int n = 0;
        for (engine::Sprite* s : allOf<engine::Sprite>(page)) {
            // A sprite shows one frame at a time, so it adds at most 1 over the 29 names.
            for (int i = 1; i <= 29; ++i) {
                char name[32];
                std::snprintf(name, sizeof name, "yqdl_100%02d.png", i);
                if (s->isFrameDisplayed(frames->spriteFrameByName(name))) ++n;
            }
        }
        return n;
    };
    EXPECT_EQ(shakes(), 1);
    harness().step(1.0f);
    EXPECT_EQ(shakes(), 1);
    // 1.25 s in all. The shake is still there at 1 s and gone here, so it plays once and removes
    // itself.
    harness().step(0.25f);
    EXPECT_EQ(shakes(), 0);
}

} // namespace
} // namespace activitytest
