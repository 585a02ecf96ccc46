// The older step-up screen: the stones and main picture of 23005, the side
// slots filled through the picker or by automatic matching (23011), the
// step-up (23007) with its result animation and the close 4.5 s later, and
// the rank-up help dialog.
#include "legacy/GoUpLayer.h"

#include "engine/platform/NotificationCenter.h"
#include "engine/sprites/Sprite.h"
#include "game/legacy/LegacyScreenTest.h"
#include "general/GeneralUpgradeLayer.h"
#include "legacy/EvolveHelpDialog.h"
#include "socket/SocketDataAndLoad.h"

namespace {

using legacytest::jsonText;

// Tests begin with a three-star general on screen and its 23005 request unanswered, so the main
// picture is absent until mainCard is called. Side slots show their own general's id but borrow
// that main picture, which is why most tests call mainCard first.
class GoUpLayerTest : public legacytest::LegacyTest {
protected:
    void SetUp() override {
        setImageSize("b_zhangfei.jpg", engine::Size(100, 150));
        setImageSize("s_zf.jpg", engine::Size(50, 50));
        LegacyTest::SetUp();
        screen = build(3);
    }
    // The general is handed to create inside a 23003 message instead of arriving as a reply. The
    // helper drops its own reference to the message once the screen is built.
    GoUpLayer* build(int stars) {
        Json::Value g;
        g["generalid"] = 3001;
        g["onformation"] = 0;
        g["generalname"] = "张飞";
        g["bigPic"] = "zhangfei";
        g["starLv"] = stars;
        InputMessage* msg = message(23003, legacytest::body("general", g));
        GoUpLayer* s = open(GoUpLayer::create(msg));
        msg->release();
        return s;
    }
    // The pic "zf" becomes the image "s_zf.jpg", and the stone count replaces the one shown at
    // first.
    void mainCard() { replyWith(23005, R"({"m":{"stone":7,"mainCard":{"pic":"zf"}}})"); }
    // The picker's answer, as it gives it: the id posted, the picker gone.
    void answer(const char* id) {
        // With no picker on top only the notification is posted, so a test can answer again for
        // the slot chosen last.
        if (auto* picker = dynamic_cast<GeneralUpgradeLayer*>(MainMenuLayer::getTopLayer())) MainMenuLayer::removeLayer(picker);
        engine::NotificationCenter::getInstance()->postNotification(GoUpLayer::kChosenMsg, engine::String::create(id));
        harness().step(0.05f);
    }
    // Pictures are numbered by position, 0 and 2 at the sides and 1 in the middle, while getSlotId
    // uses 1 and 2 for the sides. Picture 0 therefore goes with id 1, and picture 2 with id 2.
    std::string slotPicture(int slot) {
        engine::Sprite* s = screen->getSlotPicture(slot);
        return s ? s->getImageName() : "(none)";
    }
    // The anchor check picks out the stars of the card's row from other uses of the same image.
    // The positions come in child order.
    std::vector<float> starXs(GoUpLayer* s) {
        std::vector<float> xs;
        for (engine::Node* c : s->getContent()->getChildren())
            if (c->queryText() == "image:0003_0001.png" && c->getAnchorPoint().y == 1) xs.push_back(c->getPositionX());
        return xs;
    }
    GoUpLayer* screen = nullptr;
};

TEST_F(GoUpLayerTest, BuiltWithEmptySlotsThenTheMainCardArrives) {
    EXPECT_EQ(lastArgs(23005), std::vector<std::string>{"3001"});
    EXPECT_EQ(text(screen->getTitleName()), "张飞(不在阵上)");
    // This is the text shown before the 23005 reply, which brings the real number.
    EXPECT_EQ(text(screen->getStoneLabel()), "99");
    for (int slot = 0; slot < 3; ++slot) EXPECT_EQ(slotPicture(slot), "default.jpg");
    // Stars centred on the card, the half width in whole points.
    EXPECT_EQ(starXs(screen), (std::vector<float>{135, 160, 185}));
    EXPECT_EQ(count(screen, "升阶说明:"), 1u);
    EXPECT_EQ(count(screen, "绿"), 1u);

    // A slot chosen before the main picture keeps its own.
    ASSERT_TRUE(tapAfterFrame(screen->getSlotButton(0)));
    answer("5001");
    // The id is stored although there is no main picture to copy yet, so the slot keeps its
    // default image.
    EXPECT_EQ(screen->getSlotId(1), 5001);
    EXPECT_EQ(slotPicture(0), "default.jpg");

    mainCard();
    EXPECT_EQ(text(screen->getStoneLabel()), "7");
    ASSERT_NE(screen->getMainPicture(), nullptr);
    EXPECT_EQ(screen->getMainPicture()->getImageName(), "s_zf.jpg");
    // A second reply replaces the main picture.
    mainCard();
    EXPECT_EQ(count(screen, "image:s_zf.jpg"), 1u);
    // Two stars span 25 points and half of that is cut to 12, so the row starts at 160 - 12 = 148
    // and the second star is at 173. Three stars span 50 and start at 160 - 25 = 135.
    EXPECT_EQ(starXs(build(2)), (std::vector<float>{148, 173}));
}

TEST_F(GoUpLayerTest, SlotsThroughThePicker) {
    mainCard();
    clearSent();
    // The middle button belongs to the main card and opens no picker.
    ASSERT_TRUE(tapAfterFrame(screen->getSlotButton(1)));
    EXPECT_TRUE(commands(23006).empty());
    EXPECT_EQ(screen->getChoosing(), 0);

    ASSERT_TRUE(tapAfterFrame(screen->getSlotButton(0)));
    // Remembered so that the answer, which carries only an id, can be put in the right slot.
    EXPECT_EQ(screen->getChoosing(), 1);
    EXPECT_EQ(lastArgs(23006), std::vector<std::string>{"3001"});
    auto* picker = dynamic_cast<GeneralUpgradeLayer*>(MainMenuLayer::getTopLayer());
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->getMode(), GeneralUpgradeLayer::kSingle);
    answer("5001");
    EXPECT_EQ(screen->getSlotId(1), 5001);
    // The slot shows the main card's picture, since the answer brings no picture of its own.
    EXPECT_EQ(slotPicture(0), "s_zf.jpg");
    EXPECT_EQ(slotPicture(2), "default.jpg");

