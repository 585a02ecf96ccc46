// The bag over the real link to the fake game server: signed requests with
// the arguments the server expects, replies from the devserver's fixtures,
// and an error reply that is toasted while the list stays as it was.
#include "pack/EquipmentLayer.h"

#include "engine/labels/LabelTTF.h"
#include "pack/SellEquipmentLayer.h"
#include "socket/GameCommand.h"
#include "support/GameFixtures.h"
#include "support/GameScreenFixture.h"

namespace {

class BagLinkTest : public testsupport::GameScreenTest {
protected:
    std::vector<testsupport::ReceivedCommand> sentOf(int id) {
        std::vector<testsupport::ReceivedCommand> out;
        for (const auto& c : sent(6))
            if (c.id == id) out.push_back(c);
        return out;
    }
};

TEST_F(BagLinkTest, TheListAndASaleTravelSignedAndAnErrorLeavesTheListAsItWas) {
    EquipmentLayer* tab = EquipmentLayer::create();
    ASSERT_NE(tab, nullptr);
    hub()->addChild(tab);
    auto list = sentOf(39100);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_TRUE(list[0].signatureValid);
    EXPECT_EQ(list[0].args, (std::vector<std::string>{"0", "0", "9999"}));
    push(39100, testsupport::fixtureReply(39100));
    ASSERT_EQ(tab->getRows().count(), 6);
    EXPECT_EQ(tab->getCapacityLabel()->getString(), "6/40");

    tab->waitPackUpgradeMsg(engine::String::create("5002"));
    auto upgrade = sentOf(39110);
    ASSERT_EQ(upgrade.size(), 1u);
    EXPECT_EQ(upgrade[0].args, std::vector<std::string>{"5002"});
    pushError(39110, "铜币不足");
    EXPECT_EQ(toasts(), std::vector<std::string>{"铜币不足"});
    EXPECT_TRUE(sentOf(39100).empty());
    EXPECT_EQ(tab->getRows().count(), 6);

    SellEquipmentLayer* sale = SellEquipmentLayer::create();
    hub()->addChild(sale);
    ASSERT_EQ(sentOf(39111).size(), 1u);
    push(39111, testsupport::fixtureReply(39111));
    sale->sendSellPackMsg(GameCommand::args({"5003,5002"}));
    auto sold = sentOf(39112);
    ASSERT_EQ(sold.size(), 1u);
    EXPECT_TRUE(sold[0].signatureValid);
    EXPECT_EQ(sold[0].args, std::vector<std::string>{"5003,5002"});
}

} // namespace
