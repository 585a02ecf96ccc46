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

// Drives the money tree page against server replies that are set beforehand with answer or handed
// over unasked with push, and checks what the page sends, shows and toasts. The tests start from
// openTree, which opens the page, checks its opening request and empties the record of sent
// messages, so later checks see the test's own traffic. After tapOnly the page still stands as it
// was before the reply; settle, or a look at sentArgs, lets the reply in. Buttons, rising figures
// and sheet frames are then found by walking the node tree.
class MoneyTreeTest : public ActivityTest {
protected:
    // The tree with its 24001 answered (the fixture's, or init).
    MakeMoneyLayer* openTree(const char* init = nullptr) {
        // The page sends its request while it opens, so a reply meant for this test has to be set
        // before openPage.
        if (init) answer(MakeMoneyLayer::kInitMsg, init);
        clearSent();
        auto* page = openPage<MakeMoneyLayer>(0, 0);
        if (!page) return nullptr;
        // One empty inner list means one request without arguments; an empty Args would mean that
        // none went out.
        EXPECT_EQ(sentArgs(MakeMoneyLayer::kInitMsg), (Args{{}}));
        clearSent();
        return page;
    }
    // Finds the plus or minus button. The id alone is not relied on: the button must also hang
    // directly on the page and carry a fitting image name. Gives null when nothing fits.
    BaseButton* stepButton(MakeMoneyLayer* page, int id) {
        for (BaseButton* b : allOf<BaseButton>(page)) {
            // rfind from position 0 can match at the very start only, so this is a prefix test.
            if (b->getID() == id && b->getParent() == page && b->getImageName().rfind("0050_", 0) == 0) return b;
        }
        return nullptr;
    }
    // The rising amounts (the rate rides on its amount).
    static std::vector<engine::LabelAtlas*> figures(MakeMoneyLayer* page) {
        // Direct children only: a rate is a child of its amount, so a reply with rate 2 still
        // gives one entry here, where allOf would give two.
        std::vector<engine::LabelAtlas*> out;
        for (engine::Node* c : page->getChildren()) {
            if (auto* f = dynamic_cast<engine::LabelAtlas*>(c)) out.push_back(f);
        }
        return out;
    }
    // The sheet frame a sprite shows, 1 to 29, or 0.
    static int frameOf(engine::Sprite* s, const char* prefix) {
        // Number 7 with the prefix "yqfg" gives "yqfg_10007.png". The first match ends the search;
        // 0 is how callers tell a sprite of another sheet.
        for (int i = 1; i <= 29; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "%s_100%02d.png", prefix, i);
            if (s->isFrameDisplayed(engine::SpriteFrameCache::getInstance()->spriteFrameByName(name))) return i;
        }
        return 0;
    }

    testsupport::EditBoxTyping keys;
};

TEST_F(MoneyTreeTest, TheFirstReplyFillsTheCountsAndThePrice) {
    MakeMoneyLayer* page = openTree();
    ASSERT_NE(page, nullptr);
    // The shakes left are freeNum plus vipCount, while the label shows freeNum alone: 3 + 1 gives
    // 4 beside a "3".
    EXPECT_EQ(page->getFreeShakesLeft(), 4);
    EXPECT_EQ(page->getFreeCountLabel()->getString(), "3");
    // The price sits inside markup, so it is looked for between the angle brackets; a bare "10"
    // would also match "100".
    EXPECT_NE(page->getPriceLabel()->getText().find(">10<"), std::string::npos);
    EXPECT_EQ(page->getGoldLabel()->getString(), std::to_string(GlobalData::getUserGold()));
    EXPECT_EQ(page->getSilverLabel()->getString(), std::to_string(GlobalData::getUserCopper()));
    EXPECT_EQ(page->getCountBox()->getText(), "1");
    // True before any shake, so a 24002 pushed to a fresh page is read as the reply to a free one.
    EXPECT_TRUE(page->getLastShakeWasFree());
}