    // Slot 2's picker leaves out slot 1's general.
    ASSERT_TRUE(tapAfterFrame(screen->getSlotButton(2)));
    picker = dynamic_cast<GeneralUpgradeLayer*>(MainMenuLayer::getTopLayer());
    ASSERT_NE(picker, nullptr);
    // The list holds 5000, 5001 and 5002. Slot 1 already has 5001, so two are shown.
    replyWith(23006, jsonText(generaltest::generalsOf(3, 5000)));
    EXPECT_EQ(picker->getShownCount(), 2);
    // "-1" stores -1 and leaves the picture.
    answer("-1");
    EXPECT_EQ(screen->getSlotId(2), -1);
    EXPECT_EQ(slotPicture(2), "default.jpg");

    // Slot 2 holds -1 here, and the start button sends nothing until both sides have a general.
    clearSent();
    ASSERT_TRUE(tapAfterFrame(screen->getStartButton()));
    EXPECT_TRUE(commands(23007).empty());
    // No picker is open now, but slot 2 is still the one being chosen for.
    answer("5002");
    ASSERT_TRUE(tapAfterFrame(screen->getStartButton()));
    // The order is the main general, then slot 1, then slot 2.
    EXPECT_EQ(lastArgs(23007), (std::vector<std::string>{"3001", "5001", "5002"}));
}

TEST_F(GoUpLayerTest, AutomaticMatchingTakesOneOrTwoRecords) {
    mainCard();
    ASSERT_TRUE(tapAfterFrame(screen->getAutoButton()));
    EXPECT_EQ(lastArgs(23011), std::vector<std::string>{"3001"});
    struct Case {
        const char* generals;
        int slot1, slot2;
    };
    // The cases share one screen and depend on their order. An empty list clears both slots and
    // one record clears the second, while three records or a value that is no list leave 71 and 72
    // from the case before.
    const Case cases[] = {
        {"[]", -1, -1},
        {R"([{"generalid":61}])", 61, -1},
        {R"([{"generalid":71},{"generalid":72}])", 71, 72},
        {R"([{"generalid":81},{"generalid":82},{"generalid":83}])", 71, 72},
        {R"("x")", 71, 72},
    };
    for (const Case& c : cases) {
        replyWith(23011, std::string(R"({"m":{"generals":)") + c.generals + "}}");
        EXPECT_EQ(screen->getSlotId(1), c.slot1) << c.generals;
        EXPECT_EQ(screen->getSlotId(2), c.slot2) << c.generals;
    }
    EXPECT_EQ(slotPicture(0), "s_zf.jpg");
    EXPECT_EQ(slotPicture(2), "s_zf.jpg");
}

