// The generals screen: the list of 23001 and its rows, the war souls of
// 23002 with recruiting (23003), the way into a general's detail and back at
// the same place, the formation button, the tabs and bad replies.
#include "general/General.h"

#include "GameHeadLayer.h"
#include "base/GlobalData.h"
#include "engine/labels/LabelTTF.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/views/TableViewCell.h"
#include "fight/FormationSelectLayer.h"
#include "game/general/GeneralsTestSupport.h"
#include "support/FeatureScreenTest.h"
#include "general/GeneralAndDraugListBar.h"
#include "general/GeneralEquipmentLayer.h"
#include "general/GeneralSellLayer.h"
#include "store/StoreMainLayer.h"
#include "ui/BaseButton.h"
#include "ui/GameLabelTTF.h"
#include "ui/VariableLabelTTF.h"

namespace {

using engine::Point;
using generaltest::generalsOf;
using generaltest::jsonText;

// open() puts the screen on the hub, and the test then hands it each server answer with reply() or
// replyWith(). Rows and table are read only after such a call, because the screen has no list of
// generals before 23001 is answered.
class GeneralTest : public testsupport::FeatureScreenTest {
protected:
    // The short step after adding lets a frame run before the test looks at the screen.
    void open() {
        screen = General::create();
        ASSERT_NE(screen, nullptr);
        MainMenuLayer::addLayer(screen, false);
        harness().step(0.05f);
    }
    // The row is looked up again on every call. A reply or a closing detail replaces the table, so
    // tests call this after such a step and don't hold on to an older bar.
    GeneralAndDraugListBar* row(int idx) { return screen->rowAt(idx); }
    // The text of the row's mark-up caption.
    static std::string typeText(GeneralAndDraugListBar* bar) {
        // Takes the first GameLabelTTF under the bar. A bar without one gives "(none)", so the
        // comparison fails with readable text and no null is followed.
        auto* label = testsupport::findFirstOf<GameLabelTTF>(bar);
        return label ? label->getText() : "(none)";
    }
    // Set by open() and not retained by it. A test that takes the screen off the hub and still
    // reads it must hold its own reference.
    General* screen = nullptr;
};

TEST_F(GeneralTest, TheListShowsEveryGeneralFromTheTop) {
    open();
    EXPECT_EQ(MainMenuLayer::getTopLayer(), screen);
    EXPECT_TRUE(GameHeadLayer::getInstance()->isVisible());
    ASSERT_EQ(commands(23001).size(), 1u);
    // The list request carries no arguments.
    EXPECT_TRUE(commands(23001)[0].args.empty());
    reply(23001);
    ASSERT_EQ(screen->getTable()->numberOfCells(), 7);
    EXPECT_EQ(screen->getTable()->getViewSize(), engine::Size(299, 325));

    GeneralAndDraugListBar* first = row(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getGeneralID(), 3001);
    // Larger y is higher up, so this shows that row 0 stands above row 1. The parents are compared
    // because each bar's own position is only relative to its parent.
    EXPECT_GT(first->getParent()->getPositionY(), row(1)->getParent()->getPositionY());
    engine::LabelTTF* name = labelWithText(first, "赵云(已上阵)");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->getColor(), engine::Color3B(255, 48, 48));
    // The offsets work out to the point (65, 44.5).
    EXPECT_EQ(name->getPosition(), Point(140 - 75, 32.5f + 12));
    EXPECT_EQ(typeText(first), "类型: <font color=\"#ffff00\">普攻</font>");
    EXPECT_NE(labelWithText(first, "28"), nullptr);
    // The portrait button carries the general's id, while the action button below carries its
    // kind, kFormationBtn.
    EXPECT_EQ(first->getPortrait()->getID(), 3001);
    EXPECT_NE(testsupport::findByText(first->getPortrait(), "image:0002_0013.png"), nullptr);
    EXPECT_EQ(first->getActionButton()->getID(), GeneralAndDraugListBar::kFormationBtn);
    // Only the locked general wears the badge; the one off the formation has no "(已上阵)".
    EXPECT_EQ(testsupport::findByText(first->getPortrait(), "image:0008_0100.png"), nullptr);
    EXPECT_NE(testsupport::findByText(row(1)->getPortrait(), "image:0008_0100.png"), nullptr);
    EXPECT_EQ(typeText(row(1)), "类型: <font color=\"#ffff00\">法术</font>");
    EXPECT_NE(labelWithText(row(3), "张飞"), nullptr);
}

