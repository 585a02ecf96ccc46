// The team formation: open positions and portraits from 60012, the shown
// formation among equal ids, drops that send 60007 and drops that do not, a
// reply during a drag, the list's scrolling, the use button, the poll and
// the 20013 hand-over with the campaign's formation detail.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/labels/LabelTTF.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/views/TableView.h"
#include "fight/FormationDetailLayer.h"
#include "game/team/TeamRoomTestSupport.h"
#include "socket/SocketDataAndLoad.h"
#include "ui/BaseButton.h"

namespace {

using namespace teamtest;
using engine::Point;

// Drives the formation screen with pushed states and real touches. The cells give the touch
// points, the content's children show what was built, and moves() shows what the drops sent.
class TeamFormationLayerTest : public TeamRoomTest {
protected:
    // The room, then its formation screen showing formation 10.
    TeamFormationLayer* openWith(const std::string& state) {
        if (!openLeaderRoom()) return nullptr;
        return openFormation(state);
    }
    // Worked out anew on each call from the cell's place on the screen. The formation has to be
    // open, since the pointer is not checked.
    Point cellCentre(int cell) { return harness().worldCentre(formation()->getCell(cell)); }
    // Collects the buttons that are direct children of the content, in child order, so index 0 is
    // the first open position and not cell 0.
    std::vector<BaseButton*> openButtons() const {
        std::vector<BaseButton*> out;
        for (engine::Node* n : formation()->getContent()->getChildren())
            if (auto* b = dynamic_cast<BaseButton*>(n)) out.push_back(b);
        return out;
    }
    // A drag of the portrait on `from` to `to`, a frame before so registrations apply.
    void drop(const Point& from, const Point& to) {
        harness().stepFrames(1);
        harness().drag(from, to);
        harness().stepFrames(1);
    }
    // Reading sent() empties the log, so each call reports the moves since the last reading.
    // Commands with other ids in the same batch are dropped with it.
    std::vector<std::vector<std::string>> moves() {
        std::vector<std::vector<std::string>> out;
        for (const auto& c : sent())
            if (c.id == TeamFormationLayer::kMsgMove) out.push_back(c.args);
        return out;
    }
};

TEST_F(TeamFormationLayerTest, OpensForTheLeaderOverTheHiddenRoomAndAsks) {
    ASSERT_NE(openLeaderRoom(), nullptr);
    ASSERT_TRUE(tap(members()->getHeaderButton(TeamListLayer::kSettingsId)));
    auto ask = waitForCommand(TeamFormationLayer::kMsgState);
    ASSERT_TRUE(ask.has_value());
    EXPECT_EQ(ask->args, (std::vector<std::string>{"t1", "10"}));
    ASSERT_NE(formation(), nullptr);
    EXPECT_FALSE(room()->isVisible());
}

TEST_F(TeamFormationLayerTest, NoOpenPositionsNothingToDropOn) {
    // The general stands on cell 5 although the formation opens no cell. He can be dragged, but
    // cell 6 is no target.
    ASSERT_NE(openWith(formationState({formationEntry(10, {})}, {placed(3001, 5)})), nullptr);
    EXPECT_EQ(formation()->getOpenCount(), 0);
    EXPECT_TRUE(openButtons().empty());
    drop(cellCentre(5), cellCentre(6));
    EXPECT_TRUE(moves().empty());
    // The shared picker's choice is not for this screen.
    engine::NotificationCenter::getInstance()->postNotification("GENERAL_UPGRADE_RADIOBTN_MSG",
                                                                engine::String::create("3009"));
    EXPECT_TRUE(moves().empty());
}

TEST_F(TeamFormationLayerTest, TheLaterOfTwoEntriesWithTheShownIdIsUsed) {
    ASSERT_NE(openWith(formationState({formationEntry(10, {1}), formationEntry(11, {2}), formationEntry(10, {4, 5, 6})},
                                      {placed(3001, 5)})),
              nullptr);
    // Entries 0 and 2 both have the shown id 10, and the last match wins. The first would give one
    // open position, while the third gives the three expected below.
    EXPECT_EQ(formation()->getShownIndex(), 2);
    ASSERT_EQ(openButtons().size(), 3u);
    // Tags count the open positions; the one under the general is off.
    EXPECT_EQ(openButtons()[0]->getTag(), 1);
    EXPECT_EQ(openButtons()[2]->getTag(), 3);
    EXPECT_FALSE(openButtons()[1]->getIsTouch());
    EXPECT_TRUE(openButtons()[0]->getIsTouch());
    // A portrait's tag does follow its cell: kPortraitTag plus 5 for cell 5.
    ASSERT_NE(formation()->getContent()->getChildByTag(TeamFormationLayer::kPortraitTag + 5), nullptr);
}

TEST_F(TeamFormationLayerTest, DropsSendAMoveOnlyOnAnotherOpenCell) {
    ASSERT_NE(openWith(formationState({formationEntry(10, {4, 5, 6})}, {placed(3001, 5)})), nullptr);
    // Twenty points left of and below the grid's corner, so no cell can be under the drop.
    const Point outside = formation()->getGridRect().origin - Point(20, 20);
    struct Case {
        const char* what;
        Point to;
    };
    // The shift of (3, 3) makes the first case a real drag that ends inside its own cell and not a
    // plain tap.
    for (const Case& c : {Case{"own cell", cellCentre(5) + Point(3, 3)}, Case{"outside the grid", outside},
                          Case{"closed cell", cellCentre(1)}}) {
        SCOPED_TRACE(c.what);
        drop(cellCentre(5), c.to);
        EXPECT_TRUE(moves().empty());
        // Looked up again on each pass, because the portrait may have been rebuilt since the last
        // drop.
        engine::Node* portrait = formation()->getContent()->getChildByTag(TeamFormationLayer::kPortraitTag + 5);
        ASSERT_NE(portrait, nullptr);
        // A drop that sends nothing puts the portrait back exactly on its cell, which also
        // prepares the start of the next case.
        EXPECT_EQ(portrait->getPosition(), formation()->getCell(5)->getPosition());
    }
    drop(cellCentre(5), cellCentre(6));
    // Team, formation, cell left and cell entered, in that order.
    EXPECT_EQ(moves(), (std::vector<std::vector<std::string>>{{"t1", "10", "5", "6"}}));
    // Every move reply is followed by the state.
    push(TeamFormationLayer::kMsgMove, R"({"m":{"status":0}})");
    EXPECT_TRUE(waitForCommand(TeamFormationLayer::kMsgState).has_value());
}

TEST_F(TeamFormationLayerTest, AStateDuringADragRebuildsAndTheDropStillCounts) {
    const std::string state = formationState({formationEntry(10, {4, 5, 6})}, {placed(3001, 5)});
    ASSERT_NE(openWith(state), nullptr);
    harness().stepFrames(1);
    const int finger = harness().press(cellCentre(5));
    harness().move(finger, cellCentre(5) + Point(10, 0));
    // The state replaces the portraits while the finger is down, so the node first grabbed is
    // gone. The drag has to go on by cell, not by the old node.
    push(TeamFormationLayer::kMsgState, state);
    harness().move(finger, cellCentre(4));
    engine::Node* rebuilt = formation()->getContent()->getChildByTag(TeamFormationLayer::kPortraitTag + 5);
    ASSERT_NE(rebuilt, nullptr);
    harness().release(finger, cellCentre(4));
    // The move starts from cell 5, where the finger went down, although the portrait was rebuilt
    // between press and release.
    EXPECT_EQ(moves(), (std::vector<std::vector<std::string>>{{"t1", "10", "5", "4"}}));

    // Emptied under the finger: the drag moves nothing and sends nothing.
    const int second = harness().press(cellCentre(5));
    push(TeamFormationLayer::kMsgState, formationState({formationEntry(10, {4, 5, 6})}, {}));
    harness().move(second, cellCentre(6));
    harness().release(second, cellCentre(6));
    EXPECT_TRUE(moves().empty());
}

TEST_F(TeamFormationLayerTest, ThreeFormationsDoNotScrollFourDo) {
    ASSERT_NE(openWith(formationState({formationEntry(10, {1}), formationEntry(11, {2}), formationEntry(12, {3})}, {})),
              nullptr);
    engine::TableView* list = formation()->getFormationList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->numberOfCells(), 3);
    // Three rows need no scrolling, so the list ignores touches; a fourth row turns them on.
    EXPECT_FALSE(list->isTouchEnabled());
    push(TeamFormationLayer::kMsgState, formationState({formationEntry(10, {1}), formationEntry(11, {2}),
                                                        formationEntry(12, {3}), formationEntry(13, {4})},
                                                       {}));
    // The table is refilled and not replaced, so the pointer taken earlier stays good for the
    // checks that follow.
    EXPECT_EQ(formation()->getFormationList(), list);
    EXPECT_EQ(list->numberOfCells(), 4);
    EXPECT_TRUE(list->isTouchEnabled());
}

