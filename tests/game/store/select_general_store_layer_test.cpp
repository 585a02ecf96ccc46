// The blessing recruit: ranks and their pages, the recruit button the server
// enables, the carousel's middle general, the reset round trip, the detail
// dialog and what leaving tells the recruiting page.
#include "store/SelectGeneralStoreLayer.h"

#include "engine/labels/ProgressTimer.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/views/TableViewCell.h"
#include "game/store/StoreTestSupport.h"
#include "service/ServiceShowFAQInfoDialog.h"
#include "store/GeneralIntroDialog.h"
#include "store/GeneralStoreLayer.h"
#include "ui/GameLabelTTF.h"

namespace storetest {
namespace {

using Args = std::vector<std::vector<std::string>>;

// Two ranks, so the tab bar should have two cells. The first id, 5, differs from its position 0,
// which lets the checks tell a rank's id from its tab index in the requests.
const char* const kRanks = R"({"m":{"datas":[{"id":5,"titleImage":"t5"},{"id":8,"titleImage":"t8"}]}})";

// The generals are spliced in as raw JSON, so a caller can pass a shorter list, as the single
// general 801 below. In the default list gmId 302 carries an empty troopIntro and a skillIntro
// that looks like markup; the detail dialog's checks depend on both.
std::string page(int button, const std::string& generals = R"([{"gmId":301,"image":"a","name":"甲"},
    {"gmId":302,"image":"b","name":"乙","troopIntro":"","skillIntro":"<强>"},{"gmId":303,"image":"c","name":"丙"}])") {
    // The numbers differ from one another so that a label fed from the wrong field shows up: 120
    // is expected as the blessing value, 20 as the score, 37.5 as the percentage, and 120/300 in
    // the detail dialog.
    return "{\"m\":{\"datas\":" + generals + ",\"currentTotalGold\":120,\"gold\":300,\"raceScore\":50,"
           "\"currentRaceScore\":20,\"blessingValue\":37.5,\"button\":" + std::to_string(button) + "}}";
}

class SelectGeneralStoreLayerTest : public StoreTest {
protected:
    // Uses EXPECT_NE because gtest's ASSERT macros need a void function; a failed create is
    // reported here, but the helper goes on.
    SelectGeneralStoreLayer* open() {
        SelectGeneralStoreLayer* screen = SelectGeneralStoreLayer::create();
        EXPECT_NE(screen, nullptr);
        MainMenuLayer::addLayer(screen, true);
        harness().step(0.1f);
        return screen;
    }
    // The ranks must be answered before the page, because the page request follows from the ranks'
    // answer. The two opening requests are then dropped from hooks.sent, so a caller's exact
    // comparisons see just what its own steps send. The default button value 3 is the one that
    // enables recruiting.
    SelectGeneralStoreLayer* openOnFirstRank(int button = 3) {
        SelectGeneralStoreLayer* screen = open();
        replyWith(SelectGeneralStoreLayer::kRanksMsg, kRanks);
        replyWith(SelectGeneralStoreLayer::kPageMsg, page(button));
        harness().step(0.1f);
        hooks.sent.clear();
        return screen;
    }
    // Returns the raw text with its font tags, so colours and escaped characters can be compared
    // along with the words.
    static std::vector<std::string> markups(engine::Node* root) {
        std::vector<std::string> out;
        for (GameLabelTTF* l : all<GameLabelTTF>(root)) out.push_back(l->getText());
        return out;
    }
    // Tells the screen which general is in the middle without scrolling the carousel. The index
    // travels as a decimal string, and the message name has to keep this exact spelling to reach
    // the screen.
    static void middle(int index) {
        engine::NotificationCenter::getInstance()->postNotification(
            "MyTabelViewExMsg", engine::String::create(std::to_string(index)));
    }
    // Returns void so that ASSERT_TRUE compiles. A failed tap ends this helper alone; the calling
    // test carries on.
    void recruit(SelectGeneralStoreLayer* screen) {
        ASSERT_TRUE(harness().tapNode(screen->getRecruitButton()));
        harness().step(0.05f);
    }
};

