/*
 * Checks three text widgets in a bare scene: a fixed scrolling text, one whose text is replaced
 * while it is shown, and a marquee. For the first two, the tests compare content size, offset and
 * label position, and then work out which rows of the text are really visible. The marquee takes
 * its texts from a list in GlobalData and passes them between two labels as simulated time is
 * stepped. That list outlives a single test, so the marquee fixture empties it around each one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/BareSceneTest.h"
#include "base/GlobalData.h"
#include "support/NodeQuery.h"
#include "ui/RollTextLayer.h"
#include "ui/ScrollTextLabel.h"
#include "ui/VariableScrollLabel.h"

using namespace engine;

namespace {

// Font 20 under fixed metrics: a line is 20 high, ASCII 10 wide.
std::string lines(int n) {
    // Gives n one-letter lines with no newline after the last, so the height is exactly 20 * n:
    // lines(3) is "a", "b" and "c", 60 high.
    std::string s;
    for (int i = 0; i < n; ++i) s += (i ? "\n" : "") + std::string(1, static_cast<char>('a' + i));
    return s;
}

// The part of the label's world box that the view shows, as (bottom, top)
// in the label's own space from its top (0 = the label's top edge).
std::pair<float, float> shownRows(ScrollView* view, LabelTTF* label) {
    // Clips the label's box to the view's box and then measures down from the label's top. For a
    // view from y 0 to 60 and a label from -60 to 60, the shared part is 0 to 60 and the result is
    // (0, 60). There is no check for boxes that do not overlap; the pair is then meaningless.
    Rect v = testsupport::worldBoundingBox(view);
    Rect l = testsupport::worldBoundingBox(label);
    float top = std::min(v.getMaxY(), l.getMaxY()), bottom = std::max(v.getMinY(), l.getMinY());
    return {l.getMaxY() - top, l.getMaxY() - bottom};
}

class ScrollingTextTest : public testsupport::BareSceneTest {};

TEST_F(ScrollingTextTest, FixedTextStartsWithItsFirstLinesAtTheTop) {
    ScrollTextLabel* shortText = ScrollTextLabel::create(lines(2), "Thonburi", 20, TextHAlignment::Left, Size(100, 60));
    ASSERT_NE(shortText, nullptr);
    // Two lines are only 40 high, so the content keeps the view's height of 60 and the label hangs
    // from its top edge.
    EXPECT_EQ(shortText->getScrollView()->getContentSize(), Size(100, 60));
    EXPECT_EQ(shortText->getLabel()->getAnchorPoint(), Point(0, 1));
    EXPECT_EQ(shortText->getLabel()->getPosition(), Point(0, 60));
    EXPECT_EQ(shortText->getLabel()->getDimensions().width, 100);
    EXPECT_EQ(shortText->getScrollView()->getDirection(), ScrollViewDirection::Vertical);

    ScrollTextLabel* tall = ScrollTextLabel::create(lines(6), "Thonburi", 20, TextHAlignment::Center, Size(100, 60));
    // Six lines make 120, more than the view. An offset of 60 - 120 = -60 lines up the top of the
    // content with the top of the view.
    EXPECT_EQ(tall->getScrollView()->getContentSize(), Size(100, 120));
    EXPECT_EQ(tall->getScrollView()->getContentOffset(), Point(0, -60));
    EXPECT_EQ(tall->getLabel()->getPosition(), Point(0, 120));
    h.scene()->addChild(tall);
    auto rows = shownRows(tall->getScrollView(), tall->getLabel());
    EXPECT_EQ(rows, std::make_pair(0.0f, 60.0f));
    // A second set-up of the same object is refused.
    EXPECT_FALSE(tall->initWithString("x", "Thonburi", 20, TextHAlignment::Left, Size(10, 10)));
}

TEST_F(ScrollingTextTest, TouchPriorityIsAPublicFieldAppliedOnRequest) {
    ScrollTextLabel* label = ScrollTextLabel::create("x", "Thonburi", 20, TextHAlignment::Left, Size(100, 60));
    EXPECT_EQ(label->touchPriority, 0);
    h.scene()->addChild(label);
    // The field holds the value until setTouchPriorityPlus hands it to the scroll view.
    label->touchPriority = -128;
    label->setTouchPriorityPlus();
    ScrollView* view = label->getScrollView();
    EXPECT_EQ(view->getTouchPriority(), -128);
    EXPECT_EQ(view->getTouchMode(), TouchMode::OneByOne);
    EXPECT_FALSE(view->isSwallowsTouches());
    // Not swallowing: a delegate below at a later priority still gets the touch.
    class Below : public Layer {
    public:
        // Counts the touch, then claims it by returning true.
        bool onTouchBegan(Touch*) override { return ++got, true; }
        int got = 0;
    };
    auto* below = new Below();
    below->init();
    below->autorelease();
    below->setTouchEnabled(true);
    h.scene()->addChild(below);
    h.tap(Point(10, 10));
    EXPECT_EQ(below->got, 1);
}

TEST_F(ScrollingTextTest, TypedTextShowsItsEndThenItsBeginning) {
    VariableScrollLabel* label = VariableScrollLabel::create("Thonburi", 20, TextHAlignment::Left, Size(100, 40));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), " ");
    h.scene()->addChild(label);
    label->setString(lines(4));  // 80 high: twice the view
    EXPECT_EQ(label->getString(), lines(4));
    // The content is 80 high and the view shows its part from 40 to 80. With the label's top at 80
    // + 40 = 120, that part holds rows 40 to 80 of the text, its last two lines.
    EXPECT_EQ(label->getScrollView()->getContentOffset(), Point(0, -40));
    EXPECT_EQ(label->getLabel()->getPosition(), Point(0, 120));
    EXPECT_EQ(shownRows(label->getScrollView(), label->getLabel()), std::make_pair(40.0f, 80.0f));
    // Lowers the label's top from 120 to the content height of 80, which brings the first two
    // lines into view.
    label->updatePosition();
    EXPECT_EQ(label->getLabel()->getPosition(), Point(0, 80));
    EXPECT_EQ(shownRows(label->getScrollView(), label->getLabel()), std::make_pair(0.0f, 40.0f));

    // Over time: half way after half the time.
    label->setString(lines(4));
    label->updatePosition(1.0f);
    h.step(0.5f);
    EXPECT_NEAR(label->getLabel()->getPositionY(), 100, 0.5f);
    // Goes 0.1 s past the end of the move, so the final position can be compared exactly.
    h.step(0.6f);
    EXPECT_EQ(label->getLabel()->getPosition(), Point(0, 80));

    // Going from a long text to a short one shrinks the content back to the view size. One line
    // fits, so the label's top is at 40 at once, with no updatePosition.
    label->setString("a");
    EXPECT_EQ(label->getScrollView()->getContentSize(), Size(100, 40));
    EXPECT_EQ(label->getLabel()->getPosition(), Point(0, 40));
    label->setTextColor(Color3B(9, 8, 7));
    EXPECT_EQ(label->getLabel()->getColor(), Color3B(9, 8, 7));
    label->setTouchPriority(-130);
    EXPECT_EQ(label->getScrollView()->getTouchPriority(), -130);
    EXPECT_FALSE(label->getScrollView()->isSwallowsTouches());
}

// The marquee list belongs to a global object, so it is emptied before each test and again
// afterwards, lest texts leak into other tests.
class MarqueeTest : public testsupport::BareSceneTest {
protected:
    void SetUp() override {
        BareSceneTest::SetUp();
        GlobalData::Instance()->marqueeTexts->removeAllObjects();
    }
    void TearDown() override {
        GlobalData::Instance()->marqueeTexts->removeAllObjects();
        BareSceneTest::TearDown();
    }
    void setTexts(const std::vector<std::string>& texts) {
        for (const std::string& t : texts) GlobalData::Instance()->marqueeTexts->addObject(String::create(t));
    }
    std::vector<std::string> list() const {
        std::vector<std::string> out;
        for (Ref* r : *GlobalData::Instance()->marqueeTexts) out.push_back(static_cast<String*>(r)->getString());
        return out;
    }
    // Call setTexts first if the marquee is to run from the start: with an empty list it stays
    // still until a text is inserted.
    RollTextLayer* build() {
        RollTextLayer* roll = RollTextLayer::create(300, nullptr, "MainView/unused.png");
        EXPECT_NE(roll, nullptr);
        h.scene()->addChild(roll);
        return roll;
    }
};

TEST_F(MarqueeTest, OneTextRunsAtASteadySpeedAndFollowsItself) {
    setTexts({"hello"});  // font 10: 25 wide
    RollTextLayer* roll = build();
    LabelTTF* a = roll->getLabelA();
    LabelTTF* b = roll->getLabelB();
    EXPECT_EQ(a->getString(), "hello");
    EXPECT_EQ(a->getAnchorPoint(), Point(1, 0.5f));
    // The anchor makes the position the text's right end, so the left end starts at 345 - 25 =
    // 320.
    EXPECT_EQ(a->getPosition(), Point(345, 300));
    EXPECT_EQ(a->getTag(), RollTextLayer::kTagLabelA);
    EXPECT_EQ(b->getTag(), RollTextLayer::kTagLabelB);
    h.step(3.9f);
    EXPECT_NEAR(a->getPositionX(), 345 - 25 * 3.9f, 0.5f);
    EXPECT_EQ(b->getString(), "");
    // Its right end passes x 150 after 7.8 s: the same text enters again.
    h.step(3.9f + 1.0f / 60);
    EXPECT_NEAR(a->getPositionX(), 150, 0.5f);
    EXPECT_EQ(b->getString(), "hello");
    EXPECT_NEAR(b->getPositionX(), 345, 0.5f);
    // Then it leaves at x 0, 6 s later, still 25 points a second.
    h.step(3.0f);
    EXPECT_NEAR(a->getPositionX(), 75, 0.5f);
    h.step(3.0f);
    EXPECT_NEAR(a->getPositionX(), 0, 0.5f);
    // Label A has to be idle by now, since it is used again when B hands over.
    EXPECT_EQ(a->numberOfRunningActions(), 0u);
    // B hands over at 15.6 s.
    h.step(1.8f);
    // The steps of 3.0, 3.0 and 1.8 s add up to another 7.8 s, so B is where A was at the first
    // handover and A enters anew at 345.
    EXPECT_NEAR(b->getPositionX(), 150, 0.5f);
    EXPECT_NEAR(a->getPositionX(), 345, 0.5f);

    // Only x 34 to 284 of the layer shows.
    ScrollView* clip = testsupport::findFirstOf<ScrollView>(roll);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->getPosition(), Point(34, 0));
    EXPECT_EQ(clip->getViewSize(), Size(250, 480));
    EXPECT_TRUE(clip->isClippingToBounds());
    EXPECT_FALSE(clip->isTouchEnabled());
}

TEST_F(MarqueeTest, TextsRunInOrderAndQueuedOnesFollowTheCurrent) {
    setTexts({"t0", "t1"});
    RollTextLayer* roll = build();
    // Texts added this way queue up behind the current one in the order they came, ahead of the
    // rest of the list: "y" lands after "x" but before "t1". insertAdTop goes directly behind the
    // current text, in front of that queue.
    roll->insertAdButtom("x");
    roll->insertAdButtom("y");
    EXPECT_EQ(list(), (std::vector<std::string>{"t0", "x", "y", "t1"}));
    roll->insertAdTop("z");
    EXPECT_EQ(list(), (std::vector<std::string>{"t0", "z", "x", "y", "t1"}));
    std::vector<std::string> shown{roll->getLastText()};
    for (int i = 0; i < 5; ++i) {
        std::string before = roll->getLastText();
        // Steps until the shown text changes, for at most 1200 frames, so a stuck marquee fails
        // the comparison instead of hanging the test. Neighbouring texts must differ, or a change
        // would go unnoticed.
        for (int f = 0; f < 60 * 20 && roll->getLastText() == before; ++f) h.stepFrames(1);
        shown.push_back(roll->getLastText());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"t0", "z", "x", "y", "t1", "t0"}));
}

TEST_F(MarqueeTest, AHundredAndFirstTextEmptiesTheListFirst) {
    std::vector<std::string> many;
    for (int i = 0; i < 100; ++i) many.push_back("m" + std::to_string(i));
    setTexts(many);
    RollTextLayer* roll = build();
    roll->insertAdButtom("fresh");
    EXPECT_EQ(list(), std::vector<std::string>{"fresh"});
    // The new text is not shown at once. It gets up to 600 frames to take over from the text that
    // was running when the list was emptied.
    for (int f = 0; f < 60 * 10 && roll->getLastText() != "fresh"; ++f) h.stepFrames(1);
    EXPECT_EQ(roll->getLastText(), "fresh");
}

TEST_F(MarqueeTest, AnEmptyMarqueeStartsWhenATextArrives) {
    RollTextLayer* roll = build();
    EXPECT_FALSE(roll->isRolling());
    // Time alone must not start an empty marquee; the insert below does, and it begins with label
    // A.
    h.step(1.0f);
    roll->insertAdButtom("late");
    EXPECT_TRUE(roll->isRolling());
    EXPECT_EQ(roll->getLabelA()->getString(), "late");
}

TEST_F(MarqueeTest, LongListsDropOldTextsWithoutSkippingAny) {
    std::vector<std::string> many;
    for (int i = 0; i < 33; ++i) many.push_back("n" + std::to_string(i));
    setTexts(many);
    RollTextLayer* roll = build();
    std::vector<std::string> shown{roll->getLastText()};
    for (int i = 0; i < 5; ++i) {
        std::string before = roll->getLastText();
        for (int f = 0; f < 60 * 20 && roll->getLastText() == before; ++f) h.stepFrames(1);
        shown.push_back(roll->getLastText());
    }
    // By now the list has gone from 33 texts to 30. Removing texts shifts the places of those
    // behind them, so this sequence shows that the marquee kept its place and neither skipped nor
    // repeated one.
    EXPECT_EQ(shown, (std::vector<std::string>{"n0", "n1", "n2", "n3", "n4", "n5"}));
    EXPECT_EQ(list().size(), 30u);

    // The labels take turns, so n5 has just entered on label B while A carries n4 out. A is
    // therefore still moving, which the checks on its x rely on.
    roll->stopAction();
    float x = roll->getLabelA()->getPositionX();
    h.step(1.0f);
    EXPECT_EQ(roll->getLabelA()->getPositionX(), x);
    // Only movement is checked after the restart, not that the label goes on from where it
    // stopped.
    roll->restartAction();
    h.step(1.0f);
    EXPECT_NE(roll->getLabelA()->getPositionX(), x);
}

} // namespace
