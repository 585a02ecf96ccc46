// The soft guides: the touch ring around the target, stepping by taps that
// also reach the control, the 12007 handshake (and the wide overlay that
// outlives it), the hub's 12006 routing, the guides with steps of their own
// kind, the frozen home bar, and what leaving puts back.
#include "game/guide/GuideTestSupport.h"

#include "base/BaseDialogLayer.h"
#include "engine/sprites/Scale9Sprite.h"
#include "engine/sprites/Sprite.h"
#include "engine/views/TableView.h"
#include "guide/CopyGuideLayer.h"
#include "guide/GoFightWarnGuideLayer.h"
#include "guide/MakeMoneyGuideLayer.h"
#include "guide/SoftGuideSource.h"
#include "guide/StoryWarnGuideLayer.h"
#include "guide/TupoGuideLayer.h"
#include "guide/WeaveGuideLayer.h"
#include "guide/WeiwangGuideLayer.h"
#include "support/ProbeScreen.h"
#include "ui/GameLabelTTF.h"
#include "ui/TableViewLayer.h"

namespace guidetest {
namespace {

class SoftGuideTest : public GuideTest {
protected:
    void SetUp() override {
        GuideTest::SetUp();
        hooks.sent.clear();
    }
    template <class Guide>
    Guide* start(int tag = SharedTags::kGuideOverlay) {
        Guide* guide = Guide::getInstance();
        EXPECT_NE(guide, nullptr);
        if (!guide) return nullptr;
        GameLayerManager::addTopLayer(guide, 1);
        guide->setTag(tag);
        harness().stepFrames(1);
        return guide;
    }
    static engine::Rect target(const UnForceBaseGuideLayer* guide) { return guide->getClickButton()->boundingBox(); }
    void tapTarget(const UnForceBaseGuideLayer* guide) {
        const engine::Rect box = target(guide);
        harness().tap(engine::Point(box.getMidX(), box.getMidY()));
    }
    // A removed guide is freed: only a live one (its class still knows it) is asked.
    template <class Guide>
    static bool onMain(const Guide* guide) {
        return guide && Guide::existing() == guide && guide->getParent() == GameLayerManager::getMainLayer();
    }
    static std::string overlayType() {
        engine::Node* main = GameLayerManager::getMainLayer();
        engine::Node* overlay = main->getChildByTag(SharedTags::kGuideOverlay);
        if (!overlay) overlay = main->getChildByTag(SharedTags::kWideGuideOverlay);
        if (!overlay) return "none";
        return overlay->typeName() + (overlay->getTag() == SharedTags::kWideGuideOverlay ? " 9477" : "");
    }
    static void dropOverlays() { GameLayer::removeGuideOverlays(false, false); }
    static std::string bubbleText(const UnForceBaseGuideLayer* guide) { return guide->getLabel()->getText(); }
    static std::string black(const char* text) { return std::string("<font color=\"#000000\">") + text + "</font>"; }
    bool barScrolls() {
        harness().stepFrames(1);
        return GameMainLayer::m_instance->getFeatureBar()->getTableView()->isTouchEnabled();
    }
};

TEST_F(SoftGuideTest, OnlyTheRingAroundTheTargetTakesTouches) {
    TouchProbe* probe = addProbe();
    MakeMoneyGuideLayer* guide = start<MakeMoneyGuideLayer>();
    ASSERT_NE(guide, nullptr);
    EXPECT_TRUE(GlobalData::Instance()->getIsUnForceGuide());
    EXPECT_TRUE(GlobalData::Instance()->getIsMakeGuideLayer());
    const engine::Rect box = target(guide);
    EXPECT_EQ(box.size, engine::Size(47, 45));
    EXPECT_EQ(engine::Point(box.getMidX(), box.getMidY()), at(70, -213));
    const float midX = box.getMidX(), midY = box.getMidY();
    // The ring: nothing below gets these, and the guide stays put.
    for (const engine::Point& p : {engine::Point(box.getMinX() - 10, midY), engine::Point(box.getMaxX() + 10, midY),
                                   engine::Point(midX, box.getMaxY() + 10), engine::Point(midX, box.getMinY() - 10),
                                   engine::Point(box.getMinX() - 14, box.getMinY() - 14)}) {
        harness().tap(p);
        EXPECT_EQ(probe->taps, 0) << p.x << "," << p.y;
        EXPECT_FALSE(GlobalData::Instance()->getIsbowGuide());
    }
    // The strip's point of overlap with the box: inside, yet taken.
    harness().tap(engine::Point(box.getMinX() + 0.5f, midY));
    EXPECT_TRUE(GlobalData::Instance()->getIsbowGuide());
    EXPECT_EQ(probe->taps, 0);
    EXPECT_EQ(guide->getStep(), 1);
    // Elsewhere the screens below work as usual (above the bottom menu, whose
    // entries would open a screen that takes the guide away).
    harness().tap(engine::Point(box.getMinX() - 30, midY + 33));
    EXPECT_EQ(probe->taps, 1);
    EXPECT_FALSE(GlobalData::Instance()->getIsbowGuide());
    ASSERT_TRUE(onMain(guide));
    EXPECT_EQ(guide->getStep(), 1);
}

TEST_F(SoftGuideTest, ATapOnTheTargetMovesTheGuideOnFirstThenReachesTheControl) {
    TouchProbe* probe = addProbe();
    MakeMoneyGuideLayer* guide = start<MakeMoneyGuideLayer>();
    ASSERT_NE(guide, nullptr);
    int stepSeen = 0;
    probe->onTapped = [&] { stepSeen = guide->getStep(); };
    EXPECT_EQ(bubbleText(guide), black("点此进行摇钱"));
    tapTarget(guide);
    EXPECT_EQ(probe->taps, 1);
    EXPECT_EQ(stepSeen, 2);
    EXPECT_TRUE(GlobalData::Instance()->getIsbowGuide());
    EXPECT_EQ(bubbleText(guide), black("点此摇钱，获得银币"));
    EXPECT_EQ(target(guide).size, engine::Size(200, 220));
    EXPECT_EQ(guide->getBubble()->getPosition(), at(-65, -60));
}

TEST_F(SoftGuideTest, PastTheLastStepEveryTapReportsAndTheReplyRemovesTheGuide) {
    MakeMoneyGuideLayer* guide = start<MakeMoneyGuideLayer>();
    ASSERT_NE(guide, nullptr);
    GlobalData::Instance()->setguideStep(1015);
    for (int i = 0; i < 3; ++i) tapTarget(guide);
    EXPECT_EQ(argsOf(UnForceBaseGuideLayer::kEndMsg), (std::vector<std::vector<std::string>>{{"1001"}}));
    EXPECT_TRUE(lockedFor(UnForceBaseGuideLayer::kEndMsg));
    tapTarget(guide);
    EXPECT_EQ(argsOf(UnForceBaseGuideLayer::kEndMsg).size(), 2u);
    replyWith(UnForceBaseGuideLayer::kEndMsg, R"({"m":{"status":1}})");
    EXPECT_FALSE(onMain(guide));
    GlobalData* data = GlobalData::Instance();
    EXPECT_FALSE(data->getIsUnForceGuide());
    EXPECT_FALSE(data->getIsMakeGuideLayer());
    EXPECT_EQ(data->getguideStep(), 0);
    harness().stepFrames(1);
    EXPECT_EQ(MakeMoneyGuideLayer::existing(), nullptr);
}

TEST_F(SoftGuideTest, TheWideOverlayReportsAtStep6AndOutlivesTheReply) {
    WeiwangGuideLayer* guide = start<WeiwangGuideLayer>(SharedTags::kWideGuideOverlay);
    ASSERT_NE(guide, nullptr);
    for (int step = 2; step <= 6; ++step) tapTarget(guide);
    EXPECT_EQ(guide->getStep(), 6);
    EXPECT_EQ(bubbleText(guide), black("选择需要升官的武将"));
    EXPECT_EQ(argsOf(UnForceBaseGuideLayer::kEndMsg), (std::vector<std::vector<std::string>>{{"1003"}}));
    replyWith(UnForceBaseGuideLayer::kEndMsg, R"({"m":{}})");
    EXPECT_TRUE(onMain(guide));
    tapTarget(guide);
    tapTarget(guide);
    EXPECT_EQ(bubbleText(guide), black("点此完成升官"));
    tapTarget(guide);
    EXPECT_FALSE(onMain(guide));
    EXPECT_EQ(argsOf(UnForceBaseGuideLayer::kEndMsg).size(), 1u);
    EXPECT_FALSE(GlobalData::Instance()->getIsWeiwangGuideLayer());
}

TEST_F(SoftGuideTest, TheHubRoutesEach12006ReplyByStepNumberAndStatus) {
    const struct {
        int guideStep;
        int number;
        int status;
        const char* started;
    } cases[] = {
        {0, 1001, 0, "MakeMoneyGuideLayer"},   {0, 1003, 1, "WeiwangGuideLayer 9477"},
        {0, 1008, 0, "LoginGiftGuideLayer"},   {0, 1012, 0, "none"},
        {0, 1012, 1, "WeaveGuideLayer"},       {0, 1013, 0, "StoryWarnGuideLayer"},
        {0, 1014, 0, "GoFightWarnGuideLayer"}, {0, 1005, 1, "none"},
        {0, 1007, 1, "none"},                  {0, 1015, 1, "none"},
        {0, 4242, 1, "none"},                  {1015, 1015, 1, "FlowerGuideLayer2"},
        {1005, 1005, 1, "FlowerGuideLayer1"},  {1015, 1016, 1, "FlowerGuideLayer3"},
        {1015, 1015, 0, "none"},               {1015, 1001, 1, "none"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.guideStep) + " " + std::to_string(c.number) + " " + std::to_string(c.status));
        GlobalData::Instance()->setguideStep(c.guideStep);
        replyWith(12006, R"({"m":{"guideNum":)" + std::to_string(c.number) + R"(,"status":)" +
                             std::to_string(c.status) + R"(,"formationSeat":3}})");
        EXPECT_EQ(overlayType(), c.started);
        dropOverlays();
        harness().stepFrames(1);
    }
    EXPECT_EQ(GlobalData::Instance()->getPlaceGuideFlag(), 3);
    // Missing or wrong-typed keys start nothing.
    for (const char* body : {R"({"m":{}})", R"({"m":{"guideNum":"abc","status":1}})", R"({"m":[]})", "{}"}) {
        replyWith(12006, body);
        EXPECT_EQ(overlayType(), "none") << body;
    }
    // The table itself: 1001 to 1016 without 1007.
    for (int n = 1000; n <= 1017; ++n) {
        const bool known = n >= 1001 && n <= 1016 && n != 1007;
        EXPECT_EQ(SoftGuideSource::guideFor(n) != nullptr, known) << n;
    }
    harness().stepFrames(1);
}

TEST_F(SoftGuideTest, WeavingOpensOnStep2AndFinishesOnTheThirdTap) {
    WeaveGuideLayer* guide = start<WeaveGuideLayer>();
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(guide->getStep(), 2);
    EXPECT_EQ(bubbleText(guide), black("纺织开启，点此创建队伍"));
    tapTarget(guide);
    tapTarget(guide);
    EXPECT_TRUE(argsOf(UnForceBaseGuideLayer::kEndMsg).empty());
    tapTarget(guide);
    EXPECT_EQ(argsOf(UnForceBaseGuideLayer::kEndMsg), (std::vector<std::vector<std::string>>{{"1012"}}));
}

TEST_F(SoftGuideTest, TheCampaignGuideOpensWhereItsStarterSaysAndNeverReports) {
    StoryWarnGuideLayer* guide = start<StoryWarnGuideLayer>();
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(bubbleText(guide), black("点此继续任务"));
    EXPECT_TRUE(GlobalData::Instance()->getIsStoryGuideLayer());
    // The stage carousel's extra ClickNext.
    guide->ClickNext();
    EXPECT_EQ(bubbleText(guide), black("点此战斗，提升等级"));
    for (int i = 0; i < 3; ++i) tapTarget(guide);
    EXPECT_TRUE(argsOf(UnForceBaseGuideLayer::kEndMsg).empty());
    EXPECT_TRUE(onMain(guide));
    // Its end comes from the carousel's own 12007.
    replyWith(UnForceBaseGuideLayer::kEndMsg, R"({"m":{}})");
    EXPECT_FALSE(onMain(guide));
    EXPECT_FALSE(GlobalData::Instance()->getIsStoryGuideLayer());
}

TEST_F(SoftGuideTest, TheSeatGuidePointsAtTheSeatItReadsOnce) {
    const struct {
        int seat;
        float clickX, bubbleX;
    } cases[] = {{3, 0, -30}, {1, -119, -150}, {5, 119, 90}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seat);
        GlobalData::Instance()->setPlaceGuideFlag(c.seat);
        GoFightWarnGuideLayer* guide = start<GoFightWarnGuideLayer>();
        ASSERT_NE(guide, nullptr);
        GlobalData::Instance()->setPlaceGuideFlag(c.seat == 1 ? 5 : 1);
        const engine::Rect box = target(guide);
        EXPECT_EQ(engine::Point(box.getMidX(), box.getMidY()), at(c.clickX, 0));
        EXPECT_EQ(box.size, engine::Size(52, 190));
        // The bubble bobs up to 10 points above its place.
        const engine::Point bubble = guide->getBubble()->getPosition();
        EXPECT_FLOAT_EQ(bubble.x, at(c.bubbleX, 0).x);
        EXPECT_GE(bubble.y, at(0, -60).y);
        EXPECT_LE(bubble.y, at(0, -50).y);
        tapTarget(guide);
        EXPECT_EQ(argsOf(UnForceBaseGuideLayer::kEndMsg).back(), std::vector<std::string>{"1014"});
        dropOverlays();
        harness().stepFrames(1);
    }
}