TEST_F(MoneyTreeTest, BelowLevelFiveNeitherButtonShakes) {
    // The two sides of the limit: 4 is refused, 5 is allowed.
    for (int level : {4, 5}) {
        SCOPED_TRACE(level);
        GlobalData::Instance()->setlevel(level);
        MakeMoneyLayer* page = openTree();
        ASSERT_NE(page, nullptr);
        // Toasts are measured as growth, two presses adding two, so earlier ones do not matter.
        const std::size_t toastsBefore = toasts().size();
        // Called as the taps do: the first toast would take the second tap.
        page->sendMsgMakeMoney(page->getFreeButton(), BaseButton::kButtonEvent);
        page->sendMsgMakeMoney(page->getAidButton(), BaseButton::kButtonEvent);
        if (level == 4) {
            EXPECT_TRUE(sentIds().empty());
            ASSERT_EQ(toasts().size(), toastsBefore + 2);
            EXPECT_EQ(toasts().back(), "五级以下无法摇动摇钱树！");
        } else {
            // A free shake goes out as 24002 with "0", an aided one as 24004 with the box's count,
            // here its starting "1".
            EXPECT_EQ(sentIds(), (std::vector<int>{24002, 24004}));
            EXPECT_EQ(sentArgs(24002), (Args{{"0"}}));
            EXPECT_EQ(sentArgs(24004), (Args{{"1"}}));
        }
        closeCentreOf(page);
    }
}

TEST_F(MoneyTreeTest, FreeShakesCountVipShakesTooAndOnlyRepliesLowerThem) {
    GlobalData::Instance()->setlevel(20);
    MakeMoneyLayer* page = openTree(R"({"m":{"freeNum":0,"vipCount":2,"gold":10}})");
    EXPECT_EQ(page->getFreeShakesLeft(), 2);
    EXPECT_EQ(page->getFreeCountLabel()->getString(), "0");
    // Set before the tap, since it is the request that brings this reply. Its 0 + 1 becomes the
    // new count once settle has let it in.
    answer(24002, R"({"m":{"copper":100,"freeNum":0,"vipCount":1,"gold":12}})");
    ASSERT_TRUE(tapOnly(page->getFreeButton()));
    // Nothing lowers the count but the reply.
    EXPECT_EQ(page->getFreeShakesLeft(), 2);
    EXPECT_EQ(postCount("ShowDuGuideMsg"), 1u);
    settle();
    EXPECT_EQ(page->getFreeShakesLeft(), 1);
    answer(24002, R"({"m":{"copper":100,"freeNum":0,"vipCount":0,"gold":12}})");
    ASSERT_TRUE(tap(page->getFreeButton()));
    settle();
    EXPECT_EQ(page->getFreeShakesLeft(), 0);
    // Both presses went out, one for each vip shake, though the free label read "0" from the
    // start.
    EXPECT_EQ(sentArgs(24002).size(), 2u);
    clearSent();
    ASSERT_TRUE(tap(page->getFreeButton()));
    EXPECT_TRUE(sentIds().empty());
    EXPECT_EQ(toasts().back(), "免费次数已经用光，请使用仙人相助");
    // Above level 25 no story guide is told.
    GlobalData::Instance()->setlevel(26);
    // Brings one shake back (1 + 0). With none left the press would be refused, and the missing
    // post would say nothing about the level.
    push(24002, R"({"m":{"copper":100,"freeNum":1,"vipCount":0}})");
    const std::size_t posts = postCount("ShowDuGuideMsg");
    page->sendMsgMakeMoney(page->getFreeButton(), BaseButton::kButtonEvent);
    EXPECT_EQ(sentArgs(24002).size(), 1u);
    EXPECT_EQ(postCount("ShowDuGuideMsg"), posts);
}

