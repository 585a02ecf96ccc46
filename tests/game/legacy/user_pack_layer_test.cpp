// The singleton bag: one screen while it lives, the grid of five pieces a
// row with at least three rows shown from the top, a type tab's new grid,
// the popup of a piece and the slot purchase.
#include "legacy/UserPackLayer.h"

#include "engine/sprites/Sprite.h"
#include "engine/views/ScrollView.h"
#include "game/legacy/LegacyScreenTest.h"
#include "legacy/BuyPackDialog.h"
#include "legacy/UserPackInfoLayer.h"
#include "pack/EquipButton.h"
#include "pack/EquipmentInfo.h"
#include "socket/SocketDataAndLoad.h"
#include "ui/RadioButton.h"
#include "ui/RadioViewLayer.h"

namespace {

using legacytest::jsonText;

// Builds the body of a 39100 reply with n pieces, ids counting up from 800. The used count is a
// separate argument, so the capacity label can be checked apart from the length of the list, while
// the total stays at 40 slots.
std::string piecesOf(int n, int used = 3) {
    Json::Value b;
    b["m"]["usesize"] = used;
    b["m"]["storesize"] = 40;
    // Set before the loop so that n = 0 still sends an empty list instead of leaving the key out.
    b["m"]["storehousedto"] = Json::Value(Json::arrayValue);
    for (int i = 0; i < n; ++i) {
        Json::Value r;
        r["id"] = 800 + i;
        r["pic"] = "p" + std::to_string(i);
        r["name"] = "甲" + std::to_string(i);
        r["quality"] = 3;
        b["m"]["storehousedto"].append(r);
    }
    return jsonText(b);
}

// Each test starts with the singleton screen opened and its content cached. The cached pointer
// goes stale once a tab callback swaps the content, so tests that do this compare it with
// screen->getContent().
class UserPackLayerTest : public legacytest::LegacyTest {
protected:
    void SetUp() override {
        LegacyTest::SetUp();
        screen = open(UserPackLayer::getInstance());
        ASSERT_NE(screen, nullptr);
        content = screen->getContent();
        ASSERT_NE(content, nullptr);
    }
    // Null until a reply has built a grid. buttons() dereferences the result unchecked, so call it
    // after a 39100 reply.
    engine::Node* container() { return content->getGrid() ? content->getGrid()->getContainer() : nullptr; }
    std::vector<EquipButton*> buttons() {
        // Kept in child order, which the tests index as the order of the reply. The cast skips the
        // empty-cell pictures in the same container.
        std::vector<EquipButton*> out;
        for (engine::Node* c : container()->getChildren())
            if (auto* b = dynamic_cast<EquipButton*>(c)) out.push_back(b);
        return out;
    }
    UserPackLayer* screen = nullptr;
    UserPackInfoLayer* content = nullptr;
};

TEST_F(UserPackLayerTest, RowsOfFiveFromTheTop) {
    // SetUp only opened the screen, so this request was sent by the opening itself, for type 0.
    EXPECT_EQ(lastArgs(39100), (std::vector<std::string>{"0", "0", "100"}));
    EXPECT_EQ(UserPackLayer::getInstance(), screen);
    struct Case {
        int pieces, rows;
    };
    // No pieces and 4 pieces fall back to the minimum of three rows, 15 fill three exactly and 16
    // start a fourth.
    for (const Case& c : {Case{0, 3}, Case{15, 3}, Case{16, 4}, Case{4, 3}}) {
        replyWith(39100, piecesOf(c.pieces, c.pieces));
        EXPECT_EQ(text(content->getCapacityLabel()), std::to_string(c.pieces) + "/40");
        ASSERT_NE(content->getGrid(), nullptr);
        // Cells without a piece show the blank picture: 16 pieces in four rows leave 5 * 4 - 16 =
        // 4 of them, no pieces leave 15.
        EXPECT_EQ(count(content, "image:0002_0008.png"), static_cast<std::size_t>(5 * c.rows - c.pieces)) << c.pieces;
        EXPECT_EQ(buttons().size(), static_cast<std::size_t>(c.pieces));
        // The expected offset below follows from this height and a view 275 high: four rows are
        // 340, giving -65, and three are 255, giving +20.
        EXPECT_FLOAT_EQ(container()->getContentSize().height, 85.0f * c.rows) << c.pieces;
        // Opened at its first row.
        EXPECT_FLOAT_EQ(content->getGrid()->getContentOffset().y, -(85.0f * c.rows - 275)) << c.pieces;
        // One grid at a time.
        std::size_t grids = 0;
        // Each match adds one. The same content has taken several replies by now, so a grid left
        // from an earlier one would be counted too.
        for (engine::Node* n : content->getChildren()) grids += dynamic_cast<engine::ScrollView*>(n) != nullptr;
        EXPECT_EQ(grids, 1u);
    }
    // 16 pieces: the last alone at the left of the fourth row.
    replyWith(39100, piecesOf(16));
    const std::vector<EquipButton*> all = buttons();
    ASSERT_EQ(all.size(), 16u);
    EXPECT_FLOAT_EQ(all[0]->getPositionX(), 10);
    // Columns are 59 apart from x = 10, so the fifth piece is at 246 and index 15 wraps back to
    // 10.
    EXPECT_FLOAT_EQ(all[4]->getPositionX(), 10 + 4 * 59);
    EXPECT_FLOAT_EQ(all[15]->getPositionX(), 10);
    // The y axis points up, so a later row has the smaller y.
    EXPECT_LT(all[15]->getPositionY(), all[10]->getPositionY());
    EXPECT_GT(all[0]->getPositionY(), all[5]->getPositionY());
    EXPECT_EQ(all[3]->getImageName(), "p3.jpg");
    // A negative count is also held to the three-row minimum.
    EXPECT_EQ(UserPackInfoLayer::rowCount(-2), 3);
    // Neither a picture name with a path in it nor an entry that is no object drops a piece: both
    // get a button, and the first shows the placeholder picture.
    replyWith(39100, R"({"m":{"storehousedto":[{"pic":"../p"},7]}})");
    ASSERT_EQ(buttons().size(), 2u);
    EXPECT_EQ(buttons()[0]->getImageName(), "missing.jpg");
}

TEST_F(UserPackLayerTest, ATypeTabAPieceAndASlot) {
    replyWith(39100, piecesOf(12));
    BaseButton* armour = nullptr;
    for (engine::Node* n : testsupport::findAll(content, [](const engine::Node* n) {
             return dynamic_cast<const RadioButton*>(n) != nullptr;
         }))
        if (static_cast<BaseButton*>(n)->getID() == 2) armour = static_cast<BaseButton*>(n);
    ASSERT_NE(armour, nullptr);
    ASSERT_TRUE(tapAfterFrame(armour));
    EXPECT_EQ(content->getType(), 2);
    EXPECT_EQ(lastArgs(39100), (std::vector<std::string>{"2", "0", "100"}));
    engine::ScrollView* before = content->getGrid();
    // Held so that its parent can still be read after the reply has replaced it.
    keep(before);
    replyWith(39100, piecesOf(2));
    EXPECT_NE(content->getGrid(), before);
    EXPECT_EQ(before->getParent(), nullptr);
    EXPECT_EQ(buttons().size(), 2u);

    ASSERT_TRUE(tapAfterFrame(buttons()[1]));
    EquipmentInfo* popup = testsupport::findFirstOf<EquipmentInfo>(content);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getZOrder(), UserPackInfoLayer::kPopupZ);
    popup->removeFromParentAndCleanup(true);