TEST_F(SelectGeneralStoreLayerTest, RanksBecomeOneTabBarAndTheFirstRankOpens) {
    SelectGeneralStoreLayer* screen = open();
    EXPECT_EQ(sentIds(), std::vector<int>{SelectGeneralStoreLayer::kRanksMsg});
    replyWith(SelectGeneralStoreLayer::kRanksMsg, kRanks);
    ASSERT_NE(screen->getTabBar(), nullptr);
    EXPECT_EQ(screen->getTabBar()->getCellCount(), 2);
    EXPECT_EQ(screen->getTabBar()->getSelectedId(), 5);
    EXPECT_EQ(screen->getRankId(), 5);
    // The page is asked for by the rank's id, 5, not by the tab's position.
    EXPECT_EQ(sentArgs(SelectGeneralStoreLayer::kPageMsg), Args{{"5"}});
    // A second answer replaces the strip and the bar.
    replyWith(SelectGeneralStoreLayer::kRanksMsg, kRanks);
    EXPECT_EQ(all<RadioViewLayer>(screen).size(), 1u);
    int strips = 0;
    // Adds the comparison's result, 0 or 1, so strips ends as the number of images with that name.
    for (const std::string& i : images(screen)) strips += i == "MainView/0012_0004.png";
    EXPECT_EQ(strips, 1);
    // No ranks: nothing to open.
    hooks.sent.clear();
    // Here datas is a string instead of an array. It has to count as no ranks, with no page
    // request sent; the list was cleared first because the earlier answers had sent some.
    replyWith(SelectGeneralStoreLayer::kRanksMsg, R"({"m":{"datas":"none"}})");
    EXPECT_TRUE(hooks.sent.empty());
}

