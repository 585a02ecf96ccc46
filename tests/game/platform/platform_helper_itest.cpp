// The platform helper against the fake platform: the version check with its
// notices, the payment order and its hand-off to the shell's "buyGold", and
// the pay messages of the game server.
#include <gtest/gtest.h>

#include "base/GlobalData.h"
#include "engine/base/Values.h"
#include "engine/labels/LabelTTF.h"
#include "engine/nodes/Layer.h"
#include "login/LoginBackLayer.h"
#include "platform/PlatformHelper.h"
#include "socket/InputMessage.h"
#include "support/FakeGameServer.h"
#include "support/FakePlatformRoad.h"
#include "support/NodeQuery.h"
#include "ui/BaseButton.h"
#include "ui/NoticeDialog.h"

using testsupport::FakeGameServer;
using testsupport::FakePlatform;
using testsupport::FakePlatformConfig;
using testsupport::FakePlatformRoadTest;
using testsupport::FakePlatformTest;
using Mode = FakePlatform::Mode;

namespace {

// Each login screen runs its own version check, so the tests set the platform's reply first, open
// a login screen and then look for the notice on the scene.
class VersionCheckTest : public FakePlatformRoadTest {
protected:
    NoticeDialog* notice() {
        // Null when nothing carries the tag, and also when the tagged node is not a NoticeDialog.
        return dynamic_cast<NoticeDialog*>(harness().scene()->getChildByTag(PlatformHelper::kNoticeTag));
    }
    BaseButton* button(const std::string& label) {
        NoticeDialog* n = notice();
        if (!n) return nullptr;
        for (engine::Node* b : testsupport::findAllByType(n, "BaseButton")) {
            auto* button = static_cast<BaseButton*>(b);
            // A button may have no caption, so the name is checked before its text is compared.
            if (button->getBtnName() && button->getBtnName()->getString() == label) return button;
        }
        return nullptr;
    }
    // A fresh login screen, which checks the version again.
    bool checkAgain(const std::string& reply) {
        // The reply has to be in place before the new login screen opens, as that is what triggers
        // the check.
        platform().setReply("version/checkVersion", reply);
        const std::size_t before = platform().count("version/checkVersion");
        LoginBackLayer::goBackLogin();
        // The count is read after the list has arrived, and must have grown by exactly one: a
        // screen that checked twice, or not at all, fails.
        return waitForList() && platform().count("version/checkVersion") == before + 1;
    }
    bool tap(BaseButton* b) {
        // Gives a notice that has just been added a frame before it is tapped.
        harness().stepFrames(1);
        return harness().tapNode(b);
    }
};

// The size is shown with one decimal, so 12.345 has to appear as "12.3M" in the notice.
const char* const kOffer =
    R"({"update": true, "version": "1.0.1", "size": 12.345, "url": "http://127.0.0.1:1/new.apk", "isForce": false})";

} // namespace

TEST_F(VersionCheckTest, NoUpdateShowsNothingAndRemovesALeftoverNotice) {
    engine::Node* leftover = engine::Node::create();
    harness().scene()->addChild(leftover, 0, PlatformHelper::kNoticeTag);
    ASSERT_TRUE(waitForList());
    // Looked up by tag, because notice() would return null for this plain node even if it were
    // still there.
    EXPECT_EQ(harness().scene()->getChildByTag(PlatformHelper::kNoticeTag), nullptr);
    EXPECT_TRUE(harness().logContains("continueGame"));
    EXPECT_TRUE(startTouchable());
}

TEST_F(VersionCheckTest, AnOfferedUpdateCanBeLeftEitherWay) {
    ASSERT_TRUE(checkAgain(kOffer));
    // The server list can be up before the notice is, so the notice is waited for separately.
    ASSERT_TRUE(stepUntil([this] { return notice() != nullptr; }));
    NoticeDialog* n = notice();
    EXPECT_EQ(n->getParent(), harness().scene());
    EXPECT_TRUE(testsupport::findByTextContaining(n, "检测到新版本，建议您下载安装最新版进行游戏。"));
    EXPECT_TRUE(testsupport::findByText(n, "1.0.1"));
    EXPECT_TRUE(testsupport::findByText(n, "12.3M"));
    EXPECT_EQ(n->getButtonCount(), 2);
    ASSERT_NE(PlatformHelper::SharedInstance()->getUpdateUrl(), nullptr);
    // The helper keeps the address from the reply while the notice is up.
    EXPECT_EQ(PlatformHelper::SharedInstance()->getUpdateUrl()->getString(), "http://127.0.0.1:1/new.apk");

    ASSERT_TRUE(tap(button("取消")));
    harness().stepFrames(1);
    EXPECT_EQ(notice(), nullptr);
    // Leaving an optional update must not quit the game, whichever button is used; a forced one
    // differs on cancel.
    EXPECT_FALSE(harness().director()->isEnded());

    ASSERT_TRUE(checkAgain(kOffer));
    ASSERT_TRUE(stepUntil([this] { return notice() != nullptr; }));
    ASSERT_TRUE(tap(button("更新")));
    harness().stepFrames(1);
    EXPECT_EQ(notice(), nullptr);
    EXPECT_FALSE(harness().director()->isEnded());
}