TEST_F(GoUpLayerTest, OnlyASuccessPlaysTheResultAndClosesTheScreen) {
    mainCard();
    // Fills both sides, so that the reset after a success can be seen.
    replyWith(23011, R"({"m":{"generals":[{"generalid":71},{"generalid":72}]}})");
    harness().posts().clear();
    // As the live rank-up: a refusal changes nothing.
    replyWith(23007, R"({"m":{"status":0,"stone":1,"generalId":99}})");
    // The refusal carries a stone count and a general's id of its own, and neither may be taken
    // over.
    EXPECT_EQ(text(screen->getStoneLabel()), "7");
    EXPECT_EQ(slotPicture(0), "s_zf.jpg");
    EXPECT_EQ(screen->getResultId(), 0);
    EXPECT_EQ(SocketDataAndLoad::Instance()->getChildByTag(10087), nullptr);

    // A success takes the new stone count, empties both side slots and keeps the new general's id,
    // which is posted only when the screen closes.
    replyWith(23007, R"({"m":{"status":1,"stone":3,"generalId":5003}})");
    EXPECT_EQ(text(screen->getStoneLabel()), "3");
    EXPECT_EQ(slotPicture(0), "default.jpg");
    EXPECT_EQ(slotPicture(2), "default.jpg");
    EXPECT_EQ(screen->getResultId(), 5003);
    EXPECT_EQ(effects("gUp.wav"), 1u);
    engine::Node* blocking = SocketDataAndLoad::Instance()->getChildByTag(10087);
    ASSERT_NE(blocking, nullptr);
    EXPECT_EQ(count(blocking, "image:b_zhangfei.jpg"), 1u);
    // Just short of the 4.5 s close the screen must still be there with nothing posted. The
    // further 0.2 s carries it past that point.
    harness().step(4.4f);
    EXPECT_NE(screen->getParent(), nullptr);
    EXPECT_TRUE(posted(GoUpLayer::kPromotedMsg).empty());
    harness().step(0.2f);
    EXPECT_EQ(SocketDataAndLoad::Instance()->getChildByTag(10087), nullptr);
    // The id is posted as text, once, for whoever listens after the screen has gone.
    EXPECT_EQ(posted(GoUpLayer::kPromotedMsg), std::vector<std::string>{"5003"});
    EXPECT_EQ(screen->getParent(), nullptr);
}

TEST_F(GoUpLayerTest, TheHelpDialogClosesOnlyByItsButtonOrTheCloseAllNotice) {
    // Passed through keep because its parent is still read after it has closed.
    EvolveHelpDialog* help = keep(EvolveHelpDialog::create("升阶需要两张相同武将"));
    ASSERT_NE(help, nullptr);
    MainMenuLayer::addLayer(help, false);
    harness().step(0.05f);
    EXPECT_EQ(text(help->getLabel()), "升阶需要两张相同武将");
    EXPECT_FALSE(help->getCloseButton()->isVisible());
    EXPECT_EQ(priorityOf(help->getSureButton()), -128);
    // The tap on the hidden close button and the one near the corner must both leave the dialog
    // up.
    ASSERT_TRUE(tapAfterFrame(help->getCloseButton()));
    harness().tap(engine::Point(10, 10));
    EXPECT_NE(help->getParent(), nullptr);
    ASSERT_TRUE(tapAfterFrame(help->getSureButton()));
    EXPECT_EQ(help->getParent(), nullptr);

    // A second dialog is needed because the first was already closed by its button.
    EvolveHelpDialog* again = keep(EvolveHelpDialog::create("x"));
    MainMenuLayer::addLayer(again, false);
    harness().step(0.05f);
    engine::NotificationCenter::getInstance()->postNotification(BaseDialogLayer::kCloseAllMsg);
    EXPECT_EQ(again->getParent(), nullptr);
}

} // namespace
