// The newbie guide's farewell dialog: its request, the rewards it shows from
// full, short and empty answers, the claim and its answer in the help
// popup, closing before the answer, and the touches it keeps from the hub.
#include "game/guide/GuideTestSupport.h"

#include "engine/nodes/Scene.h"
#include "engine/sprites/Sprite.h"
#include "guide/LoginGiftGuideDialog.h"
#include "service/ServiceShowFAQInfoDialog.h"
#include "support/ProbeScreen.h"
#include "ui/ScrollTextLabel.h"

namespace guidetest {
namespace {

// Takes the farewell dialog through its two exchanges: the rewards answer brings the icons and the
// claim button, and the claim answer replaces the dialog with the help popup. open() adds a new
// dialog to the hub with hooks.sent emptied first, so what is found there afterwards was sent by
// the dialog or by the test's own taps. The claim button is null until a rewards answer has come,
// so a test must reply before it taps it. Once the dialog may have closed, the tests ask isOpen()
// and popup(), which search the scene, and leave the dialog pointer alone.
class LoginGiftDialogTest : public GuideTest {
protected:
    LoginGiftGuideDialog* open() {
        // A panel of the dialog's size, so that its buttons lie apart.
        setImageSize("MainView/0017_0020.png", engine::Size(290, 330));
        hooks.sent.clear();
        LoginGiftGuideDialog* dialog = LoginGiftGuideDialog::create();
        EXPECT_NE(dialog, nullptr);
        MainMenuLayer::addLayer(dialog, false);
        harness().stepFrames(1);
        return dialog;
    }
    // The reward icons, left to right.
    static std::vector<engine::Sprite*> icons(LoginGiftGuideDialog* dialog) {
        std::vector<engine::Sprite*> out;
        // The order comes from the picture numbers 0017_0015 to 0017_0017, not from where the
        // icons stand; the first test checks the positions separately.
        for (int i = 5; i <= 7; ++i) {
            const std::string name = "image:MainView/0017_001" + std::to_string(i) + ".png";
            for (engine::Node* n : testsupport::findAll(dialog, [&](const engine::Node* c) { return c->queryText() == name; }))
                out.push_back(static_cast<engine::Sprite*>(n));
        }
        return out;
    }
    static std::string caption(engine::Sprite* icon) {
        // The caption has to be the icon's first child. A null icon, one without children or
        // another kind of child gives "(none)", so a test fails on the comparison and does not
        // crash.
        auto* label = icon && !icon->getChildren().empty() ? dynamic_cast<engine::LabelTTF*>(icon->getChildren()[0]) : nullptr;
        return label ? label->getString() : "(none)";
    }
    // Whether a farewell dialog is still in the scene; a closed one is freed,
    // so the test's pointer to it must not be used.
    static bool isOpen() { return testsupport::findFirstOf<LoginGiftGuideDialog>(SocketDataAndLoad::Instance()) != nullptr; }
    ServiceShowFAQInfoDialog* popup() const {
        // Only direct children are looked at, so a popup nested deeper counts as missing.
        for (engine::Node* c : SocketDataAndLoad::Instance()->getChildren())
            if (auto* p = dynamic_cast<ServiceShowFAQInfoDialog*>(c)) return p;
        return nullptr;
    }
};

TEST_F(LoginGiftDialogTest, ItAsksForTheRewardsAndShowsThreeWithTheMiddleLarger) {
    LoginGiftGuideDialog* dialog = open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(argsOf(LoginGiftGuideDialog::kRewardsMsg), (std::vector<std::vector<std::string>>{{}}));
    EXPECT_TRUE(lockedFor(LoginGiftGuideDialog::kRewardsMsg));
    EXPECT_EQ(dialog->getPanel()->getPosition(), at(0, 40));
    EXPECT_EQ(dialog->getClaimButton(), nullptr);
    replyWith(LoginGiftGuideDialog::kRewardsMsg, R"({"m":{"datas":[{"value":1,"items":[
        {"itemName":"银两","itemCount":10000},{"itemName":"元宝","itemCount":20},{"itemName":"体力丹","itemCount":2},
        {"itemName":"第四件","itemCount":1}]}]}})");
    const std::vector<engine::Sprite*> shown = icons(dialog);
    // The answer lists four items but there are three places; the fourth is left out.
    ASSERT_EQ(shown.size(), 3u);
    const char* captions[] = {"银两x10000", "元宝x20", "体力丹x2"};
    const float scales[] = {0.85f, 1, 0.85f};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(caption(shown[i]), captions[i]);
        EXPECT_FLOAT_EQ(shown[i]->getScale(), scales[i]);
        // The icons stand 80 points apart around the window's middle, at -80, 0 and 80, and 30
        // below the panel's position.
        EXPECT_EQ(shown[i]->getPosition(), engine::Point(middle().x - 80 + 80.0f * static_cast<float>(i),
                                                         dialog->getPanel()->getPositionY() - 30));
    }
    ASSERT_NE(dialog->getClaimButton(), nullptr);
    EXPECT_NE(harness().findByText("点击领取登陆奖励!"), nullptr);

    // The claim, and its answer in the help popup; the dialog goes.
    hooks.sent.clear();
    ASSERT_TRUE(harness().tapNode(dialog->getClaimButton()));
    // The argument matches the "value" of the entry in the rewards answer.
    EXPECT_EQ(argsOf(LoginGiftGuideDialog::kClaimMsg), (std::vector<std::vector<std::string>>{{"1"}}));
    EXPECT_TRUE(harness().logContains("领取奖励"));
    replyWith(LoginGiftGuideDialog::kClaimMsg, R"({"m":{"msg":"领取成功"}})");
    EXPECT_FALSE(isOpen());
    ServiceShowFAQInfoDialog* help = popup();
    ASSERT_NE(help, nullptr);
    EXPECT_NE(testsupport::findAll(help, [](const engine::Node* n) { return n->queryText() == "领取成功"; }).size(), 0u);
    // A frame runs before the lookup, so that the engine can let go of the removed dialog first.
    harness().stepFrames(1);
    EXPECT_EQ(SocketDataAndLoad::findMsgObj(LoginGiftGuideDialog::kRewardsMsg), nullptr);
}

