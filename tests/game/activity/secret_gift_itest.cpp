// The gift packs: the three panels of the offer, buying, help, and the
// ways in and out (the bottom menu, the divine weapon, recharge and view).
#include "GameHeadLayer.h"
#include "activity/SecretGiftLayer.h"
#include "engine/labels/LabelTTF.h"
#include "game/activity/ActivityTestSupport.h"
#include "pack/WeaponMainLayer.h"
#include "service/ServiceShowFAQInfoDialog.h"
#include "store/RechargeLayer.h"

namespace activitytest {
namespace {

using engine::Point;

// The tests enter through openGifts, which leaves the screen on top, its first offer taken in and
// the record of requests empty. The panel is replaced when an offer changes it, so ask getPanel
// again after such a reply.
class SecretGiftTest : public ActivityTest {
protected:
    void SetUp() override {
        ActivityTest::SetUp();
        // Panels big enough to keep their buttons apart.
        for (const char* panel : {"MainView/0019_0041.jpg", "MainView/0019_0000.jpg"})
            setImageSize(panel, engine::Size(300, 380));
    }
    // Entry 7 of the bottom menu, the first offer answered (the fixture's
    // first gift pack unless given).
    SecretGiftLayer* openGifts(const char* offer = nullptr) {
        // The answer has to be in place before the tap, because opening the screen is what asks
        // for the offer.
        if (offer) answer(SecretGiftLayer::kOfferMsg, offer);
        clearSent();
        EXPECT_TRUE(tap(hub()->getEntryButton(MainMenuLayer::kGifts)));
        settle();
        auto* gifts = dynamic_cast<SecretGiftLayer*>(MainMenuLayer::getTopLayer());
        EXPECT_NE(gifts, nullptr);
        EXPECT_EQ(sentArgs(SecretGiftLayer::kOfferMsg), (Args{{}}));
        clearSent();
        // Returned through keep, because tests go on reading the screen's parent after it has been
        // closed.
        return keep(gifts);
    }
    // The panel's buttons that fire, by their normal picture.
    static BaseButton* panelButton(engine::Node* panel, const std::string& image, int nth = 0) {
        for (BaseButton* b : allOf<BaseButton>(panel)) {
            // nth is counted down only on a matching picture, since the second half of the
            // condition is skipped for the others. So nth 1 skips one match and returns the
            // second, and with too few matches the result is null.
            if (b->getImageName() == image && nth-- == 0) return b;
        }
        return nullptr;
    }
    // The texts on the item plates, slot 0 to 3 ("" for an empty plate).
    static std::vector<std::string> plateTexts(engine::Node* panel) {
        std::vector<std::string> out;
        for (engine::Sprite* s : allOf<engine::Sprite>(panel)) {
            // Plates are known by their picture alone. A plate without labels still adds an empty
            // string, so the result keeps one entry per plate.
            if (s->getImageName() != "MainView/0019_0003.png") continue;
            std::string text;
            for (engine::LabelTTF* l : allOf<engine::LabelTTF>(s)) text += l->getString();
            out.push_back(text);
        }
        return out;
    }
    static int headZ() { return GameHeadLayer::getInstance()->getZOrder(); }
};

TEST_F(SecretGiftTest, EntrySevenOpensTheFirstGiftPackUnderTheHeadBar) {
    SecretGiftLayer* gifts = openGifts();
    ASSERT_NE(gifts, nullptr);
    EXPECT_EQ(hub()->getCurrentEntry(), MainMenuLayer::kGifts);
    EXPECT_TRUE(GameHeadLayer::getInstance()->isVisible());
    // The bar is lifted to kHeadZ while the gift screen is open, and leaving must bring it back to
    // 0, as checked at the end of this test.
    EXPECT_EQ(headZ(), SecretGiftLayer::kHeadZ);
    EXPECT_EQ(GameHeadLayer::getInstance()->getTitle()->getImageName(), "0019_0038.png");
    EXPECT_EQ(gifts->getPanelStatus(), SecretGiftLayer::kFirstPack);
    engine::LabelTTF* gain = labelWithText(gifts->getPanel(), "+神兵激活符x1");
    ASSERT_NE(gain, nullptr);
    EXPECT_EQ(gain->getColor(), engine::Color3B(255, 48, 48));
    // The label hangs two levels below the panel, so it belongs to one of the panel's children and
    // moves with it.
    EXPECT_EQ(gain->getParent()->getParent(), gifts->getPanel());
    // Recharge and buy (one pair of pictures), and the view button.
    ASSERT_NE(panelButton(gifts->getPanel(), "0019_0046.png", 1), nullptr);
    // Every button of the panel is checked, because a single one with another priority or touch
    // way would react differently from the rest.
    for (BaseButton* b : allOf<BaseButton>(gifts->getPanel())) {
        EXPECT_EQ(b->getTouchPriority(), SecretGiftLayer::kButtonPriority);
        EXPECT_EQ(b->getBtnTouchWay(), kButtonTouchRelease);
    }

    // Home puts the bar back and closes the screen.
    ASSERT_TRUE(tap(hub()->getEntry(MainMenuLayer::kHome)));
    EXPECT_EQ(headZ(), 0);
    EXPECT_EQ(gifts->getParent(), nullptr);
}

TEST_F(SecretGiftTest, AnOrdinaryPackFillsItsSlotsFromTheTopRight) {
    SecretGiftLayer* gifts = openGifts(R"({"m":{"status":3,"data":{"titleImage":"t1","items":[
        {"itemName":"进阶符","itemCount":1,"itemImage":"i1"},{"itemName":"银两","itemCount":5,"itemImage":"i2"}]}}})");
    ASSERT_EQ(gifts->getPanelStatus(), SecretGiftLayer::kOrdinaryPack);
    engine::Node* panel = gifts->getPanel();
    // A count is written only when there is more than one: one 进阶符 shows its bare name, five 银两
    // become 银两*5. The two slots without items keep empty plates.
    EXPECT_EQ(plateTexts(panel), (std::vector<std::string>{"进阶符", "银两*5", "", ""}));
    EXPECT_TRUE(hasImage(panel, "MainView/t1.png"));
    EXPECT_TRUE(hasImage(panel, "MainView/i1.png"));
    // Slot 0 stands top right, slot 3 bottom left.
    std::vector<engine::Sprite*> slots;
    for (engine::Sprite* sp : allOf<engine::Sprite>(panel)) {
        // The prefix also matches the plates' own picture, which is therefore excluded by name,
        // leaving one sprite per slot.
        const std::string& n = sp->getImageName();
        if (n.rfind("MainView/0019_000", 0) == 0 && n != "MainView/0019_0003.png") slots.push_back(sp);
    }
    ASSERT_EQ(slots.size(), 4u);
    const engine::Size s0 = slots[0]->getContentSize();
    // Slot 3 is the starting point at (0, 16). Slot 0 lies three steps from it, each 0.39 of a
    // slot's width to the right and 0.95 of its height up.
    EXPECT_EQ(slots[0]->getPosition(), Point(3 * 0.39f * s0.width, 3 * 0.95f * s0.height + 16));
    EXPECT_EQ(slots[3]->getPosition(), Point(0, 16));

    // More than four items: four shown.
    push(SecretGiftLayer::kOfferMsg, R"({"m":{"status":3,"data":{"items":[{"itemName":"a"},{"itemName":"b"},
        {"itemName":"c"},{"itemName":"d"},{"itemName":"e"}]}}})");
    EXPECT_EQ(plateTexts(gifts->getPanel()), (std::vector<std::string>{"a", "b", "c", "d"}));
}

