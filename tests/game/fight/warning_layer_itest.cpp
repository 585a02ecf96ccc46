// The out-of-stamina panel and its purchase dialog against a loopback game
// server: the main button's modes, using and buying pills, the countdown,
// the dialog's replies, and who gets 39302 once the dialog has closed.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "engine/labels/LabelTTF.h"
#include "engine/sprites/Scale9Sprite.h"
#include "fight/WarningLayer.h"
#include "fight/WarningLayerDialog.h"
#include "game/fight/FightTestSupport.h"
#include "social/ChatBtn.h"
#include "store/MoneyNoticeLayer.h"
#include "support/FakeGameServer.h"
#include "support/NodeQuery.h"
#include "support/ServerLink.h"
#include "ui/BaseButton.h"
#include "ui/RadioButton.h"

namespace fighttest {
namespace {

using testsupport::reply;

// The base record that the tests vary through record(). The outer fields describe the first pill,
// with 2 in stock, and the entry in "result" the second offer, with a prop, price and limit of its
// own.
const char* const kStamina = R"({"type":1,"value":60,"maxValue":120,"allTime":300,"count":2,"propId":400012,"price":20,
    "buyLimit":1,"buyLimitCount":5,"result":[{"propId":400013,"price":50,"buyLimitCount":3}]})";

// Replaces top-level fields one by one: a changed "result" would replace the whole list rather
// than merge with it. Text that doesn't parse is reported as a failure, and the record is still
// returned.
std::string record(const std::string& base, const std::string& changes) {
    Json::Value v, c;
    EXPECT_TRUE(jsonParse(base, v));
    EXPECT_TRUE(jsonParse(changes, c));
    for (const std::string& k : c.getMemberNames()) v[k] = c[k];
    return jsonText(v);
}

class WarningLayerTest : public BattleScreenTest {
protected:
    // The link is built on the harness, so the base class has to set that up first.
    void SetUp() override {
        BattleScreenTest::SetUp();
        link = std::make_unique<testsupport::ServerLink>(harness());
        link->connect();
    }
    // The reverse order: the link goes while the harness it refers to still exists.
    void TearDown() override {
        link.reset();
        BattleScreenTest::TearDown();
    }
    bool tickUntil(const std::function<bool()>& pred) { return link->tickUntil(pred); }
    // Runs the link for up to the given number of ticks and returns the command if it reaches the
    // server in that time. An empty result means that none was sent, which a test may also want to
    // see.
    std::optional<testsupport::ReceivedCommand> commandWithId(long long id, int ticks = 40) {
        return link->commandWithId(id, ticks);
    }
    // Wraps the record as the server does and delivers it, then waits until done() holds. Callers
    // pass a condition that the reply itself brings about; one that is true from the start waits
    // for no effect.
    void answer(int id, const std::string& m, const std::function<bool()>& done) {
        link->deliver(reply(id, R"({"m":)" + m + "}"), done);
    }
    // The panel is filled before it joins the scene, and it goes on the scene itself rather than
    // on the hub.
    WarningLayer* open(const std::string& m) {
        Json::Value v;
        EXPECT_TRUE(jsonParse(m, v));
        WarningLayer* panel = WarningLayer::create();
        panel->showWaringInfo(v);
        harness().scene()->addChild(panel);
        return panel;
    }
    static std::string caption(BaseButton* b) { return b && b->getBtnName() ? b->getBtnName()->getString() : ""; }
    // In child order, so index 0 is the first pill and index 1 the larger one.
    static std::vector<RadioButton*> offers(WarningLayer* panel) {
        std::vector<RadioButton*> out;
        for (engine::Node* c : panel->getContainer()->getChildren())
            if (auto* r = dynamic_cast<RadioButton*>(c)) out.push_back(r);
        return out;
    }
    static WarningLayerDialog* dialog(WarningLayer* panel) { return testsupport::findFirstOf<WarningLayerDialog>(panel); }
    bool toastShown(const std::string& text) { return harness().findByText(text) != nullptr; }
    float w() const { return engine::Director::getInstance()->getWinSize().width; }
    float h() const { return engine::Director::getInstance()->getWinSize().height; }

