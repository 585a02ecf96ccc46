// The recruiting page: the four kinds with their free timers, the single
// draw's sequence, the ten-draw dialog and the help text.
#include "store/GeneralStoreLayer.h"

#include "base/GlobalData.h"
#include "base/RecordDict.h"
#include "engine/platform/NotificationCenter.h"
#include "game/store/StoreTestSupport.h"
#include "general/GeneralInfoFrame.h"
#include "service/ServiceShowFAQInfoDialog.h"
#include "store/BugTenGeneralDialog.h"
#include "store/TenGeneralInfoDialog.h"
#include "ui/Quality.h"

namespace storetest {
namespace {

// The answer that builds the page. Seconds of 0 or less mean free now, so the normal kind (0) and
// the supreme kind (-5) start free, while gold waits 2 seconds and platinum 3600. The last field
// is the caption the supreme kind shows while free.
const char* const kInfo =
    R"({"m":{"info":{"freeNextSecond":0,"yuanbaoFreeNextSecond":2,"baijinFreeNextSecond":3600,
        "zhizhuenFreeNextSecond":-5,"yuanbaoGold":100,"baijinGold":280,"zhizhuenGold":2888,"zhizhuenText":"至尊免费"}}})";

// One general as the server would list it. The index goes into the name and the picture, so number
// 0 has picture "g0", and the quality runs from 2 to 7 and starts over at index 6.
std::string general(int i, const std::string& image = "g") {
    return "{\"name\":\"将" + std::to_string(i) + "\",\"image\":\"" + image + std::to_string(i) +
           "\",\"quality\":" + std::to_string(2 + i % 6) +
           ",\"hp\":900,\"tong\":80,\"yong\":70,\"zhi\":60,\"troopintro\":\"骑兵\",\"level\":1}";
}

// A reply with n generals. Status 2 marks the ten draw, where a single draw answers with status 1
// and one general.
std::string tenDraw(int n) {
    std::string list;
    for (int i = 0; i < n; ++i) list += (i ? "," : "") + general(i);
    return "{\"m\":{\"status\":2,\"generals\":[" + list + "]}}";
}

// Notes how many commands had gone out when the guide heard of the draw.
struct GuideProbe : engine::Node {
    static GuideProbe* create() {
        auto* p = new GuideProbe();
        p->autorelease();
        return p;
    }
    void heard(engine::Ref*) { onGuide(); }
    std::function<void()> onGuide;
    // Starts at a count these tests do not reach, so a 0 afterwards proves both that the guide was
    // told and that nothing had been sent by then.
    std::size_t sentBefore = 99;
};

// The page is driven by replies: opening it sends the info request, the first info answer builds
// the kinds and the buttons, and the draw answers then start the summoning or the ten-draw dialog.
// A test therefore replies with kInfo before it touches a button.
class GeneralStoreLayerTest : public StoreTest {
protected:
    GeneralStoreLayer* open() {
        // The panel the kinds are laid out on, at about its artwork's size.
        setImageSize("MainView/0020_0001.png", engine::Size(300, 170));
        GeneralStoreLayer* page = GeneralStoreLayer::create();
        EXPECT_NE(page, nullptr);
        keep(page);
        hub->addChild(page);
        harness().step(0.1f);
        return page;
    }
    // Tells whether a kind shows its free caption, and checks on the way that the timer and the
    // waiting caption show the opposite. A kind with both states on, or neither, fails here
    // whatever the caller expects.
    static bool free(GeneralStoreLayer* page, int kind) {
        CountDownLabel* c = page->getCountdown(kind);
        const bool freeShown = c->getChildByTag(GeneralStoreLayer::kFreeTag)->isVisible();
        EXPECT_NE(freeShown, c->getLabel()->isVisible());
        EXPECT_NE(freeShown, c->getChildByTag(GeneralStoreLayer::kWaitTag)->isVisible());
        return freeShown;
    }
    // The dialog hangs under the SocketDataAndLoad instance, not under the page. The search
    // returns the first one it finds, so a test must remove a dialog before asking for the next.
    BugTenGeneralDialog* tenDialog() {
        return testsupport::findFirstOf<BugTenGeneralDialog>(SocketDataAndLoad::Instance());
    }
};