TEST_F(MoneyTreeTest, TwoOrMoreAidedShakesWaitForTheConfirmation) {
    MakeMoneyLayer* page = openTree();
    // A count of 1 needs no question: 24004 goes out at once and no dialog opens.
    ASSERT_TRUE(tap(page->getAidButton()));
    EXPECT_EQ(sentArgs(24004), (Args{{"1"}}));
    EXPECT_EQ(page->getChildByTag(MakeMoneyLayer::kDialogTag), nullptr);
    clearSent();

    ASSERT_TRUE(tap(stepButton(page, MakeMoneyLayer::kPlusId)));
    EXPECT_EQ(page->getCountBox()->getText(), "2");
    ASSERT_TRUE(tap(page->getAidButton()));
    EXPECT_FALSE(page->getLastShakeWasFree());
    // From 2 up the press asks with 24003, and 24004 is held back until the dialog's sure button.
    EXPECT_EQ(sentArgs(24003), (Args{{"2"}}));
    EXPECT_TRUE(sentArgs(24004).empty());

    // This dialog is read again after the page has dropped it, so it goes through keep. The second
    // one below is not read after its close.
    auto* dialog = keep(dynamic_cast<GodHelpDialog*>(page->getChildByTag(MakeMoneyLayer::kDialogTag)));
    ASSERT_NE(dialog, nullptr);
    EXPECT_NE(labelWithText(dialog, "20"), nullptr);
    EXPECT_NE(labelWithText(dialog, "次仙人相助吗？"), nullptr);
    // The dialog takes every touch but its buttons': the aid button is dead under it.
    clearSent();
    // tap gives true even though the dialog takes the touch, so its result does not prove that a
    // button fired; the sent messages do.
    ASSERT_TRUE(tap(page->getAidButton()));
    EXPECT_TRUE(sentIds().empty());
    const int freeBefore = page->getFreeShakesLeft();
    // The silver label takes its number from GlobalData, so the new sum has to be there before the
    // reply is handled.
    GlobalData::setUserCopper(126000);
    ASSERT_TRUE(tapOnly(dialog->getSureButton()));
    // Open until the reply.
    EXPECT_EQ(dialog->getParent(), page);
    // The dialog is still up on the line before and gone on the line after: the reply comes in
    // during this call, so the order of the three checks matters.
    EXPECT_EQ(sentArgs(24004), (Args{{"2"}}));
    EXPECT_EQ(dialog->getParent(), nullptr);
    EXPECT_EQ(page->getFreeShakesLeft(), freeBefore);
    EXPECT_EQ(page->getSilverLabel()->getString(), "126000");
    bool total = false;
    // A figure from the first aided shake may still be rising, so one match among them is enough.
    for (engine::LabelAtlas* f : figures(page)) total = total || f->getString() == "6000";
    EXPECT_TRUE(total) << "the aided shakes' totalCopper rises";

    // Closing the dialog sends nothing.
    push(24003, fixtureReply(24003));
    auto* second = dynamic_cast<GodHelpDialog*>(page->getChildByTag(MakeMoneyLayer::kDialogTag));
    ASSERT_NE(second, nullptr);
    clearSent();
    ASSERT_TRUE(tap(second->getCloseButton()));
    EXPECT_EQ(page->getChildByTag(MakeMoneyLayer::kDialogTag), nullptr);
    EXPECT_TRUE(sentIds().empty());
}

TEST_F(MoneyTreeTest, TheCountBoxKeepsOneToNinetyNine) {
    MakeMoneyLayer* page = openTree();
    GameEditBox* box = page->getCountBox();
    EXPECT_EQ(box->getText(), "1");
    ASSERT_TRUE(tap(box));
    ASSERT_EQ(keys.editing(), box);
    ASSERT_TRUE(keys.typeEach("50"));  // "15", then "150"
    EXPECT_EQ(box->getText(), "99");
    // Emptying the box by key puts "1" back, so the "2" typed next makes "12" and not "2".
    keys.backspace(2);  // "9", then empty
    EXPECT_EQ(box->getText(), "1");
    keys.typeEach("2");
    EXPECT_EQ(box->getText(), "12");
    keys.pressReturn();

    BaseButton* minus = stepButton(page, MakeMoneyLayer::kMinusId);
    BaseButton* plus = stepButton(page, MakeMoneyLayer::kPlusId);
    ASSERT_NE(minus, nullptr);
    ASSERT_NE(plus, nullptr);
    box->setText("1");
    ASSERT_TRUE(tap(minus));
    EXPECT_EQ(box->getText(), "1");
    box->setText("99");
    ASSERT_TRUE(tap(plus));
    EXPECT_EQ(box->getText(), "99");
    // Shows that minus does work (99 - 1), which the unchanged "1" above could not.
    ASSERT_TRUE(tap(minus));
    EXPECT_EQ(box->getText(), "98");
    // Text that is not digits (set past the keyboard) is refused at the press.
    box->setText("1a");
    clearSent();
    page->sendMsgMakeMoney(page->getAidButton(), BaseButton::kButtonEvent);
    EXPECT_TRUE(sentIds().empty());
    EXPECT_EQ(toasts().back(), "请正确输入仙人相助次数");
    // An empty box is no count: 24004 ["0"] goes at once.
    box->setText("");
    // Read as 0, which is below the 2 that calls for the dialog. setText leaves the box empty,
    // where deleting by key would have brought back "1".
    page->sendMsgMakeMoney(page->getAidButton(), BaseButton::kButtonEvent);
    EXPECT_EQ(sentArgs(24004), (Args{{"0"}}));
}

