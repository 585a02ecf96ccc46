// The official posts and the appoint dialog: rows from the top, the tap
// tolerance measured in the moving cell, the two steps of an appointment
// and the list the page below refreshes.
#include "user/OfficialLayer.h"

#include "base/GlobalData.h"
#include "engine/views/TableViewCell.h"
#include "game/user/UserTestSupport.h"
#include "user/AppointDialog.h"
#include "user/ExtClickTabelView.h"
#include "user/LittleSelectBar.h"
#include "user/OfficialItem.h"
#include "user/ParentLayer.h"
#include "ui/VariableLabelTTF.h"

namespace usertest {
namespace {

using engine::Point;

// The records get poorer on purpose: the first is complete, the second has one attribute out of
// three and level 0, and the third has no general at all. "size" is 2 although three records
// follow.
const char* const kThreeOfficers = R"({"m":{"size":2,"maxSize":3,"officers":[
    {"officerId":11,"officerName":"校尉","exploit":120,"attribute":[5,3,2],"generalName":"赵云","generalQuality":5,"generalLevel":30},
    {"officerId":12,"officerName":"都尉","exploit":80,"attribute":[3],"generalName":"关羽","generalQuality":4,"generalLevel":0},
    {"officerId":13,"officerName":"司马"}]}})";

// The first general is on the formation and the second is not, which decides the suffix after the
// name. The second's quality of 9 is shown in white.
const char* const kTwoGenerals = R"({"m":{"generals":[
    {"generalId":301,"generalName":"赵云","onformation":1,"generalQuality":5,"exploit":120,"officerName":"校尉"},
    {"generalId":303,"generalName":"关羽","onformation":0,"generalQuality":9,"exploit":80,"officerName":""}]}})";

class OfficialTest : public UserTest {
protected:
    // Opens the prestige screen first and then switches to the posts by calling the tab's handler
    // directly. The result is null if the current page is some other layer.
    OfficialLayer* open() {
        screen = ParentLayer::create();
        EXPECT_NE(screen, nullptr);
        MainMenuLayer::addLayer(screen, true);
        settle();
        screen->createOfficialLayer(nullptr, BaseButton::kButtonEvent);
        settle();
        return dynamic_cast<OfficialLayer*>(screen->getPage());
    }
    static OfficialItem* rowAt(OfficialLayer* page, int idx) {
        engine::TableViewCell* cell = page->getList()->cellAtIndex(idx);
        return cell ? testsupport::findFirstOf<OfficialItem>(cell) : nullptr;
    }
    // Null when the top layer is not the dialog, so the same call tells whether a tap opened it
    // and whether an appointment closed it.
    AppointDialog* dialog() const { return dynamic_cast<AppointDialog*>(MainMenuLayer::getTopLayer()); }
    // A press on the row, moved by (dx, dy) in the cell before release.
    void pressRow(OfficialItem* row, float dx, float dy) {
        const Point at = centreOf(row);
        const int finger = harness().press(at);
        // The finger goes straight from the press to the release point with no move between, so
        // the tolerance is judged on the release alone.
        harness().release(finger, Point(at.x + dx, at.y + dy));
        settle();
    }
    // The bar is looked up by a tag made from the row index, so a padding row, which has no such
    // child, gives null.
    static LittleSelectBar* barAt(AppointDialog* d, int idx) {
        engine::TableViewCell* cell = d->getList()->cellAtIndex(idx);
        return cell ? dynamic_cast<LittleSelectBar*>(cell->getChildByTag(idx + AppointDialog::kBarTag)) : nullptr;
    }
    // Goes through the real path: the list reply, a tap on row 3 (officer 11), then the generals
    // reply. That last reply is sent just when the dialog is up; callers must check for null.
    AppointDialog* openDialog(OfficialLayer* page) {
        replyWith(OfficialLayer::kListMsg, kThreeOfficers);
        pressRow(rowAt(page, 3), 0, 0);
        AppointDialog* d = dialog();
        if (d) replyWith(AppointDialog::kGeneralsMsg, kTwoGenerals);
        settle();
        return d;
    }

    // Kept so that a test can take down the whole screen and not just the page in it.
    ParentLayer* screen = nullptr;
};

