// The room's sub-screens and the treasure shop against the devserver's
// answers: the team chat lines after the team state, the formation, the
// invitations, the allotment and the shop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/RecordDict.h"
#include "engine/views/TableView.h"
#include "game/team/TeamRoomTestSupport.h"
#include "team/DuTreasureBox.h"
#include "team/DuTreasureLayer.h"
#include "team/TeamAllocateBar.h"
#include "team/TeamAllocateLayer.h"
#include "team/TeamInviteBar.h"
#include "ui/RadioButton.h"

namespace {

using namespace teamtest;

class TeamRoomFixturesTest : public TeamRoomTest {
protected:
    // Replies come from the fixtures, so the tests below tap and then settle() where other tests
    // push an answer by hand. The counts and texts they expect are those of the fixture data.
    bool answersFromFixtures() const override { return true; }
};

TEST_F(TeamRoomFixturesTest, TheRoomsChatFormationAndInvitations) {
    ASSERT_NE(walkIntoARoom(), nullptr);
    ASSERT_NE(chat(), nullptr);
    ASSERT_EQ(chat()->getLines()->count(), 2u);
    EXPECT_EQ(RecordDict::text(chat()->getLines()->objectAt<engine::Dictionary>(0), "message"), "人齐了就开打");

    ASSERT_TRUE(tap(members()->getHeaderButton(TeamListLayer::kSettingsId)));
    settle();
    ASSERT_NE(formation(), nullptr);
    EXPECT_EQ(formation()->getOpenCount(), 5);
    EXPECT_EQ(formation()->getFormationList()->numberOfCells(), 4);
    // Portraits are found by tag, the base plus a number; 2 and 5 are the two checked here.
    EXPECT_NE(formation()->getContent()->getChildByTag(TeamFormationLayer::kPortraitTag + 2), nullptr);
    EXPECT_NE(formation()->getContent()->getChildByTag(TeamFormationLayer::kPortraitTag + 5), nullptr);
    ASSERT_TRUE(tap(formation()->getCloseButton()));
    // The closed layer is looked for only after two more frames, once the close has taken effect.
    harness().stepFrames(2);
    EXPECT_EQ(formation(), nullptr);

    ASSERT_TRUE(tap(members()->getHeaderButton(TeamListLayer::kInviteId)));
    settle();
    ASSERT_NE(invitations(), nullptr);
    EXPECT_EQ(invitations()->getRecords()->count(), 2u);
    ASSERT_TRUE(tap(invitations()->getTab(TeamInviteLayer::kOthersTab)));
    settle();
    // The second tab replaces the records of the first: two before the tap, one after it, not
    // three together.
    EXPECT_EQ(invitations()->getRecords()->count(), 1u);
}

TEST_F(TeamRoomFixturesTest, TheAllotmentOfAnEmptySlot) {
    ASSERT_NE(walkIntoARoom(), nullptr);
    // Slot 5, the empty one, at the bottom of the member list.
    members()->getTableView()->setContentOffset(engine::Point(0, 0));
    // The row is fetched after the scroll, since a table view builds cells only for the part in
    // view.
    TeamListBar* empty = slotRow(5);
    ASSERT_NE(empty, nullptr);
    // The handler is called directly, so this step does not depend on where the button lies on the
    // screen.
    empty->pressBtn(empty->getButton(TeamListBar::kAllocateId), 0);
    settle();
    auto* dialog = onScene<TeamAllocateLayer>();
    ASSERT_NE(dialog, nullptr);
    // The index in the reply's data ties the dialog to the slot that was pressed.
    EXPECT_EQ(RecordDict::text(dialog->getListData(), "index"), "5");
    EXPECT_EQ(dialog->getTableView()->numberOfCells(), 3);
}

TEST_F(TeamRoomFixturesTest, TheTreasureShop) {
    EXPECT_TRUE(tap(hub()->getEntry(MainMenuLayer::kDungeon)));
    settle();
    ASSERT_NE(bossListLayer(), nullptr);
    ASSERT_TRUE(tap(bossListLayer()->getShopButton()));
    settle();
    auto* shop = onScene<DuTreasureLayer>();
    ASSERT_NE(shop, nullptr);
    // Boxes are counted inside the grid only, while the text "1200" may stand anywhere in the
    // scene.
    EXPECT_EQ(testsupport::findAllByType(shop->getGrid(), "DuTreasureBox").size(), 4u);
    EXPECT_NE(harness().findByText("1200"), nullptr);
}

} // namespace