    std::unique_ptr<testsupport::ServerLink> link;
};

TEST_F(WarningLayerTest, TheMainButtonUsesBuysOrWaits) {
    struct Case {
        const char* changes;
        int id;
        bool on;
        const char* caption;
    };
    // Pills in stock are used. With none left the button buys, unless buyLimit is 1 and
    // buyLimitCount has run down to 0: then it stays a use button that can't be touched. With
    // buyLimit 0 the count has no say, so 0 left still allows buying. Type 2 follows the same rule
    // with the energy pill's caption.
    const Case cases[] = {
        {R"({"count":2})", WarningLayer::kUse, true, "体力丹"},
        {R"({"count":0,"buyLimit":1,"buyLimitCount":0})", WarningLayer::kUse, false, "体力丹"},
        {R"({"count":0,"buyLimit":0,"buyLimitCount":0})", WarningLayer::kBuy, true, "购买"},
        {R"({"count":0,"buyLimit":1,"buyLimitCount":2})", WarningLayer::kBuy, true, "购买"},
        {R"({"type":2,"count":0,"buyLimit":1,"buyLimitCount":0})", WarningLayer::kUse, false, "精力丹"},
    };
    for (const Case& c : cases) {
        WarningLayer* panel = open(record(kStamina, c.changes));
        EXPECT_EQ(panel->getMainButton()->getID(), c.id) << c.changes;
        EXPECT_EQ(panel->getMainButton()->getIsTouch(), c.on) << c.changes;
        EXPECT_EQ(caption(panel->getMainButton()), c.caption) << c.changes;
        // Removed so that the next row's panel is alone on the scene.
        panel->removeFromParent();
    }
}

TEST_F(WarningLayerTest, StaminaOffersTwoPillsAndEnergyNone) {
    WarningLayer* panel = open(kStamina);
    std::vector<RadioButton*> two = offers(panel);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[0]->getPosition(), engine::Point(w() / 2 - 105, h() / 2 - 112));
    EXPECT_EQ(two[1]->getPosition(), engine::Point(w() / 2 + 50, h() / 2 - 112));
    EXPECT_EQ(two[0]->getSelectedId(), 1);
    EXPECT_NE(harness().findByText("超级体力丹"), nullptr);
    engine::Node* limit = panel->getContainer()->getChildByTag(WarningLayer::kDailyLimitTag);
    ASSERT_NE(limit, nullptr);
    EXPECT_EQ(limit->queryText(), "今日还可购买体力丹:5");
    EXPECT_EQ(limit->getPosition(), engine::Point(w() / 2 - 130, h() / 2 - 190));
    // It starts there, inside the window.
    EXPECT_FLOAT_EQ(testsupport::worldBoundingBox(limit).getMinX(), w() / 2 - 130);
    auto* bar = testsupport::findFirstOf<engine::Scale9Sprite>(panel->getContainer());
    ASSERT_NE(bar, nullptr);
    // The bar's width for 60 of 120, half full.
    EXPECT_FLOAT_EQ(bar->getContentSize().width, 77);
    EXPECT_NE(harness().findByText("体力:60/120"), nullptr);
    // The second offer: its own prop, price and limit, as the larger pill.
    ASSERT_TRUE(harness().tapNode(two[1]));
    EXPECT_EQ(panel->getPropId(), 400013);
    EXPECT_EQ(panel->getPrice(), 50);
    EXPECT_EQ(panel->getPillType(), WarningLayer::kLargeStaminaPill);
    EXPECT_EQ(panel->getContainer()->getChildByTag(WarningLayer::kDailyLimitTag)->queryText(), "今日还可购买体力丹:3");
    panel->removeFromParent();

    // The record still carries its "result" list, but type 2 must ignore it. A value of 0 gives no
    // bar at all, not one of zero width.
    WarningLayer* energy = open(record(kStamina, R"({"type":2,"value":0})"));
    EXPECT_TRUE(offers(energy).empty());
    EXPECT_EQ(testsupport::findFirstOf<engine::Scale9Sprite>(energy->getContainer()), nullptr);
    EXPECT_NE(harness().findByText("精力:0/120"), nullptr);
    EXPECT_EQ(energy->getContainer()->getChildByTag(WarningLayer::kDailyLimitTag)->queryText(), "今日还可购买精力丹:5");
}