TEST_F(GeneralTest, TheRecruitHandlerOpensTheStoreInsteadOfTheList) {
    open();
    // The handler takes the screen off the hub, which may drop the last reference. The extra one
    // keeps getParent() valid until the release below.
    screen->retain();
    screen->collectGeneralBtnPressed(nullptr, 0);
    EXPECT_EQ(screen->getParent(), nullptr);
    screen->release();
    EXPECT_NE(dynamic_cast<StoreMainLayer*>(MainMenuLayer::getTopLayer()), nullptr);
    EXPECT_FALSE(GameHeadLayer::getInstance()->isVisible());
}

TEST_F(GeneralTest, ADragScrollsTheListUnlessAGuideRuns) {
    const struct {
        bool guide;
        bool scrolls;
    } cases[] = {{false, true}, {true, false}};
    for (const auto& c : cases) {
        // Set before open(), so the screen is built and filled with the flag already in place.
        GlobalData::Instance()->setIsUnForceGuide(c.guide);
        open();
        // Twelve rows are more than the view shows at once, so the drag has something to scroll.
        replyWith(23001, jsonText(generalsOf(12)));
        harness().step(0.05f);
        const Point before = screen->getTable()->getContentOffset();
        harness().drag(Point(160, 150), Point(160, 300), 8);
        // Time for the list to settle after the drag, before its offset is compared with the one
        // read earlier.
        harness().step(0.5f);
        EXPECT_EQ(screen->getTable()->getContentOffset() != before, c.scrolls) << c.guide;
        // Each case opens its own screen, so this one has to leave before the next round.
        MainMenuLayer::removeLayer(screen);
    }
}

TEST_F(GeneralTest, FewerThanFourGeneralsLeaveEmptyCellsBelow) {
    open();
    const struct {
        int n;
        // The cell count is the larger of n and 4: 0 and 2 generals both give 4 cells, 6 give 6.
        int cells;
    } cases[] = {{0, 4}, {2, 4}, {6, 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        // Each list from the top (a list's offset is kept for the next one).
        engine::NotificationCenter::getInstance()->postNotification(General::kUpgradedMsg);
        replyWith(23001, jsonText(generalsOf(c.n)));
        ASSERT_EQ(screen->getTable()->numberOfCells(), c.cells);
        // An empty cell holds the row's background only.
        for (int i = 0; i < 4; ++i) {
            ASSERT_NE(row(i), nullptr) << i;
            // Only rows with a general have a portrait. With n = 2, rows 0 and 1 have one and rows
            // 2 and 3 don't; with n = 6 all four checked rows do.
            EXPECT_EQ(row(i)->getPortrait() != nullptr, i < c.n) << i;
        }
    }
    // No list at all, or one of the wrong type, is an empty list.
    for (const char* body : {R"({"m":{}})", R"({"m":{"generals":7}})", R"({"m":[]})"}) {
        // The list before the first of these bodies had six cells, so finding four shows that the
        // bad reply replaced it and was not just ignored.
        replyWith(23001, body);
        EXPECT_EQ(screen->getTable()->numberOfCells(), 4) << body;
        ASSERT_NE(row(0), nullptr) << body;
        EXPECT_EQ(row(0)->getPortrait(), nullptr) << body;
    }
}

TEST_F(GeneralTest, WrongTypesReadAsDefaults) {
    open();
    // Text that holds a number is read as one ("41" gives 41, "1" counts as in the formation) and
    // the number 5 becomes the name "5". A type given as words falls back to "普攻", and a null
    // level shows as 0.
    replyWith(23001, R"({"m":{"generals":[{"generalid":"41","generalname":5,"quality":"x","onformation":"1",
        "type":"技能","generallevel":null}, "not a general", {}]}})");
    GeneralAndDraugListBar* odd = row(0);
    ASSERT_NE(odd, nullptr);
    EXPECT_EQ(odd->getGeneralID(), 41);
    EXPECT_NE(testsupport::findByText(odd, "5(已上阵)"), nullptr);
    EXPECT_EQ(typeText(odd), "类型: <font color=\"#ffff00\">普攻</font>");
    EXPECT_NE(labelWithText(odd, "0"), nullptr);
    // Entries that are no general, or empty, show a general of defaults.
    for (int i : {1, 2}) {
        ASSERT_NE(row(i), nullptr);
        EXPECT_EQ(row(i)->getGeneralID(), 0);
        // A general without an id still gets a portrait, with the placeholder picture.
        EXPECT_NE(testsupport::findByText(row(i)->getPortrait(), "image:WJ/TX/s_missing.jpg"), nullptr);
    }
}

