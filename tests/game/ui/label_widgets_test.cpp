/*
 * Checks small label and sprite widgets one by one: label rows, a countdown, a counting number,
 * text cut with dots, an outlined label, a grey sprite and the GlobalUtils factories. Time-based
 * widgets are put into the scene and stepped by hand, since they advance with its frames. Most
 * sizes follow from fixed font metrics, where ASCII is half the font size wide and CJK the full
 * size. The placeholder switch is shared state, so the test that turns it off does so at its end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/BareSceneTest.h"
#include "engine/nodes/RenderContext.h"
#include "engine/platform/MessageBox.h"
#include "engine/render/Canvas.h"
#include "engine/render/PlaceholderFactory.h"
#include "engine/sprites/RenderTexture.h"
#include "engine/sprites/Sprite.h"
#include "ui/ActionLabel.h"
#include "ui/BaseButton.h"
#include "ui/CStrokeLabel.h"
#include "ui/CountDownLabel.h"
#include "ui/GlobalUtils.h"
#include "ui/GraySprite.h"
#include "ui/RollTextLayer.h"
#include "ui/TTFFromat_beta.h"
#include "ui/VariableLabelTTF.h"

using namespace engine;

namespace {

// Counts the countdown's calls.
class Counter : public Ref {
public:
    // Takes a Ref pointer as callfuncO_selector requires, and keeps the sender so a test can check
    // which label called.
    void done(Ref* sender) {
        ++calls;
        last = sender;
    }
    int calls = 0;
    Ref* last = nullptr;
};

class LabelWidgetsTest : public testsupport::BareSceneTest {};

TEST_F(LabelWidgetsTest, RowLaysLabelsEndToEndLeftOrRight) {
    VariableLabelTTF* row = VariableLabelTTF::create();
    row->addTTF("ab", "Thonburi", 20);
    LabelTTF* second = row->addTTF("c", "Thonburi", 20, Color3B(1, 2, 3));
    row->addTTF("\xE5\xA5\xBD", "Thonburi", 20, Color3B(4, 5, 6), 100);
    ASSERT_EQ(row->getLabelCount(), 3);
    // The widths are 20, 10 and 20, so the labels start at 0, 20 and 30 and the total is 50.
    EXPECT_EQ(row->getLabelByID(0)->getPosition(), Point(0, 0));
    EXPECT_EQ(row->getLabelByID(0)->getAnchorPoint(), Point(0, 0));
    EXPECT_EQ(row->getLabelByID(1), second);
    EXPECT_EQ(second->getPosition(), Point(20, 0));
    EXPECT_EQ(row->getLabelByID(2)->getPosition(), Point(30, 0));
    EXPECT_EQ(row->getLabelByID(0)->getColor(), colors::white);
    EXPECT_EQ(row->getLabelByID(0)->getOpacity(), 255);
    EXPECT_EQ(second->getColor(), Color3B(1, 2, 3));
    EXPECT_EQ(row->getLabelByID(2)->getOpacity(), 100);
    EXPECT_FLOAT_EQ(row->getTotalWidth(), 50);
    // An index outside the row gives null, below zero as well as past the end.
    EXPECT_EQ(row->getLabelByID(3), nullptr);
    EXPECT_EQ(row->getLabelByID(-1), nullptr);

    // A changed text moves the labels after it, and the total follows.
    second->setString("cccc");
    row->refreshPosition();
    EXPECT_EQ(row->getLabelByID(2)->getPosition(), Point(60, 0));
    EXPECT_FLOAT_EQ(row->getTotalWidth(), 80);

    VariableLabelTTF* right = VariableLabelTTF::create(VariableLabelTTF::kAlignRight);
    LabelTTF* a = right->addTTF("aaaa", "Thonburi", 20);        // 40 wide
    LabelTTF* b = right->addTTF("aaaaaa", "Thonburi", 20);      // 60 wide
    EXPECT_EQ(b->getAnchorPoint(), Point(1, 0));
    // The label added last touches the window's right edge at 320 and pushes the earlier one left:
    // "b" covers 260 to 320 and "a" ends at 260.
    EXPECT_EQ(b->boundingBox().getMaxX(), 320);
    EXPECT_EQ(a->boundingBox().getMaxX(), 260);
    EXPECT_FLOAT_EQ(right->getTotalWidth(), 100);
}

TEST_F(LabelWidgetsTest, CountdownTextsHaveTwoDigitPartsAndUnboundedHours) {
    // 3725 is 1 h, 2 min and 5 s. Hours do not roll over into days, so 360000 reads 100 hours, and
    // a negative value shows as zero.
    const std::pair<int, const char*> cases[] = {
        {3725, "01:02:05"}, {360000, "100:00:00"}, {59, "00:00:59"}, {3600, "01:00:00"},
        {86399, "23:59:59"}, {0, "00:00:00"},      {-7, "00:00:00"},
    };
    for (const auto& c : cases) EXPECT_EQ(CountDownLabel::format(c.first), c.second) << c.first;
    CountDownLabel* label = CountDownLabel::create(3725, nullptr, nullptr, 14);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getLabel()->getString(), "01:02:05");
    EXPECT_EQ(label->getLabel()->getFontName(), "Thonburi");
    EXPECT_EQ(label->getLabel()->getFontSize(), 14);
    EXPECT_EQ(label->getLabel()->getAnchorPoint(), Point(0.5f, 0.5f));
    EXPECT_EQ(label->getLabel()->getPosition(), Point(0, 0));
}

TEST_F(LabelWidgetsTest, CountdownCallsOnceAtZeroAndARestartCountsOn) {
    Counter counter;
    CountDownLabel* label = CountDownLabel::create(3, &counter, callfuncO_selector(Counter::done), 12);
    h.scene()->addChild(label);
    h.step(1.0f);
    EXPECT_EQ(label->getLabel()->getString(), "00:00:02");
    EXPECT_EQ(label->getRemainingSeconds(), 2);
    h.step(2.0f);
    // Two seconds after "00:00:02" the count is at zero, and the callback runs with the label as
    // its sender.
    EXPECT_EQ(counter.calls, 1);
    EXPECT_EQ(counter.last, label);
    EXPECT_EQ(label->getLabel()->getString(), "00:00:00");
    EXPECT_FALSE(label->isCounting());
    // Time goes on after the end, but the stopped countdown neither calls again nor drops below
    // zero.
    h.step(3.0f);
    EXPECT_EQ(counter.calls, 1);
    EXPECT_EQ(label->getRemainingSeconds(), 0);

    // A new value starts the stopped countdown again.
    label->setCountDownLabel(2);
    EXPECT_EQ(label->getLabel()->getString(), "00:00:02");
    EXPECT_TRUE(label->isCounting());
    h.step(1.0f);
    EXPECT_EQ(label->getLabel()->getString(), "00:00:01");
    h.step(1.0f);
    EXPECT_EQ(counter.calls, 2);

    // Set while ticking, it counts on from the new value a full second later.
    label->setCountDownLabel(100);
    h.step(0.5f);
    // Set half a second into a tick. After 0.75 s the value is still 10, although the old tick
    // would have ended at 0.5 s; one full second after the change it is 9.
    label->setCountDownLabel(10);
    h.step(0.75f);
    EXPECT_EQ(label->getRemainingSeconds(), 10);
    h.step(0.25f);
    EXPECT_EQ(label->getRemainingSeconds(), 9);
    // The counter lives on this test's stack, so the label that points to it leaves the scene
    // first.
    label->removeFromParent();
}

TEST_F(LabelWidgetsTest, CountdownWithoutCallbackStaysAtZero) {
    CountDownLabel* label = CountDownLabel::create(1, nullptr, nullptr, 12);
    h.scene()->addChild(label);
    h.step(5.0f);
    EXPECT_EQ(label->getLabel()->getString(), "00:00:00");
    EXPECT_EQ(label->getRemainingSeconds(), 0);
}

// The table fits a step of the difference divided by the tenths of a second in the duration, taken
// once per frame. 30 in 0.3 s gives 30 / 3 = 10. 25 in 0.2 s gives 25 / 2 = 12, and the last step
// is cut from 36 to 25.
TEST_F(LabelWidgetsTest, CountingLabelReachesItsEndAndNeverRunsForEver) {
    struct Case {
        int start, end;
        float duration;
        std::vector<std::string> frames;  // after startAction, then one per frame
    };
    // 5 over ten ticks divides to 0, so the end value 5 serves as the step. From -10 to -5 that
    // fallback would be -5 and lead away from the end, so the end is shown at once. A duration of
    // 0.05 s gives no whole tick to divide by.
    const Case cases[] = {
        {0, 30, 0.3f, {"0", "10", "20", "30", "30"}},
        {0, 25, 0.2f, {"0", "12", "24", "25"}},
        // A difference smaller than the ticks steps by the end value.
        {0, 5, 1.0f, {"0", "5", "5"}},
        // Downward counts show their end on the first frame.
        {100, 0, 1.0f, {"100", "0"}},
        {-1, -5, 1.0f, {"-1", "-5"}},
        // Nothing to divide by, nothing to count, or a step that cannot reach the end.
        {0, 50, 0.05f, {"0", "50"}},
        {0, 50, 0.0f, {"0", "50"}},
        {0, 50, -3.0f, {"0", "50"}},
        {7, 7, 1.0f, {"7", "7"}},
        {0, 0, 1.0f, {"0", "0"}},
        {-10, -5, 1.0f, {"-10", "-5"}},
    };
    for (const Case& c : cases) {
        ActionLabel* label = ActionLabel::create(c.start, c.end, 18, c.duration);
        ASSERT_NE(label, nullptr);
        // The text stays empty until startAction, which shows the start value at once without
        // waiting for a frame.
        EXPECT_EQ(label->getString(), "");
        h.scene()->addChild(label);
        label->startAction();
        std::vector<std::string> seen{label->getString()};
        for (std::size_t i = 1; i < c.frames.size(); ++i) {
            h.stepFrames(1);
            seen.push_back(label->getString());
        }
        EXPECT_EQ(seen, c.frames) << c.start << " -> " << c.end << " in " << c.duration;
        // Counting has to be over by the last listed frame. The extra frames after it show that
        // the end value stays.
        EXPECT_FALSE(label->isCounting()) << c.start << " -> " << c.end;
        h.stepFrames(3);
        EXPECT_EQ(label->getString(), std::to_string(c.end));
        label->removeFromParent();
    }
}

// The whole text is measured first, and room for the dots is set aside only if it does not fit.
TEST_F(LabelWidgetsTest, EllipsisOnlyWhenTheTextDoesNotFit) {
    // Font 20: ASCII 10 wide, CJK 20, "..." 30.
    const std::string ni = "\xE4\xBD\xA0", hao = "\xE5\xA5\xBD", ma = "\xE5\x90\x97";
    struct Case {
        std::string text;
        float width;
        std::string want;
    };
    // "abcdef" at 59 needs 60, so 59 - 30 = 29 is left and holds "ab". Three CJK characters at 50
    // leave 20, room for one; four at 75 leave 45, room for two. When nothing is left the dots are
    // returned even if they are wider than the limit, as at width 5.
    const Case cases[] = {
        {"abcdef", 60, "abcdef"},
        {"abcd", 40, "abcd"},  // fits only without "...": unchanged
        {"abcdef", 59, "ab..."},
        {"abcdef", 5, "..."},
        {ni + hao + ma, 50, ni + "..."},
        {ni + hao + ma + ma, 75, ni + hao + "..."},
        {"ab\xE4\xBD", 25, "..."},  // a cut-off sequence counts byte by byte
        {"", 0, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TTFFromat_beta::formateString(c.text, "Thonburi", 20, c.width), c.want) << c.text << " @" << c.width;
}

TEST_F(LabelWidgetsTest, OutlineIsDrawnUnderTheLabelAndRebuiltOnEveryChange) {
    CStrokeLabel* label = CStrokeLabel::create("ab", "Thonburi", 20, Color3B(255, 255, 0));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getStroke(), nullptr);
    EXPECT_EQ(label->getChildrenCount(), 1u);
    EXPECT_EQ(label->getContentSize(), Size(20, 20));
    EXPECT_FALSE(label->isStrokeShown());
    EXPECT_EQ(label->getStrokeColor(), colors::black);

    // Stores the outline's size and colour; nothing is drawn until showStroke turns it on.
    label->setStroke(3, Color3B(0, 0, 255));
    EXPECT_EQ(label->getStroke(), nullptr);  // still off
    label->showStroke(true);
    RenderTexture* stroke = label->getStroke();
    ASSERT_NE(stroke, nullptr);
    // The outline comes first among the children and the label last, so the text is drawn over it.
    EXPECT_EQ(label->getChildren().front(), stroke);
    EXPECT_EQ(label->getChildren().back(), label->getLabel());
    // An outline of 3 on both sides adds 6 to the 20 of the text, and each point is 2 pixels, so
    // 52.
    EXPECT_EQ(stroke->getPixelsWide(), (20 + 6) * 2);
    EXPECT_EQ(stroke->getPixelsHigh(), (20 + 6) * 2);
    EXPECT_EQ(stroke->getPosition(), label->getLabel()->getPosition());
    // The label is back in its own colour and place.
    EXPECT_EQ(label->getLabel()->getColor(), Color3B(255, 255, 0));
    EXPECT_EQ(label->getLabel()->getPosition(), Point(0, 0));
    // The ring around the glyphs is in the outline colour.
    Image img = stroke->newImage();
    // One nearly opaque, clearly blue pixel is enough, and both loops stop at the first. The
    // thresholds leave room for smoothed edges.
    bool blue = false;
    for (int y = 0; y < img.getHeight() && !blue; ++y)
        for (int x = 0; x < img.getWidth() && !blue; ++x) {
            Color4B p = img.getPixel(x, y);
            blue = p.a > 200 && p.b > 200 && p.r < 50 && p.g < 50;
        }
    EXPECT_TRUE(blue);

    label->setString("abcd");
    ASSERT_NE(label->getStroke(), nullptr);
    // Both setString and setFont rebuild the texture: 40 + 6 points wide here, 10 + 6 high after
    // the font change.
    EXPECT_EQ(label->getStroke()->getPixelsWide(), (40 + 6) * 2);
    EXPECT_EQ(label->getContentSize(), Size(40, 20));
    label->setFont("Thonburi", 10);
    EXPECT_EQ(label->getStroke()->getPixelsHigh(), (10 + 6) * 2);
    label->setString("");
    // With no text there is nothing to outline, so the texture goes and the label is the one child
    // left, though the outline is still switched on.
    EXPECT_EQ(label->getStroke(), nullptr);
    EXPECT_EQ(label->getChildrenCount(), 1u);
    label->showStroke(false);
    label->setString("x");
    EXPECT_EQ(label->getStroke(), nullptr);
    // Not one of the steps above showed a message box, the empty text included.
    EXPECT_TRUE(MessageBox::records().empty());
}

TEST_F(LabelWidgetsTest, GreySpriteKeepsThePicturesAlpha) {
    Image img;
    img.initWithSize(4, 4);
    // The left half is opaque red and the right half fully transparent, so one picture tests both
    // the grey value and the alpha.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) img.setPixel(x, y, x < 2 ? Color4B(255, 0, 0, 255) : Color4B(0, 0, 0, 0));
    put("grey.png", "");
    ASSERT_TRUE(img.saveToPng(h.tempDir().file("grey.png")));
    GraySprite* sprite = GraySprite::create("grey.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_TRUE(sprite->isGrey());
    sprite->setAnchorPoint(Point(0, 0));
    Canvas canvas(4, 4);
    AffineTransform s;
    // With two pixels per point, the 4 x 4 picture fills the 4 x 4 canvas.
    s.a = s.d = 2;
    RenderContext ctx(&canvas, s);
    sprite->visit(ctx);
    // Finishes the drawing before the pixels are read.
    canvas.flush();
    Color4B opaque = canvas.getPixel(0, 0), clear = canvas.getPixel(3, 0);
    EXPECT_EQ(opaque.a, 255);
    EXPECT_EQ(opaque.r, opaque.g);
    EXPECT_EQ(opaque.g, opaque.b);
    // Pure red weighs 0.299 in the usual luminance formula, and 0.299 x 255 is about 76.
    EXPECT_NEAR(opaque.r, 76, 2);
    EXPECT_EQ(clear.a, 0);

    // Without placeholders a missing picture gives null. It comes last because the switch is
    // shared.
    PlaceholderFactory::setEnabled(false);
    EXPECT_EQ(GraySprite::createWithSpriteFrameName("nothing.png"), nullptr);
    EXPECT_EQ(GraySprite::create("nothing.png"), nullptr);
    EXPECT_EQ(GraySprite::createWithSpriteFrame(nullptr), nullptr);
}

TEST_F(LabelWidgetsTest, UtilityFactoriesScaleAndLayOut) {
    GlobalUtils* utils = GlobalUtils::getInstance();
    EXPECT_EQ(utils, Singleton<GlobalUtils>::getInstance());
    // The scales are window size over design size, 320 / 720 across and 480 / 1280 down. The
    // shared instance is refreshed before they are read, while a new object from create has them
    // already.
    utils->refreshScale();
    EXPECT_FLOAT_EQ(utils->getScaleX(), 320.0f / 720);
    EXPECT_FLOAT_EQ(utils->getScaleY(), 480.0f / 1280);
    EXPECT_FLOAT_EQ(GlobalUtils::create()->getScaleX(), 320.0f / 720);

    Sprite* sprite = utils->createSpriteByPic("MainView/any.png");
    ASSERT_NE(sprite, nullptr);
    // Both directions use the horizontal scale, so the picture keeps its proportions.
    EXPECT_FLOAT_EQ(sprite->getScale(), 320.0f / 720);

    // Font 11: lines 11 high; "aaaa" fits the 90 - 10 width.
    Layer* panel = utils->createAutoLayer("title", "body text", 90);
    ASSERT_NE(panel, nullptr);
    // One title line, one body line and 10 of margin make 32. The title's top is 5 below that at
    // 27, and the body follows 11 lower at 16.
    EXPECT_EQ(panel->getContentSize(), Size(90, 11 + 11 + 10));
    std::vector<LabelTTF*> labels;
    for (Node* c : panel->getChildren())
        if (auto* l = dynamic_cast<LabelTTF*>(c)) labels.push_back(l);
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ(labels[0]->getPosition(), Point(10, 27));
    EXPECT_EQ(labels[1]->getPosition(), Point(10, 16));
    EXPECT_EQ(labels[1]->getDimensions().width, 80);
    // The first child is as large as the panel, and being first it is drawn beneath the labels.
    EXPECT_EQ(panel->getChildren().front()->getContentSize(), Size(90, 32));

    RollTextLayer* roll = utils->createRollText(400, nullptr, "MainView/roll.png");
    ASSERT_NE(roll, nullptr);
    EXPECT_EQ(roll->getLabelA()->getPositionY(), 400);

    BaseButton* button = utils->createButtonByPic("MainView/b.png", "MainView/b2.png", nullptr, nullptr);
    ASSERT_NE(button, nullptr);
    EXPECT_FLOAT_EQ(button->getScale(), 320.0f / 720);

    LabelTTF* plain = LabelTTF::create("hi", "Thonburi", 20);
    RenderTexture* outline = utils->setLabelStroke(plain, colors::black, 2);
    ASSERT_NE(outline, nullptr);
    EXPECT_EQ(outline->getParent(), plain);
    // A child at a negative z order is drawn before its parent, so the outline lies under the
    // text. (10, 10) is the middle of the 20 x 20 label.
    EXPECT_EQ(outline->getZOrder(), -1);
    EXPECT_EQ(outline->getPosition(), Point(10, 10));
}

} // namespace
