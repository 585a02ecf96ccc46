// The game-wide help popup.
#include "service/ServiceShowFAQInfoDialog.h"

#include <algorithm>

#include "engine/sprites/Scale9Sprite.h"
#include "engine/sprites/Sprite.h"
#include "engine/views/ScrollView.h"
#include "support/OfflineHubTest.h"
#include "support/NodeQuery.h"
#include "ui/ScrollTextLabel.h"

namespace {

using testsupport::OfflineHubTest;
using testsupport::Opener;

using engine::Point;

// Frame 300 x 270 at (160, 290); content frame 260 x 184 at (163, 290), so
// the text view is 234 x 174.8 with its lower-left corner at (48, 203).
class FaqInfoDialogTest : public OfflineHubTest {
protected:
    // Both picture sizes are registered before any popup is built, because the expected layout
    // starts from them: the frame keeps the 300 width and the content frame the 260 width, while
    // their heights come out as 270 and 184. The fixture holds its own reference to below from
    // here to TearDown, since it keeps only a raw pointer to it.
    void SetUp() override {
        OfflineHubTest::SetUp();
        setImageSize("MainView/0017_0020.png", engine::Size(300, 300));
        setImageSize("MainView/0017_0012.png", engine::Size(260, 80));
        startHubScene();
        below = Opener::create();
        below->retain();
    }
    void TearDown() override {
        // Drops the reference taken in SetUp while the base fixture is still up, so this must stay
        // ahead of the base TearDown.
        engine::safeRelease(below);
        OfflineHubTest::TearDown();
    }
    // Sets the text before the popup joins the scene, then runs 0.1 seconds so that its touch
    // registration has applied before a test taps it. keep(d) is needed because tests go on
    // calling isOpen(d) after the popup has been removed from its parent.
    ServiceShowFAQInfoDialog* show(const std::string& text) {
        ServiceShowFAQInfoDialog* d = ServiceShowFAQInfoDialog::create();
        EXPECT_NE(d, nullptr);
        keep(d);
        d->showFAQInfo(engine::String::create(text));
        SocketDataAndLoad::Instance()->addChild(d);
        harness().step(0.1f);
        return d;
    }
    // Closing a popup detaches it, so its parent tells whether it is open.
    bool isOpen(engine::Node* d) const { return d->getParent() == SocketDataAndLoad::Instance(); }
    static engine::ScrollView* view(ServiceShowFAQInfoDialog* d) { return d->getTextLabel()->getScrollView(); }
    // A hub button under the popup that records its presses.
    void buttonBelow(const Point& at, int priority) {
        BaseButton* b = BaseButton::create("below.png", false);
        b->setPosition(at);
        b->setTouchPriority(priority);
        b->setTouchEvent(below, event_selector(Opener::onEvent));
        hub->addChild(b);
    }

    Opener* below = nullptr;
};

TEST_F(FaqInfoDialogTest, FrameCloseButtonTitlePictureAndContent) {
    ServiceShowFAQInfoDialog* d = show("帮助");
    engine::Scale9Sprite* frame = d->getFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getImageName(), "MainView/0017_0020.png");
    EXPECT_EQ(frame->getContentSize(), engine::Size(300, 270));
    EXPECT_EQ(frame->getPosition(), Point(160, 290));
    EXPECT_EQ(testsupport::findByText(d, "image:Login/0019_0009.png"), nullptr);

    BaseButton* close = d->getCloseButton();
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->getParent(), d);
    // Two buttons in all, the close and the sure button: the moved close button must not leave a
    // second one at the base's place.
    EXPECT_EQ(testsupport::findAllByType(d, "BaseButton").size(), 2u);
    // 8 left of and 110 above where the base put its own (284, 295).
    EXPECT_EQ(close->getPosition(), Point(276, 405));
    EXPECT_FLOAT_EQ(close->getScale(), 1.33f);
    EXPECT_EQ(close->getBtnTouchWay(), kButtonTouchRelease);
    EXPECT_EQ(priorityOf(close), -128);

    engine::Sprite* title = d->getTitle();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getImageName(), "0017_0009.png");
    // 290 + 135 is the upper edge of the 270 high frame, 425; the title's centre lies half its own
    // height and 6 points under it.
    EXPECT_EQ(title->getPosition(), Point(160, 290 + 135 - title->getContentSize().height / 2 - 1 - 5));

    engine::Node* picture = testsupport::findByText(d, "image:MainView/0017_0019.jpg");
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->getPosition(), Point(163, 273));
    EXPECT_FLOAT_EQ(picture->getScaleY(), 1.05f);

    engine::Node* content = d->getContentFrame();
    // Last among the children, so it is drawn over the frame and the picture.
    EXPECT_EQ(content, d->getChildren().back());
    EXPECT_EQ(content->getPosition(), Point(163, 290));
    EXPECT_EQ(content->getContentSize(), engine::Size(260, 184));

    ScrollTextLabel* text = d->getTextLabel();
    EXPECT_EQ(text->getParent(), content);
    // Relative to the content frame, whose lower-left corner is (163 - 130, 290 - 92) = (33, 198);
    // adding (15, 5) gives the (48, 203) that the drags below rely on.
    EXPECT_EQ(text->getPosition(), Point(15, 5));
    EXPECT_EQ(view(d)->getViewSize(), engine::Size(234, 0.95f * 184));
    EXPECT_EQ(text->getLabel()->getFontSize(), 12);

    BaseButton* sure = d->getSureButton();
    EXPECT_EQ(sure->getParent(), content);
    // Centred on the 260 width and 17 under the content frame's lower edge, at height 198 - 17 =
    // 181, still inside the frame that ends at 155.
    EXPECT_EQ(sure->getPosition(), Point(130, -17));
    EXPECT_EQ(sure->getBtnName()->getString(), "确定");
    EXPECT_EQ(priorityOf(sure), -128);
}