TEST_F(SecretGiftTest, OnlyTheThreeStatusesChangeThePanel) {
    SecretGiftLayer* gifts = openGifts(R"({"m":{"status":1,"message":"礼包已售罄"}})");
    ASSERT_EQ(gifts->getPanelStatus(), SecretGiftLayer::kMessage);
    engine::Node* panel = gifts->getPanel();
    // The panel stands at x 160 and 22 below y 240, so at (160, 218).
    EXPECT_EQ(panel->getPosition(), Point(160, 240 - 22));
    EXPECT_NE(labelWithText(panel, "礼包已售罄"), nullptr);
    // An unknown status, a zero, a missing one and a reply that is no object must all leave the
    // panel alone, even when the reply brings data.
    for (const char* body : {R"({"m":{"status":4,"data":{"desc":"x"}}})", R"({"m":{"status":0}})", R"({"m":{}})", "[]"}) {
        SCOPED_TRACE(body);
        push(SecretGiftLayer::kOfferMsg, body);
        // Comparing the pointer shows that the panel was not rebuilt. Checking only its text would
        // miss a new panel with the same content.
        EXPECT_EQ(gifts->getPanel(), panel);
        EXPECT_EQ(panel->getParent(), gifts);
    }
}

TEST_F(SecretGiftTest, BuyingShowsTheMessageAndAsksForTheOfferAgain) {
    SecretGiftLayer* gifts = openGifts();
    // Set after the screen has opened, so only the second offer is this message. The change of
    // panel then proves that the offer was asked for again and used.
    answer(SecretGiftLayer::kOfferMsg, R"({"m":{"status":1,"message":"已购买"}})");
    ASSERT_TRUE(tap(panelButton(gifts->getPanel(), "0019_0046.png", 1)));
    // The order counts: the offer is asked for after the purchase, so that it reflects the
    // purchase just made.
    EXPECT_EQ(sentIds(), (std::vector<int>{SecretGiftLayer::kBuyMsg, SecretGiftLayer::kOfferMsg}));
    EXPECT_EQ(toasts().back(), "购买成功，礼包物品已放入背包");
    EXPECT_EQ(gifts->getPanelStatus(), SecretGiftLayer::kMessage);

    // A refused purchase is the link's toast; the panel stays and nothing more is asked.
    clearSent();
    server.setAnswer(SecretGiftLayer::kBuyMsg, R"({"m":{"message":"元宝不够"}})", 1);
    engine::Node* panel = gifts->getPanel();
    // The handler takes a null button here, so it must not depend on the sender.
    gifts->pressBuy(nullptr, 0);
    EXPECT_EQ(sentIds(), (std::vector<int>{SecretGiftLayer::kBuyMsg}));
    EXPECT_EQ(gifts->getPanel(), panel);
}