TEST_F(OfficialTest, ZeroOfficersGiveFourEmptyRowsAndGreyButtons) {
    OfficialLayer* page = open();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(count(OfficialLayer::kListMsg), 1u);
    // Until the first reply the count shows this fixed text and the button is off.
    EXPECT_EQ(page->getCountText()->getString(), "  99/99");
    EXPECT_FALSE(page->getPastAllButton()->getIsTouch());
    replyWith(OfficialLayer::kListMsg, R"({"m":{"size":0,"maxSize":4,"officers":[]}})");
    EXPECT_EQ(page->getCountText()->getString(), "0/4");
    ASSERT_NE(page->getList(), nullptr);
    // The four rows are there without any officer in them, and both buttons stay off since there
    // is nobody to act on.
    EXPECT_EQ(page->getList()->numberOfCells(), 4);
    EXPECT_TRUE(all<OfficialItem>(page->getList()).empty());
    EXPECT_FALSE(page->getPastAllButton()->getIsTouch());
    EXPECT_FALSE(page->getAutoButton()->getIsTouch());
}

TEST_F(OfficialTest, ThreeOfficersFromTheTopAndTheButtonsAskForTheListAgain) {
    OfficialLayer* page = open();
    replyWith(OfficialLayer::kListMsg, kThreeOfficers);
    OfficialItem* top = rowAt(page, 3);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->getOfficerId(), 11);
    EXPECT_EQ(rowAt(page, 1)->getOfficerId(), 13);
    // Officer i is in row 3 - i: 11 in row 3, 12 in row 2 and 13 in row 1. Row 0 is padding.
    EXPECT_EQ(rowAt(page, 0), nullptr);
    EXPECT_NE(labelWithText(top, "+5％"), nullptr);
    EXPECT_EQ(labelWithText(top, "赵云")->getColor(), engine::Color3B(255, 48, 48));
    EXPECT_NE(labelWithText(top, "30"), nullptr);
    // A short attribute array shows 0 for what it lacks; level 0 shows nothing.
    EXPECT_NE(labelWithText(rowAt(page, 2), "+0％"), nullptr);
    EXPECT_EQ(labelWithText(rowAt(page, 2), "0"), nullptr);
    EXPECT_TRUE(page->getPastAllButton()->getIsTouch());
    // The second button is placed from both half widths plus a gap of 5, so they stay side by side
    // if either picture changes size.
    EXPECT_FLOAT_EQ(page->getAutoButton()->getPositionX(),
                    page->getPastAllButton()->getPositionX() + page->getPastAllButton()->getContentSize().width / 2 +
                        page->getAutoButton()->getContentSize().width / 2 + 5);

    const struct {
        BaseButton* button;
        int request;
    } cases[] = {{page->getPastAllButton(), OfficialLayer::kPastAllMsg},
                 {page->getAutoButton(), OfficialLayer::kAutoAppointMsg}};
    for (const auto& c : cases) {
        // Clearing here drops the list request that the previous case caused; otherwise the check
        // for 0 requests below would count it.
        clearSent();
        settle();
        ASSERT_TRUE(harness().tapNode(c.button));
        EXPECT_EQ(count(c.request), 1u);
        // Status 0 means that nothing changed, so the page doesn't ask for the list; status 1
        // makes it ask once.
        replyWith(c.request, R"({"m":{"status":0}})");
        EXPECT_EQ(count(OfficialLayer::kListMsg), 0u);
        replyWith(c.request, R"({"m":{"status":1}})");
        EXPECT_EQ(count(OfficialLayer::kListMsg), 1u);
    }
}

TEST_F(OfficialTest, ATapMayMoveUpTo49By14InTheCell) {
    OfficialLayer* page = open();
    replyWith(OfficialLayer::kListMsg, kThreeOfficers);
    settle();
    const struct {
        float dx, dy;
        bool opens;
    } cases[] = {{49, 0, true}, {0, 14, true}, {50, 0, false}, {0, 15, false}};
    for (const auto& c : cases) {
        // Sideways moves leave the vertical list where it is.
        OfficialItem* row = rowAt(page, 3);
        pressRow(row, c.dx, c.dy);
        AppointDialog* d = dialog();
        EXPECT_EQ(d != nullptr, c.opens) << c.dx << "," << c.dy;
        if (d) {
            EXPECT_EQ(d->getOfficerId(), 11);
            // A dialog left open would make the next case see it as its own.
            d->cancelAppoint();
            settle();
        }
        // The vertical cases may shift the list, so it goes back to showing its top row before the
        // next press.
        page->getList()->setContentOffset(page->getList()->getMinContainerOffset());
        settle();
    }
}

