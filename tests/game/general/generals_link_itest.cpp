// The generals screens over the real link to the fake game server, which
// answers from the devserver's fixtures: the home screen's generals button,
// a general's detail, an error reply to the lock, a treasure taken off, and
// the list asked again when the detail closes. Every request is signed and
// carries the arguments the server expects.
#include "general/General.h"

#include "GameMainLayer.h"
#include "engine/views/TableView.h"
#include "game/general/GeneralsLinkTestSupport.h"
#include "general/EquipmentListLayer.h"
#include "general/EquipmentPopupDialog.h"
#include "general/GeneralAndDraugListBar.h"
#include "general/GeneralEquipmentLayer.h"
#include "support/NodeQuery.h"
#include "ui/BaseButton.h"
#include "ui/GameMessBox.h"

namespace {

using generaltest::GeneralsLinkTest;

TEST_F(GeneralsLinkTest, FromTheHomeScreenToATreasureTakenOffAndBack) {
    GeneralEquipmentLayer* detail = openFirstGeneral();
    ASSERT_NE(detail, nullptr);
    auto* screen = testsupport::findFirstOf<General>(hub());
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(received(23001).size(), 1u);
    EXPECT_TRUE(received(23001)[0].signatureValid);
    EXPECT_TRUE(received(23001)[0].args.empty());
    ASSERT_EQ(received(23004).size(), 1u);
    EXPECT_EQ(received(23004)[0].args, std::vector<std::string>{"3001"});
    EXPECT_TRUE(received(23004)[0].signatureValid);

    // A refused lock is toasted and the lock stays as it was.
    server.setAnswer(23031, R"({"m":{"message":"武将已上阵，不能操作"}})", 1);
    ASSERT_TRUE(tap(detail->getLockButton()));
    ASSERT_TRUE(tickUntil([&] { return !toasts().empty() && unlocked(); }));
    EXPECT_EQ(toasts().back(), "武将已上阵，不能操作");
    EXPECT_EQ(received(23031).back().args, std::vector<std::string>{"3001"});
    EXPECT_FALSE(detail->isLocked());
    // The toast takes the next touch: tapped away.
    ASSERT_TRUE(tap(testsupport::findFirstOf<GameMessBox>(link())));

    ASSERT_TRUE(tap(detail->getSlotButton(8)));
    auto* popup = dynamic_cast<EquipmentPopupDialog*>(MainMenuLayer::getTopLayer());
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(tap(popup->getButton(EquipmentPopupDialog::kUndressId)));
    ASSERT_TRUE(tickUntil([&] { return received(23004).size() == 2 && unlocked(); }));
    ASSERT_EQ(received(39109).size(), 1u);
    EXPECT_EQ(received(39109)[0].args, (std::vector<std::string>{"3001", "5010"}));
    EXPECT_TRUE(received(39109)[0].signatureValid);

    MainMenuLayer::removeLayer(detail);
    ASSERT_TRUE(tickUntil([&] { return received(23001).size() == 2 && screen->getRowCount() == 7 && unlocked(); }));
}

// Each slot's list holds the items of its kind: the hat slot (empty) asks for
// its list at once, the clothes slot through its popup's "更换".
TEST_F(GeneralsLinkTest, EachSlotListsTheItemsOfItsKind) {
    const struct {
        int slot;
        bool worn;
        const char* item;  // one of the slot's kind
        int selected;      // what the slot holds
    } cases[] = {{7, false, "紫金冠", EquipmentListLayer::kNone}, {2, true, "明光铠", 5009}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slot);
        // From the home screen each time: the bottom menu's home entry.
        ASSERT_TRUE(tap(hub()->getEntry(MainMenuLayer::kHome)));
        ASSERT_TRUE(tickUntil([&] { return unlocked(); }));
        GeneralEquipmentLayer* detail = openFirstGeneral();
        ASSERT_NE(detail, nullptr);
        ASSERT_TRUE(tap(detail->getSlotButton(c.slot)));
        if (c.worn) {
            auto* popup = dynamic_cast<EquipmentPopupDialog*>(MainMenuLayer::getTopLayer());
            ASSERT_NE(popup, nullptr);
            ASSERT_TRUE(tap(popup->getButton(EquipmentPopupDialog::kChangeId)));
        }
        EquipmentListLayer* list = nullptr;
        ASSERT_TRUE(tickUntil([&] {
            list = dynamic_cast<EquipmentListLayer*>(MainMenuLayer::getTopLayer());
            return list && unlocked();
        }));
        EXPECT_EQ(received(39107).back().args, (std::vector<std::string>{"3001", std::to_string(c.slot)}));
        EXPECT_NE(testsupport::findByText(list, c.item), nullptr);
        EXPECT_EQ(testsupport::findByText(list, "青釭剑"), nullptr) << "no weapon";
        EXPECT_EQ(list->getSelectedId(), c.selected);
    }
}

} // namespace
