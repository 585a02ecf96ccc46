// The small dormant pieces: the tap-to-type field's one lift, the early
// guide overlay that blocks every touch, the old notice screen's text, and
// the two test screens.
#include <gtest/gtest.h>

#include "GameHeadLayer.h"
#include "GameLayerManager.h"
#include "base/GlobalData.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "engine/menu/MenuItemImage.h"
#include "engine/views/IMEDispatcher.h"
#include "game/legacy/LegacyTestSupport.h"
#include "support/FeatureScreenTest.h"
#include "legacy/FresherGuideLayer.h"
#include "legacy/HelloWorld.h"
#include "legacy/InputLabel.h"
#include "legacy/NoticeLayer.h"
#include "legacy/TestMyTableViewLayer.h"
#include "socket/InputMessage.h"
#include "ui/MyTabelViewEx.h"
#include "ui/VariableLabelTTF.h"

namespace {

using testsupport::FeatureScreenTest;

// Fixture for the small screens. Each button made by below reports to the one opener, so its
// senders list shows which buttons a tap really reached and in what order.
class SmallScreensTest : public FeatureScreenTest {
protected:
    // A button under everything that counts its taps.
    BaseButton* below(const engine::Point& at) {
        BaseButton* b = BaseButton::create("below.png", false);
        b->setPosition(at);
        b->setTouchEvent(opener, event_selector(testsupport::Opener::onEvent));
        harness().scene()->addChild(b);
        return b;
    }
    // The base SetUp runs first, and opener must exist before below is called, because a button
    // stores it as the target of its touch event.
    void SetUp() override {
        FeatureScreenTest::SetUp();
        opener = keep(testsupport::Opener::create());
    }
    testsupport::Opener* opener = nullptr;
};

TEST_F(SmallScreensTest, TheTextFieldLiftsItsParentOnceAndLowersItOnce) {
    engine::Node* holder = engine::Node::create();
    harness().scene()->addChild(holder);
    // The given point is the field's top right corner: the rectangle checked below starts at 150 -
    // 100 = 50 and 200 - 20 = 180.
    InputLabel* field = InputLabel::create(engine::Point(150, 200), engine::Size(100, 20), true, 3, 50);
    ASSERT_NE(field, nullptr);
    holder->addChild(field);
    const engine::Rect r = InputLabel::getRect(field->getField());
    EXPECT_EQ(r, engine::Rect(50, 180, 100, 20));
    BaseButton* under = below(engine::Point(300, 400));
    harness().stepFrames(1);
    // The rectangle is in the field's own space while taps are in world space, so its centre has
    // to be converted. The point is worked out again for the second tap, because by then the
    // holder has moved up by 50 and the old point would miss.
    const engine::Point inside = field->convertToWorldSpaceAR(engine::Point(r.getMidX(), r.getMidY()));
    harness().tap(inside);
    EXPECT_TRUE(field->getField()->isAttached());
    EXPECT_FLOAT_EQ(holder->getPositionY(), 50);
    harness().tap(field->convertToWorldSpaceAR(engine::Point(r.getMidX(), r.getMidY())));
    EXPECT_FLOAT_EQ(holder->getPositionY(), 50) << "a second tap does not lift it again";
    engine::IMEKeyboardNotificationInfo info;
    engine::IMEDispatcher::getInstance()->dispatchKeyboardWillHide(info);
    EXPECT_FLOAT_EQ(holder->getPositionY(), 0);
    EXPECT_FALSE(field->getField()->isAttached());
    // The keyboard can announce its hiding more than once. Lowering again without a lift would
    // leave the holder at -50 instead of 0.
    engine::IMEDispatcher::getInstance()->dispatchKeyboardWillHide(info);
    EXPECT_FLOAT_EQ(holder->getPositionY(), 0);
    // A tap outside the field is not claimed: the button below gets it.
    harness().tap(engine::Point(300, 400));
    // The list must hold exactly one sender, so the two earlier taps inside the field left no
    // trace here.
    EXPECT_EQ(opener->senders, std::vector<engine::Ref*>{under});
    harness().scene()->removeChild(holder, true);
    // Removing the holder with cleanup must also take the field off the dispatcher's list, or
    // later keyboard notifications would still be sent to it.
    EXPECT_FALSE(engine::IMEDispatcher::getInstance()->isRegistered(field));
}

TEST_F(SmallScreensTest, TheEarlyGuideOverlayTakesEveryTouch) {
    below(engine::Point(160, 240));
    BaseButton* corner = below(engine::Point(30, 30));
    FresherGuideLayer* guide = legacytest::build<FresherGuideLayer>(&FresherGuideLayer::initGuide);
    ASSERT_NE(guide, nullptr);
    harness().scene()->addChild(guide);
    harness().stepFrames(1);
    EXPECT_EQ(priorityOf(guide), TouchPriority::kNotice);
    harness().tap(engine::Point(160, 240));
    harness().tap(engine::Point(30, 30));
    // One tap hit the middle and one a corner, each right on a button, so the overlay has to claim
    // touches over the whole screen and not just around some centre panel.
    EXPECT_TRUE(opener->senders.empty());
    guide->removeFromParentAndCleanup(true);
    harness().stepFrames(1);
    harness().tap(engine::Point(30, 30));
    // The same corner tap now arrives. This proves that the button could be hit all along and that
    // the overlay alone held the earlier taps back.
    EXPECT_EQ(opener->senders, std::vector<engine::Ref*>{corner});
}

TEST_F(SmallScreensTest, TheOldNoticeScreenPutsItsTextAtTheTopOrScrollsFromTheFirstLine) {
    GameHeadLayer::getInstance()->popUpNoticeLayer();
    auto* notice = dynamic_cast<NoticeLayer*>(MainMenuLayer::getTopLayer());
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->getTextContainer()->getChildren().empty()) << "nothing fills it";
    // In this raw string the JSON holds an escaped backslash followed by n, so the parsed text
    // carries those two characters and no line break. The notice has to turn them into real breaks
    // for the label lookup below to match.
    InputMessage* shortText = testsupport::makeMessage(1, R"({"m": {"content": "一\\n二\\n三", "version": "1.0.3"}})");
    notice->reflushData(shortText);
    shortText->release();
    engine::LabelTTF* text = labelWithText(notice->getTextContainer(), "一\n二\n三");
    ASSERT_NE(text, nullptr);
    // The label's position is its lower edge, so adding its height and a margin of 5 must reach
    // the top of the text area.
    EXPECT_FLOAT_EQ(text->getPositionY() + text->getContentSize().height + 5, NoticeLayer::kTextHeight);
    EXPECT_FLOAT_EQ(notice->getScrollView()->getContentSize().height, NoticeLayer::kTextHeight);
    auto versions = all<VariableLabelTTF>(notice);
    ASSERT_EQ(versions.size(), 1u);
    EXPECT_EQ(versions[0]->getLabelByID(1)->getString(), "1.0.3");

