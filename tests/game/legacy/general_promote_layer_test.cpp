// The older level-up screen: the general of 23020, the cards chosen in the
// picker (23021) and their preview (23022), the level-up (23023) with its
// blocking result animation, and a nextExp the bar cannot divide by.
#include "legacy/GeneralPromoteLayer.h"

#include "engine/labels/ProgressTimer.h"
#include "game/legacy/LegacyScreenTest.h"
#include "general/GeneralUpgradeLayer.h"
#include "general/GeneralUpgradeListBar.h"
#include "legacy/ClickPicButton.h"
#include "legacy/LabelRow.h"
#include "legacy/TalentPopupLayer.h"
#include "socket/SocketDataAndLoad.h"

namespace {

using legacytest::jsonText;

// Builds the body of a 23020 reply around one fixed general, so a test varies only what it checks.
// An upgrade of 1 leaves the cards button usable and 0 turns it off. The bigPic "zhaoyun" shows up
// on screen as the image "b_zhaoyun.jpg".
std::string promoteReply(int onformation, int exp, int nextExp, int upgrade = 1) {
    Json::Value g;
    g["generalname"] = "赵云";
    g["onformation"] = onformation;
    g["exp"] = exp;
    g["nextExp"] = nextExp;
    g["generallevel"] = 12;
    g["intro"] = "常山赵子龙";
    g["hp"] = 900;
    g["tong"] = 70;
    g["yong"] = 95;
    g["zhi"] = 60;
    g["cnation"] = 1;
    g["starLv"] = 2;
    g["upgrade"] = upgrade;
    g["bigPic"] = "zhaoyun";
    return legacytest::body("general", g);
}

// Every test starts with the screen open and its 23020 request for general 3001 still unanswered,
// so a test has to feed that reply before it reads any row, bar or button.
class GeneralPromoteLayerTest : public legacytest::LegacyTest {
protected:
    void SetUp() override {
        setImageSize("b_zhaoyun.jpg", engine::Size(100, 150));
        LegacyTest::SetUp();
        screen = open(GeneralPromoteLayer::create());
        // A fatal failure here leaves SetUp before the null pointer is used, and the test body is
        // then skipped.
        ASSERT_NE(screen, nullptr);
        screen->showGeneralPromoteInfo(3001);
    }
    std::string row(VariableLabelTTF* r) { return LabelRow::text(r); }
    // A missing button counts as disabled. The button is fetched from the screen at each call
    // because choosing cards replaces it, so a stored pointer would go stale.
    bool levelUpEnabled() { return screen->getLevelUpButton() && screen->getLevelUpButton()->getIsTouch(); }
    // Opens the picker from "选卡" and answers with rows 0 and 2 (ids 7 and 9).
    void chooseCards() {
        // A failed ASSERT ends this helper alone, not the test that called it, and it needs a
        // function returning void.
        ASSERT_TRUE(tapAfterFrame(screen->getCardsButton()));
        EXPECT_EQ(lastArgs(23021), std::vector<std::string>{"3001"});
        // The three generals are numbered from 7, so ticking rows 0 and 2 gives 7 and 9. Leaving
        // out the middle row shows that the ids follow the ticked rows and are not simply the
        // first two.
        replyWith(23021, jsonText(generaltest::generalsOf(3, 7)));
        picker = dynamic_cast<GeneralUpgradeLayer*>(MainMenuLayer::getTopLayer());
        ASSERT_NE(picker, nullptr);
        EXPECT_EQ(picker->getMode(), GeneralUpgradeLayer::kMultiple);
        ASSERT_TRUE(tapAfterFrame(picker->rowAt(0)->getChoice()));
        ASSERT_TRUE(tapAfterFrame(picker->rowAt(2)->getChoice()));
    }
    GeneralPromoteLayer* screen = nullptr;
    GeneralUpgradeLayer* picker = nullptr;
};

TEST_F(GeneralPromoteLayerTest, TheGeneralAndAnEmptyPreview) {
    EXPECT_EQ(lastArgs(23020), std::vector<std::string>{"3001"});
    // The request went out in SetUp, but nothing is drawn until the reply arrives.
    EXPECT_EQ(screen->getContent(), nullptr);
    struct Case {
        int onformation;
        const char* title;
    };
    // Only a general with onformation 0 gets the suffix. Sending two replies in a row also sets up
    // the checks below that a redraw replaces the old content.
    for (const Case& c : {Case{0, "赵云(不在阵上)"}, Case{1, "赵云"}}) {
        replyWith(23020, promoteReply(c.onformation, 30, 120));
        EXPECT_EQ(text(screen->getTitleName()), c.title);
    }
    EXPECT_EQ(count(screen, "赵云"), 2u);  // the title and the name in the column
    EXPECT_EQ(screen->getPortrait()->getImageName(), "b_zhaoyun.jpg");
    EXPECT_EQ(count(screen->getContent(), "image:0008_0012.png"), 1u);
    EXPECT_EQ(count(screen->getContent(), "image:0003_0001.png"), 2u);
    // 30 of 120 is 25 percent, and the needed row shows the rest, 120 - 30 = 90.
    EXPECT_FLOAT_EQ(screen->getBar()->getPercentage(), 25);
    EXPECT_EQ(count(screen->getContent(), "30/120"), 1u);
    EXPECT_EQ(row(screen->getNeededRow()), "升级所需要经验:90");
    EXPECT_EQ(row(screen->getCopperRow()), "升级消耗银币:0");
    EXPECT_EQ(row(screen->getCountRow()), "已选择卡片:0");
    EXPECT_EQ(row(screen->getGainRow()), "可获得经验:0");
    EXPECT_TRUE(screen->getCardsButton()->getIsTouch());
    // With no card chosen there is nothing to spend, so the level-up stays off while the cards
    // button is on.
    EXPECT_FALSE(levelUpEnabled());
    // Only one screen's worth of rows after two replies.
    EXPECT_EQ(count(screen, "升级预览:"), 1u);

    replyWith(23020, promoteReply(1, 30, 120, 0));
    harness().step(0.05f);
    EXPECT_FALSE(screen->getCardsButton()->getIsTouch());
}

TEST_F(GeneralPromoteLayerTest, ANextExpOfZeroOrLessShowsAFullBar) {
    // The percentage is pinned at 100 instead of being divided out, while the texts still use the
    // raw numbers: the needed row reads 0 - 30 = -30 and then -5 - 30 = -35.
    for (int next : {0, -5}) {
        replyWith(23020, promoteReply(1, 30, next));
        EXPECT_FLOAT_EQ(screen->getBar()->getPercentage(), 100) << next;
        EXPECT_EQ(count(screen->getContent(), "30/" + std::to_string(next)), 1u);
        EXPECT_EQ(row(screen->getNeededRow()), "升级所需要经验:" + std::to_string(next - 30));
    }
}

TEST_F(GeneralPromoteLayerTest, ChosenCardsArePreviewedAndLevelledUp) {
    replyWith(23020, promoteReply(1, 30, 120));
    chooseCards();
    // Forgets the picker's traffic, so the 23022 found next comes from the ensure button.
    clearSent();
    // Confirming hands the ids to the screen, which stores them, asks for the preview and enables
    // the level-up before the preview reply is in. That reply then fills in only the experience
    // and the copper.
    ASSERT_TRUE(tapAfterFrame(picker->getEnsureButton()));
    EXPECT_EQ(lastArgs(23022), std::vector<std::string>{"7,9"});
    EXPECT_EQ(screen->getSelectedIds(), "7,9");
    EXPECT_EQ(row(screen->getCountRow()), "已选择卡片:2");
    EXPECT_TRUE(levelUpEnabled());
    EXPECT_EQ(count(screen, "升级"), 1u);  // the level-up button was made anew, not doubled
    replyWith(23022, R"({"m":{"totalExp":500,"copper":1200}})");
    EXPECT_EQ(row(screen->getGainRow()), "可获得经验:500");
    EXPECT_EQ(row(screen->getCopperRow()), "升级消耗银币:1200");

    // The server refuses: nothing changes, the cards stay chosen.
    ASSERT_TRUE(tapAfterFrame(screen->getLevelUpButton()));
    // The chosen ids travel as one comma-joined argument after the general's id.
    EXPECT_EQ(lastArgs(23023), (std::vector<std::string>{"3001", "7,9"}));
    // Without this the empty check on 23020 would also see the request made when the screen
    // opened.
    clearSent();
    replyWith(23023, R"({"m":{"status":0}})");
    EXPECT_TRUE(commands(23020).empty());
    EXPECT_EQ(effects("gUp.wav"), 0u);
    EXPECT_EQ(screen->getSelectedIds(), "7,9");
    EXPECT_TRUE(levelUpEnabled());

    // This reply is taken as a success: the general is asked for again, the sound plays once and
    // the animation is put on SocketDataAndLoad under tag 10087, not on the screen itself.
    reply(23023);
    EXPECT_EQ(commands(23020).size(), 1u);
    EXPECT_EQ(effects("gUp.wav"), 1u);
    engine::Node* blocking = SocketDataAndLoad::Instance()->getChildByTag(10087);
    ASSERT_NE(blocking, nullptr);
    EXPECT_EQ(count(blocking, "image:b_zhaoyun.jpg"), 1u);
    // Either of the two animation frames may be showing at this moment, so one of them is enough.
    EXPECT_GE(count(blocking, "image:wjsj_1.png") + count(blocking, "image:wjsj_2.png"), 1u);
    // Nothing below takes a touch while it runs.
    harness().step(2.9f);
    ASSERT_NE(SocketDataAndLoad::Instance()->getChildByTag(10087), nullptr);
    tapAfterFrame(screen->getLevelUpButton());
    // The sent list was last cleared after the first level-up, so a 23023 here could only come
    // from the tap made during the animation.
    EXPECT_TRUE(commands(23023).empty());
    // The animation was still up at 2.9 s and has to be gone shortly after 3.1 s.
    harness().step(0.2f);
    EXPECT_EQ(SocketDataAndLoad::Instance()->getChildByTag(10087), nullptr);

    // The fresh general is what the screen is checked against: the old selection, its count and
    // its gain are back to nothing, and the level-up is off again.
    replyWith(23020, promoteReply(1, 40, 120));
    EXPECT_EQ(screen->getSelectedIds(), "");
    EXPECT_EQ(row(screen->getCountRow()), "已选择卡片:0");
    EXPECT_EQ(row(screen->getGainRow()), "可获得经验:0");
    EXPECT_FALSE(levelUpEnabled());
}

TEST_F(GeneralPromoteLayerTest, ClosingThePickerKeepsTheEarlierChoice) {
    replyWith(23020, promoteReply(1, 30, 120));
    chooseCards();
    ASSERT_TRUE(tapAfterFrame(picker->getEnsureButton()));
    replyWith(23022, R"({"m":{"totalExp":500,"copper":1200}})");
    chooseCards();
    // The second picker has the same rows ticked but is closed without confirming, so from here on
    // a 23022 would mean that closing had counted as a choice.
    clearSent();
    picker->closeBtnPressed(nullptr, 0);
    EXPECT_TRUE(commands(23022).empty());
    EXPECT_EQ(screen->getSelectedIds(), "7,9");
    EXPECT_EQ(row(screen->getGainRow()), "可获得经验:500");
    // An empty answer changes nothing either.
    engine::NotificationCenter::getInstance()->postNotification(GeneralPromoteLayer::kChosenMsg, engine::Array::create());
    EXPECT_TRUE(commands(23022).empty());
}

TEST_F(GeneralPromoteLayerTest, ThePortraitShowsTheIntroUntilTheNextTouch) {
    replyWith(23020, promoteReply(1, 30, 120));
    ASSERT_TRUE(tapAfterFrame(screen->getPortrait()));
    auto* popup = testsupport::findFirstOf<TalentPopupLayer>(screen);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(text(popup->getLabel()), "常山赵子龙");
    // The width is fixed at 186 and the height follows the wrapped text, with 5 points added.
    EXPECT_EQ(popup->getContentSize(), engine::Size(186, popup->getLabel()->getContentSize().height + 5));
    // This point is away from the popup's own controls on purpose: the next touch is enough to
    // dismiss it.
    harness().tap(engine::Point(20, 300));
    EXPECT_EQ(testsupport::findFirstOf<TalentPopupLayer>(screen), nullptr);
    // Drops earlier posts, so the single refresh notice counted below belongs to the screen's
    // removal.
    harness().posts().clear();
    MainMenuLayer::removeLayer(screen);
    EXPECT_EQ(postedCount("Talent_Layer_Reflesh_Msg"), 1);
}

} // namespace