TEST_F(WarningLayerTest, UsingAPillSends39304AndTheReplyRebuildsThePanel) {
    ChatBtn::create();
    engine::Node* chat = harness().scene()->getChildByTag(ChatBtnLayer::kTag);
    WarningLayer* panel = open(kStamina);
    EXPECT_FALSE(chat->isVisible());
    ASSERT_TRUE(harness().tapNode(panel->getMainButton()));
    // Locked from the tap until the reply, so that a second tap can't use a second pill.
    EXPECT_FALSE(panel->getMainButton()->getIsTouch());
    auto use = commandWithId(WarningLayer::kUseMsg);
    ASSERT_TRUE(use.has_value());
    EXPECT_TRUE(use->signatureValid);
    EXPECT_EQ(use->args, std::vector<std::string>{"400012"});
    // The stock falls to 0 while 4 purchases are left, so the rebuilt button has to change from
    // using to buying. Its new caption is the sign that the reply has been handled.
    answer(WarningLayer::kUseMsg, record(kStamina, R"({"value":61,"count":0,"buyLimitCount":4})"),
           [&] { return caption(panel->getMainButton()) == "购买"; });
    EXPECT_TRUE(panel->getMainButton()->getIsTouch());
    EXPECT_EQ(panel->getCountLabel()->getString(), "0");
    EXPECT_NE(testsupport::findByText(panel->getContainer(), "image:MainView/0016_0016.png"), nullptr);
    // The picture of the first layout is gone, so the rebuild has replaced the content and not
    // drawn over it.
    EXPECT_EQ(testsupport::findByText(panel, "image:0016_0010.png"), nullptr);
    std::vector<RadioButton*> two = offers(panel);
    ASSERT_EQ(two.size(), 2u);
    // The rebuilt panel has a layout of its own: the second offer moves from +50, -112 to +80,
    // -100 and goes by another name.
    EXPECT_EQ(two[1]->getPosition(), engine::Point(w() / 2 + 80, h() / 2 - 100));
    EXPECT_NE(harness().findByText("大型体力丹"), nullptr);
    EXPECT_EQ(panel->getContainer()->getChildByTag(WarningLayer::kDailyLimitTag)->queryText(), "今日还可购买体力丹:4");
    // Closing: the chat button comes back and the screens below reload.
    harness().posts().clear();
    panel->pressBtn(testsupport::findByText(panel, "关  闭")->getParent(), BaseButton::kButtonEvent);
    harness().step(0.1f);
    EXPECT_TRUE(chat->isVisible());
    EXPECT_EQ(postedCount("REFLESH_ASSAULT_LAYER_MSG"), 1);
    EXPECT_EQ(postedCount("MissionMainLayerRefleshTiLiMsg"), 1);
}