TEST_F(TeamFormationLayerTest, PickingAFormationShowsIt) {
    ASSERT_NE(openWith(formationState({formationEntry(10, {1}), formationEntry(11, {2, 3})}, {})), nullptr);
    engine::TableViewCell* cell = formation()->getFormationList()->cellAtIndex(1);
    ASSERT_NE(cell, nullptr);
    auto* pick = testsupport::findFirstOf<BaseButton>(cell);
    ASSERT_NE(pick, nullptr);
    // The button carries the formation's id, not its row. Row 1 therefore asks for formation 11.
    EXPECT_EQ(pick->getID(), 11);
    ASSERT_TRUE(tap(pick));
    auto ask = waitForCommand(TeamFormationLayer::kMsgState);
    ASSERT_TRUE(ask.has_value());
    EXPECT_EQ(ask->args, (std::vector<std::string>{"t1", "11"}));
    push(TeamFormationLayer::kMsgState, formationState({formationEntry(10, {1}), formationEntry(11, {2, 3})}, {}));
    // The same two entries as before, but the picked id is now the one looked for. It matches
    // index 1, whose cells 2 and 3 give two open positions.
    EXPECT_EQ(formation()->getShownIndex(), 1);
    EXPECT_EQ(formation()->getOpenCount(), 2);
}