TEST_F(FaqInfoDialogTest, AShortLineSitsAtTheTopAndDoesNotScroll) {
    ServiceShowFAQInfoDialog* d = show("one short line");
    engine::ScrollView* v = view(d);
    // Content as large as the view leaves no room to scroll. Since y grows upwards, the line has
    // to be placed against the view's height to stand at the top; at y 0 it would sit at the
    // bottom.
    EXPECT_EQ(v->getContentSize(), v->getViewSize());
    const engine::Rect line = d->getTextLabel()->getLabel()->boundingBox();
    EXPECT_EQ(line.getMaxY(), v->getViewSize().height);
    EXPECT_EQ(line.getMinX(), 0);
    // Both ends lie inside the text view (203 to 377.8), so the drag does reach it; the second
    // afterwards lets any spring-back finish before the offset is read.
    harness().drag(Point(160, 250), Point(160, 330));
    harness().step(1);
    EXPECT_EQ(v->getContentOffset(), Point(0, 0));
}

TEST_F(FaqInfoDialogTest, ALongTextStartsAtItsFirstLineAndDragsToItsEnd) {
    std::string text;
    for (int i = 0; i < 60; ++i) text += (i ? "\nline " : "line ") + std::to_string(i);
    ServiceShowFAQInfoDialog* d = show(text);
    engine::ScrollView* v = view(d);
    const float textHeight = d->getTextLabel()->getLabel()->getContentSize().height;
    EXPECT_EQ(textHeight, 12 * 60.0f);  // every break starts a line
    // 174.8 - 720 = -545.2 shows the first line; an offset of 0 shows the last.
    EXPECT_EQ(v->getContentOffset(), Point(0, v->getViewSize().height - textHeight));

    // Eight drags of 160 points make 1280, well over the 545.2 to cover, so the text is pulled
    // against its end. Start and finish stay inside the view, and the two seconds that follow let
    // it settle at exactly 0.
    for (int i = 0; i < 8; ++i) {
        harness().drag(Point(160, 210), Point(160, 370), 8);
        harness().step(0.5f);
    }
    harness().step(2);
    EXPECT_FLOAT_EQ(v->getContentOffset().y, 0);
    EXPECT_TRUE(isOpen(d));
}

TEST_F(FaqInfoDialogTest, TouchesOutsideItsControlsReachNothingBelow) {
    // Both buttons stand outside the popup's frame, which spans 10 to 310 across and 155 to 425
    // up. The second has the same priority as the popup's own buttons, so a lead in priority alone
    // would not keep touches from it.
    buttonBelow(Point(20, 20), -127);
    buttonBelow(Point(300, 460), -128);
    // Settled at their priorities before the popup opens.
    harness().step(0.1f);
    ServiceShowFAQInfoDialog* d = show("x");
    harness().tap(Point(20, 20));
    harness().tap(Point(300, 460));
    // This tap lands on the popup's own text, which must not close it either.
    harness().tap(Point(160, 290));
    EXPECT_TRUE(below->senders.empty());
    EXPECT_TRUE(isOpen(d));
}

TEST_F(FaqInfoDialogTest, SureAndCloseBothCloseAndTheCloseAllMessageClosesEveryPopup) {
    ServiceShowFAQInfoDialog* a = show("a");
    ASSERT_TRUE(harness().tapNode(a->getSureButton()));
    EXPECT_FALSE(isOpen(a));
    ServiceShowFAQInfoDialog* b = show("b");
    ASSERT_TRUE(harness().tapNode(b->getCloseButton()));
    EXPECT_FALSE(isOpen(b));

    ServiceShowFAQInfoDialog* first = show("first");
    // Opening a second popup leaves the first one open, and the later one comes after it among the
    // scene's children.
    ServiceShowFAQInfoDialog* second = show("second");
    EXPECT_TRUE(isOpen(first));
    const auto& onScene = SocketDataAndLoad::Instance()->getChildren();
    EXPECT_LT(std::find(onScene.begin(), onScene.end(), first), std::find(onScene.begin(), onScene.end(), second));
    // One message has to reach both popups, not just the top one.
    engine::NotificationCenter::getInstance()->postNotification("CloseBaseDialogLayerMsg");
    EXPECT_FALSE(isOpen(first));
    EXPECT_FALSE(isOpen(second));

    // No text at all: an empty area that still closes.
    ServiceShowFAQInfoDialog* empty = keep(ServiceShowFAQInfoDialog::create());
    // show() wraps its text in a String and cannot pass null, so its steps are repeated here by
    // hand.
    empty->showFAQInfo(nullptr);
    SocketDataAndLoad::Instance()->addChild(empty);
    harness().step(0.1f);
    EXPECT_EQ(empty->getTextLabel()->getLabel()->getString(), "");
    ASSERT_TRUE(harness().tapNode(empty->getSureButton()));
    EXPECT_FALSE(isOpen(empty));
}

} // namespace