TEST_F(WarningLayerTest, BuyingTheLargerPillBuysThenUsesIt) {
    WarningLayer* panel = open(record(kStamina, R"({"count":0})"));
    // The offer is chosen before the main button is tapped, since the dialog takes its prop and
    // price from the current choice.
    ASSERT_TRUE(harness().tapNode(offers(panel)[1]));
    ASSERT_TRUE(harness().tapNode(panel->getMainButton()));
    WarningLayerDialog* d = dialog(panel);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->getZOrder(), WarningLayer::kDialogZ);
    EXPECT_NE(harness().findByText("您确定花费50元宝购买并使用大型体力丹吗？"), nullptr);
    ASSERT_TRUE(harness().tapNode(harness().findByText("确定")->getParent()));
    auto buy = commandWithId(WarningLayerDialog::kBuyMsg);
    ASSERT_TRUE(buy.has_value());
    // The prop id of the larger pill, then the quantity.
    EXPECT_EQ(buy->args, (std::vector<std::string>{"400013", "1"}));
    // The reply has no visible effect to wait for. Its proof is the use command that the dialog
    // sends next, without another tap.
    answer(WarningLayerDialog::kBuyMsg, R"({"status":1,"count":1})", [] { return true; });
    auto use = commandWithId(WarningLayerDialog::kUseMsg);
    ASSERT_TRUE(use.has_value());
    EXPECT_EQ(use->args, std::vector<std::string>{"400013"});
    // The dialog stays open through the purchase and closes only on the reply to the use.
    answer(WarningLayerDialog::kUseMsg, R"({"status":1})", [&] { return dialog(panel) == nullptr; });
    EXPECT_TRUE(toastShown("恭喜主公~体力恢复"));
    // The dialog's leaving makes the panel ask for its new record.
    auto again = commandWithId(WarningLayer::kRefreshMsg);
    ASSERT_TRUE(again.has_value());
    // The panel asks for the pill that was chosen, 400013, and not for the first one.
    EXPECT_EQ(again->args, std::vector<std::string>{"400013"});
}

TEST_F(WarningLayerTest, RefusedPurchasesKeepTheDialogOpen) {
    WarningLayer* panel = open(record(kStamina, R"({"type":2,"count":0,"buyLimit":0})"));
    ASSERT_TRUE(harness().tapNode(panel->getMainButton()));
    ASSERT_NE(dialog(panel), nullptr);
    EXPECT_NE(harness().findByText("您确定花费20元宝购买并使用精力丹吗？"), nullptr);
    // The replies are delivered without tapping the confirm button, because the dialog handles a
    // reply whether or not it has just sent a command. Status 2 toasts the VIP level and status 3
    // opens the recharge prompt.
    answer(WarningLayerDialog::kBuyMsg, R"({"status":2})", [&] { return toastShown("vip等级不足"); });
    EXPECT_NE(dialog(panel), nullptr);
    answer(WarningLayerDialog::kBuyMsg, R"({"status":3})",
           [&] { return testsupport::findFirstOf<MoneyNoticeLayer>(harness().scene()) != nullptr; });
    EXPECT_NE(dialog(panel), nullptr);
    auto* prompt = testsupport::findFirstOf<MoneyNoticeLayer>(harness().scene());
    // The prompt belongs to the scene and not to the dialog, so closing the dialog alone would not
    // take it away.
    EXPECT_EQ(prompt->getParent(), harness().scene());
    // Going to recharge closes prompt, dialog and panel.
    panel->retain();
    ASSERT_TRUE(harness().tapNode(harness().findByText("充   值")->getParent()));
    EXPECT_EQ(panel->getParent(), nullptr);
    EXPECT_EQ(testsupport::findFirstOf<MoneyNoticeLayer>(harness().scene()), nullptr);
    EXPECT_EQ(testsupport::findFirstOf<WarningLayerDialog>(harness().scene()), nullptr);
    panel->release();
    // An energy pill's use reply toasts the energy text.
    auto dialogOnScene = [&] { return testsupport::findFirstOf<WarningLayerDialog>(harness().scene()) != nullptr; };
    WarningLayerDialog* alone = WarningLayerDialog::create();
    alone->showBuyAndUseDialog(WarningLayer::kEnergyPill, 5, 9);
    harness().scene()->addChild(alone);
    answer(WarningLayerDialog::kUseMsg, R"({"status":1})", [&] { return !dialogOnScene(); });
    EXPECT_TRUE(toastShown("恭喜主公~精力恢复"));
    // Of another type: no toast, still closed.
    WarningLayerDialog* odd = WarningLayerDialog::create();
    // Type 7 matches no pill, so there is no text to toast; the reply must close the dialog all
    // the same.
    odd->showBuyAndUseDialog(7, 5, 9);
    harness().scene()->addChild(odd);
    answer(WarningLayerDialog::kUseMsg, R"({"status":1})", [&] { return !dialogOnScene(); });
}