    // The purchase takes two exchanges: the 39102 reply opens the dialog, its sure button sends
    // 39103 and closes it, and the 39103 reply updates the label without a new list.
    replyWith(39102, R"({"m":{"cost":0}})");
    auto* dialog = dynamic_cast<BuyPackDialog*>(MainMenuLayer::getTopLayer());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(content->getSlotDialog(), dialog);
    ASSERT_TRUE(tapAfterFrame(dialog->getSureButton()));
    EXPECT_EQ(lastArgs(39103), std::vector<std::string>{"1"});
    EXPECT_EQ(MainMenuLayer::getTopLayer(), screen);
    replyWith(39103, R"({"m":{"usesize":2,"storesize":41}})");
    EXPECT_EQ(text(content->getCapacityLabel()), "2/41");
}

TEST_F(UserPackLayerTest, TheSingleTabAndTheInstanceGoWithTheScreen) {
    // The single tab starts selected: pressing it changes nothing.
    clearSent();
    RadioButton* tab = nullptr;
    // Strips are looked for among the screen's direct children, so the type tabs inside the
    // content are not picked by mistake.
    for (engine::Node* c : screen->getChildren())
        if (auto* strip = dynamic_cast<RadioViewLayer*>(c)) tab = testsupport::findFirstOf<RadioButton>(strip);
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(tab->getBtnName()->getString(), "装 备");
    // Keeping the old content alive also means a new one cannot get the same address, which the
    // pointer comparisons below depend on.
    keep(content);
    ASSERT_TRUE(tapAfterFrame(tab));
    EXPECT_EQ(screen->getContent(), content);
    EXPECT_TRUE(commands(39100).empty());
    // Tab 0 called back makes a new content that asks for type 0.
    screen->radioUIBtnCallBack(tab, 0);
    EXPECT_NE(screen->getContent(), content);
    EXPECT_EQ(lastArgs(39100), (std::vector<std::string>{"0", "0", "100"}));
    harness().step(0.05f);
    // The old content is still alive here, yet replies must go to the new one.
    EXPECT_EQ(SocketDataAndLoad::findMsgObj(39100), screen->getContent());

    // Taking the screen off must drop its reply handlers even though the test's reference keeps
    // the object itself alive.
    MainMenuLayer::removeLayer(screen);
    for (int id : {39100, 39102, 39103}) EXPECT_EQ(SocketDataAndLoad::findMsgObj(id), nullptr) << id;
    // Still held by the test: the same screen.
    EXPECT_EQ(UserPackLayer::getInstance(), screen);
    // Lets go of the test's hold on the screen. The pointer is cleared because it must not be used
    // afterwards.
    forget(screen);
    screen = nullptr;
    UserPackLayer* next = UserPackLayer::getInstance();
    ASSERT_NE(next, nullptr);
    keep(next);
    EXPECT_EQ(next->getParent(), nullptr);
    EXPECT_NE(next->getContent(), nullptr);
}

} // namespace
