// The soft guides: every step of the catalogue and each guide's finish, the
// touch ring around the target, stepping by taps that also reach the
// control, the 12007 handshake (and the wide overlay that outlives it), the
// hub's 12006 routing, the guides with steps of their own kind, the frozen
// home bar, and what leaving puts back.
#include "game/guide/GuideTestSupport.h"

#include "base/BaseDialogLayer.h"
#include "base/TouchPriority.h"
#include "engine/base/RefPtr.h"
#include "engine/nodes/Layer.h"
#include "engine/sprites/Scale9Sprite.h"
#include "engine/sprites/Sprite.h"
#include "engine/views/TableView.h"
#include "guide/ChangeFormatGuideLayer.h"
#include "guide/CopyGuideLayer.h"
#include "guide/DifficultyGuideLayer.h"
#include "guide/FlowerGuideLayer1.h"
#include "guide/FlowerGuideLayer2.h"
#include "guide/FlowerGuideLayer3.h"
#include "guide/FormatGuideLayer.h"
#include "guide/GoFightWarnGuideLayer.h"
#include "guide/LoginGiftGuideLayer.h"
#include "guide/MakeMoneyGuideLayer.h"
#include "guide/SoftGuideSource.h"
#include "guide/StoryWarnGuideLayer.h"
#include "guide/TaofaGuideLayer.h"
#include "guide/TupoGuideLayer.h"
#include "guide/UpgradeGiftGuideLayer.h"
#include "guide/WeaveGuideLayer.h"
#include "guide/WeiwangGuideLayer.h"
#include "support/ProbeScreen.h"
#include "ui/GameLabelTTF.h"
#include "ui/TableViewLayer.h"