TEST_F(GeneralStoreLayerTest, FreeStatesFollowTheTimersOnTheClock) {
    GeneralStoreLayer* page = open();
    EXPECT_EQ(sentIds(), std::vector<int>{GeneralStoreLayer::kInfoMsg});
    // There is no draw button before the info answer arrives.
    EXPECT_EQ(page->getSingleButton(), nullptr);
    replyWith(GeneralStoreLayer::kInfoMsg, kInfo);
    ASSERT_TRUE(page->isBuilt());
    ASSERT_NE(page->getSingleButton(), nullptr);
    EXPECT_TRUE(free(page, GeneralStoreLayer::kNormal));
    EXPECT_FALSE(free(page, GeneralStoreLayer::kGold));
    EXPECT_FALSE(free(page, GeneralStoreLayer::kPlatinum));
    EXPECT_TRUE(free(page, GeneralStoreLayer::kSupreme));
    EXPECT_NE(labelWithText(page->getCountdown(GeneralStoreLayer::kNormal), "免费一次"), nullptr);
    EXPECT_NE(labelWithText(page->getCountdown(GeneralStoreLayer::kSupreme), "至尊免费"), nullptr);
    // Read before any time has passed since the answer, so the 3600 seconds still show as a whole
    // hour.
    EXPECT_EQ(page->getCountdown(GeneralStoreLayer::kPlatinum)->getLabel()->getString(), "01:00:00");
    for (const char* price : {"100", "280", "2888"}) EXPECT_NE(labelWithText(page, price), nullptr) << price;
    // Outside the guide the supreme kind is chosen.
    EXPECT_EQ(page->getChosenKind(), GeneralStoreLayer::kSupreme);
    EXPECT_EQ(page->getKindCard(GeneralStoreLayer::kSupreme)->getSelectedId(), GeneralStoreLayer::kSupreme);

    // The gold kind's two seconds run out: it turns free by itself.
    harness().step(2.1f);
    EXPECT_TRUE(free(page, GeneralStoreLayer::kGold));
    EXPECT_FALSE(free(page, GeneralStoreLayer::kPlatinum));

    // A later answer (after the blessing recruit) changes nothing.
    replyWith(GeneralStoreLayer::kInfoMsg, R"({"m":{"info":{"yuanbaoFreeNextSecond":500,"yuanbaoGold":1}}})");
    EXPECT_TRUE(free(page, GeneralStoreLayer::kGold));
    EXPECT_EQ(labelWithText(page, "1"), nullptr);
    // Leaving the blessing recruit asks again.
    hooks.sent.clear();
    engine::NotificationCenter::getInstance()->postNotification(GeneralStoreLayer::kRefreshMsg);
    EXPECT_EQ(sentIds(), std::vector<int>{GeneralStoreLayer::kInfoMsg});
}

