// A package of the recharge list goes to the platform bridge: the order on
// the fake game platform carries the package's price, and the shell's
// "buyGold" in a real JVM gets the order. During the first-recharge offer a
// package other than the first goes through the offer dialog.
#include "store/RechargeLayer.h"

#include "MainMenuLayer.h"
#include "base/GlobalData.h"
#include "base/JsonRead.h"
#include "engine/views/TableViewCell.h"
#include "socket/InputMessage.h"
#include "store/FirstRechargeLayer.h"
#include "store/RechargeSprite.h"
#include "support/FakeGameServer.h"
#include "support/FakePlatformFixture.h"
#include "support/NodeQuery.h"

namespace {

using testsupport::FakeGameServer;
using testsupport::FakePlatformTest;

// Buys packages along the whole way from a tap on a row to the order on the fake platform and the
// shell's call in a JVM. SetUp connects the link to a local game server and opens the recharge
// list; answer delivers the package list, tap presses a button and ordered returns the amount and
// the shell's calls as one string. Call ordered once after each purchase, because m_orders
// remembers how many orders have already been taken.
const char* const kList =
    R"({"m":{"isFirst":%d,"chargeList":[{"id":11,"gold":2000,"rmb":200},{"id":12,"gold":600,"rmb":60},
        {"id":13,"gold":300,"rmb":30}]}})";

class RechargePaymentTest : public FakePlatformTest {
protected:
    void SetUp() override {
        FakePlatformTest::SetUp();
        ASSERT_TRUE(useJvm());
        GlobalData::setUserId(1024);
        link()->connect("127.0.0.1", game.port());
        link()->addChild(MainMenuLayer::getInstance());
        screen = RechargeLayer::create();
        ASSERT_NE(screen, nullptr);
        MainMenuLayer::addLayer(screen, true);
        harness().step(0.1f);
        SocketDataAndLoad::unlockMsg(-1);
    }
    void answer(int isFirst) {
        // The filled list is under 200 characters, so snprintf does not cut it off.
        char body[512];
        std::snprintf(body, sizeof body, kList, isFirst);
        Json::Value value;
        jsonParse(body, value);
        InputMessage* msg = InputMessage::CreateInputMessage(RechargeLayer::kListMsg, value, 0, 0);
        SocketDataAndLoad::onIntputMssage(msg);
        // The message is ours from its creation, so it is released once it has been delivered.
        msg->release();
        harness().step(0.05f);
    }
    BaseButton* buyButton(int package) {
        engine::TableView* table = screen->getTable();
        // Counting back from the last cell makes package 0 the top row, even when empty cells fill
        // the table below the packages.
        engine::TableViewCell* cell = table->cellAtIndex(table->numberOfCells() - 1 - package);
        RechargeSprite* row = cell ? testsupport::findFirstOf<RechargeSprite>(cell) : nullptr;
        return row ? row->getBuyButton() : nullptr;
    }
    void tap(engine::Node* node) {
        ASSERT_TRUE(harness().tapNode(node));
        harness().step(0.05f);
    }
    FirstRechargeLayer* offer() { return dynamic_cast<FirstRechargeLayer*>(MainMenuLayer::getTopLayer()); }
    // The amount of the next order and the shell's call for it.
    std::string ordered() {
        // The wait is for a running total: the second purchase needs two orders, so the first one
        // cannot satisfy it.
        if (!platform().waitForRequests("falMe/init", m_orders + 1)) return "no order";
        ++m_orders;
        if (!stepUntil([this] { return platform().inFlight() == 0; })) return "the order was not answered";
        std::string calls;
        // The shell's calls may arrive over several steps, so they are collected until buyGold
        // turns up. That is why rtnActivity() stands before it in the expected strings.
        const bool handedOver = stepUntil([&] {
            calls += javaCalls();
            return calls.find("buyGold") != std::string::npos;
        }, std::chrono::milliseconds(3000));
        if (!handedOver) return "no buyGold: " + calls;
        return platform().requests("falMe/init").back().field("amount") + " " + calls;
    }

    FakeGameServer game;
    RechargeLayer* screen = nullptr;

private:
    std::size_t m_orders = 0;
};

TEST_F(RechargePaymentTest, TheOfferProposesTheFirstPackageOrKeepsTheTappedOne) {
    answer(1);
    ASSERT_NE(buyButton(2), nullptr);
    tap(buyButton(2));
    ASSERT_NE(offer(), nullptr);
    // Opening the offer must not place an order yet; only its buttons do.
    EXPECT_EQ(platform().count("falMe/init"), 0u);
    tap(offer()->getButton(FirstRechargeLayer::kFirstPackageTag));
    EXPECT_EQ(offer(), nullptr);
    // The tapped package costs 30, but the offer's first-package button orders the first one, at
    // 200.
    EXPECT_EQ(ordered(), "200 rtnActivity()\nbuyGold(DEV0000001|1|falme|200)");

    // No new list has arrived since, so isFirst is still 1 and the offer appears again.
    tap(buyButton(2));
    ASSERT_NE(offer(), nullptr);
    tap(offer()->getButton(FirstRechargeLayer::kTappedTag));
    EXPECT_EQ(ordered(), "30 rtnActivity()\nbuyGold(DEV0000001|1|falme|30)");

    // The first package is bought at once.
    tap(buyButton(0));
    EXPECT_EQ(offer(), nullptr);
    EXPECT_EQ(ordered(), "200 rtnActivity()\nbuyGold(DEV0000001|1|falme|200)");
}

TEST_F(RechargePaymentTest, WithoutTheOfferEveryPackageIsBoughtAtOnce) {
    answer(0);
    // The second package would open the offer if isFirst were 1.
    tap(buyButton(1));
    EXPECT_EQ(offer(), nullptr);
    EXPECT_EQ(ordered(), "60 rtnActivity()\nbuyGold(DEV0000001|1|falme|60)");
}

} // namespace