TEST_F(VersionCheckTest, AForcedUpdateQuitsOnCancelAndOnlyClosesOnUpdate) {
    // The second argument selects the forced form of the platform's stored reply.
    const std::string forced = platform().fixture("version/checkVersion", true);
    ASSERT_TRUE(checkAgain(forced));
    ASSERT_TRUE(stepUntil([this] { return notice() != nullptr; }));
    EXPECT_TRUE(testsupport::findByTextContaining(notice(), "您的版本号过低，需要更新才能正常游戏。"));
    EXPECT_TRUE(testsupport::findByText(notice(), "12.3M"));
    ASSERT_TRUE(tap(button("更新")));
    harness().stepFrames(1);
    EXPECT_EQ(notice(), nullptr);
    EXPECT_FALSE(harness().director()->isEnded());

    ASSERT_TRUE(checkAgain(forced));
    ASSERT_TRUE(stepUntil([this] { return notice() != nullptr; }));
    ASSERT_TRUE(tap(button("取消")));
    // Checked last, as the director is ended from here on. No frame is stepped first, so the quit
    // has to happen within the tap.
    EXPECT_TRUE(harness().director()->isEnded());
}

TEST_F(VersionCheckTest, AFailedCheckShowsNothingAndReleasesTheLock) {
    // An error status, a dropped connection and an unreadable body must all end alike: no notice,
    // no locked id (-1), and a start that can be touched. Otherwise the player would be stuck at
    // login.
    for (Mode mode : {Mode::ServerError, Mode::Close, Mode::NotJson}) {
        platform().setMode("version/checkVersion", mode);
        LoginBackLayer::goBackLogin();
        ASSERT_TRUE(waitForList());
        EXPECT_EQ(notice(), nullptr);
        EXPECT_EQ(link()->getLockedId(), -1);
        EXPECT_TRUE(startTouchable());
    }
}

namespace {

// Orders go to the fake platform over HTTP, while the connection to the fake game server supplies
// the address they carry and the Java VM records what reaches the shell.
class PaymentTest : public FakePlatformTest {
protected:
    void SetUp() override {
        FakePlatformTest::SetUp();
        ASSERT_TRUE(useJvm());
        // The user id and the connected address come back in the order as "playerid", "ip" and
        // "port", so both are set before any purchase.
        GlobalData::setUserId(1024);
        link()->connect("127.0.0.1", game.port());
    }
    // The shell's calls until one holds text, or what came within the time.
    std::string callsUntil(const std::string& text) {
        std::string calls;
        EXPECT_TRUE(stepUntil([&] {
            // javaCalls returns only what came since it was last asked, so the pieces are joined
            // until the text is found. On a timeout the expectation fails and the partial text is
            // returned.
            calls += javaCalls();
            return calls.find(text) != std::string::npos;
        }, std::chrono::milliseconds(3000))) << text;
        return calls;
    }
    // Buys and waits until the order request is answered.
    void buy(int rmb) {
        Json::Value product;
        product["rmb"] = rmb;
        product["name"] = "60元宝";
        // Counting from the present number lets one test buy several times and still wait for its
        // own request.
        const std::size_t before = platform().count("falMe/init");
        PlatformHelper::SharedInstance()->Buy(7, product);
        ASSERT_TRUE(platform().waitForRequests("falMe/init", before + 1));
        // The request having arrived does not mean it was answered; once none is in flight, settle
        // lets the helper act on the answer.
        ASSERT_TRUE(stepUntil([this] { return platform().inFlight() == 0; }));
        settle(5);
    }
    FakeGameServer game;
};

} // namespace