TEST_F(MoneyTreeTest, TheRateDecidesHowTheSilverRises) {
    MakeMoneyLayer* page = openTree();
    // The cases fit one rule: maxRate, where present, decides in place of copperRate, and a value
    // above 1 gives the wide glyphs and a rate. So 1 with maxRate 3 is wide, and 4 with maxRate 1
    // is not. The last case has no "gold", which is why the price ends at 0.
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
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        // The last shake was free (none was aided): "copper" is the amount.
        push(24002, c.reply);
        std::vector<engine::LabelAtlas*> shown = figures(page);
        // Exactly one, so the figure of the pass before must have gone by now.
        ASSERT_EQ(shown.size(), 1u);
        engine::LabelAtlas* amount = shown.front();
        EXPECT_FLOAT_EQ(amount->getItemWidth(), c.glyphWidth);
        EXPECT_EQ(amount->getString(), c.amount);
        std::vector<engine::LabelAtlas*> rate = allOf<engine::LabelAtlas>(amount);
        EXPECT_EQ(rate.size(), c.glyphWidth == 18 ? 1u : 0u);
        const float y = amount->getPositionY();
        harness().step(0.5f);
        EXPECT_NEAR(amount->getPositionY(), y + 15, 1);
        // 1.1 s in all, after which the figure has removed itself. The amount pointer must not be
        // used past this step.
        harness().step(0.6f);
        EXPECT_TRUE(figures(page).empty());
    }
    // Each reply draws the price again from its own "gold".
    EXPECT_NE(page->getPriceLabel()->getText().find(">0<"), std::string::npos);
}

TEST_F(MoneyTreeTest, TheShakeAndTheLeavesPlayFromTheirSheets) {
    MakeMoneyLayer* page = openTree();
    std::vector<engine::Sprite*> leaves = allOf<engine::Sprite>(page->getFreeButton());
    ASSERT_EQ(leaves.size(), 1u);
    EXPECT_FLOAT_EQ(leaves[0]->getScale(), 2);
    const int before = frameOf(leaves[0], "yqfg");
    EXPECT_GT(before, 0);
    // Long enough for the leaves to move on. Just a change is checked, since the starting frame is
    // not fixed here.
    harness().step(0.3f);
    const int after = frameOf(leaves[0], "yqfg");
    EXPECT_GT(after, 0);
    EXPECT_NE(after, before);

    push(24002, fixtureReply(24002));
    auto shakes = [&] {
        int n = 0;
        for (engine::Sprite* s : allOf<engine::Sprite>(page)) n += frameOf(s, "yqdl") > 0;
        return n;
    };
    EXPECT_EQ(shakes(), 1);
    // 29 frames of 0.04 s, begun within the tick the reply came in.
    harness().step(0.9f);
    EXPECT_EQ(shakes(), 1);
    // 29 x 0.04 s is 1.16 s: at 0.9 s the shake must still run, at 1.3 s it must be gone.
    harness().step(0.4f);
    EXPECT_EQ(shakes(), 0);
}

} // namespace
} // namespace activitytest
