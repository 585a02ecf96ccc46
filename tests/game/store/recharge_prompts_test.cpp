// The not-enough-gold prompt and the first-recharge overlay: gifts, buttons,
// who opens the prompt, and the link's presenter.
#include "engine/labels/LabelTTF.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/sprites/Sprite.h"
#include "support/OfflineHubTest.h"
#include "socket/LinkPresenter.h"
#include "store/FirstRechargeNoticeLayer.h"
#include "store/MoneyNoticeLayer.h"
#include "store/RechargeLayer.h"
#include "ui/BaseButton.h"
#include "ui/ConnectResultDialog.h"

namespace {

using testsupport::OfflineHubTest;
using testsupport::makeMessage;

// Creates the two gift prompts from the player data in GlobalData and checks their layout, their
// buttons and what closing them sets off, along with the error message that opens one, the toasts
// and the link's presenter. setGifts must run before a prompt is created, because the gift sprites
// are already there when create returns. xs reads the positions of those sprites, and the two
// button finders search only a prompt's direct children. Prompts are added either to the hub or to
// the link node, and closing has to work in both places.
void setGifts(const std::string& giftsJson) {
    Json::Value data;
    Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    std::string text = R"({"gifts":)" + giftsJson + "}";
    std::string errors;
    ASSERT_TRUE(reader->parse(text.data(), text.data() + text.size(), &data, &errors)) << errors;
    // This replaces the whole player data, not just the gifts, so nothing from an earlier call
    // remains.
    GlobalData::Instance()->playerData = data;
}

// The positions keep the array's order, so comparing them also checks that the gifts run from left
// to right.
std::vector<float> xs(engine::Array* sprites) {
    std::vector<float> out;
    for (std::size_t i = 0; i < sprites->count(); ++i) out.push_back(sprites->objectAt<engine::Node>(i)->getPositionX());
    return out;
}

BaseButton* buttonWithId(engine::Node* parent, int id) {
    for (engine::Node* c : parent->getChildren()) {
        auto* b = dynamic_cast<BaseButton*>(c);
        // A button with the right id but no name label is passed over, since callers go on to read
        // the label's text.
        if (b && b->getID() == id && b->getBtnName()) return b;
    }
    return nullptr;
}

// For buttons that are told apart by their picture; null if no direct child uses it.
BaseButton* buttonWithImage(engine::Node* parent, const std::string& image) {
    for (engine::Node* c : parent->getChildren()) {
        auto* b = dynamic_cast<BaseButton*>(c);
        if (b && b->getImageName() == image) return b;
    }
    return nullptr;
}

const char* const kThreeGifts =
    R"([{"pic":"a1","desc1":"元宝","desc2":"x100","name":"n"},{"pic":"a2","desc1":"d","desc2":"2"},
        {"pic":"a3","desc1":"e","desc2":"3"}])";

class RechargePromptTest : public OfflineHubTest {
protected:
    void SetUp() override {
        OfflineHubTest::SetUp();
        startScene();
        hub = startHub();
    }
};

TEST_F(RechargePromptTest, GiftsSpreadEvenlyInBothPrompts) {
    setGifts(kThreeGifts);
    MoneyNoticeLayer* prompt = MoneyNoticeLayer::create();
    ASSERT_NE(prompt, nullptr);
    // The gifts are centred on 160 with a step of 110, so three of them sit at 50, 160 and 270.
    // The overlay below uses a step of 100.
    EXPECT_EQ(xs(prompt->getGiftSprites()), (std::vector<float>{160 - 110, 160, 160 + 110}));
    auto* first = prompt->getGiftSprites()->objectAt<engine::Sprite>(0);
    EXPECT_FLOAT_EQ(first->getPositionY(), 240 - 10);
    EXPECT_FLOAT_EQ(first->getScale(), 0.7f);
    // The label is the sprite's only child and joins desc1 and desc2; the gift's name field does
    // not appear in it.
    ASSERT_EQ(first->getChildrenCount(), 1u);
    auto* label = dynamic_cast<engine::LabelTTF*>(first->getChildren()[0]);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "元宝x100");
    EXPECT_FLOAT_EQ(label->getPositionY(), -2);

    FirstRechargeNoticeLayer* overlay = FirstRechargeNoticeLayer::create();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(xs(overlay->getGiftSprites()), (std::vector<float>{160 - 100, 160, 160 + 100}));
    EXPECT_FLOAT_EQ(overlay->getGiftSprites()->objectAt<engine::Node>(1)->getPositionY(), 240 + 25);
}