TEST_F(TeamFormationLayerTest, AKeptIndexPastAShorterListFallsBack) {
    ASSERT_NE(openWith(formationState({formationEntry(9, {}), formationEntry(8, {}), formationEntry(10, {1, 2})}, {})),
              nullptr);
    EXPECT_EQ(formation()->getShownIndex(), 2);
    push(TeamFormationLayer::kMsgState, formationState({formationEntry(7, {3})}, {}));
    // The new list lacks id 10, and the kept index 2 lies past its single entry. The choice falls
    // back to index 0, the one entry with one open position.
    EXPECT_EQ(formation()->getShownIndex(), 0);
    EXPECT_EQ(formation()->getOpenCount(), 1);
    push(TeamFormationLayer::kMsgState, formationState({}, {placed(3001, 5)}));
    // With no formation at all nothing is built, not even the portrait of a general who has a
    // place in the state.
    EXPECT_TRUE(openButtons().empty());
    EXPECT_EQ(formation()->getContent()->getChildByTag(TeamFormationLayer::kPortraitTag + 5), nullptr);
}

TEST_F(TeamFormationLayerTest, BadLocationsAndCellsPlaceNothing) {
    Json::Value entry = formationEntry(10, {1});
    // p2 holds the number 2 and p3 a string, and neither counts as open. The one position left is
    // cell 1 from the helper.
    entry["p2"] = 2;
    entry["p3"] = "open";
    // The locations 0, 10 and -1 lie just outside the cells 1 to 9.
    ASSERT_NE(openWith(formationState({entry}, {placed(3001, 0), placed(3002, 10), placed(3003, -1)})), nullptr);
    EXPECT_EQ(formation()->getOpenCount(), 1);
    for (engine::Node* child : formation()->getContent()->getChildren())
        EXPECT_LT(child->getTag(), TeamFormationLayer::kPortraitTag) << child->typeName();
}

TEST_F(TeamFormationLayerTest, TheUseButtonInUseAndItsSuccess) {
    ASSERT_NE(openWith(formationState({formationEntry(10, {1})}, {}, 1)), nullptr);
    BaseButton* use = formation()->getUseButton();
    ASSERT_NE(use, nullptr);
    EXPECT_EQ(use->getBtnName()->getString(), "当前使用阵型");
    EXPECT_FALSE(use->getIsTouch());
    push(TeamFormationLayer::kMsgState, formationState({formationEntry(10, {1})}, {}, 0));
    // The last argument of the state tells whether the formation is in use. The same button is
    // relabelled and takes touches again when it drops from 1 to 0.
    EXPECT_EQ(use->getBtnName()->getString(), "使用此阵出战");
    ASSERT_TRUE(tap(use));
    auto sentUse = waitForCommand(TeamFormationLayer::kMsgUse);
    ASSERT_TRUE(sentUse.has_value());
    EXPECT_EQ(sentUse->args, (std::vector<std::string>{"t1", "10"}));
    push(TeamFormationLayer::kMsgUse, R"({"m":{"status":2}})");
    // Status 2 is no success, so the screen stays. Status 1 closes it, reports the success and
    // brings the room back.
    ASSERT_NE(formation(), nullptr);
    push(TeamFormationLayer::kMsgUse, R"({"m":{"status":1}})");
    EXPECT_EQ(formation(), nullptr);
    EXPECT_EQ(toasts().back(), "使用阵法成功");
    EXPECT_TRUE(room()->isVisible());
}

