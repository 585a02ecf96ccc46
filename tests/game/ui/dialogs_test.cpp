/*
 * Opens each kind of dialog over a plain button and checks its layout, touch priority and what its
 * buttons do. The fixture's open() puts a dialog in the scene, runs a frame and holds a reference
 * until TearDown, so tests can tap it shut and still query it. The button underneath reports to
 * the shared target, whose call count shows whether a touch got past the dialog. Touches go to the
 * lowest priority number first, so a dialog at -130 is served before one at -128.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "WidgetTestSupport.h"
#include "base/BaseDialogLayer.h"
#include "base/GameLayer.h"
#include "base/GlobalData.h"
#include "engine/labels/LabelTTF.h"
#include "engine/nodes/LayerColor.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/sprites/Scale9Sprite.h"
#include "engine/sprites/Sprite.h"
#include "ui/ConnectResultDialog.h"
#include "ui/GeneralNotioceDialog.h"
#include "ui/NormalWarnDialog.h"
#include "ui/NoticeDialog.h"
#include "ui/VariableLabelTTF.h"
#include "ui/WarnDialog.h"

using engine::Point;
using engine::Rect;
using widgettest::WidgetTest;

namespace {

// Frame 290 x 160 at (160, 240): bottom 160, top 320. Buttons are 40 x 40.
class DialogsTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        // This button lies under the middle of the frame. Its ID of 99 tells its calls apart from
        // those of dialog buttons that share the target.
        below = BaseButton::create("below.png", true);
        below->setPosition(160, 240);
        below->setTouchEvent(target, target->selector());
        below->setID(99);
        h.scene()->addChild(below);
    }
    void TearDown() override {
        // Dialogs are detached while the fixture still holds them, and only then are the
        // references taken in open() given back.
        h.scene()->removeAllChildrenWithCleanup(true);
        for (engine::Node* d : opened) d->release();
        WidgetTest::TearDown();
    }
    // Adds the dialog and keeps it alive for the test, so a closed one can still be asked.
    template <class D>
    D* open(D* dialog) {
        EXPECT_NE(dialog, nullptr);
        if (dialog) {
            dialog->retain();
            opened.push_back(dialog);
            h.scene()->addChild(dialog);
        }
        h.stepFrames(1);
        return dialog;
    }
    // A closed dialog has no parent, so comparing the parent with the scene is the test for being
    // open.
    bool inScene(engine::Node* n) const { return n && n->getParent() == h.scene(); }
    static engine::LabelTTF* labelOf(BaseButton* b) { return b ? b->getBtnName() : nullptr; }

    BaseButton* below = nullptr;
    std::vector<engine::Node*> opened;
};

// The dimming layer is the first child and the close button the last, so the dimming is drawn
// below the other parts and the button above them.
TEST_F(DialogsTest, BaseDialogPartsPlacesAndModalTouch) {
    BaseDialogLayer* d = open(BaseDialogLayer::create());
    auto* dim = dynamic_cast<engine::LayerColor*>(d->getChildByTag(10086));
    ASSERT_NE(dim, nullptr);
    EXPECT_EQ(dim, d->getChildren().front());
    EXPECT_EQ(dim->getColor4B(), engine::Color4B(0, 0, 0, 100));
    ASSERT_NE(d->getFrame(), nullptr);
    EXPECT_EQ(d->getFrame()->getPosition(), Point(160, 240));
    EXPECT_EQ(d->getFrame()->getImageName(), "Login/0019_0009.png");
    BaseButton* close = d->getCloseButton();
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close, d->getChildren().back());
    EXPECT_EQ(close->getPosition(), Point(284, 295));
    // The touch area is larger than the 40 x 40 button: 70 x 70 around (284, 305), which is 10
    // above the button's own centre.
    EXPECT_EQ(close->hitBox(), Rect(249, 270, 70, 70));
    EXPECT_EQ(priorityOf(close), -128);
    EXPECT_EQ(priorityOf(d), -128);
    EXPECT_TRUE(touches()->registrationOf(d)->swallowsTouches);

    // Nothing below an open dialog is touched.
    h.tap(Point(160, 240));
    // This point is far outside the frame, so the dialog has to block the whole screen and not
    // just its own area.
    h.tap(Point(5, 5));
    EXPECT_EQ(target->calls(), 0);

    // The close button fires on the press.
    h.press(Point(315, 335));
    EXPECT_FALSE(inScene(d));
    h.tap(Point(160, 240));
    EXPECT_EQ(target->ids, std::vector<int>{99});
}

TEST_F(DialogsTest, TitleAndTopNodeSitUnderTheFramesTopEdge) {
    BaseDialogLayer* d = open(BaseDialogLayer::create());
    d->setTitleName("0019_0001.png");
    engine::Sprite* first = d->getTitle();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getPosition(), Point(160, 299));
    // A second title replaces the first, which loses its parent instead of staying underneath.
    d->setTitleName("0050_0008.png");
    EXPECT_EQ(first->getParent(), nullptr);
    EXPECT_EQ(d->getTitle()->getImageName(), "0050_0008.png");

    engine::Node* top = engine::Node::create();
    top->setContentSize(engine::Size(100, 30));
    d->setTopNode(top);
    // Passing null leaves the node set before in place.
    d->setTopNode(nullptr);
    EXPECT_EQ(top->getParent(), d);
    // Frame centre 240 plus half the frame height 80, less half the node height 15 and a gap of 5,
    // gives 300.
    EXPECT_EQ(top->getPosition(), Point(160, 240 + 80 - 15 - 5));
}

TEST_F(DialogsTest, TheCloseAllMessageClosesEveryOpenDialog) {
    BaseDialogLayer* a = open(BaseDialogLayer::create());
    BaseDialogLayer* b = open(BaseDialogLayer::create());
    engine::NotificationCenter::getInstance()->postNotification("CloseBaseDialogLayerMsg");
    EXPECT_FALSE(inScene(a));
    EXPECT_FALSE(inScene(b));
    // With both dialogs gone the button underneath gets the touch again, so neither has left a
    // touch registration behind.
    h.tap(Point(160, 240));
    EXPECT_EQ(target->calls(), 1);
}

TEST_F(DialogsTest, ClosingADialogEndsTheGuideOverlays) {
    // It is static so that the provider lambda can use it without a capture.
    static engine::Node* main = nullptr;
    main = engine::Node::create();
    h.scene()->addChild(main);
    GameLayer::setMainLayerProvider([] { return main; });
    BaseDialogLayer* d = open(BaseDialogLayer::create());
    main->addChild(engine::Node::create(), 0, 9455);
    main->addChild(engine::Node::create(), 0, 9477);
    // While this flag is set, closing removes the overlay tagged 9477 and keeps 9455. With the
    // flag cleared, closing removes both.
    GlobalData::Instance()->setIsbowGuide(true);
    d->closeCallback(nullptr, 32);
    EXPECT_NE(main->getChildByTag(9455), nullptr);
    EXPECT_EQ(main->getChildByTag(9477), nullptr);

    GlobalData::Instance()->setIsbowGuide(false);
    d = open(BaseDialogLayer::create());
    // Only 9477 is added again, because 9455 is still there from the first half.
    main->addChild(engine::Node::create(), 0, 9477);
    d->closeCallback(nullptr, 32);
    EXPECT_EQ(main->getChildByTag(9455), nullptr);
    EXPECT_EQ(main->getChildByTag(9477), nullptr);
}

// The inherited close button is hidden, which must also stop it from taking touches, so the OK
// button is the way out.
TEST_F(DialogsTest, WarnDialogShowsItsTextAndItsOkButtonOnlyCloses) {
    WarnDialog* d = open(WarnDialog::create("hello", 14));
    EXPECT_FALSE(d->getCloseButton()->isVisible());
    ASSERT_NE(d->getTitle(), nullptr);
    EXPECT_EQ(d->getTitle()->getImageName(), "0019_0001.png");
    ASSERT_NE(d->getOverlay(), nullptr);
    EXPECT_EQ(d->getOverlay()->getPosition(), Point(160, 240));
    auto* text = dynamic_cast<engine::LabelTTF*>(testsupport::findByText(d, "hello"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getPosition(), Point(160, 255));
    EXPECT_EQ(text->getDimensions().width, 230);
    EXPECT_EQ(text->getFontSize(), 14);
    BaseButton* ok = d->getSureButton();
    EXPECT_EQ(ok->getPosition(), Point(160, 195));
    EXPECT_EQ(labelOf(ok)->getString(), "确定");
    EXPECT_EQ(labelOf(ok)->getFontSize(), 16);
    EXPECT_EQ(priorityOf(ok), -128);
    // The hidden close button does nothing.
    h.tap(Point(284, 295));
    EXPECT_TRUE(inScene(d));
    h.tap(Point(160, 195));
    EXPECT_FALSE(inScene(d));
    EXPECT_EQ(target->calls(), 0);
}

int g_backToLogin = 0;
// The starting value is a non-null marker that is never dereferenced. The null check after the tap
// can then pass only if the hook ran and found the dialog already detached.
engine::Node* g_dialogParentAtLogin = reinterpret_cast<engine::Node*>(1);
ConnectResultDialog* g_connectDialog = nullptr;

TEST_F(DialogsTest, ConnectResultOkRemovesTheDialogThenGoesBackToLogin) {
    g_backToLogin = 0;
    // The hook takes a lambda without captures, so it reports through the globals above.
    ConnectResultDialog::setBackToLoginHook([] {
        ++g_backToLogin;
        g_dialogParentAtLogin = g_connectDialog->getParent();
    });
    g_connectDialog = open(ConnectResultDialog::create("lost"));
    ConnectResultDialog* d = g_connectDialog;
    d->setTitleName("0050_0008.png");
    EXPECT_EQ(priorityOf(d), -130);
    EXPECT_FALSE(d->getCloseButton()->isVisible());
    auto* text = dynamic_cast<engine::LabelTTF*>(testsupport::findByText(d, "lost"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getPosition(), Point(160, 260));
    EXPECT_EQ(text->getFontSize(), 13);
    BaseButton* ok = d->getSureButton();
    EXPECT_EQ(priorityOf(ok), -130);
    EXPECT_EQ(ok->getPosition(), Point(160, 205));
    // The 40 x 40 button is widened by 10 on each side and by 25 above and below.
    EXPECT_EQ(ok->hitBox(), Rect(130, 160, 60, 90));

    // Above a dialog at -128: the OK button still gets the touch.
    open(BaseDialogLayer::create())->getCloseButton()->setVisible(false);
    // During the tap the dialog leaves the scene and the hook then asks it for its parent, so it
    // must stay alive until the checks are done.
    d->retain();
    // This is above the drawn button, whose top is at 225, but within the touch area that reaches
    // 250.
    h.tap(Point(175, 245));
    EXPECT_EQ(g_backToLogin, 1);
    EXPECT_EQ(g_dialogParentAtLogin, nullptr);
    d->release();
    // The hook is static and would otherwise carry over into later tests.
    ConnectResultDialog::setBackToLoginHook(nullptr);
    g_connectDialog = nullptr;
}

TEST_F(DialogsTest, GeneralNoticeButtonsCancelClosesConfirmCallsTheCaller) {
    GeneralNotioceDialog* d = GeneralNotioceDialog::create();
    ASSERT_NE(d, nullptr);
    // The callback belongs to the confirm button. Confirming reports to the caller and leaves the
    // dialog open, so closing it after a confirm is up to the caller, while cancel closes it
    // without a call.
    d->addBtn(target, target->selector());
    engine::LabelTTF* body = engine::LabelTTF::create("body", "Thonburi", 12);
    d->addTTF(body);
    // A null label is ignored and the one already added stays.
    d->addTTF(nullptr);
    open(d);
    EXPECT_EQ(body->getParent(), d);
    EXPECT_EQ(d->getTitle()->getImageName(), "0050_0008.png");
    EXPECT_EQ(priorityOf(d), -130);
    EXPECT_EQ(priorityOf(d->getCloseButton()), -130);
    BaseButton* sure = d->getSureButton();
    BaseButton* cancel = d->getCancelButton();
    EXPECT_EQ(sure->getPosition(), Point(95, 185));
    EXPECT_EQ(cancel->getPosition(), Point(225, 185));
    EXPECT_EQ(labelOf(sure)->getString(), "确   定");
    EXPECT_EQ(labelOf(cancel)->getString(), "取  消");
    EXPECT_EQ(priorityOf(sure), -130);
    EXPECT_EQ(priorityOf(cancel), -130);

    h.tap(Point(95, 185));
    // The confirm button reports ID 0.
    EXPECT_EQ(target->ids, std::vector<int>{0});
    EXPECT_TRUE(inScene(d));
    h.tap(Point(225, 185));
    EXPECT_FALSE(inScene(d));
}

TEST_F(DialogsTest, NoticeDialogRowOfButtonsAndVersionInfo) {
    NoticeDialog* d = open(NoticeDialog::create("later", nullptr, nullptr));
    EXPECT_EQ(d->getCloseButton(), nullptr);
    EXPECT_EQ(testsupport::findByText(d, "image:0001_0012.png"), nullptr);
    EXPECT_EQ(d->getTitle()->getImageName(), "0019_0001.png");
    EXPECT_EQ(priorityOf(d), -129);
    EXPECT_EQ(d->getButtonLayer()->getZOrder(), 1);
    BaseButton* first = d->getFirstButton();
    EXPECT_EQ(first->getPosition(), Point(160, 195));
    EXPECT_FLOAT_EQ(first->getScaleX(), 0.7f);
    // The label is stretched by 1 / 0.7 to undo the button's horizontal scale, so the text keeps
    // its normal width.
    EXPECT_FLOAT_EQ(labelOf(first)->getScaleX(), 1.4285715f);
    EXPECT_EQ(labelOf(first)->getFontSize(), 12);
    EXPECT_EQ(priorityOf(first), -129);

    // Adding a button lays the whole row out again around 160: one button sits at 160, two sit 27
    // to either side, at 133 and 187.
    d->addBtn("now", target, target->selector());
    EXPECT_EQ(d->getButtonCount(), 2);
    BaseButton* second = dynamic_cast<BaseButton*>(d->getButtonLayer()->getChildren().back());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->getPosition(), Point(133, 195));
    EXPECT_EQ(second->getPosition(), Point(187, 195));
    h.stepFrames(1);
    EXPECT_EQ(priorityOf(second), -129);

    d->setNoticeInfo("abc", "1.2", "3M");
    auto* msg = dynamic_cast<engine::LabelTTF*>(testsupport::findByText(d, "abc"));
    ASSERT_NE(msg, nullptr);
    // Anchored at its top centre, the message grows downwards from 270.
    EXPECT_EQ(msg->getAnchorPoint(), Point(0.5f, 1));
    EXPECT_EQ(msg->getPosition(), Point(160, 270));
    auto rows = testsupport::findAllByType(d, "VariableLabelTTF");
    ASSERT_EQ(rows.size(), 2u);
    auto* version = static_cast<VariableLabelTTF*>(rows[0]);
    auto* size = static_cast<VariableLabelTTF*>(rows[1]);
    // "新版本:" is 42 points wide, "1.2" 18: the row is centred on 160.
    EXPECT_EQ(version->getPosition(), Point(130, 258 - 15));
    EXPECT_EQ(version->getLabelByID(1)->getString(), "1.2");
    EXPECT_EQ(version->getLabelByID(1)->getColor(), engine::Color3B(255, 222, 0));
    EXPECT_EQ(version->getLabelByID(0)->getColor(), engine::colors::white);
    EXPECT_EQ(size->getPositionY(), 258 - 30);
    EXPECT_EQ(size->getLabelByID(0)->getString(), "大小:");

    // The second button calls its target; the first, made without one, closes.
    h.tap(Point(187, 195));
    EXPECT_EQ(target->calls(), 1);
    EXPECT_TRUE(inScene(d));
    h.tap(Point(133, 195));
    EXPECT_FALSE(inScene(d));
}

// The text passed to create is not displayed, and closing with the close button does not call the
// target that was passed in.
TEST_F(DialogsTest, NormalWarnDialogShowsNoTextAndItsCloseButtonCloses) {
    NormalWarnDialog* d = open(NormalWarnDialog::create("never shown", target, target->selector()));
    EXPECT_EQ(testsupport::findByText(d, "never shown"), nullptr);
    // A single match means that the dialog's own frame has replaced the inherited one instead of
    // covering it.
    EXPECT_EQ(testsupport::findAllByType(d, "Scale9Sprite").size(), 1u);
    EXPECT_EQ(d->getTitle()->getImageName(), "0019_0001.png");
    // The close button is drawn above the new frame.
    const auto& kids = d->getChildren();
    // Gives a node's index among the children; a later sibling is drawn on top.
    auto pos = [&](engine::Node* n) { return std::find(kids.begin(), kids.end(), n) - kids.begin(); };
    EXPECT_GT(pos(d->getCloseButton()), pos(d->getFrame()));
    h.tap(Point(284, 295));
    EXPECT_FALSE(inScene(d));
    EXPECT_EQ(target->calls(), 0);
}

} // namespace
