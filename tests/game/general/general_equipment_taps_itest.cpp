// The general detail's buttons by taps, against the fixtures: with the
// pictures at their stand-in size the rank-up button lies under the hat
// slot, and a tap there opens the slot's list alone.
#include "general/GeneralEquipmentLayer.h"

#include "GameMainLayer.h"
#include "game/general/GeneralsLinkTestSupport.h"
#include "general/EquipmentListLayer.h"
#include "general/General.h"
#include "general/GeneralAndDraugListBar.h"
#include "support/NodeQuery.h"
#include "ui/BaseButton.h"

namespace {

using generaltest::GeneralsLinkTest;

TEST_F(GeneralsLinkTest, ATapOnTheHatSlotOpensItsListAndNotTheTrainingOverIt) {
    closeNoticeBoard();
    BaseButton* generalsButton = BaseButton::create();
    generalsButton->setID(2);
    GameMainLayer::getInstance()->sendUserInit(generalsButton, BaseButton::kButtonEvent);
    auto* screen = dynamic_cast<General*>(MainMenuLayer::getTopLayer());
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(tickUntil([&] { return screen->getRowCount() > 0 && unlocked(); }));
    ASSERT_TRUE(tap(screen->rowAt(0)->getPortrait()));
    auto* detail = dynamic_cast<GeneralEquipmentLayer*>(MainMenuLayer::getTopLayer());
    ASSERT_NE(detail, nullptr);
    ASSERT_TRUE(tickUntil([&] { return detail->getSlotButton(7) != nullptr && unlocked(); }));

    // The point of the case found: the hat slot, with the rank-up button under it.
    const engine::Point at(20, 390);
    ASSERT_TRUE(testsupport::worldBoundingBox(detail->getSlotButton(7)).containsPoint(at));
    ASSERT_TRUE(testsupport::worldBoundingBox(detail->getTrainingButton(GeneralEquipmentLayer::kRankUpId))
                    .containsPoint(at));
    harness().stepFrames(1);
    harness().tap(at);
    ASSERT_TRUE(tickUntil([&] { return !received(39107).empty() && unlocked(); }));
    EXPECT_EQ(received(39107).back().args, (std::vector<std::string>{"3001", "7"}));
    EXPECT_TRUE(received(23005).empty());
    EXPECT_NE(dynamic_cast<EquipmentListLayer*>(MainMenuLayer::getTopLayer()), nullptr);
    EXPECT_EQ(harness().findByType("GeneralMainLayer"), nullptr);

    // Where the rank-up button lies alone it still opens the training.
    MainMenuLayer::removeLayer(MainMenuLayer::getTopLayer());
    const engine::Rect rankUp =
        testsupport::worldBoundingBox(detail->getTrainingButton(GeneralEquipmentLayer::kRankUpId));
    auto underASlot = [detail](const engine::Point& p) {
        for (int slot = 1; slot <= 8; ++slot) {
            BaseButton* b = detail->getSlotButton(slot);
            if (b && testsupport::worldBoundingBox(b).containsPoint(p)) return true;
        }
        return false;
    };
    engine::Point alone(-1, -1);
    for (const engine::Point& p : {engine::Point(rankUp.getMaxX() - 2, rankUp.getMidY()),
                                   engine::Point(rankUp.getMidX(), rankUp.getMinY() + 2),
                                   engine::Point(rankUp.getMaxX() - 2, rankUp.getMinY() + 2)}) {
        if (!underASlot(p)) {
            alone = p;
            break;
        }
    }
    ASSERT_GE(alone.x, 0);
    harness().stepFrames(1);
    harness().tap(alone);
    ASSERT_TRUE(tickUntil([&] { return harness().findByType("GeneralMainLayer") != nullptr && unlocked(); }));
    EXPECT_EQ(received(39107).size(), 1u);
}

} // namespace