TEST_F(OfficialTest, WhileASoftGuideRunsTheListDoesNotScroll) {
    for (bool guided : {false, true}) {
        SCOPED_TRACE(guided ? "a soft guide runs" : "no soft guide");
        // The flag is set before the page and its table are made, as the table's touch state is
        // decided from it.
        GlobalData::Instance()->setIsUnForceGuide(guided);
        OfficialLayer* page = open();
        ASSERT_NE(page, nullptr);
        replyWith(OfficialLayer::kListMsg, kThreeOfficers);
        EXPECT_EQ(page->getList()->isTouchEnabled(), !guided);
        MainMenuLayer::removeLayer(screen);
        settle();
    }
}

TEST_F(OfficialTest, PickingAThenBComparesBAndTheColoursFollowTheChange) {
    OfficialLayer* page = open();
    AppointDialog* d = openDialog(page);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(sentArgs(AppointDialog::kGeneralsMsg), (std::vector<std::vector<std::string>>{{"11"}}));
    // Two generals are padded to three rows: the first is in row 2, the second in row 1, and row 0
    // is empty.
    EXPECT_EQ(d->getList()->numberOfCells(), 3);
    ASSERT_NE(barAt(d, 2), nullptr);
    EXPECT_NE(labelWithText(barAt(d, 2), "赵云(已上阵)"), nullptr);
    EXPECT_EQ(labelWithText(barAt(d, 1), "关羽(不在阵上)")->getColor(), engine::colors::white);
    EXPECT_EQ(barAt(d, 0), nullptr);
    EXPECT_FALSE(d->getOkButton()->getIsTouch());

    ASSERT_TRUE(harness().tapNode(barAt(d, 2)));
    EXPECT_EQ(barAt(d, 2)->getOpacity(), 255);
    ASSERT_TRUE(harness().tapNode(barAt(d, 1)));
    // Picking B must also clear A, so that one highlight at most is visible.
    EXPECT_EQ(barAt(d, 2)->getOpacity(), 0);
    EXPECT_EQ(barAt(d, 1)->getOpacity(), 255);
    settle();
    EXPECT_TRUE(d->getOkButton()->getIsTouch());
    // The empty row turns OK off and shows no highlight.
    d->tableCellTouched(d->getList(), d->getList()->cellAtIndex(0));
    settle();
    EXPECT_FALSE(d->getOkButton()->getIsTouch());
    d->tableCellTouched(d->getList(), d->getList()->cellAtIndex(1));
    settle();
    clearSent();
    ASSERT_TRUE(harness().tapNode(d->getOkButton()));
    // The officer's id goes first, then the id of the general picked last: 303, not the 301 that
    // was picked before.
    EXPECT_EQ(sentArgs(AppointDialog::kCompareMsg), (std::vector<std::vector<std::string>>{{"11", "303"}}));

    const struct {
        const char* after;
        engine::Color3B colours[3];
    } cases[] = {{"[10,8,0]", {engine::colors::white, {0, 255, 0}, engine::colors::white}},
                 {"[9,5]", {{255, 0, 0}, engine::colors::white, engine::colors::white}}};
    for (const auto& c : cases) {
        replyWith(AppointDialog::kCompareMsg, std::string(R"({"m":{"before":[10,5,0],"after":)") + c.after + "}}");
        // The comparison takes the place of the list, so pointers to the table or its bars are no
        // longer usable from here on.
        EXPECT_EQ(d->getList(), nullptr);
        std::vector<VariableLabelTTF*> rows = all<VariableLabelTTF>(d->getContent());
        // Six labels after the second reply as well: it replaces the rows of the first and doesn't
        // add to them. The first three are the old values and the last three the new ones.
        ASSERT_EQ(rows.size(), 6u);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(rows[i]->getLabelByID(1)->getColor(), engine::Color3B(255, 222, 0));
            EXPECT_EQ(rows[3 + i]->getLabelByID(1)->getColor(), c.colours[i]) << c.after << " " << i;
        }
    }
    EXPECT_EQ(all<VariableLabelTTF>(d->getContent())[5]->getLabelByID(1)->getString(), "+0％");
}