TEST_F(SoftGuideTest, TheHomeBarHoldsStillWhileItsGuidesShowHoweverTheyGo) {
    ASSERT_TRUE(barScrolls());
    // Taken by its 12007 reply.
    TupoGuideLayer* tupo = start<TupoGuideLayer>();
    ASSERT_NE(tupo, nullptr);
    EXPECT_FALSE(barScrolls());
    for (int i = 0; i < 6; ++i) tapTarget(tupo);
    replyWith(UnForceBaseGuideLayer::kEndMsg, R"({"m":{}})");
    EXPECT_TRUE(barScrolls());
    // Dropped by a screen made after a tap elsewhere.
    WeaveGuideLayer* weave = start<WeaveGuideLayer>();
    ASSERT_NE(weave, nullptr);
    EXPECT_FALSE(barScrolls());
    harness().tap(engine::Point(2, 2));
    EXPECT_FALSE(GlobalData::Instance()->getIsbowGuide());
    testsupport::ProbeScreen::create();
    EXPECT_FALSE(onMain(weave));
    EXPECT_TRUE(barScrolls());
    // The wide one, by a dialog that leaves even after a tap on its target.
    WeiwangGuideLayer* wide = start<WeiwangGuideLayer>(SharedTags::kWideGuideOverlay);
    ASSERT_NE(wide, nullptr);
    EXPECT_FALSE(barScrolls());
    tapTarget(wide);
    ASSERT_TRUE(GlobalData::Instance()->getIsbowGuide());
    BaseDialogLayer* dialog = BaseDialogLayer::create();
    EXPECT_TRUE(onMain(wide));
    hub->addChild(dialog);
    dialog->removeFromParentAndCleanup(true);
    EXPECT_FALSE(onMain(wide));
    EXPECT_TRUE(barScrolls());
}