    std::string long_;
    // Here the C++ literal yields a single backslash and n, which the JSON parser itself turns
    // into a line break. Forty such lines are enough to outgrow the text area.
    for (int i = 0; i < 40; ++i) long_ += "行\\n";
    NoticeLayer* second = NoticeLayer::create();
    InputMessage* longText = testsupport::makeMessage(1, R"({"m": {"content": ")" + long_ + R"("}})");
    second->reflushData(longText);
    longText->release();
    const float a = second->getScrollView()->getContentSize().height;
    EXPECT_GT(a, NoticeLayer::kTextHeight);
    // Offset 0 would show the bottom of the content. Text 300 points taller than the view
    // therefore needs -300 to begin at its first line.
    EXPECT_FLOAT_EQ(second->getScrollView()->getContentOffset().y, -(a - NoticeLayer::kTextHeight));
    // A null message has to be tolerated; nothing is checked afterwards, the call just has to
    // return.
    second->reflushData(nullptr);

    harness().stepFrames(1);
    ASSERT_TRUE(harness().tapNode(notice->getCloseButton()));
    EXPECT_NE(MainMenuLayer::getTopLayer(), notice);
}

TEST_F(SmallScreensTest, TheTestSceneTogglesTheAudioAndTheCarouselPageStartsHalfACellLeft) {
    engine::SimpleAudioEngine::getInstance()->clearCalls();
    engine::Scene* scene = HelloWorld::scene();
    ASSERT_NE(scene, nullptr);
    auto* hello = testsupport::findFirstOf<HelloWorld>(scene);
    ASSERT_NE(hello, nullptr);
    EXPECT_EQ(engine::SimpleAudioEngine::getInstance()->getBackgroundMusicPath(), GameLayerManager::kBackgroundMusic);
    EXPECT_GE(GlobalData::Instance()->marqueeTexts->count(), 4u);
    auto* close = testsupport::findFirstOf<engine::MenuItemImage>(hello);
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->getPosition(), engine::Point(300, 20));
    // The switch asks to flip each time; twice leaves it as it was.
    const bool audio = GameLayerManager::isAudioOpen();
    close->activate();
    close->activate();
    EXPECT_EQ(GameLayerManager::isAudioOpen(), audio);

    auto* page = keep(legacytest::build<TestMyTableViewLayer>(&TestMyTableViewLayer::initCarousel));
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->getCarousel(), nullptr);
    EXPECT_EQ(page->getCarousel()->numberOfCells(), 15);
    // A negative x offset shifts the cells left, here by 32 points before the player has dragged
    // anything.
    EXPECT_FLOAT_EQ(page->getCarousel()->getContentOffset().x, -32);
    EXPECT_FLOAT_EQ(page->getCarousel()->getPositionY(), 240 - 80);
}

} // namespace