TEST_F(PaymentTest, TheOrderGoesToThePlatformAndItsSerialToTheShell) {
    buy(30);
    auto orders = platform().requests("falMe/init");
    ASSERT_EQ(orders.size(), 1u);
    EXPECT_TRUE(orders[0].orderOk);
    // The fields are compared as a list of pairs, so their order matters as well as their values.
    EXPECT_EQ(orders[0].fields, (std::vector<std::pair<std::string, std::string>>{
                                    {"ip", "127.0.0.1"},
                                    {"port", std::to_string(game.port())},
                                    {"playerid", "1024"},
                                    {"amount", "30"}}));
    // The call joins the order's serial, the product id, a fixed word and the price: DEV0000001,
    // 1, falme and 30.
    EXPECT_EQ(javaCalls(), "rtnActivity()\nbuyGold(DEV0000001|1|falme|30)");
    EXPECT_EQ(PlatformHelper::SharedInstance()->getOrderId(), "DEV0000001");
    EXPECT_EQ(PlatformHelper::SharedInstance()->getProduct()["rmb"].asInt(), 30);
    EXPECT_TRUE(harness().logContains("getOrderId callback"));

    // The test platform charges 1 whatever the price.
    config().setSetting(FakePlatformConfig::Setting::Test);
    // The price is again 30, but both the order and the call to the shell have to say 1.
    buy(30);
    EXPECT_EQ(platform().requests("falMe/init").back().field("amount"), "1");
    EXPECT_EQ(javaCalls(), "rtnActivity()\nbuyGold(DEV0000001|1|falme|1)");
}

TEST_F(PaymentTest, ARefusedOrFailedOrderStartsNoPayment) {
    // Only a refusal by the platform tells the player something; the three failed transfers stay
    // silent.
    struct Case {
        Mode mode;
        bool toast;
    } cases[] = {{Mode::Refuse, true}, {Mode::ServerError, false}, {Mode::Close, false}, {Mode::NotJson, false}};
    for (const Case& c : cases) {
        platform().setMode("falMe/init", c.mode);
        presenter.toasts.clear();
        buy(6);
        // Nothing at all may reach the shell, not even the rtnActivity call that comes before a
        // purchase.
        EXPECT_EQ(javaCalls(), "");
        EXPECT_EQ(toasted("购买商品异常"), c.toast);
        if (!c.toast) {
            EXPECT_TRUE(toasts().empty());
        }
    }
    // An order without "waresid" passes product id 0.
    platform().setMode("falMe/init", Mode::Ok);
    // The last case left the platform answering with no JSON, so the mode is reset before this
    // reply is used. Its "billno" becomes the serial in the call.
    platform().setReply("falMe/init", R"({"status": true, "billno": "B-9"})");
    buy(6);
    EXPECT_EQ(callsUntil("buyGold"), "rtnActivity()\nbuyGold(B-9|0|falme|6)");
}

TEST_F(PaymentTest, PayMessagesToastUntilTheLinkIsCleaned) {
    PlatformHelper* helper = PlatformHelper::SharedInstance();
    Json::Value submitted;
    submitted["m"]["orderId"] = "ORD-1";
    // Hands the message straight to the handler table, without the network, and releases the
    // message it created.
    auto dispatch = [](int id, const Json::Value& body) {
        InputMessage* msg = InputMessage::CreateInputMessage(id, body, 0, 0);
        SocketDataAndLoad::onIntputMssage(msg);
        msg->release();
    };
    dispatch(19002, submitted);
    // The submitted order replaces the stored order id and sets the pay state to 0; the result
    // message below moves it to -1.
    EXPECT_EQ(helper->getOrderId(), "ORD-1");
    EXPECT_EQ(helper->getPayState(), 0);
    EXPECT_TRUE(toasted("已提交订单，请耐心等待..."));

    Json::Value result;
    result["m"]["message"] = "充值成功";
    dispatch(19003, result);
    EXPECT_EQ(helper->getPayState(), -1);
    // The text comes from the message itself, unlike the fixed toast for a submitted order.
    EXPECT_TRUE(toasted("充值成功"));

    helper->Share();
    EXPECT_TRUE(toasted("该功能暂未开放"));

    // A logout empties the handler table; the helper does not register again.
    link()->clean();
    presenter.toasts.clear();
    // The same message raised a toast earlier, so silence now shows that its handler is gone.
    dispatch(19002, submitted);
    EXPECT_TRUE(toasts().empty());
}