TEST_F(SecretGiftTest, HelpOpensTheHelpPopupOnTheScene) {
    SecretGiftLayer* gifts = openGifts();
    BaseButton* help = nullptr;
    // Only direct children are looked at, which leaves out the buttons inside the panel. If the
    // screen had several such buttons, the last would be taken.
    for (engine::Node* c : gifts->getChildren()) {
        if (auto* b = dynamic_cast<BaseButton*>(c)) help = b;
    }
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->getAnchorPoint(), Point(0, 1));
    ASSERT_TRUE(tap(help));
    EXPECT_EQ(sentIds(), (std::vector<int>{SecretGiftLayer::kHelpMsg}));
    auto* dialog = dynamic_cast<ServiceShowFAQInfoDialog*>(harness().findByType("ServiceShowFAQInfoDialog"));
    ASSERT_NE(dialog, nullptr);
    // The popup hangs on the SocketDataAndLoad instance and not on the gift screen, so it is not
    // one of the screen's children.
    EXPECT_EQ(dialog->getParent(), SocketDataAndLoad::Instance());
}

TEST_F(SecretGiftTest, TouchesNoButtonTakesStopAtTheScreen) {
    openGifts();
    // The home screen's formation button lies under the screen.
    harness().stepFrames(1);
    harness().tap(Point(44.5f, 92));
    // Nothing sent means that the touch ended at the gift screen. This proves little by itself, as
    // a tap that hit nothing would look the same, hence the second half of the test.
    EXPECT_TRUE(sentIds().empty());
    // Without the screen the same tap opens the formations.
    ASSERT_TRUE(tap(hub()->getEntry(MainMenuLayer::kHome)));
    // Cleared after going home, so that only the repeated tap can account for a request.
    clearSent();
    harness().stepFrames(1);
    harness().tap(Point(44.5f, 92));
    // The same point does send something once the screen is gone, so it really lies on a button.
    EXPECT_FALSE(sentIds().empty());
}

TEST_F(SecretGiftTest, RechargeAndViewLeaveOnlyTheScreenTheyOpen) {
    SecretGiftLayer* gifts = openGifts();
    // Recharge and buy share one picture; recharge is the first match and buy the second.
    ASSERT_TRUE(tap(panelButton(gifts->getPanel(), "0019_0046.png", 0)));
    settle();
    EXPECT_NE(dynamic_cast<RechargeLayer*>(MainMenuLayer::getTopLayer()), nullptr);
    EXPECT_FALSE(GameHeadLayer::getInstance()->isVisible());
    EXPECT_EQ(gifts->getParent(), nullptr);
    // The closed screen must no longer be found as the receiver of the offer message, or a late
    // reply would still be handed to it.
    EXPECT_EQ(SocketDataAndLoad::findMsgObj(SecretGiftLayer::kOfferMsg), nullptr);

    // Back to the home screen first, because openGifts starts from the bottom menu.
    ASSERT_TRUE(tap(hub()->getEntry(MainMenuLayer::kHome)));
    SecretGiftLayer* again = openGifts();
    ASSERT_NE(again, nullptr);
    ASSERT_TRUE(tap(panelButton(again->getPanel(), "0019_0043.png")));
    settle();
    EXPECT_NE(dynamic_cast<WeaponMainLayer*>(MainMenuLayer::getTopLayer()), nullptr);
    // The divine weapon keeps the head bar, while the recharge screen above hides it.
    EXPECT_TRUE(GameHeadLayer::getInstance()->isVisible());
    EXPECT_EQ(again->getParent(), nullptr);
}

TEST_F(SecretGiftTest, TheDivineWeaponFetchesItsTokenFromTheGiftPacks) {
    auto* weapon = keep(WeaponMainLayer::create());
    MainMenuLayer::addLayer(weapon, false);
    settle();
    // Cleared after the weapon screen has settled, so that its own requests do not mix with the
    // offer request checked at the end.
    clearSent();
    weapon->gotoGetActionFu();
    settle();
    EXPECT_NE(dynamic_cast<SecretGiftLayer*>(MainMenuLayer::getTopLayer()), nullptr);
    // The weapon screen has to leave when the gift packs open, so that the two are not stacked on
    // each other.
    EXPECT_EQ(weapon->getParent(), nullptr);
    EXPECT_EQ(sentArgs(SecretGiftLayer::kOfferMsg), (Args{{}}));
}

} // namespace
} // namespace activitytest