TEST_F(WarningLayerTest, OnlyTheFirstCountdownAsksAgain) {
    // One second to go, so the countdown runs out within the ticks that the next line waits.
    WarningLayer* panel = open(record(kStamina, R"({"allTime":1})"));
    auto first = commandWithId(WarningLayer::kRefreshMsg, 40);
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->args, std::vector<std::string>{"400012"});
    answer(WarningLayer::kRefreshMsg, record(kStamina, R"({"allTime":1})"), [] { return true; });
    // The reply started another one-second countdown. The same 40 ticks that were enough for the
    // first request now bring none, so a server that keeps answering with a short time can't cause
    // an endless run of requests.
    EXPECT_FALSE(commandWithId(WarningLayer::kRefreshMsg, 40).has_value());
    // A refresh notice still asks.
    engine::NotificationCenter::getInstance()->postNotification(WarningLayer::kRefreshNotice);
    EXPECT_TRUE(commandWithId(WarningLayer::kRefreshMsg).has_value());
    EXPECT_EQ(panel->getParent(), harness().scene());
}

TEST_F(WarningLayerTest, TheDeleteNoticeClosesPanelAndDialog) {
    WarningLayer* panel = open(record(kStamina, R"({"count":0})"));
    ASSERT_TRUE(harness().tapNode(panel->getMainButton()));
    ASSERT_NE(dialog(panel), nullptr);
    // Kept alive for the parent check after the notice has removed it.
    panel->retain();
    engine::NotificationCenter::getInstance()->postNotification(WarningLayer::kDeleteNotice);
    EXPECT_EQ(panel->getParent(), nullptr);
    EXPECT_EQ(testsupport::findFirstOf<WarningLayerDialog>(harness().scene()), nullptr);
    panel->release();
    // Both message ids are without a receiver once panel and dialog are gone. An entry left behind
    // would send the next reply to a deleted object.
    EXPECT_EQ(SocketDataAndLoad::findMsgObj(WarningLayerDialog::kBuyMsg), nullptr);
    EXPECT_EQ(SocketDataAndLoad::findMsgObj(WarningLayer::kUseMsg), nullptr);
}

// One receiver holds a message id at a time. The dialog takes 39302 over when it opens and has to
// hand it back to the earlier receiver when it closes.
TEST_F(WarningLayerTest, AScreenBelowGets39302BackOnceTheDialogCloses) {
    // Must register before the dialog opens, so that there is a receiver to be displaced and
    // restored.
    testsupport::ProbeScreen* below = testsupport::ProbeScreen::create(WarningLayerDialog::kBuyMsg);
    MainMenuLayer::addLayer(below, false);
    WarningLayer* panel = open(record(kStamina, R"({"count":0})"));
    ASSERT_TRUE(harness().tapNode(panel->getMainButton()));
    WarningLayerDialog* d = dialog(panel);
    ASSERT_NE(d, nullptr);
    answer(WarningLayerDialog::kBuyMsg, R"({"status":2})", [&] { return toastShown("vip等级不足"); });
    // The toast shows that the dialog got the reply, so the screen below must not have received it
    // too.
    EXPECT_EQ(below->received, 0);
    // The close button is tapped only once the toast has gone.
    ASSERT_TRUE(tickUntil([&] { return !toastShown("vip等级不足"); }));
    ASSERT_TRUE(harness().tapNode(d->getCloseButton()));
    EXPECT_EQ(dialog(panel), nullptr);
    // The same message id now reaches the screen below, and exactly once.
    answer(WarningLayerDialog::kBuyMsg, R"({"status":1})", [&] { return below->received == 1; });
    EXPECT_EQ(below->received, 1);
}

} // namespace
} // namespace fighttest