TEST_F(GeneralStoreLayerTest, InTheGuideThePlatinumKindIsChosenAndTheDrawTellsTheGuideFirst) {
    // Set before the page opens, because the kind is chosen as soon as the info answer is in.
    GlobalData::Instance()->setguideStep(6);
    GeneralStoreLayer* page = open();
    replyWith(GeneralStoreLayer::kInfoMsg, kInfo);
    EXPECT_EQ(page->getChosenKind(), GeneralStoreLayer::kPlatinum);
    // Emptied so that the probe counts from 0: the info request sent on opening would otherwise be
    // included.
    hooks.sent.clear();
    GuideProbe* probe = keep(GuideProbe::create());
    // Runs inside the notification, which is the moment to see whether the draw has already gone
    // out.
    probe->onGuide = [&] { probe->sentBefore = hooks.sent.size(); };
    engine::NotificationCenter::getInstance()->addObserver(probe, callfuncO_selector(GuideProbe::heard), "GuideMsg");
    ASSERT_TRUE(harness().tapNode(page->getSingleButton()));
    engine::NotificationCenter::getInstance()->removeObserver(probe, "GuideMsg");
    EXPECT_EQ(probe->sentBefore, 0u);
    // The first argument is the kind, 3 for platinum. The second is the sort of draw, 1 for a
    // single one and 2 for ten.
    EXPECT_EQ(sentArgs(GeneralStoreLayer::kDrawMsg), (std::vector<std::vector<std::string>>{{"3", "1"}}));

    // Another card, then the ten draw.
    harness().step(0.1f);
    // Near its left edge: with pictures of the test's size the ten draw's
    // button lies over the card's right half and the supreme card's grown
    // hit box over its bottom, and each takes the touch there.
    const engine::Rect card = testsupport::worldBoundingBox(page->getKindCard(GeneralStoreLayer::kGold));
    harness().tap(engine::Point(card.getMinX() + 5, card.getMidY()));
    EXPECT_EQ(page->getChosenKind(), GeneralStoreLayer::kGold);
    harness().step(0.1f);
    ASSERT_TRUE(harness().tapNode(page->getTenButton()));
    // The single draw is still in the list, so the last entry is the one to look at: gold, ten
    // draw.
    EXPECT_EQ(sentArgs(GeneralStoreLayer::kDrawMsg).back(), (std::vector<std::string>{"2", "2"}));
}

TEST_F(GeneralStoreLayerTest, ASingleDrawSummonsShowsTheCardAndKeepsTheButtonsOffUntilTheRefresh) {
    GlobalData::setUserGold(777);
    GeneralStoreLayer* page = open();
    replyWith(GeneralStoreLayer::kInfoMsg, kInfo);
    harness().step(0.1f);
    // Besides the general, the answer brings new timers: the normal kind now waits 30 seconds, and
    // the supreme kind is free again under a new caption.
    replyWith(GeneralStoreLayer::kDrawMsg,
          R"({"m":{"status":1,"general":{"name":"赵云","image":"zy","quality":6,"troopName":"白马","type":3,"hp":1200,
              "id":42,"level":5,"troopintro":"骑","growthValueType":2},
              "info":{"freeNextSecond":30,"zhizhuenFreeNextSecond":0,"zhizhuenText":"再来"}}})");
    // Both buttons go off as soon as the answer arrives, before a single frame has passed.
    EXPECT_FALSE(page->getSingleButton()->getIsTouch());
    EXPECT_FALSE(page->getTenButton()->getIsTouch());
    harness().step(0.5f);
    hooks.sent.clear();
    // Half a second in, a touch on the button's place must send nothing, as a second draw would
    // cut into the running one.
    harness().tap(centreOf(page->getSingleButton()));
    EXPECT_TRUE(hooks.sent.empty());
    EXPECT_EQ(page->getCardButton(), nullptr);
    // The sprite has left its own first frame, so the animation is running.
    EXPECT_NE(page->getSummoning()->getImageName(), "General/buyGeneral0001.png");

    // This makes 1.05 seconds since the answer. The card has appeared and is still fading in, the
    // buttons work again, and the texts and timers are refreshed.
    harness().step(0.55f);
    ASSERT_NE(page->getCardButton(), nullptr);
    EXPECT_TRUE(hasImage(page->getCardButton(), "WJ/KP/b_zy.jpg"));
    EXPECT_FLOAT_EQ(page->getCardButton()->getScale(), 0.37f);
    EXPECT_LT(page->getCardButton()->getOpacity(), 255);
    EXPECT_TRUE(page->getSingleButton()->getIsTouch());
    EXPECT_EQ(page->getNameLabel()->getString(), "赵云");
    EXPECT_EQ(page->getNameLabel()->getColor(), qualityColor(6));
    EXPECT_EQ(page->getTroopLabel()->getString(), "白马");
    EXPECT_EQ(page->getTypeLabel()->getString(), "法术");
    EXPECT_EQ(page->getGoldLabel()->getString(), " 777");
    EXPECT_FALSE(free(page, GeneralStoreLayer::kNormal));
    EXPECT_TRUE(free(page, GeneralStoreLayer::kSupreme));
    EXPECT_NE(labelWithText(page->getCountdown(GeneralStoreLayer::kSupreme), "再来"), nullptr);
    // The general's fields are kept under other keys and as text: the picture under "pic", the hp
    // of 1200 under "bingli", the troop intro under "soldierType".
    engine::Dictionary* record = page->getRecord();
    EXPECT_EQ(RecordDict::text(record, "generalname"), "赵云");
    EXPECT_EQ(RecordDict::text(record, "pic"), "zy");
    EXPECT_EQ(RecordDict::text(record, "bingli"), "1200");
    EXPECT_EQ(RecordDict::text(record, "generalid"), "42");
    EXPECT_EQ(RecordDict::text(record, "soldierType"), "骑");
    EXPECT_EQ(RecordDict::text(record, "growth"), "2");
    EXPECT_EQ(RecordDict::text(record, "type"), "3");

    // The second half ends on the sprite's own frame.
    harness().step(1.0f);
    EXPECT_EQ(page->getSummoning()->getImageName(), "General/buyGeneral0001.png");
    EXPECT_EQ(page->getCardButton()->getOpacity(), 255);
    ASSERT_TRUE(harness().tapNode(page->getCardButton()));
    harness().step(0.05f);
    EXPECT_NE(dynamic_cast<GeneralInfoFrame*>(MainMenuLayer::getTopLayer()), nullptr);
}