TEST_F(LoginGiftDialogTest, ShortOrMissingRewardsShowWhatIsThereAndKeepTheClaim) {
    // Items count by being there, not by being well formed: the last body has one item with wrong
    // types and one empty object and still gives 2 icons. A "datas" that is empty or no array
    // gives none.
    const struct {
        const char* body;
        std::size_t icons;
    } cases[] = {
        {R"({"m":{"datas":[{"items":[{"itemName":"银两","itemCount":5}]}]}})", 1},
        {R"({"m":{"datas":[{"items":[]}]}})", 0},
        {R"({"m":{"datas":[]}})", 0},
        {R"({"m":{"datas":"none"}})", 0},
        {R"({"m":{"datas":[{"items":[{"itemName":3,"itemCount":"x"},{}]}]}})", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        LoginGiftGuideDialog* dialog = open();
        ASSERT_NE(dialog, nullptr);
        replyWith(LoginGiftGuideDialog::kRewardsMsg, c.body);
        EXPECT_EQ(icons(dialog).size(), c.icons);
        // The claim button appears in every case, even when there is no reward to show.
        EXPECT_NE(dialog->getClaimButton(), nullptr);
        // A second answer adds nothing.
        replyWith(LoginGiftGuideDialog::kRewardsMsg, c.body);
        // The icons are not built twice: the first body still gives 1 icon after two answers, not
        // 2.
        EXPECT_EQ(icons(dialog).size(), c.icons);
        // Each round takes its dialog away, so the next one does not open over a leftover holder
        // of the same ids.
        dialog->removeFromParentAndCleanup(true);
    }
}

TEST_F(LoginGiftDialogTest, ClosedBeforeTheAnswerItLeavesNoHandler) {
    LoginGiftGuideDialog* dialog = open();
    ASSERT_NE(dialog, nullptr);
    // Both ids belong to the dialog from the start, the claim's too, although nothing has been
    // claimed yet.
    EXPECT_EQ(SocketDataAndLoad::findMsgObj(LoginGiftGuideDialog::kRewardsMsg), dialog);
    EXPECT_EQ(SocketDataAndLoad::findMsgObj(LoginGiftGuideDialog::kClaimMsg), dialog);
    ASSERT_TRUE(harness().tapNode(dialog->getCloseButton()));
    EXPECT_FALSE(isOpen());
    EXPECT_EQ(SocketDataAndLoad::findMsgObj(LoginGiftGuideDialog::kRewardsMsg), nullptr);
    EXPECT_EQ(SocketDataAndLoad::findMsgObj(LoginGiftGuideDialog::kClaimMsg), nullptr);
    // The late answer finds nobody.
    replyWith(LoginGiftGuideDialog::kRewardsMsg, R"({"m":{"datas":[]}})");
    EXPECT_TRUE(argsOf(LoginGiftGuideDialog::kClaimMsg).empty());
}

TEST_F(LoginGiftDialogTest, OverAnotherHolderOfTheIdsItAnswersAndHandsThemBack) {
    // The activity centre's cumulative-login page holds 10107 and 10108 too.
    auto* page = testsupport::ProbeScreen::create(LoginGiftGuideDialog::kRewardsMsg);
    // The page goes in before the dialog, because the holder that registers last gets the answers.
    MainMenuLayer::addLayer(page, false);
    LoginGiftGuideDialog* dialog = open();
    ASSERT_NE(dialog, nullptr);
    replyWith(LoginGiftGuideDialog::kRewardsMsg, R"({"m":{"datas":[]}})");
    EXPECT_NE(dialog->getClaimButton(), nullptr);
    EXPECT_EQ(page->received, 0);
    EXPECT_TRUE(testsupport::Harness::messageBoxes().empty());
    ASSERT_TRUE(harness().tapNode(dialog->getCloseButton()));
    replyWith(LoginGiftGuideDialog::kRewardsMsg, R"({"m":{"datas":[]}})");
    // The count is 1 and not 2: the first answer went to the dialog alone, and closing it gave the
    // id back to the page.
    EXPECT_EQ(page->received, 1);
}

TEST_F(LoginGiftDialogTest, AnEmptyClaimTextStillOpensThePopupAndCloses) {
    LoginGiftGuideDialog* dialog = open();
    ASSERT_NE(dialog, nullptr);
    // The claim's answer comes here with no rewards answer and no tap before it; the dialog
    // handles it all the same and closes.
    replyWith(LoginGiftGuideDialog::kClaimMsg, R"({"m":{}})");
    EXPECT_FALSE(isOpen());
    ASSERT_NE(popup(), nullptr);
    // The popup builds its text label even though the answer has no "msg".
    ASSERT_NE(popup()->getTextLabel(), nullptr);
}

TEST_F(LoginGiftDialogTest, TheHubGetsNoTouchWhileItIsOpen) {
    TouchProbe* probe = addProbe();
    LoginGiftGuideDialog* dialog = open();
    ASSERT_NE(dialog, nullptr);
    // One tap in the window's corner and one on a hub entry: the dialog holds back touches across
    // the window, not just over its panel.
    harness().tap(engine::Point(5, 5));
    harness().tap(hub->getMenuItem(MainMenuLayer::kHome)->getPosition());
    EXPECT_EQ(probe->taps, 0);
    EXPECT_EQ(hub->getCurrentEntry(), MainMenuLayer::kHome);
    // The dialog's own rewards request may still be recorded, so the check is for 12006, which a
    // tap on the home entry sends.
    EXPECT_TRUE(hooks.sent.empty() || argsOf(12006).empty());
    // Its close button's grown hit box reaches 20 points beyond the picture.
    const engine::Rect box = dialog->getCloseButton()->boundingBox();
    // 15 points right of the picture misses the picture itself but lies within the 20, so it is
    // the grown box that closes the dialog.
    harness().tap(engine::Point(box.getMaxX() + 15, box.getMidY()));
    EXPECT_FALSE(isOpen());
}

} // namespace
} // namespace guidetest