TEST_F(SoftGuideTest, ATapOnTheTargetKeepsTheGuideAcrossTheScreenItOpens) {
    CopyGuideLayer* guide = start<CopyGuideLayer>();
    ASSERT_NE(guide, nullptr);
    tapTarget(guide);
    testsupport::ProbeScreen::create();
    EXPECT_TRUE(onMain(guide));
    EXPECT_EQ(guide->getStep(), 2);
    // Leaving puts the guide state back, whatever the step held.
    GlobalData::Instance()->setguideStep(1005);
    BaseDialogLayer* dialog = BaseDialogLayer::create();
    hub->addChild(dialog);
    harness().tap(engine::Point(2, 2));
    dialog->removeFromParentAndCleanup(true);
    EXPECT_FALSE(onMain(guide));
    EXPECT_EQ(GlobalData::Instance()->getguideStep(), 0);
    EXPECT_FALSE(GlobalData::Instance()->getIsCopyGuideLayer());
    EXPECT_FALSE(GlobalData::Instance()->getIsUnForceGuide());
}

TEST_F(SoftGuideTest, TheBubbleGrowsDownFromItsCornerAndKeepsAnUnknownArrow) {
    MakeMoneyGuideLayer* guide = start<MakeMoneyGuideLayer>();
    ASSERT_NE(guide, nullptr);
    engine::Sprite* arrow = guide->getArrow();
    EXPECT_EQ(arrow->getImageName(), "MainView/0017_0006.png");
    EXPECT_EQ(arrow->getAnchorPoint(), engine::Point(0, 1));
    EXPECT_EQ(arrow->getPosition(), engine::Point(30, 5));
    const engine::Size shortBubble = guide->getBubble()->getContentSize();
    const engine::Point corner = at(10, 10);
    guide->setText("一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十", 9, corner, engine::Point(3, 4), true);
    EXPECT_EQ(guide->getBubble()->getPosition(), corner);
    EXPECT_GT(guide->getBubble()->getContentSize().height, shortBubble.height);
    EXPECT_LE(guide->getLabel()->getContentSize().width, 140);
    EXPECT_EQ(arrow->getImageName(), "MainView/0017_0006.png");
    EXPECT_EQ(arrow->getPosition(), engine::Point(30, 5));
    // The four sides.
    const engine::Size bubble = guide->getBubble()->getContentSize();
    const struct {
        int direction;
        const char* image;
        engine::Point anchor, place;
    } sides[] = {
        {1, "MainView/0017_0007.png", engine::Point(0, 0), engine::Point(3 + 9, bubble.height - 4)},
        {3, "MainView/0017_0005.png", engine::Point(1, 0), engine::Point(7, bubble.height - 25 + 4)},
        {4, "MainView/0017_0008.png", engine::Point(0, 0), engine::Point(bubble.width - 7 + 4, bubble.height - 25)},
    };
    for (const auto& s : sides) {
        guide->setText("一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十", s.direction, corner,
                       engine::Point(3, 4), true);
        EXPECT_EQ(arrow->getImageName(), s.image) << s.direction;
        EXPECT_EQ(arrow->getAnchorPoint(), s.anchor) << s.direction;
        EXPECT_EQ(arrow->getPosition(), s.place) << s.direction;
    }
}

} // namespace
} // namespace guidetest