TEST_F(GeneralStoreLayerTest, ASingleDrawWithoutAPictureShowsNoCard) {
    GeneralStoreLayer* page = open();
    replyWith(GeneralStoreLayer::kInfoMsg, kInfo);
    // One general has no picture, the other a name that is really a path out of the folder, which
    // counts as no picture. The sequence must still finish and turn the buttons back on, or the
    // player could not draw again.
    for (const char* general : {R"({"name":"无图"})", R"({"name":"坏图","image":"../x"})"}) {
        replyWith(GeneralStoreLayer::kDrawMsg, std::string(R"({"m":{"status":1,"general":)") + general + "}}");
        // Long enough for the whole sequence, so a card that was merely late would have shown by
        // now.
        harness().step(2.0f);
        EXPECT_EQ(page->getCardButton(), nullptr);
        EXPECT_TRUE(page->getSingleButton()->getIsTouch());
    }
}

TEST_F(GeneralStoreLayerTest, TenDrawsOfNineTenAndTwelve) {
    GeneralStoreLayer* page = open();
    replyWith(GeneralStoreLayer::kInfoMsg, kInfo);

    // Nine is too few for a ten draw. The dialog says so and deals no cards, but it stays up until
    // someone removes it.
    replyWith(GeneralStoreLayer::kDrawMsg, tenDraw(9));
    BugTenGeneralDialog* nine = tenDialog();
    ASSERT_NE(nine, nullptr);
    EXPECT_EQ(toasts().back(), BugTenGeneralDialog::kFailedText);
    harness().step(1);
    EXPECT_EQ(nine->getShownCards()->count(), 0u);
    EXPECT_EQ(nine->getParent(), SocketDataAndLoad::Instance());
    // Must go first, or the next search would find this dialog instead of the new one.
    nine->removeFromParentAndCleanup(true);

    // Exactly ten is a whole draw.
    replyWith(GeneralStoreLayer::kDrawMsg, tenDraw(10));
    BugTenGeneralDialog* ten = tenDialog();
    ASSERT_NE(ten, nullptr);
    EXPECT_EQ(ten->getRecords()->count(), 10u);
    EXPECT_EQ(ten->getWaitingCards()->count(), 10u);
    ten->removeFromParentAndCleanup(true);

    replyWith(GeneralStoreLayer::kDrawMsg, tenDraw(12));
    BugTenGeneralDialog* twelve = keep(tenDialog());
    ASSERT_NE(twelve, nullptr);
    // The two extra generals keep their records, but only ten cards are dealt.
    EXPECT_EQ(twelve->getRecords()->count(), 12u);
    EXPECT_EQ(twelve->getWaitingCards()->count(), 10u);
    // One card every 0.1 s.
    harness().step(0.35f);
    EXPECT_EQ(twelve->getShownCards()->count(), 3u);
    harness().step(0.8f);
    EXPECT_EQ(twelve->getShownCards()->count(), 10u);
    auto* first = twelve->getShownCards()->objectAt<engine::Node>(0);
    // The first card lies 100 points left of and 140 above the point (160, 240), which is the
    // upper left of the layout.
    EXPECT_FLOAT_EQ(first->getPositionX(), 160 - 100);
    EXPECT_FLOAT_EQ(first->getPositionY(), 240 + 140);
    EXPECT_TRUE(hasImage(first, "fight/F_Back2.png"));
    EXPECT_TRUE(hasImage(first, "WJ/ZD/zs_g0.jpg"));
    // Then the upper cover plays the fifteen reveal frames, and both covers go.
    harness().step(0.5f);
    auto* cover = dynamic_cast<engine::Sprite*>(first->getChildByTag(BugTenGeneralDialog::kUpperCoverTag));
    ASSERT_NE(cover, nullptr);
    // rfind with position 0 tests for a prefix. The rest of the name depends on which reveal frame
    // is up at this moment, so it is left open.
    EXPECT_EQ(cover->getImageName().rfind("lianchou100", 0), 0u) << cover->getImageName();
    harness().step(1.8f);
    EXPECT_EQ(first->getChildByTag(BugTenGeneralDialog::kUpperCoverTag), nullptr);
    EXPECT_EQ(first->getChildByTag(BugTenGeneralDialog::kLowerCoverTag), nullptr);

    // A head opens its general.
    std::vector<BaseButton*> heads = all<BaseButton>(first);
    // The head is the one button on a card.
    ASSERT_EQ(heads.size(), 1u);
    ASSERT_TRUE(harness().tapNode(heads[0]));
    harness().step(0.05f);
    auto* info = testsupport::findFirstOf<TenGeneralInfoDialog>(SocketDataAndLoad::Instance());
    ASSERT_NE(info, nullptr);
    // The troop intro is shown behind a row of underscores that the dialog puts in front of it.
    EXPECT_NE(labelWithText(info, "______骑兵"), nullptr);
    EXPECT_NE(labelWithText(info, "80"), nullptr);
    EXPECT_TRUE(hasImage(info, "WJ/KP/b_g0.jpg"));
    // The ten draw leaves the page's own single card alone.
    EXPECT_EQ(page->getCardButton(), nullptr);
}

TEST_F(GeneralStoreLayerTest, TheHelpTextBreaksItsLinesOnTheRunningScene) {
    GeneralStoreLayer* page = open();
    (void)page;
    // In the raw string the JSON holds an escaped backslash, so the text arrives as a backslash
    // and the letter n. The dialog must turn these two characters into a real line break.
    replyWith(GeneralStoreLayer::kHelpMsg, R"({"m":{"content":"第一行\\n第二行"}})");
    auto* help = testsupport::findFirstOf<ServiceShowFAQInfoDialog>(SocketDataAndLoad::Instance());
    ASSERT_NE(help, nullptr);
    EXPECT_NE(testsupport::findByTextContaining(help, "第一行\n第二行"), nullptr);
}

} // namespace
} // namespace storetest
