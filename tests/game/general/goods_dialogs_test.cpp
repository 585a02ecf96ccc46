// The three goods dialogs the store's goods info dialog opens.
#include "general/BuyKeyDialog.h"
#include "general/CoverPropertyDialog.h"
#include "general/useAddGoodsDialog.h"

#include "support/OfflineHubTest.h"
#include "support/NodeQuery.h"

namespace {

using testsupport::OfflineHubTest;
using testsupport::Opener;

using engine::Point;

// Frame 290 x 160 at the window centre; the picture 250 x 120.
class GoodsDialogsTest : public OfflineHubTest {
protected:
    // The base fixture must run first and startHubScene() must come before any push(), since
    // push() adds its dialog to the hub and onHub() compares against it.
    void SetUp() override {
        OfflineHubTest::SetUp();
        startHubScene();
        opener = Opener::create();
        // Held by a reference of the fixture's own, so the raw pointer stays valid over the frames
        // the tests step; TearDown() gives that reference back before the base fixture goes down.
        opener->retain();
    }
    void TearDown() override {
        engine::safeRelease(opener);
        OfflineHubTest::TearDown();
    }
    // Puts a dialog up the way the store does and lets a tenth of a second pass before the caller
    // touches it. The null check does not stop the test, so a null dialog would still go on to
    // keep() and addLayer().
    template <class D>
    D* push(D* dialog) {
        EXPECT_NE(dialog, nullptr);
        // Kept before it is shown, because the tests still ask a dialog for its parent after it
        // has closed.
        keep(dialog);
        MainMenuLayer::addLayer(dialog, false);
        harness().step(0.1f);
        return dialog;
    }
    // A dialog counts as open while the hub is its direct parent; null counts as closed.
    bool onHub(engine::Node* n) const { return n && n->getParent() == hub; }
    // The frame's bottom edge is at 240 - 80 = 160 and the button's lower edge stands 15 above it.
    // A button 40 high would be centred at 160 + 20 + 15 = 195.
    static float buttonY(BaseButton* b) { return 240 - 80 + b->getContentSize().height / 2 + 15; }

    Opener* opener = nullptr;
};

TEST_F(GoodsDialogsTest, BuyKeyDialogOffersTheKeyAndLeavesClosingToItsCreator) {
    BuyKeyDialog* d = push(BuyKeyDialog::create(50, "铜钥匙", opener, event_selector(Opener::onEvent)));
    EXPECT_EQ(d->getTitle()->getImageName(), "0005_0007.png");
    ASSERT_NE(testsupport::findByText(d, "image:MainView/0019_0010.png"), nullptr);
    EXPECT_EQ(testsupport::findByText(d, "image:MainView/0019_0010.png")->getPosition(), Point(160, 240));

    engine::LabelTTF* text = d->getTextLabel();
    // The run of spaces is the gap over which the separate green cost label is laid, so its width
    // matters to the layout.
    EXPECT_EQ(text->getString(), "你当前没有铜钥匙，确定花费       元宝购买一把铜钥匙并开启宝箱?");
    EXPECT_EQ(text->getFontSize(), 13);
    EXPECT_EQ(text->getAnchorPoint(), Point(0.5f, 1));
    // With the anchor at the top middle, this is the text's upper edge, 30 above the window
    // centre. More lines grow downwards from it.
    EXPECT_EQ(text->getPosition(), Point(160, 240 + 30));
    EXPECT_EQ(text->getDimensions().width, 250);
    EXPECT_EQ(text->getHorizontalAlignment(), engine::TextHAlignment::Center);

    engine::LabelTTF* cost = d->getCostLabel();
    ASSERT_NE(cost, nullptr);
    EXPECT_EQ(cost->getString(), "50");
    EXPECT_EQ(cost->getColor(), engine::colors::green);
    // Measured from the text's actual width: 30 in from its right edge, and half a 13-point line
    // below its top, at 270 - 6.5 = 263.5.
    EXPECT_EQ(cost->getPosition(), Point(160 + text->getContentSize().width / 2 - 30, 270 - 13.0f / 2));

    BaseButton* sure = d->getSureButton();
    EXPECT_EQ(sure->getBtnName()->getString(), "确定");
    EXPECT_EQ(sure->getPosition(), Point(160, buttonY(sure)));
    EXPECT_EQ(priorityOf(sure), -128);

    // A creator that does not remove the dialog leaves it open.
    ASSERT_TRUE(harness().tapNode(sure));
    ASSERT_EQ(opener->senders.size(), 1u);
    EXPECT_EQ(opener->senders[0], sure);
    EXPECT_EQ(opener->events[0], 32u);
    EXPECT_TRUE(onHub(d));

    // One that does (as the goods info dialog: remove, then buy).
    opener->onPress = [&](engine::Ref*) { MainMenuLayer::removeLayer(d); };
    harness().step(0.5f);
    ASSERT_TRUE(harness().tapNode(sure));
    // The removal runs inside the sure button's own callback, so the dialog has to stand being
    // taken off the hub while its press is still being handled.
    EXPECT_FALSE(onHub(d));
}

TEST_F(GoodsDialogsTest, ALongKeyNameWrapsInsideThePicture) {
    // Forty letters without a space give no natural place to break, so the label has to split the
    // name itself to stay within the width of 250.
    const std::string name(40, 'k');
    BuyKeyDialog* d = push(BuyKeyDialog::create(7, name.c_str(), opener, event_selector(Opener::onEvent)));
    engine::LabelTTF* text = d->getTextLabel();
    EXPECT_EQ(text->getContentSize().width, 250);
    EXPECT_GT(text->getContentSize().height, 13);
    // The cost keeps its place against the text's top and width.
    EXPECT_EQ(d->getCostLabel()->getPosition(), Point(160 + 125 - 30, 270 - 6.5f));
    // A null name is read as empty in both places of the sentence, and a null opener and callback
    // still give a dialog. It is not put on the hub, so no press is tried.
    BuyKeyDialog* none = BuyKeyDialog::create(0, nullptr, nullptr, nullptr);
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->getTextLabel()->getString(), "你当前没有，确定花费       元宝购买一把并开启宝箱?");
}