TEST_F(RechargePromptTest, OneGiftSitsInTheMiddleAndBadOrMissingGiftsAreLeftOut) {
    setGifts(R"([{"pic":"only","desc1":"a","desc2":"b"}])");
    // With a single gift the step plays no part, so both prompts put it at 160.
    EXPECT_EQ(xs(MoneyNoticeLayer::create()->getGiftSprites()), std::vector<float>{160});
    EXPECT_EQ(xs(FirstRechargeNoticeLayer::create()->getGiftSprites()), std::vector<float>{160});

    // A picture name that leaves its folder, a missing one, a wrong type.
    setGifts(R"([{"pic":"../../etc/x"},{"desc1":"no pic"},7,{"pic":"ok"}])");
    // Only the last entry counts. It sits at 160, so the spacing is worked out from the gifts that
    // remain and leaves no gap for the dropped ones. Missing descriptions do not drop a gift.
    EXPECT_EQ(xs(MoneyNoticeLayer::create()->getGiftSprites()), std::vector<float>{160});

    // A null value has no gifts key at all. The prompt must still come up with both of its
    // buttons.
    GlobalData::Instance()->playerData = Json::Value();
    MoneyNoticeLayer* bare = MoneyNoticeLayer::create();
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->getGiftSprites()->count(), 0u);
    EXPECT_NE(buttonWithId(bare, MoneyNoticeLayer::kCancel), nullptr);
    EXPECT_NE(buttonWithId(bare, MoneyNoticeLayer::kRecharge), nullptr);
}

TEST_F(RechargePromptTest, ButtonsCloseThePromptAndBringTheHeadBarBack) {
    MoneyNoticeLayer* prompt = MoneyNoticeLayer::create();
    MainMenuLayer::addLayer(prompt, true);
    EXPECT_FALSE(GameHeadLayer::getInstance()->isVisible());
    BaseButton* cancel = buttonWithId(prompt, MoneyNoticeLayer::kCancel);
    BaseButton* recharge = buttonWithId(prompt, MoneyNoticeLayer::kRecharge);
    ASSERT_NE(cancel, nullptr);
    ASSERT_NE(recharge, nullptr);
    EXPECT_EQ(cancel->getBtnName()->getString(), "取  消");
    EXPECT_EQ(cancel->getPosition(), engine::Point(160 + 65, 240 - 55));
    EXPECT_EQ(recharge->getBtnName()->getString(), "充   值");
    EXPECT_EQ(recharge->getPosition(), engine::Point(160 - 65, 240 - 55));
    EXPECT_EQ(cancel->getTouchPriority(), -128);

    // The handler is called directly here, without a touch; the recharge button further down is
    // tapped through the harness.
    prompt->pressBtn(cancel, 32);
    EXPECT_EQ(MainMenuLayer::getTopLayer(), nullptr);
    EXPECT_TRUE(GameHeadLayer::getInstance()->isVisible());
    // Cancelling a prompt on the hub posts nothing, which lets the later count of 1 belong to the
    // recharge tap alone.
    EXPECT_EQ(postedCount("WarningLayer_delete_Msg"), 0);

    // Recharge, on a prompt the stamina panel put on the running scene.
    prompt = MoneyNoticeLayer::create();
    // The parent is now the link node instead of the hub, so the prompt has to leave a parent that
    // is not the menu layer.
    SocketDataAndLoad::Instance()->addChild(prompt);
    harness().step(0.1f);
    ASSERT_TRUE(harness().tapNode(buttonWithId(prompt, MoneyNoticeLayer::kRecharge)));
    for (engine::Node* c : SocketDataAndLoad::Instance()->getChildren())
        EXPECT_EQ(dynamic_cast<MoneyNoticeLayer*>(c), nullptr);
    EXPECT_EQ(postedCount("WarningLayer_delete_Msg"), 1);
}

TEST_F(RechargePromptTest, NotEnoughGoldOpensThePromptOutsideTheGuide) {
    // The same message is delivered twice, so it is released only after the second call.
    InputMessage* msg = makeMessage(30010, R"({"m":{"message":"元宝不足"}})");
    SocketDataAndLoad::onErrMessage(msg);
    auto* prompt = dynamic_cast<MoneyNoticeLayer*>(MainMenuLayer::getTopLayer());
    ASSERT_NE(prompt, nullptr);
    EXPECT_FALSE(GameHeadLayer::getInstance()->isVisible());

    // During the newbie guide it is only a toast.
    GlobalData::Instance()->setguideStep(4);
    SocketDataAndLoad::onErrMessage(msg);
    msg->release();
    // The prompt from the first error is still open. A total of 1 therefore means that the second
    // error, during the guide, added none.
    int prompts = 0;
    for (engine::Node* c : hub->getChildren()) prompts += dynamic_cast<MoneyNoticeLayer*>(c) != nullptr;
    EXPECT_EQ(prompts, 1);
    EXPECT_NE(harness().findByType("GameMessBox"), nullptr);
}

