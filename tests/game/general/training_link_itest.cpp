// Training over the real link to the fake game server, which answers from
// the devserver's fixtures: from a general's detail into level-up, three
// cards fed after the warning with the result dialog, a break-out roll
// replaced, and a rank-up whose show closes training onto the detail of
// the new general. Every request is signed and carries what the server
// expects.
#include "general/GeneralMainLayer.h"

#include "engine/director/Director.h"
#include "engine/nodes/Scene.h"
#include "general/BreakOutLayer.h"
#include "general/EvolveLayer.h"
#include "general/GeneralEquipmentLayer.h"
#include "general/GeneralUpgradeLayer.h"
#include "general/GeneralUpgradeListBar.h"
#include "general/PromoteLayer.h"
#include "general/SuccessDialog.h"
#include "game/general/GeneralsLinkTestSupport.h"
#include "support/NodeQuery.h"
#include "ui/GeneralNotioceDialog.h"
#include "ui/RadioButton.h"

namespace {

class TrainingLinkTest : public generaltest::GeneralsLinkTest {
protected:
    // The last command of id was signed and carried args.
    void expectSent(long long id, const std::vector<std::string>& args) {
        const auto all = received(id);
        ASSERT_FALSE(all.empty()) << id;
        EXPECT_TRUE(all.back().signatureValid) << id;
        EXPECT_EQ(all.back().args, args) << id;
    }
    template <class T>
    static T* top() {
        return dynamic_cast<T*>(MainMenuLayer::getTopLayer());
    }
};

TEST_F(TrainingLinkTest, FromTheDetailThroughEveryTab) {
    ASSERT_TRUE(closeNoticeBoard());
    GeneralEquipmentLayer* detail = GeneralEquipmentLayer::create();
    ASSERT_NE(detail, nullptr);
    detail->setGeneralID(3001);
    MainMenuLayer::addLayer(detail, true);
    ASSERT_TRUE(tickUntil([&] { return detail->getTrainingButton(1) != nullptr && unlocked(); }));

    // Level-up: the general, the picker of 23021, three cards ticked.
    ASSERT_TRUE(tap(detail->getTrainingButton(GeneralEquipmentLayer::kLevelUpId)));
    auto* training = top<GeneralMainLayer>();
    ASSERT_NE(training, nullptr);
    auto* levelUp = dynamic_cast<PromoteLayer*>(training->getContent());
    ASSERT_NE(levelUp, nullptr);
    ASSERT_TRUE(tickUntil([&] { return levelUp->getPortrait() != nullptr && unlocked(); }));
    expectSent(23020, {"3001"});
    ASSERT_TRUE(tap(levelUp->getSelectButton()));
    ASSERT_TRUE(tickUntil([&] { return top<GeneralUpgradeLayer>() != nullptr && unlocked(); }));
    GeneralUpgradeLayer* picker = top<GeneralUpgradeLayer>();
    expectSent(23021, {"3001"});
    ASSERT_EQ(picker->getShownCount(), 4);
    ASSERT_TRUE(tap(picker->getAllButton()));
    ASSERT_TRUE(tap(picker->getEnsureButton()));
    ASSERT_TRUE(tickUntil([&] { return levelUp->getWarn() == 1 && unlocked(); }));
    expectSent(23022, {"3004,3005,3006,3010"});

    // The warning, then the feeding, its animation and the result.
    ASSERT_TRUE(tap(levelUp->getPromoteButton()));
    auto* warning = top<GeneralNotioceDialog>();
    ASSERT_NE(warning, nullptr);
    ASSERT_TRUE(tap(warning->getSureButton()));
    ASSERT_TRUE(tickUntil([&] { return received(23020).size() == 2 && unlocked(); }));
    expectSent(23023, {"3001", "3004,3005,3006,3010"});
    ASSERT_TRUE(tickUntil([&] { return testsupport::findFirstOf<SuccessDialog>(link()) != nullptr; }));
    EXPECT_FALSE(levelUp->isBusy());
    ASSERT_TRUE(tap(testsupport::findFirstOf<SuccessDialog>(link())->getCloseButton()));

    // Break-out: a roll in the free mode, replaced.
    ASSERT_TRUE(tap(training->getTabButton(GeneralMainLayer::kBreakOutTab)));
    auto* breakOut = dynamic_cast<BreakOutLayer*>(training->getContent());
    ASSERT_NE(breakOut, nullptr);
    ASSERT_TRUE(tickUntil([&] { return breakOut->getCap() == 50 && unlocked(); }));
    expectSent(23008, {"3001"});
    ASSERT_TRUE(tap(breakOut->getModeButton(0)));
    ASSERT_TRUE(tap(breakOut->getButton(BreakOutLayer::kRollId)));
    ASSERT_TRUE(tickUntil([&] { return breakOut->getNewBonus(0) == 50 && unlocked(); }));
    expectSent(23009, {"3001", "0"});
    ASSERT_TRUE(tap(breakOut->getButton(BreakOutLayer::kReplaceId)));
    ASSERT_TRUE(tickUntil([&] { return breakOut->getCurrentBonus(0) == 50 && unlocked(); }));
    expectSent(23010, {"3001", "1"});

    // Rank-up: the match, the start, the show, then the detail of 3201.
    ASSERT_TRUE(tap(training->getTabButton(GeneralMainLayer::kRankUpTab)));
    auto* rankUp = dynamic_cast<EvolveLayer*>(training->getContent());
    ASSERT_NE(rankUp, nullptr);
    ASSERT_TRUE(tickUntil([&] { return rankUp->getMainPicture() == "zhaoyun" && unlocked(); }));
    expectSent(23005, {"3001"});
    ASSERT_TRUE(tap(rankUp->getButton(EvolveLayer::kMatchId)));
    ASSERT_TRUE(tickUntil([&] { return rankUp->bothFilled() && unlocked(); }));
    expectSent(23011, {"3001"});
    ASSERT_TRUE(tap(rankUp->getButton(EvolveLayer::kStartId)));
    ASSERT_TRUE(tickUntil([&] { return link()->getChildByTag(EvolveLayer::kBlockerTag) != nullptr; }));
    expectSent(23007, {"3001", "3101", "3102"});
    ASSERT_TRUE(tickUntil([&] { return MainMenuLayer::getTopLayer() == detail && unlocked(); }, 400));
    EXPECT_EQ(link()->getChildByTag(EvolveLayer::kBlockerTag), nullptr);
    EXPECT_EQ(detail->getGeneralID(), 3201);
    ASSERT_TRUE(tickUntil([&] { return received(23004).size() >= 3 && unlocked(); }));
    expectSent(23004, {"3201"});
}

} // namespace