TEST_F(OfficialTest, SmallStepsScrollAndStillSelectAndTheGuideStopsDragging) {
    OfficialLayer* page = open();
    AppointDialog* d = openDialog(page);
    ASSERT_NE(d, nullptr);
    // Three rows of 34 in a 120 view: room to move by 18.
    ExtClickTabelView* list = d->getList();
    const Point start = list->getContentOffset();
    const Point at = centreOf(barAt(d, 1));
    int finger = harness().press(at);
    // Two moves of 9 use up the whole room of 18. As neither step reaches 10, the release still
    // counts as a selection.
    for (int i = 1; i <= 2; ++i) harness().move(finger, Point(at.x, at.y - 9 * i));
    harness().release(finger, Point(at.x, at.y - 18));
    settle();
    EXPECT_FLOAT_EQ(list->getContentOffset().y, start.y - 18);
    EXPECT_NE(d->getSelectedRow(), -1);
    // The row is read back, not assumed, because the list moved under the finger.
    const int selectedAfterSmall = d->getSelectedRow();

    // A last step of 10 is a drag: no new selection.
    d->tableCellTouched(list, list->cellAtIndex(0));
    const Point at2 = centreOf(barAt(d, selectedAfterSmall));
    finger = harness().press(at2);
    harness().move(finger, Point(at2.x, at2.y + 10));
    harness().release(finger, Point(at2.x, at2.y + 10));
    settle();
    EXPECT_EQ(barAt(d, selectedAfterSmall)->getOpacity(), 0);

    d->cancelAppoint();
    settle();
    // Set before the dialog is opened again, since the new table takes its drag setting from the
    // guide state.
    GlobalData::Instance()->setIsNewGuide(1);
    d = openDialog(page);
    ASSERT_NE(d, nullptr);
    list = d->getList();
    EXPECT_FALSE(list->isDragEnabled());
    const Point rest = list->getContentOffset();
    const Point at3 = centreOf(barAt(d, 2));
    finger = harness().press(at3);
    harness().move(finger, Point(at3.x, at3.y - 30));
    harness().release(finger, Point(at3.x, at3.y - 30));
    settle();
    EXPECT_EQ(list->getContentOffset(), rest);
    // With dragging off, even one step of 30 leaves the list in place and still selects, where 10
    // was enough to cancel before.
    EXPECT_NE(d->getSelectedRow(), -1);
}

TEST_F(OfficialTest, ASuccessfulAppointmentClosesTheDialogAndThePageBelowGetsTheList) {
    OfficialLayer* page = open();
    AppointDialog* d = openDialog(page);
    ASSERT_NE(d, nullptr);
    ASSERT_TRUE(harness().tapNode(barAt(d, 2)));
    // The dialog works in two steps. This call asks for the comparison, and its reply must arrive
    // before the appointment itself is confirmed.
    d->sureSelectGeneral();
    replyWith(AppointDialog::kCompareMsg, R"({"m":{"before":[1,1,1],"after":[2,2,2]}})");
    clearSent();
    d->sureAppointGeneral();
    EXPECT_EQ(sentArgs(AppointDialog::kAppointMsg), (std::vector<std::vector<std::string>>{{"11", "301"}}));
    replyWith(AppointDialog::kAppointMsg, R"({"m":{"status":0}})");
    // A refusal with status 0 keeps the same dialog open and the page below asks for nothing.
    EXPECT_EQ(dialog(), d);
    EXPECT_EQ(count(OfficialLayer::kListMsg), 0u);
    reply(AppointDialog::kAppointMsg);
    settle();
    EXPECT_EQ(dialog(), nullptr);
    // Closing the dialog is what makes the page below ask for its list, once, and the reply then
    // reaches that page.
    EXPECT_EQ(count(OfficialLayer::kListMsg), 1u);
    replyWith(OfficialLayer::kListMsg, R"({"m":{"size":1,"maxSize":3,"officers":[{"officerId":11}]}})");
    EXPECT_EQ(page->getCountText()->getString(), "1/3");
    EXPECT_TRUE(assertBoxes().empty());
}

} // namespace
} // namespace usertest