TEST_F(RechargePromptTest, ToastsStackUpwardAndTheDisconnectionDialogHasItsTitle) {
    SocketDataAndLoad::popMessage("one", 10);
    // Looked up before the second toast exists, so this is surely the one that has to move up.
    engine::Node* first = harness().findByType("GameMessBox");
    ASSERT_NE(first, nullptr);
    SocketDataAndLoad::popMessage("two", 10);
    // Time has to pass for the move before the height is read.
    harness().step(0.6f);
    EXPECT_GT(first->getPositionY(), 0);

    LinkPresenter* presenter = LinkPresenter::installed();
    engine::Node* dialog = presenter->createConnectDialog("与服务器连接已断开，请重新登录游戏！");
    auto* connect = dynamic_cast<ConnectResultDialog*>(dialog);
    ASSERT_NE(connect, nullptr);
    EXPECT_NE(connect->getTitle(), nullptr);
    EXPECT_FALSE(presenter->isLoginShown());
    // Only a label can become a toast; a plain node is refused with null.
    EXPECT_EQ(presenter->createLabelToast(engine::Node::create()), nullptr);
    EXPECT_NE(presenter->createLabelToast(engine::LabelTTF::create("x", "Thonburi", 12)), nullptr);
}

// Records who called back and with which event. It keeps bare pointers without retaining them, so
// a sender must be compared while the test still holds it.
class CallbackTarget : public engine::Ref {
public:
    void done(engine::Ref* sender, unsigned int event) {
        senders.push_back(sender);
        events.push_back(event);
    }
    std::vector<engine::Ref*> senders;
    std::vector<unsigned int> events;
};

TEST_F(RechargePromptTest, TheOverlayHandsControlBackThroughItsCallback) {
    CallbackTarget target;
    // The first round taps exit and the second recharge. In this order no recharge list is left on
    // the hub while exit is checked.
    for (bool recharge : {false, true}) {
        SCOPED_TRACE(recharge);
        target.senders.clear();
        FirstRechargeNoticeLayer* overlay = FirstRechargeNoticeLayer::create();
        overlay->setTouchEvent(&target, event_selector(CallbackTarget::done));
        SocketDataAndLoad::Instance()->addChild(overlay);
        // One frame passes before the overlay's touch registration is looked up.
        harness().stepFrames(1);
        auto reg = harness().touchDispatcher()->registrationOf(overlay);
        ASSERT_TRUE(reg.has_value());
        EXPECT_EQ(reg->priority, FirstRechargeNoticeLayer::kTouchPriority);
        EXPECT_TRUE(reg->swallowsTouches);
        // The tap takes the overlay off its parent, and it is still compared with the recorded
        // sender afterwards.
        overlay->retain();
        ASSERT_TRUE(harness().tapNode(buttonWithImage(overlay, recharge ? "0020_0050.png" : "0002_0017.png")));
        EXPECT_EQ(overlay->getParent(), nullptr);
        EXPECT_EQ(target.senders, std::vector<engine::Ref*>{overlay});
        // The expected vector takes its length from the recorded one, so this checks the event
        // values; the sender check above has already fixed the number of calls at one.
        EXPECT_EQ(target.events, std::vector<unsigned int>(target.events.size(), 32u));
        // Recharge opens the recharge list on the hub; exit nothing.
        EXPECT_EQ(dynamic_cast<RechargeLayer*>(MainMenuLayer::getTopLayer()) != nullptr, recharge);
        overlay->release();
    }
    // One post over both rounds, so the two buttons do not both send it.
    EXPECT_EQ(postedCount("FirstRechargeNoticeLayerMsg"), 1);
    // The second round left the recharge list open. It has to go, or the final check for an empty
    // hub would fail.
    MainMenuLayer::removeLayer(MainMenuLayer::getTopLayer());

    // Without a callback the buttons only close it.
    FirstRechargeNoticeLayer* overlay = FirstRechargeNoticeLayer::create();
    SocketDataAndLoad::Instance()->addChild(overlay);
    harness().stepFrames(1);
    // No callback was set on this overlay, so the tap must manage without a target.
    ASSERT_TRUE(harness().tapNode(buttonWithImage(overlay, "0002_0017.png")));
    EXPECT_EQ(harness().findByType("FirstRechargeNoticeLayer"), nullptr);
    EXPECT_EQ(MainMenuLayer::getTopLayer(), nullptr);
}

} // namespace