TEST_F(GoodsDialogsTest, CoverPropertyDialogConfirmsOrCancels) {
    CoverPropertyDialog* d =
        push(CoverPropertyDialog::create("已有加成，是否替换？", opener, event_selector(Opener::onEvent)));
    EXPECT_EQ(d->getTitle()->getImageName(), "0019_0001.png");
    EXPECT_EQ(d->getTextLabel()->getString(), "已有加成，是否替换？");
    BaseButton* sure = d->getSureButton();
    BaseButton* cancel = d->getCancelButton();
    EXPECT_EQ(sure->getBtnName()->getString(), "确  定");
    EXPECT_EQ(cancel->getBtnName()->getString(), "取  消");
    EXPECT_EQ(sure->getID(), CoverPropertyDialog::kSureId);
    // The two buttons stand 50 to either side of the middle, 160 - 50 and 160 + 50.
    EXPECT_EQ(sure->getPosition(), Point(110, buttonY(sure)));
    EXPECT_EQ(cancel->getPosition(), Point(210, buttonY(cancel)));
    const engine::Rect box = cancel->boundingBox();
    // The touch area reaches 15 past the button both below and above, hence 30 more height from an
    // origin 15 lower; the width stays as it is.
    EXPECT_EQ(cancel->hitBox(), engine::Rect(box.origin.x, box.origin.y - 15, box.size.width, box.size.height + 30));

    // Just under the button, inside its grown hit box.
    harness().tap(Point(cancel->getPositionX(), box.getMinY() - 10));
    // Cancel closes the dialog by itself and tells nobody: neither the opener nor the server hears
    // of it.
    EXPECT_FALSE(onHub(d));
    EXPECT_TRUE(opener->senders.empty());
    EXPECT_TRUE(hooks.sent.empty());

    d = push(CoverPropertyDialog::create("again", opener, event_selector(Opener::onEvent)));
    ASSERT_TRUE(harness().tapNode(d->getSureButton()));
    ASSERT_EQ(opener->senders.size(), 1u);
    // The creator can tell the button by its ID, so kSureId has to stay 7. The single entry also
    // shows that the earlier cancel added none.
    EXPECT_EQ(dynamic_cast<BaseButton*>(opener->senders[0])->getID(), 7);
    // As with the key dialog, confirming leaves the dialog up until its creator removes it.
    EXPECT_TRUE(onHub(d));
}

TEST_F(GoodsDialogsTest, UseAddGoodsDialogClosesItselfAndAllCloseOnTheCloseAllMessage) {
    useAddGoodsDialog* d = push(useAddGoodsDialog::create("你使用了战鼓，战斗时增加了10点攻击，有效时间30分钟。"));
    EXPECT_EQ(d->getTitle()->getImageName(), "0019_0001.png");
    EXPECT_EQ(d->getSureButton()->getPosition(), Point(160, buttonY(d->getSureButton())));
    // This dialog takes no opener, so its one button has to close it.
    ASSERT_TRUE(harness().tapNode(d->getSureButton()));
    EXPECT_FALSE(onHub(d));

    // The frame's close button closes each of them; so does the close-all message.
    d = push(useAddGoodsDialog::create(nullptr));
    harness().press(testsupport::Harness::worldCentre(d->getCloseButton()));
    EXPECT_FALSE(onHub(d));
    // All three are open together here, so a single message has to reach every one of them, not
    // just the topmost.
    engine::Node* all[] = {push(BuyKeyDialog::create(1, "k", opener, event_selector(Opener::onEvent))),
                           push(CoverPropertyDialog::create("t", opener, event_selector(Opener::onEvent))),
                           push(useAddGoodsDialog::create("t"))};
    engine::NotificationCenter::getInstance()->postNotification("CloseBaseDialogLayerMsg");
    for (engine::Node* n : all) EXPECT_FALSE(onHub(n));
    // Closing by the message must not be taken for a confirmation, so no callback may have run.
    EXPECT_TRUE(opener->senders.empty());
}

} // namespace