TEST_F(SelectGeneralStoreLayerTest, TheRecruitButtonAndTheBlessingBar) {
    // Values 3 and 1 share a label image while just 3 enables the button, so the label alone does
    // not tell whether recruiting is possible. Value 2 has its own label and is disabled.
    const struct {
        int button;
        bool enabled;
        const char* label;
    } cases[] = {{3, true, "0025_0027.png"}, {2, false, "0025_0028.png"}, {1, false, "0025_0027.png"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        SelectGeneralStoreLayer* screen = openOnFirstRank(c.button);
        EXPECT_EQ(screen->getRecruitButton()->getIsTouch(), c.enabled);
        EXPECT_EQ(screen->getRecruitLabel()->getImageName(), c.label);
        // Takes the screen away before the next round, so that the next one is not opened on top
        // of it and answered together with it.
        MainMenuLayer::removeLayer(screen);
    }
    SelectGeneralStoreLayer* screen = openOnFirstRank();
    EXPECT_NE(labelWithText(screen->getContent(), "37.5％"), nullptr);
    auto* bar = testsupport::findFirstOf<engine::ProgressTimer>(screen->getContent());
    ASSERT_NE(bar, nullptr);
    // The bar holds what is still lacking, not what has been reached: 100 - 37.5 = 62.5. The
    // midpoint's x of 1 places its fixed side on the right.
    EXPECT_FLOAT_EQ(bar->getPercentage(), 62.5f);
    EXPECT_EQ(bar->getMidpoint(), engine::Point(1, 0.5f));
    const std::vector<std::string> lines = markups(screen->getContent());
    // The whole markup line must match, tags included. The 120 comes from currentTotalGold, and
    // the 20 in the next line from currentRaceScore rather than raceScore, which is 50.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "当前祝福值: <font color=\"#ffff00\">120</font>"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "当前讨伐积分: <font color=\"#ffff00\">20</font>"), lines.end());
    ASSERT_NE(screen->getCarousel(), nullptr);
    EXPECT_EQ(screen->getCarousel()->numberOfCells(), 3);
}

TEST_F(SelectGeneralStoreLayerTest, RecruitingTakesTheMiddleGeneralWhichStartsOverWithEveryPage) {
    SelectGeneralStoreLayer* screen = openOnFirstRank();
    recruit(screen);
    // No middle message has been posted yet, so index 0 applies and gives gmId 301. The arguments
    // are the rank's id, then the general's id.
    EXPECT_EQ(sentArgs(SelectGeneralStoreLayer::kRecruitMsg), (Args{{"5", "301"}}));
    middle(2);
    recruit(screen);
    // The first recruit request is still in the list, so the newest is taken with back(). Index 2
    // stands for the third general, 303.
    EXPECT_EQ(sentArgs(SelectGeneralStoreLayer::kRecruitMsg).back(), (std::vector<std::string>{"5", "303"}));

    // Recruited: the toast and the rank's page again.
    hooks.sent.clear();
    // Status 4 is the success case: it brings the toast and a new page request. Status 0, further
    // down, must not ask for the page again.
    replyWith(SelectGeneralStoreLayer::kRecruitMsg, R"({"m":{"status":4}})");
    ASSERT_FALSE(toasts().empty());
    EXPECT_EQ(toasts().back(), "招募武将成功");
    EXPECT_EQ(sentArgs(SelectGeneralStoreLayer::kPageMsg), Args{{"5"}});
    hooks.sent.clear();
    replyWith(SelectGeneralStoreLayer::kRecruitMsg, R"({"m":{"status":0}})");
    EXPECT_TRUE(hooks.sent.empty());

    // Another rank with one general: the index is back on it.
    screen->selectRank(screen->getTabBar(), 0);
    hooks.sent.clear();
    // Moves the index off 0 before the page arrives, so that finding 0 afterwards shows the answer
    // itself reset it. Were the 2 kept, it would point past a list of one general.
    middle(2);
    replyWith(SelectGeneralStoreLayer::kPageMsg, page(3, R"([{"gmId":801,"image":"z"}])"));
    EXPECT_EQ(screen->getMiddleIndex(), 0);
    harness().step(5);
    recruit(screen);
    // The outer back() takes the newest request, the inner one its last argument, the general's
    // id.
    EXPECT_EQ(sentArgs(SelectGeneralStoreLayer::kRecruitMsg).back().back(), "801");
    // An index past the list sends nothing.
    hooks.sent.clear();
    // With one general in the list 0 is the sole valid index; 4 must be caught before a gmId is
    // read.
    middle(4);
    recruit(screen);
    EXPECT_TRUE(sentArgs(SelectGeneralStoreLayer::kRecruitMsg).empty());
}

TEST_F(SelectGeneralStoreLayerTest, TheResetIsConfirmedThenTheRanksComeBackAndCloseTheQuestion) {
    SelectGeneralStoreLayer* screen = openOnFirstRank();
    BaseButton* reset = nullptr;
    for (BaseButton* b : all<BaseButton>(screen->getContent())) {
        // The id is not enough to pick the reset button, so the recruit button is excluded by its
        // pointer.
        if (b->getID() == SelectGeneralStoreLayer::kResetId && b != screen->getRecruitButton()) reset = b;
    }
    ASSERT_NE(reset, nullptr);
    ASSERT_TRUE(harness().tapNode(reset));
    harness().step(0.05f);
    // Held through keep because its parent is read again after the dialog has been removed.
    SelectGeneralLayerDialog* question = keep(screen->getConfirmation());
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(MainMenuLayer::getTopLayer(), question);
    EXPECT_EQ(markups(question), std::vector<std::string>{SelectGeneralStoreLayer::kResetText});
    ASSERT_TRUE(harness().tapNode(question->getSureButton()));
    EXPECT_EQ(sentIds(), std::vector<int>{SelectGeneralStoreLayer::kResetMsg});
    // Confirming sends the reset but leaves the question on the hub; it goes when the ranks'
    // answer arrives. The chain is reset, its reply, ranks request, ranks reply, then the question
    // closes and the first rank's page is requested.
    EXPECT_EQ(question->getParent(), hub);

    replyWith(SelectGeneralStoreLayer::kResetMsg, R"({"m":{}})");
    EXPECT_EQ(sentIds().back(), SelectGeneralStoreLayer::kRanksMsg);
    hooks.sent.clear();
    replyWith(SelectGeneralStoreLayer::kRanksMsg, kRanks);
    EXPECT_EQ(question->getParent(), nullptr);
    EXPECT_EQ(sentArgs(SelectGeneralStoreLayer::kPageMsg), Args{{"5"}});

    // "返 回" only closes it.
    ASSERT_TRUE(harness().tapNode(reset));
    harness().step(0.05f);
    SelectGeneralLayerDialog* again = keep(screen->getConfirmation());
    hooks.sent.clear();
    ASSERT_TRUE(harness().tapNode(again->getBackButton()));
    EXPECT_EQ(again->getParent(), nullptr);
    EXPECT_TRUE(hooks.sent.empty());
}

TEST_F(SelectGeneralStoreLayerTest, TheDetailOfAGeneralShowsNothingForAnEmptyTroopAndEscapesTheServersText) {
    SelectGeneralStoreLayer* screen = openOnFirstRank();
    // Cell 1 is general 302, the one with the empty troop and the bracketed skill text. Its button
    // carries the cell index as its id, and its picture name b becomes WJ/JT/t_b.jpg.
    engine::TableViewCell* cell = screen->getCarousel()->cellAtIndex(1);
    ASSERT_NE(cell, nullptr);
    auto* button = dynamic_cast<BaseButton*>(cell->getChildByTag(SelectGeneralStoreLayer::kCellButtonTag));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getID(), 1);
    EXPECT_TRUE(hasImage(cell, "WJ/JT/t_b.jpg"));
    // Calls the handler directly; it finds the general through the button's id, hence the 1 in the
    // log.
    screen->pressGeneral(button, 0);
    EXPECT_TRUE(harness().logContains("按1"));
    auto* detail = dynamic_cast<GeneralIntroDialog*>(MainMenuLayer::getTopLayer());
    ASSERT_NE(detail, nullptr);
    const std::vector<std::string> lines = markups(detail);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "<font color=\"#00ff00\">兵种: </font>无"), lines.end());
    // The labels read markup, so an unescaped <强> would be taken for a tag instead of being shown
    // as text.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "<font color=\"#00ff00\">技能: </font>&lt;强&gt;"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "需祝福值: <font color=\"#ffff00\">120/300</font>"), lines.end());
    ASSERT_TRUE(harness().tapNode(detail->getCloseButton()));
    harness().step(0.05f);
    EXPECT_EQ(MainMenuLayer::getTopLayer(), screen);
}