TEST_F(TeamFormationLayerTest, ThePollRunsWhileHidden) {
    ASSERT_NE(openWith(formationState({formationEntry(10, {1})}, {})), nullptr);
    engine::NotificationCenter::getInstance()->postNotification("TeamFormationLayerHideOrShowMsg",
                                                                engine::String::create("0"));
    EXPECT_FALSE(formation()->isVisible());
    // Empties the log, so that the ask found below comes from the poll and not from the opening of
    // the screen.
    static_cast<void>(sent());
    SocketDataAndLoad::unlockMsg(-1);
    harness().step(5.2f);
    EXPECT_TRUE(waitForCommand(TeamFormationLayer::kMsgState, 10).has_value());
}

TEST_F(TeamFormationLayerTest, AnOpenPositionOpensTheInvitationsAndTheirLeavingRestoresTheScreens) {
    ASSERT_NE(openWith(formationState({formationEntry(10, {1})}, {})), nullptr);
    ASSERT_TRUE(tap(openButtons().at(0)));
    ASSERT_NE(invitations(), nullptr);
    // The screens stack: the invitations hide the formation, which already hides the room. Closing
    // the invitations brings back the formation alone.
    EXPECT_FALSE(formation()->isVisible());
    auto ask = waitForCommand(TeamInviteLayer::kMsgPlayers);
    ASSERT_TRUE(ask.has_value());
    EXPECT_EQ(ask->args, std::vector<std::string>{"1"});
    ASSERT_TRUE(tap(invitations()->getCloseButton()));
    EXPECT_EQ(invitations(), nullptr);
    EXPECT_TRUE(formation()->isVisible());
    EXPECT_FALSE(room()->isVisible());
}

TEST_F(TeamFormationLayerTest, TheRoomGoingClosesIt) {
    ASSERT_NE(openWith(formationState({formationEntry(10, {1})}, {})), nullptr);
    push(TeamMainLayer::kMsgRemoved, R"({"m":{"msg":"你已被移出"}})");
    harness().stepFrames(1);
    EXPECT_EQ(room(), nullptr);
    EXPECT_EQ(formation(), nullptr);
    static_cast<void>(sent());
    // The poll test sees an ask within 5.2 s, so 6 s is long enough for a timer that outlived the
    // screen to show itself.
    harness().step(6);
    for (const auto& c : sent()) EXPECT_NE(c.id, TeamFormationLayer::kMsgState);
}

TEST_F(TeamFormationLayerTest, The20013HandOverWithTheFormationDetail) {
    ASSERT_NE(openLeaderRoom(), nullptr);
    // The campaign's formation detail holds 20013 under the team formation.
    FormationDetailLayer* detail = FormationDetailLayer::create(nullptr, 1, nullptr);
    ASSERT_NE(detail, nullptr);
    // Hidden, but still in the tree and still holding the message until the formation screen takes
    // it over.
    detail->setVisible(false);
    hub()->addChild(detail);
    // It covers the room's buttons here: "队伍设置" pressed directly.
    SocketDataAndLoad::unlockMsg(-1);
    members()->pressBtn(members()->getHeaderButton(TeamListLayer::kSettingsId), 0);
    answer(TeamFormationLayer::kMsgState, formationState({formationEntry(10, {1})}, {}));
    ASSERT_NE(formation(), nullptr);
    // The baseline for dialog boxes. Neither answer to 20013 in this test may open one, so the
    // count is compared again at the very end.
    const std::size_t boxes = dialogs().size();
    push(TeamFormationLayer::kMsgAllDown, R"({"m":{"status":1}})");
    EXPECT_EQ(dialogs().size(), boxes);
    // The formation screen received the reply, as its own state request shows; the detail below
    // would have sent kShowMsg.
    auto ask = waitForCommand(TeamFormationLayer::kMsgState);
    ASSERT_TRUE(ask.has_value());
    push(TeamFormationLayer::kMsgState, formationState({formationEntry(10, {1})}, {}));
    ASSERT_TRUE(tap(formation()->getCloseButton()));
    EXPECT_EQ(formation(), nullptr);
    EXPECT_TRUE(room()->isVisible());
    // The room's own close button under the finger took no part in that touch.
    EXPECT_EQ(harness().findByType("TeamLeaveDialog"), nullptr);
    // Back to the detail below.
    SocketDataAndLoad::unlockMsg(-1);
    // The same reply as before, now with the formation closed. The detail has the message again
    // and answers with its own request.
    push(TeamFormationLayer::kMsgAllDown, R"({"m":{"status":1}})");
    auto detailAsks = waitForCommand(FormationDetailLayer::kShowMsg);
    ASSERT_TRUE(detailAsks.has_value());
    EXPECT_EQ(detailAsks->args, std::vector<std::string>{"1"});
    EXPECT_EQ(dialogs().size(), boxes);
}

} // namespace
