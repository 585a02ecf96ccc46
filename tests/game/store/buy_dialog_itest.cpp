// A purchase through the dialog against the fake game server: the signed
// command, the busy lock and the reply reaching the opener.
#include "store/BuyDialog.h"

#include "support/OfflineHubTest.h"
#include "support/GameScreenFixture.h"

namespace {

using testsupport::Opener;

class BuyDialogLinkTest : public testsupport::GameScreenTest {
protected:
    bool startsWithHub() const override { return false; }
};

TEST_F(BuyDialogLinkTest, ConfirmSendsThePurchaseAndTheReplyReachesTheOpener) {
    Opener* opener = Opener::create();
    link()->addChild(opener);
    BuyDialog* dialog = BuyDialog::create(39001, 5, opener, nullptr, msg_selector(Opener::onReply), 10, 0);
    ASSERT_NE(dialog, nullptr);
    // Kept past its closing, to be asked where it is.
    dialog->retain();
    link()->addChild(dialog);
    harness().step(0.1f);
    std::vector<int> statuses;
    opener->onMessage = [&](InputMessage* msg) {
        statuses.push_back(jsonInt(msg->value, {"m", "status"}));
        dialog->removeFromParentAndCleanup(true);
    };

    ASSERT_TRUE(harness().tapNode(dialog->getAddButton()));
    ASSERT_TRUE(harness().tapNode(dialog->getOkButton()));
    EXPECT_EQ(link()->getLockedId(), 39302);
    std::vector<testsupport::ReceivedCommand> commands = sent();
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].id, 39302);
    EXPECT_TRUE(commands[0].signatureValid);
    EXPECT_EQ(commands[0].args, (std::vector<std::string>{"39001", "2"}));

    push(39302, R"({"m":{"status":1,"count":6,"buyLimitCount":8}})");
    EXPECT_EQ(statuses, std::vector<int>{1});
    EXPECT_EQ(dialog->getParent(), nullptr);
    EXPECT_EQ(link()->getLockedId(), -1);
    // A late second answer finds no handler and changes nothing.
    push(39302, R"({"m":{"status":1}})");
    EXPECT_EQ(statuses, std::vector<int>{1});
    dialog->release();
}

} // namespace