TEST_F(GeneralTest, WarSoulsShowWhatIsHeldOfWhatIsNeeded) {
    open();
    ASSERT_TRUE(tapAfterFrame(testsupport::findByText(screen, "战 魂")));
    ASSERT_EQ(commands(23002).size(), 1u);
    EXPECT_EQ(screen->getMode(), General::kSoulsTab);
    reply(23002);
    const struct {
        int idx;
        const char* held;
        const char* total;
        bool recruit;
    } cases[] = {{0, "10", "10", true}, {1, "7", "10", false}, {2, "2", "20", false}};
    // Recruiting is open only when the souls held reach the number needed: 10 of 10 enables the
    // button, while 7 of 10 and 2 of 20 leave it off. Its caption reads "招募" in each case.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.idx);
        GeneralAndDraugListBar* soul = row(c.idx);
        ASSERT_NE(soul, nullptr);
        auto* count = testsupport::findFirstOf<VariableLabelTTF>(soul);
        ASSERT_NE(count, nullptr);
        // Held and needed counts are separate pieces of one label: piece 0 is what is held, piece
        // 2 what is needed.
        EXPECT_EQ(count->getLabelByID(0)->getString(), c.held);
        EXPECT_EQ(count->getLabelByID(0)->getColor(), engine::colors::green);
        EXPECT_EQ(count->getLabelByID(2)->getString(), c.total);
        EXPECT_EQ(soul->getActionButton()->getIsTouch(), c.recruit);
        EXPECT_EQ(soul->getActionButton()->getBtnName()->getString(), "招募");
        // A soul's portrait opens nothing.
        EXPECT_EQ(labelWithText(soul, "(已上阵)"), nullptr);
    }
}

TEST_F(GeneralTest, RecruitingAsksTheServerAndToastsItsAnswer) {
    open();
    ASSERT_TRUE(tapAfterFrame(testsupport::findByText(screen, "战 魂")));
    reply(23002);
    // Drops the requests sent so far, so that what is read next comes from the recruit button.
    clearSent();
    ASSERT_TRUE(tapAfterFrame(row(0)->getActionButton()));
    // The request names the soul of the pressed row by its id.
    EXPECT_EQ(lastArgs(23003), std::vector<std::string>{"3101"});
    const struct {
        const char* body;
        const char* toast;
        // How many times 23002 is asked again. Only status 1 reloads the souls; a refusal leaves
        // the list as it is, and a missing status is answered like 0.
        std::size_t reloads;
    } cases[] = {{R"({"m":{"status":1}})", "招募成功", 1},   {R"({"m":{"status":-2}})", "战魂数量不足", 0},
                 {R"({"m":{"status":-1}})", "不存在该战魂", 0}, {R"({"m":{"status":0}})", "招募失败", 0},
                 {R"({"m":{}})", "招募失败", 0}};
    for (const auto& c : cases) {
        // Cleared in each round, so a reload from the successful first case isn't counted for the
        // refusals after it.
        clearSent();
        replyWith(23003, c.body);
        EXPECT_EQ(toasts().back(), c.toast) << c.body;
        EXPECT_EQ(commands(23002).size(), c.reloads) << c.body;
    }
}

TEST_F(GeneralTest, ThePortraitOpensTheDetailAndTheListComesBackWhereItWas) {
    open();
    // The made-up generals have ids from 100 upwards, so row 9 is general 109.
    replyWith(23001, jsonText(generalsOf(12)));
    scrollToCell(screen->getTable(), 9, General::kCellHeight);
    // Read before the tap, as the value that the saved offset and the rebuilt list are compared
    // with.
    const Point scrolled = screen->getTable()->getContentOffset();
    clearSent();
    ASSERT_TRUE(tapAfterFrame(row(9)->getPortrait()));
    auto* detail = dynamic_cast<GeneralEquipmentLayer*>(MainMenuLayer::getTopLayer());
    ASSERT_NE(detail, nullptr);
    EXPECT_FALSE(GameHeadLayer::getInstance()->isVisible());
    EXPECT_EQ(detail->getGeneralID(), 109);
    EXPECT_EQ(lastArgs(23004), std::vector<std::string>{"109"});
    std::vector<int> ids;
    // The detail gets the ids of the whole list in list order, 100 to 111, and not just the one
    // that was tapped.
    for (int i = 0; i < 12; ++i) ids.push_back(100 + i);
    EXPECT_EQ(detail->getPagingIds(), ids);
    EXPECT_EQ(screen->getSavedOffset(), scrolled);

    // The detail leaves: the list asks again and shows the same place.
    clearSent();
    // Removing the detail makes the list drop its table and send 23001. Until the answer arrives
    // getTable() is null, so the offset can only be checked after the reply.
    MainMenuLayer::removeLayer(detail);
    EXPECT_EQ(screen->getTable(), nullptr);
    ASSERT_EQ(commands(23001).size(), 1u);
    replyWith(23001, jsonText(generalsOf(12)));
    EXPECT_EQ(screen->getTable()->getContentOffset(), scrolled);

    // After a level-up elsewhere the next list starts at the top.
    engine::NotificationCenter::getInstance()->postNotification(General::kUpgradedMsg);
    replyWith(23001, jsonText(generalsOf(12)));
    // The top of the list is the smallest container offset, so this tells a fresh start from the
    // restored place checked above.
    EXPECT_EQ(screen->getTable()->getContentOffset(), screen->getTable()->getMinContainerOffset());
}