namespace guidetest {
namespace {

// Fixture for the soft guides. A test puts a guide up with start, moves it on with tapTarget, and
// reads the outcome from the sent commands and the GlobalData flags; loops over several guides
// clear up with dropOverlays and one frame.
class SoftGuideTest : public GuideTest {
protected:
    void SetUp() override {
        GuideTest::SetUp();
        // Drops whatever the base SetUp recorded, so the exact argsOf lists below hold only what
        // the test's own guide sends.
        hooks.sent.clear();
    }
    // Puts a guide over the main layer and returns it, or null with a failure already recorded, so
    // callers assert on the result before using it. The tag matters: overlayType finds a guide by
    // it, and it tells the wide overlay from the ordinary ones.
    template <class Guide>
    Guide* start(int tag = SharedTags::kGuideOverlay) {
        Guide* guide = Guide::getInstance();
        // EXPECT and not ASSERT, because gtest's fatal assertions only compile in functions that
        // return void.
        EXPECT_NE(guide, nullptr);
        if (!guide) return nullptr;
        GameLayerManager::addTopLayer(guide, 1);
        guide->setTag(tag);
        harness().stepFrames(1);
        return guide;
    }
    // The click button's box, used as window coordinates without conversion. It is compared with
    // at(...) and tapped directly, so it relies on the button's parents adding no offset or scale.
    static engine::Rect target(const UnForceBaseGuideLayer* guide) { return guide->getClickButton()->boundingBox(); }
    // Reads the box anew on every call because each step moves or resizes the button. The centre
    // keeps the tap clear of the edge, where the surrounding ring also claims a point inside the
    // box.
    void tapTarget(const UnForceBaseGuideLayer* guide) {
        const engine::Rect box = target(guide);
        harness().tap(engine::Point(box.getMidX(), box.getMidY()));
    }
    // A removed guide is freed: only a live one (its class still knows it) is asked.
    template <class Guide>
    static bool onMain(const Guide* guide) {
        // The order of the tests is the protection: the pointer is only compared with existing()
        // until it is known to be live, and getParent() comes last. Moving that call forward would
        // read a freed guide.
        return guide && Guide::existing() == guide && guide->getParent() == GameLayerManager::getMainLayer();
    }
    // Gives class and tag in one string, so a routing case can check both: the wide guide reads
    // "WeiwangGuideLayer 9477", an ordinary one just its type name. The ordinary tag is looked up
    // first, so it wins if both overlays are present.
    static std::string overlayType() {
        engine::Node* main = GameLayerManager::getMainLayer();
        engine::Node* overlay = main->getChildByTag(SharedTags::kGuideOverlay);
        if (!overlay) overlay = main->getChildByTag(SharedTags::kWideGuideOverlay);
        if (!overlay) return "none";
        return overlay->typeName() + (overlay->getTag() == SharedTags::kWideGuideOverlay ? " 9477" : "");
    }
    // Ends a guide without its 12007 reply, which the loops over many guides never give.
    static void dropOverlays() { GameLayer::removeGuideOverlays(false, false); }
    static std::string bubbleText(const UnForceBaseGuideLayer* guide) { return guide->getLabel()->getText(); }
    // getText returns the bubble's text with its colour markup still in it, so an expected text
    // must be wrapped in exactly the same way to compare equal.
    static std::string black(const char* text) { return std::string("<font color=\"#000000\">") + text + "</font>"; }
    // Reads the home bar after one more frame, not at the instant of the call, so asking also
    // moves time on.
    bool barScrolls() {
        harness().stepFrames(1);
        return GameMainLayer::m_instance->getFeatureBar()->getTableView()->isTouchEnabled();
    }
};

// The catalogue, one row a step: text, arrow side and offset, the bubble's
// top-left corner and the click area (centre and size), all from the
// window's middle.
struct CatalogueStep {
    // The number getStep gives, not the row's index: weaving's rows run from 2 to 4.
    int step;
    const char* text;
    // The arrow's side, 1 to 4. It indexes the picture and anchor arrays as side minus one, so a
    // value outside that range would read past them.
    int arrow;
    // Only one half of the offset counts for a given side: x for sides 1 and 2, y for sides 3 and
    // 4. The difficulty guide's P(3, 0) on side 3 therefore shifts nothing.
    engine::Point offset, bubble, click;
    engine::Size area;
};
// What the tap on the last target does. Report sends 12007 and leaves the guide up, waiting for
// the reply; RemoveSelf takes the guide away at once, its one report having gone out earlier;
// Nothing leaves it up with its step counter past the end and no report sent.
enum class Finish { Report, RemoveSelf, Nothing };
struct CatalogueGuide {
    const char* name;
    // A function, so that building the table starts no guide; each one goes up only when its turn
    // in the loop comes.
    std::function<UnForceBaseGuideLayer*()> start;
    // Null for the campaign guide, which sends no report. It may only be turned into a string
    // where a report is expected, since building a std::string from null is undefined.
    const char* report;  // 12007's argument
    Finish finish;
    std::vector<CatalogueStep> steps;
    // 0 means no such step. From this step on exactly one report must be on record, so the later
    // rows also prove that it isn't sent again.
    int reportsAt = 0;   // a step that reports as it shows
};

// A window-wide layer between the overlays and the screens: what a tap on a
// target passes on stops here, so the hub below stays as it is.
class Curtain : public engine::Layer {
public:
    // Two-phase creation: a layer whose init fails is deleted by hand, because it has not yet been
    // handed to the autorelease pool.
    static Curtain* create() {
        auto* c = new Curtain();
        if (!c->init()) {
            delete c;
            return nullptr;
        }
        c->autorelease();
        c->setTouchMode(engine::TouchMode::OneByOne);
        // Has to rank behind the guides and ahead of the hub. Ahead of the guides it would take
        // the taps meant to move them on; behind the hub it would shield nothing.
        c->setTouchPriority(TouchPriority::kDialog);
        c->setSwallowsTouches(true);
        c->setTouchEnabled(true);
        return c;
    }
    // Claims a touch wherever it lands, without looking at the position; together with the swallow
    // flag this ends the touch's way down.
    bool onTouchBegan(engine::Touch*) override { return true; }
};

// Taps the ring, the box's inner edge and open ground in turn. The probe's count tells whether a
// tap got through, and getIsbowGuide whether the last tap hit the target's box.
TEST_F(SoftGuideTest, OnlyTheRingAroundTheTargetTakesTouches) {
    TouchProbe* probe = addProbe();
    MakeMoneyGuideLayer* guide = start<MakeMoneyGuideLayer>();
    ASSERT_NE(guide, nullptr);
    EXPECT_TRUE(GlobalData::Instance()->getIsUnForceGuide());
    EXPECT_TRUE(GlobalData::Instance()->getIsMakeGuideLayer());
    const engine::Rect box = target(guide);
    EXPECT_EQ(box.size, engine::Size(47, 45));
    EXPECT_EQ(engine::Point(box.getMidX(), box.getMidY()), at(70, -213));
    // Worked from the window's middle: a box 47 wide centred on x = 70 spans 46.5 to 93.5, so the
    // side taps land at 36.5 and 103.5, both in the ring. The later tap at 16.5 is beyond it.
    const float midX = box.getMidX(), midY = box.getMidY();
    // The ring: nothing below gets these, and the guide stays put.
    for (const engine::Point& p : {engine::Point(box.getMinX() - 10, midY), engine::Point(box.getMaxX() + 10, midY),
                                   engine::Point(midX, box.getMaxY() + 10), engine::Point(midX, box.getMinY() - 10),
                                   engine::Point(box.getMinX() - 14, box.getMinY() - 14)}) {
        harness().tap(p);
        // The count is never reset, so it must still be 0 after all five taps.
        EXPECT_EQ(probe->taps, 0) << p.x << "," << p.y;
        EXPECT_FALSE(GlobalData::Instance()->getIsbowGuide());
    }
    // The strip's point of overlap with the box: inside, yet taken.
    harness().tap(engine::Point(box.getMinX() + 0.5f, midY));
    // The flag goes up because the point is in the box, yet the step stays at 1. A raised flag
    // alone doesn't mean that the guide has moved on.
    EXPECT_TRUE(GlobalData::Instance()->getIsbowGuide());
    EXPECT_EQ(probe->taps, 0);
    EXPECT_EQ(guide->getStep(), 1);
    // Elsewhere the screens below work as usual (above the bottom menu, whose
    // entries would open a screen that takes the guide away).
    harness().tap(engine::Point(box.getMinX() - 30, midY + 33));
    EXPECT_EQ(probe->taps, 1);
    EXPECT_FALSE(GlobalData::Instance()->getIsbowGuide());
    // Fatal, because the next line reads the guide and must not do so once it has been taken away.
    ASSERT_TRUE(onMain(guide));
    EXPECT_EQ(guide->getStep(), 1);
}

TEST_F(SoftGuideTest, ATapOnTheTargetMovesTheGuideOnFirstThenReachesTheControl) {
    TouchProbe* probe = addProbe();
    MakeMoneyGuideLayer* guide = start<MakeMoneyGuideLayer>();
    ASSERT_NE(guide, nullptr);
    int stepSeen = 0;
    // Notes the step at the moment the tap reaches the probe. Seeing 2 there proves the order: the
    // guide has already moved on when the control below gets its tap. The initial 0 would show
    // that the probe was never reached.
    probe->onTapped = [&] { stepSeen = guide->getStep(); };
    EXPECT_EQ(bubbleText(guide), black("点此进行摇钱"));
    tapTarget(guide);
    EXPECT_EQ(probe->taps, 1);
    EXPECT_EQ(stepSeen, 2);
    EXPECT_TRUE(GlobalData::Instance()->getIsbowGuide());
    EXPECT_EQ(bubbleText(guide), black("点此摇钱，获得银币"));
    // The box is read again after the tap: it has grown from 47 by 45 to step 2's 200 by 220.
    EXPECT_EQ(target(guide).size, engine::Size(200, 220));
    EXPECT_EQ(guide->getBubble()->getPosition(), at(-65, -60));
}

TEST_F(SoftGuideTest, PastTheLastStepEveryTapReportsAndTheReplyRemovesTheGuide) {
    MakeMoneyGuideLayer* guide = start<MakeMoneyGuideLayer>();
    ASSERT_NE(guide, nullptr);
    // A non-zero value, so that the return to 0 checked at the end is a real change.
    GlobalData::Instance()->setguideStep(1015);
    // The guide has three steps: two taps lead to step 3, and the third goes past it and sends the
    // report.
    for (int i = 0; i < 3; ++i) tapTarget(guide);
    EXPECT_EQ(argsOf(UnForceBaseGuideLayer::kEndMsg), (std::vector<std::vector<std::string>>{{"1001"}}));
    EXPECT_TRUE(lockedFor(UnForceBaseGuideLayer::kEndMsg));
    // The pending lock doesn't hold back a further tap; it sends the same report a second time.
    tapTarget(guide);
    EXPECT_EQ(argsOf(UnForceBaseGuideLayer::kEndMsg).size(), 2u);
    replyWith(UnForceBaseGuideLayer::kEndMsg, R"({"m":{"status":1}})");
    EXPECT_FALSE(onMain(guide));
    GlobalData* data = GlobalData::Instance();
    EXPECT_FALSE(data->getIsUnForceGuide());
    EXPECT_FALSE(data->getIsMakeGuideLayer());
    EXPECT_EQ(data->getguideStep(), 0);
    // The guide is off the main layer as soon as the reply is handled, but its class is only
    // expected to have forgotten it after another frame.
    harness().stepFrames(1);
    EXPECT_EQ(MakeMoneyGuideLayer::existing(), nullptr);
}

TEST_F(SoftGuideTest, TheWideOverlayReportsAtStep6AndOutlivesTheReply) {
    WeiwangGuideLayer* guide = start<WeiwangGuideLayer>(SharedTags::kWideGuideOverlay);
    ASSERT_NE(guide, nullptr);
    // Five taps, from step 1 to step 6. The loop variable names the step each tap leads to.
    for (int step = 2; step <= 6; ++step) tapTarget(guide);
    EXPECT_EQ(guide->getStep(), 6);
    EXPECT_EQ(bubbleText(guide), black("选择需要升官的武将"));
    EXPECT_EQ(argsOf(UnForceBaseGuideLayer::kEndMsg), (std::vector<std::vector<std::string>>{{"1003"}}));
    // An ordinary overlay goes on this reply. This guide reports at step 6 of 8, so it has to stay
    // for the remaining two steps.
    replyWith(UnForceBaseGuideLayer::kEndMsg, R"({"m":{}})");
    EXPECT_TRUE(onMain(guide));
    tapTarget(guide);
    tapTarget(guide);
    EXPECT_EQ(bubbleText(guide), black("点此完成升官"));
    // The tap past step 8 takes the guide away by itself; the report count stays at 1 because
    // finishing sends no second one.
    tapTarget(guide);
    EXPECT_FALSE(onMain(guide));
    EXPECT_EQ(argsOf(UnForceBaseGuideLayer::kEndMsg).size(), 1u);
    EXPECT_FALSE(GlobalData::Instance()->getIsWeiwangGuideLayer());
}

// Walks the guides one after another with a single loop. Each row is checked before its own tap,
// so a row also verifies where the previous row's tap has led.
TEST_F(SoftGuideTest, EveryStepOfTheCatalogueAndHowEachGuideFinishes) {
    using P = engine::Point;
    using S = engine::Size;
    // Must be set before the loop, because the seat guide reads it when it starts; its row below
    // holds the places for seat 1.
    GlobalData::Instance()->setPlaceGuideFlag(1);
    // Steps 2 and 3 of 1001 look the same, so only the step number tells them apart.
    // FormatGuideLayer reports "1003" as the prestige guide does, which is why its row is named by
    // its class.
    const CatalogueGuide guides[] = {
        {"1001", [this] { return start<MakeMoneyGuideLayer>(); }, "1001", Finish::Report,
         {{1, "点此进行摇钱", 2, P(0, 0), P(50, -150), P(70, -213), S(47, 45)},
          {2, "点此摇钱，获得银币", 1, P(35, 0), P(-65, -60), P(0, 40), S(200, 220)},
          {3, "点此摇钱，获得银币", 1, P(35, 0), P(-65, -60), P(0, 40), S(200, 220)}}},
        {"1002", [this] { return start<TaofaGuideLayer>(); }, "1002", Finish::Report,
         {{1, "讨伐功能开启", 2, P(0, 0), P(-50, -150), P(-30, -213), S(47, 45)},
          {2, "讨伐玩家，获取积分", 1, P(35, 0), P(-10, -30), P(100, 22), S(95, 45)},
          {3, "点此查看帮助信息", 1, P(50, 0), P(50, 55), P(135, 105), S(35, 35)}}},
        {"1003", [this] { return start<WeiwangGuideLayer>(SharedTags::kWideGuideOverlay); }, "1003", Finish::RemoveSelf,
         {{1, "威望功能开启", 2, P(0, 0), P(40, -100), P(55, -141), S(53, 49)},
          {2, "点此查看威望官职", 1, P(35, 0), P(-30, 15), P(0, 55), S(110, 31)},
          {3, "投资银两增加威望", 1, P(50, 0), P(22, -145), P(97, -98), S(55, 23)},
          {4, "点此升官", 1, P(0, 0), P(-60, 115), P(-27, 170), S(75, 32)},
          {5, "点此选中官职", 1, P(0, 0), P(50, 55), P(0, 98), S(280, 48)},
          {6, "选择需要升官的武将", 1, P(50, 0), P(-145, -20), P(-5, 33), S(250, 30)},
          {7, "点此查看升官属性", 1, P(20, 0), P(-50, -120), P(0, -83), S(90, 23)},
          {8, "点此完成升官", 1, P(0, 0), P(-10, -125), P(52, -74), S(80, 23)}},
         6},
        {"1004", [this] { return start<TupoGuideLayer>(); }, "1004", Finish::Report,
         {{1, "武将突破已经开放，可额外提升武将战斗力。", 2, P(0, 0), P(-20, -70), P(0, -141), S(53, 49)},
          {2, "选择需要突破的武将", 1, P(0, 0), P(-135, 90), P(-78, 130), S(112, 42)},
          {3, "突破武将，提升战力", 2, P(45, 0), P(40, -30), P(118, -76), S(65, 37)},
          {4, "点此突破", 2, P(-5, 0), P(0, -110), P(0, -145), S(90, 27)},
          {5, "点此替换突破属性", 1, P(0, 0), P(0, -35), P(53, 0), S(70, 27)},
          {6, "点此查看突破帮助", 1, P(0, 0), P(-150, 110), P(-120, 160), S(32, 32)}}},
        {"1005", [this] { return start<FlowerGuideLayer1>(); }, "1005", Finish::Report,
         {{1, "花仙子功能开启", 1, P(0, 0), P(-100, 130), P(-60, 183), S(58, 26)},
          {2, "点此购买", 1, P(10, 0), P(-110, 110), P(-60, 152), S(47, 26)},
          {3, "点此购买", 1, P(10, 0), P(-110, -45), P(-78, 0), S(92, 38)},
          {4, "点此查看花仙子", 1, P(0, 0), P(-140, 110), P(-110, 152), S(47, 26)},
          {5, "加速成长，等待摘取", 2, P(0, 0), P(45, -110), P(79, -149), S(80, 33)}}},
        {"1006", [this] { return start<DifficultyGuideLayer>(); }, "1006", Finish::Report,
         {{1, "任务困难模式开启", 2, P(0, 0), P(-85, -150), P(-77, -213), S(48, 45)},
          {2, "点此即可切换模式", 3, P(3, 0), P(-110, 180), P(-137, 185), S(53, 53)}}},
        {"1008", [this] { return start<LoginGiftGuideLayer>(); }, "1008", Finish::Report,
         {{1, "领取登陆奖励", 1, P(0, 0), P(40, 75), P(80, 110), S(35, 35)}}},
        {"1009", [this] { return start<UpgradeGiftGuideLayer>(); }, "1009", Finish::Report,
         {{1, "领取升级奖励", 1, P(0, 0), P(40, 75), P(80, 110), S(35, 35)}}},
        {"1010", [this] { return start<ChangeFormatGuideLayer>(); }, "1010", Finish::Report,
         {{1, "点此激活新阵型", 1, P(0, 0), P(60, -40), P(100, -6), S(75, 35)},
          {2, "点此设置", 1, P(0, 0), P(-110, 60), P(-97, 110), S(70, 70)},
          {3, "点此切换", 1, P(0, 0), P(-90, 90), P(-29, 133), S(56, 56)},
          {4, "点此使用新阵型", 2, P(0, 0), P(50, -115), P(70, -155), S(105, 28)}}},
        {"1011", [this] { return start<CopyGuideLayer>(); }, "1011", Finish::Report,
         {{1, "副本功能开启", 2, P(0, 0), P(0, -150), P(22, -213), S(47, 48)},
          {2, "点此进行挑战", 1, P(0, 0), P(50, -60), P(72, -15), S(80, 30)},
          {3, "点此创建挑战队伍", 2, P(0, 0), P(-15, -108), P(0, -148), S(70, 38)},
          {4, "点此发动攻击", 1, P(0, 0), P(75, 100), P(108, 146), S(72, 28)},
          {5, "点此离开", 1, P(10, 0), P(80, 180), P(134, 222), S(38, 35)},
          {6, "点此离开", 2, P(-15, 0), P(-90, -10), P(-60, -65), S(75, 40)},
          {7, "点此离开", 2, P(-15, 0), P(-100, -80), P(-100, -147), S(75, 28)},
          {8, "点此查看副本奖励", 1, P(0, 0), P(-130, 70), P(-117, 108), S(75, 32)}}},
        {"1012", [this] { return start<WeaveGuideLayer>(); }, "1012", Finish::Report,
         {{2, "纺织开启，点此创建队伍", 1, P(20, 0), P(-130, 60), P(-100, 100), S(95, 35)},
          {3, "点此选择布匹", 1, P(20, 0), P(0, -100), P(25, -45), S(190, 35)},
          {4, "点此织布，获得银币", 2, P(0, 0), P(-40, -115), P(0, -160), S(75, 28)}}},
        {"1013", [this] { return start<StoryWarnGuideLayer>(); }, nullptr, Finish::Nothing,
         {{1, "点此继续任务", 2, P(0, 0), P(-100, -150), P(-78, -213), S(47, 45)},
          {2, "点此战斗，提升等级", 2, P(-20, 0), P(-20, -110), P(0, -149), S(80, 33)}}},
        {"1014 seat 1", [this] { return start<GoFightWarnGuideLayer>(); }, "1014", Finish::Report,
         {{1, "点此上阵武将", 1, P(0, 0), P(-150, -60), P(-119, 0), S(52, 190)}}},
        {"1015", [this] { return start<FlowerGuideLayer2>(); }, "1015", Finish::Report,
         {{1, "互加好友，更多玩法等您体验", 1, P(55, 0), P(0, 140), P(100, 183), S(36, 36)}}},
        {"1016", [this] { return start<FlowerGuideLayer3>(); }, "1016", Finish::Report,
         {{1, "花仙子已成熟，点此查看", 1, P(0, 0), P(-85, 130), P(-60, 183), S(58, 26)},
          {2, "点此摘取", 2, P(-20, 0), P(-100, -110), P(-79, -149), S(80, 33)}}},
        {"FormatGuideLayer", [this] { return start<FormatGuideLayer>(); }, "1003", Finish::Report,
         {{1, "阵型切换功能开启", 2, P(0, 0), P(-120, -100), P(-109, -144), S(53, 53)},
          {2, "10级可上阵3人", 1, P(35, 0), P(-30, 0), P(0, 55), S(110, 35)},
          {3, "投资银两增加威望", 1, P(50, 0), P(22, -145), P(97, -98), S(55, 23)},
          {4, "点此升官", 1, P(0, 0), P(-60, 115), P(-27, 170), S(75, 35)},
          {5, "点此选中官职", 1, P(0, 0), P(50, 55), P(0, 98), S(280, 48)},
          {6, "选择需要升官的武将", 1, P(50, 0), P(-145, -20), P(-5, 33), S(250, 30)},
          {7, "点此查看升官属性", 1, P(20, 0), P(-50, -155), P(0, -83), S(90, 23)},
          {8, "点此完成升官", 1, P(0, 0), P(-10, -125), P(55, -74), S(90, 23)}}},
    };
    // The arrow's picture, anchor and place in the bubble by its side (W, H the bubble's size).
    const auto arrowPlace = [](int side, const S& b, const P& o) {
        // For side 2 with no offset this gives (30, 5), whatever the bubble's size; the other
        // sides hang on its height, and side 4 on its width too. The default branch serves side 4.
        switch (side) {
        case 1: return P(o.x + 9, b.height - 4);
        case 2: return P(o.x + 30, 5);
        case 3: return P(7, b.height - 25 + o.y);
        default: return P(b.width - 7 + o.y, b.height - 25);
        }
    };
    // Ordered by side and not by the number in the file name; the anchors below follow the same
    // order.
    const char* const images[] = {"MainView/0017_0007.png", "MainView/0017_0006.png", "MainView/0017_0005.png",
                                  "MainView/0017_0008.png"};
    const P anchors[] = {P(0, 0), P(0, 1), P(1, 0), P(0, 0)};
    Curtain* curtain = Curtain::create();
    ASSERT_NE(curtain, nullptr);
    // Stays on the scene for the whole run. Without it, the taps that guides pass on would open
    // hub screens, and a new screen can take a guide away.
    harness().scene()->addChild(curtain);

    for (const CatalogueGuide& g : guides) {
        SCOPED_TRACE(g.name);
        // Each guide starts with an empty record, since the lists below are compared whole and not
        // just by their last entry.
        hooks.sent.clear();
        UnForceBaseGuideLayer* guide = g.start();
        ASSERT_NE(guide, nullptr);
        // Held here: a guide that removes itself is still read after its last tap.
        const engine::RefPtr<UnForceBaseGuideLayer> held(guide);
        for (const CatalogueStep& row : g.steps) {
            SCOPED_TRACE(row.step);
            EXPECT_EQ(guide->getStep(), row.step);
            EXPECT_EQ(bubbleText(guide), black(row.text));
            // The bubble bobs up to 10 points above its corner.
            const P corner = guide->getBubble()->getPosition();
            // Each axis is compared by itself, since only the height moves. For step 1 of 1001 the
            // corner must lie between 150 and 140 points below the middle.
            EXPECT_FLOAT_EQ(corner.x, at(row.bubble.x, 0).x);
            EXPECT_GE(corner.y, at(0, row.bubble.y).y);
            EXPECT_LE(corner.y, at(0, row.bubble.y + 10).y);
            EXPECT_EQ(guide->getArrow()->getImageName(), images[row.arrow - 1]);
            EXPECT_EQ(guide->getArrow()->getAnchorPoint(), anchors[row.arrow - 1]);
            // The expected place uses the live bubble's size, because the bubble's height follows
            // its text.
            EXPECT_EQ(guide->getArrow()->getPosition(),
                      arrowPlace(row.arrow, guide->getBubble()->getContentSize(), row.offset));
            const engine::Rect box = target(guide);
            EXPECT_FLOAT_EQ(box.getMidX(), at(row.click.x, 0).x);
            EXPECT_FLOAT_EQ(box.getMidY(), at(0, row.click.y).y);
            EXPECT_NEAR(box.size.width, row.area.width, 0.01);
            EXPECT_NEAR(box.size.height, row.area.height, 0.01);
            // No report before the finish, but for a step that reports as it shows.
            const bool reported = g.reportsAt && row.step >= g.reportsAt;
            // The guide's number is only read when a report is due, which keeps the campaign
            // guide's null out of the string. For 1003 the list is empty up to step 5 and holds
            // one entry at steps 6 to 8.
            EXPECT_EQ(argsOf(UnForceBaseGuideLayer::kEndMsg),
                      reported ? std::vector<std::vector<std::string>>{{g.report}} : std::vector<std::vector<std::string>>{});
            // Taps the table's own point instead of the button's, so the step only moves on if the
            // guide really listens where the row says.
            harness().tap(at(row.click.x, row.click.y));
        }
        // The tap on the last target finishes the guide.
        const bool onScreen = guide->getParent() == GameLayerManager::getMainLayer();
        // The parent was read straight from the guide, which the held reference keeps valid even
        // after it has removed itself.
        switch (g.finish) {
        case Finish::Report:
            EXPECT_TRUE(onScreen);
            EXPECT_EQ(argsOf(UnForceBaseGuideLayer::kEndMsg), (std::vector<std::vector<std::string>>{{g.report}}));
            EXPECT_TRUE(lockedFor(UnForceBaseGuideLayer::kEndMsg));
            break;
        case Finish::RemoveSelf:
            EXPECT_FALSE(onScreen);
            EXPECT_EQ(argsOf(UnForceBaseGuideLayer::kEndMsg).size(), 1u);
            break;
        case Finish::Nothing:
            EXPECT_TRUE(onScreen);
            // The counter runs one past the last row: with two steps it reads 3, though there is
            // nothing more to show.
            EXPECT_EQ(guide->getStep(), g.steps.back().step + 1);
            EXPECT_TRUE(argsOf(UnForceBaseGuideLayer::kEndMsg).empty());
            break;
        }
        dropOverlays();
        // Gives the dropped guide a frame to go before the next one starts.
        harness().stepFrames(1);
    }
}

// Sends one reply per case and reads which overlay came up. The cases show that status isn't a
// common gate: 1001 starts with 0, while 1012 needs 1.
TEST_F(SoftGuideTest, TheHubRoutesEach12006ReplyByStepNumberAndStatus) {
    const struct {
        // The local guide step before the reply. With 1015 held, 1015 and 1016 may start but 1001
        // may not; with 0 held, 1005 and 1015 start nothing.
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
        // Set anew in each round, because a guide that leaves puts this value back to 0.
        GlobalData::Instance()->setguideStep(c.guideStep);
        replyWith(12006, R"({"m":{"guideNum":)" + std::to_string(c.number) + R"(,"status":)" +
                             std::to_string(c.status) + R"(,"formationSeat":3}})");
        EXPECT_EQ(overlayType(), c.started);
        dropOverlays();
        harness().stepFrames(1);
    }
    // Every body above carries seat 3, so this shows that the seat is stored, not which reply
    // stored it.
    EXPECT_EQ(GlobalData::Instance()->getPlaceGuideFlag(), 3);
    // Missing or wrong-typed keys start nothing.
    for (const char* body : {R"({"m":{}})", R"({"m":{"guideNum":"abc","status":1}})", R"({"m":[]})", "{}"}) {
        replyWith(12006, body);
        EXPECT_EQ(overlayType(), "none") << body;
    }
    // The table itself: 1001 to 1016 without 1007.
    for (int n = 1000; n <= 1017; ++n) {
        // The loop goes one number beyond each end, so 1000 and 1017 check the table's limits as
        // well as the gap at 1007.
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
    // Two taps have only led from step 2 to step 4, the last one; it takes the third to go past it
    // and report.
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
    // Calling ClickNext directly moves the guide from step 1 to step 2 with no touch involved.
    EXPECT_EQ(bubbleText(guide), black("点此战斗，提升等级"));
    // More taps than there are steps left, to show that going past the end neither reports nor
    // takes this guide away.
    for (int i = 0; i < 3; ++i) tapTarget(guide);
    EXPECT_TRUE(argsOf(UnForceBaseGuideLayer::kEndMsg).empty());
    EXPECT_TRUE(onMain(guide));
    // Its end comes from the carousel's own 12007.
    replyWith(UnForceBaseGuideLayer::kEndMsg, R"({"m":{}})");
    // The guide goes on a 12007 reply although it never sent the request itself.
    EXPECT_FALSE(onMain(guide));
    EXPECT_FALSE(GlobalData::Instance()->getIsStoryGuideLayer());
}

TEST_F(SoftGuideTest, TheSeatGuidePointsAtTheSeatItReadsOnce) {
    const struct {
        int seat;
        // Horizontal places from the window's middle. The bubble sits about 30 points left of the
        // click area: at -150 for the seat at -119, and at 90 for the one at 119.
        float clickX, bubbleX;
    } cases[] = {{3, 0, -30}, {1, -119, -150}, {5, 119, 90}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seat);
        GlobalData::Instance()->setPlaceGuideFlag(c.seat);
        GoFightWarnGuideLayer* guide = start<GoFightWarnGuideLayer>();
        ASSERT_NE(guide, nullptr);
        // Changes the flag to a different seat once the guide is up: 1 becomes 5, while 3 and 5
        // become 1. If the guide read it again, the box would move and the checks below would
        // fail.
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
        // The record isn't cleared between seats, so only the newest report is compared.
        EXPECT_EQ(argsOf(UnForceBaseGuideLayer::kEndMsg).back(), std::vector<std::string>{"1014"});
        dropOverlays();
        harness().stepFrames(1);
    }
}

TEST_F(SoftGuideTest, TheHomeBarHoldsStillWhileItsGuidesShowHoweverTheyGo) {
    // Fatal, because the later checks that the bar scrolls again mean nothing unless it scrolled
    // to begin with.
    ASSERT_TRUE(barScrolls());
    // Taken by its 12007 reply.
    TupoGuideLayer* tupo = start<TupoGuideLayer>();
    ASSERT_NE(tupo, nullptr);
    EXPECT_FALSE(barScrolls());
    // One tap for each of the six steps; the sixth sends the report that the reply then answers.
    for (int i = 0; i < 6; ++i) tapTarget(tupo);
    replyWith(UnForceBaseGuideLayer::kEndMsg, R"({"m":{}})");
    EXPECT_TRUE(barScrolls());
    // Dropped by a screen made after a tap elsewhere.
    WeaveGuideLayer* weave = start<WeaveGuideLayer>();
    ASSERT_NE(weave, nullptr);
    EXPECT_FALSE(barScrolls());
    harness().tap(engine::Point(2, 2));
    // The lowered flag is what lets the next screen take the guide away; after a tap on the target
    // it would stay.
    EXPECT_FALSE(GlobalData::Instance()->getIsbowGuide());
    // Creating the screen is enough; it is never added to anything.
    testsupport::ProbeScreen::create();
    EXPECT_FALSE(onMain(weave));
    EXPECT_TRUE(barScrolls());
    // The wide one, by a dialog that leaves even after a tap on its target.
    WeiwangGuideLayer* wide = start<WeiwangGuideLayer>(SharedTags::kWideGuideOverlay);
    ASSERT_NE(wide, nullptr);
    EXPECT_FALSE(barScrolls());
    tapTarget(wide);
    // Fatal, because this part is about a dialog that closes while the flag is still up.
    ASSERT_TRUE(GlobalData::Instance()->getIsbowGuide());
    BaseDialogLayer* dialog = BaseDialogLayer::create();
    // Making the dialog leaves the guide alone; only its removal below takes it away.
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
    // The same call that dropped the weaving guide after a tap elsewhere: here the tap was on the
    // target, so the guide stays and is already on step 2.
    testsupport::ProbeScreen::create();
    EXPECT_TRUE(onMain(guide));
    EXPECT_EQ(guide->getStep(), 2);
    // Leaving puts the guide state back, whatever the step held.
    GlobalData::Instance()->setguideStep(1005);
    // Made while the flag is still up from the target tap, so creating it doesn't drop the guide.
    // The tap in the corner then lowers the flag, and the dialog's removal ends the guide.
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
    // The same sprite is looked at throughout; setText changes its picture, anchor and place
    // instead of the test fetching a new one.
    engine::Sprite* arrow = guide->getArrow();
    EXPECT_EQ(arrow->getImageName(), "MainView/0017_0006.png");
    EXPECT_EQ(arrow->getAnchorPoint(), engine::Point(0, 1));
    EXPECT_EQ(arrow->getPosition(), engine::Point(30, 5));
    const engine::Size shortBubble = guide->getBubble()->getContentSize();
    const engine::Point corner = at(10, 10);
    // Direction 9 is none of the four sides, so the arrow must keep its picture and its place at
    // (30, 5), the offset (3, 4) being ignored. The 30 characters are there to force a line break.
    guide->setText("一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十", 9, corner, engine::Point(3, 4), true);
    // The position is still exactly the corner although the bubble has become taller, so the extra
    // height went downwards.
    EXPECT_EQ(guide->getBubble()->getPosition(), corner);
    EXPECT_GT(guide->getBubble()->getContentSize().height, shortBubble.height);
    EXPECT_LE(guide->getLabel()->getContentSize().width, 140);
    EXPECT_EQ(arrow->getImageName(), "MainView/0017_0006.png");
    EXPECT_EQ(arrow->getPosition(), engine::Point(30, 5));
    // The four sides.
    const engine::Size bubble = guide->getBubble()->getContentSize();
    // Side 2 is left out because the guide began with it. With the offset (3, 4), side 1 adds only
    // the 3, giving x = 12, while sides 3 and 4 add only the 4.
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
        // The text is the same on every round, so the bubble size read before the loop holds for
        // all three expected places.
        guide->setText("一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十", s.direction, corner,
                       engine::Point(3, 4), true);
        EXPECT_EQ(arrow->getImageName(), s.image) << s.direction;
        EXPECT_EQ(arrow->getAnchorPoint(), s.anchor) << s.direction;
        EXPECT_EQ(arrow->getPosition(), s.place) << s.direction;
    }
}

} // namespace
} // namespace guidetest