TEST_F(SelectGeneralStoreLayerTest, LeavingMakesTheRecruitingPageAskAgain) {
    // The recruiting page stays a child of the hub under the blessing screen, so it is still there
    // to hear the leave message.
    GeneralStoreLayer* recruiting = GeneralStoreLayer::create();
    hub->addChild(recruiting);
    recruiting->pressZhufuBtn(nullptr, 0);
    auto* screen = dynamic_cast<SelectGeneralStoreLayer*>(MainMenuLayer::getTopLayer());
    ASSERT_NE(screen, nullptr);
    replyWith(SelectGeneralStoreLayer::kHelpMsg, R"({"m":{"content":"祝福说明"}})");
    // The help text is looked for under SocketDataAndLoad, not under the screen that asked for it.
    EXPECT_NE(testsupport::findByTextContaining(SocketDataAndLoad::Instance(), "祝福说明"), nullptr);
    hooks.sent.clear();
    MainMenuLayer::removeLayer(screen);
    EXPECT_EQ(postedCount(SelectGeneralStoreLayer::kLeaveMsg), 1);
    // The list was cleared before leaving, so this single request is the recruiting page's
    // reaction to the leave message.
    EXPECT_EQ(sentIds(), std::vector<int>{GeneralStoreLayer::kInfoMsg});
}

} // namespace
} // namespace storetest