TEST_F(GeneralTest, TheFormationButtonOpensTheFormations) {
    open();
    reply(23001);
    // Any row's button leads to the formations; the request checked below is the one the new
    // screen sends when it opens.
    ASSERT_TRUE(tapAfterFrame(row(2)->getActionButton()));
    EXPECT_EQ(row(2)->getBtnType(), GeneralAndDraugListBar::kFormationBtn);
    auto* formations = dynamic_cast<FormationSelectLayer*>(MainMenuLayer::getTopLayer());
    ASSERT_NE(formations, nullptr);
    EXPECT_FALSE(GameHeadLayer::getInstance()->isVisible());
    EXPECT_EQ(commands(20010).size(), 1u);
}

TEST_F(GeneralTest, TheSaleTabReplacesTheListAndTheGeneralsTabAsksAgain) {
    open();
    reply(23001);
    ASSERT_TRUE(tapAfterFrame(testsupport::findByText(screen, "image:0008_0105.png")));
    EXPECT_EQ(screen->getMode(), General::kSaleTab);
    // The sale panel takes the place of the table, so row() has nothing to look in while this tab
    // is up.
    EXPECT_EQ(screen->getTable(), nullptr);
    ASSERT_NE(screen->getSalePanel(), nullptr);
    EXPECT_EQ(commands(23013).size(), 1u);
    EXPECT_TRUE(harness().logContains("---*** 点击武将出售页面 ***---"));
    // Mode 2 ignores the detail's reload.
    clearSent();
    engine::NotificationCenter::getInstance()->postNotification(General::kReloadMsg);
    // Checks that nothing at all was sent, which is stricter than looking for 23001 alone.
    EXPECT_TRUE(hooks.sent.empty());

    ASSERT_TRUE(tapAfterFrame(testsupport::findByText(screen, "武 将")));
    EXPECT_EQ(screen->getSalePanel(), nullptr);
    // The pointer being null is not enough: the panel must also be gone from the node tree.
    EXPECT_EQ(testsupport::findFirstOf<GeneralSellLayer>(screen), nullptr);
    EXPECT_EQ(commands(23001).size(), 1u);
    // The panel's reply handler must leave with it, or a late 23013 would be delivered to a panel
    // that is gone.
    EXPECT_EQ(SocketDataAndLoad::findMsgObj(GeneralSellLayer::kListMsg), nullptr);
}

TEST_F(GeneralTest, LeavingTakesTheSoftGuideAway) {
    open();
    // A plain node with the tag 9455 is enough here, since the screen finds the guide on the main
    // layer by its tag.
    mainLayer()->addChild(engine::Node::create(), 0, 9455);
    MainMenuLayer::removeLayer(screen);
    EXPECT_EQ(mainLayer()->getChildByTag(9455), nullptr);
    // With the handler gone, a 23001 that arrives after leaving has no receiver.
    EXPECT_EQ(SocketDataAndLoad::findMsgObj(General::kListMsg), nullptr);
}

TEST_F(GeneralTest, TheCloseNoticeKeepsOnlyThisScreenOnTheHub) {
    open();
    // The close notice takes this screen off the hub, so keep() holds it for the getParent() check
    // that follows.
    testsupport::ProbeScreen* above = keep(testsupport::ProbeScreen::create());
    MainMenuLayer::addLayer(above, true);
    engine::NotificationCenter::getInstance()->postNotification(General::kCloseMsg);
    EXPECT_EQ(above->getParent(), nullptr);
    EXPECT_EQ(MainMenuLayer::getTopLayer(), screen);
}

} // namespace
