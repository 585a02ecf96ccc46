// The general card of the picker, the team list and the store.
#include "general/GeneralInfoFrame.h"

#include "base/RecordDict.h"
#include "engine/sprites/Sprite.h"
#include "support/OfflineHubTest.h"
#include "support/NodeQuery.h"
#include "team/TeamButtonMsgLayer.h"

namespace {

using testsupport::OfflineHubTest;
using testsupport::Opener;

using engine::Point;

// Builds a row from just the fields a test cares about. A key that is not listed is absent from
// the dictionary, which is a different case from an empty value such as the soldierType "" used
// further down.
engine::Dictionary* record(std::initializer_list<std::pair<const char*, const char*>> values) {
    engine::Dictionary* d = engine::Dictionary::create();
    for (const auto& [key, value] : values) RecordDict::put(d, key, value);
    return d;
}

// A complete row whose numbers all differ, so a label found by its text can belong to one field
// alone. Tests that need a variation overwrite a key on the fresh copy.
engine::Dictionary* guanYu() {
    return record({{"pic", "gy"}, {"quality", "6"}, {"generalname", "关羽"}, {"generallevel", "12"},
                   {"bingli", "900"}, {"tong", "80"}, {"yong", "99"}, {"zhi", "60"},
                   {"soldierName", "骑兵"}, {"soldierType", "冲锋"}, {"type", "3"}});
}

class GeneralInfoFrameTest : public OfflineHubTest {
protected:
    void SetUp() override {
        OfflineHubTest::SetUp();
        startHubScene();
    }
    // Puts the card on the hub and runs 0.1 s so it is live before the test touches it. A null
    // frame is reported with EXPECT because the fatal gtest macros cannot be used in a function
    // that returns a value.
    GeneralInfoFrame* open(const engine::Dictionary* r) {
        GeneralInfoFrame* frame = GeneralInfoFrame::create(r);
        EXPECT_NE(frame, nullptr);
        MainMenuLayer::addLayer(frame, true);
        harness().step(0.1f);
        return frame;
    }
    // Looks the card up by type in the hub rather than through a saved pointer, which may dangle
    // once the card has closed.
    bool isOpen() const { return testsupport::findByType(hub, "GeneralInfoFrame") != nullptr; }
};

TEST_F(GeneralInfoFrameTest, CardLayoutFromAGeneralRow) {
    GeneralInfoFrame* frame = open(guanYu());
    engine::Node* bg = frame->getBackground();
    EXPECT_EQ(bg->getPosition(), Point(160, 240));
    EXPECT_EQ(bg->getContentSize(), engine::Size(260, 140));

    // The portrait (40 x 40 here) and its frame of quality 6 + 8, left-anchored at p.
    engine::Node* portrait = testsupport::findByText(bg, "image:WJ/TX/s_gy.jpg");
    ASSERT_NE(portrait, nullptr);
    // p is (15, 105): 15 in from the left, and down from the card's height of 140 by half the
    // portrait's 40 and a margin of 15. Most of the texts below are placed relative to it.
    const Point p(15, 140 - 20 - 15);
    EXPECT_EQ(portrait->getPosition(), p);
    engine::Node* qualityFrame = testsupport::findByText(bg, "image:0002_0014.png");
    ASSERT_NE(qualityFrame, nullptr);
    EXPECT_EQ(qualityFrame->getPosition(), p);

    engine::LabelTTF* name = labelWithText(bg, "关羽   12");
    ASSERT_NE(name, nullptr);
    // The name stands 20 beyond the 40 wide portrait, at (75, 120).
    EXPECT_EQ(name->getPosition(), Point(p.x + 40 + 20, p.y + 15));
    EXPECT_EQ(name->getFontSize(), 13);
    engine::LabelTTF* caption = labelWithText(bg, "品质: ");
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->getPosition(), Point(name->getPositionX() + 100, name->getPositionY()));
    engine::LabelTTF* quality = labelWithText(bg, "紫");
    ASSERT_NE(quality, nullptr);
    EXPECT_EQ(quality->getColor(), engine::Color3B(177, 101, 255));
    // The value starts where the measured caption ends, so the check holds for any font metrics.
    EXPECT_EQ(quality->getPositionX(), caption->getPositionX() + caption->getContentSize().width);

    // Four columns 60 apart, at x 15, 75, 135 and 195, all on y 70. Caption and value share one
    // colour per column.
    const struct {
        const char* caption;
        const char* value;
        float x;
        engine::Color3B colour;
    } attributes[] = {{"命:", "900", p.x, {177, 101, 255}},
                      {"统:", "80", p.x + 60, {113, 234, 181}},
                      {"勇:", "99", p.x + 120, {255, 48, 48}},
                      {"智:", "60", p.x + 180, {127, 214, 255}}};
    for (const auto& a : attributes) {
        SCOPED_TRACE(a.caption);
        engine::LabelTTF* c = labelWithText(bg, a.caption);
        engine::LabelTTF* v = labelWithText(bg, a.value);
        ASSERT_NE(c, nullptr);
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(c->getPosition(), Point(a.x, p.y - 35));
        EXPECT_EQ(v->getPosition(), Point(a.x + c->getContentSize().width, p.y - 35));
        EXPECT_EQ(c->getColor(), a.colour);
        EXPECT_EQ(v->getColor(), a.colour);
    }

    engine::LabelTTF* abilityCaption = labelWithText(bg, "能力: ");
    engine::LabelTTF* ability = labelWithText(bg, "骑兵(冲锋)");
    ASSERT_NE(abilityCaption, nullptr);
    ASSERT_NE(ability, nullptr);
    EXPECT_EQ(ability->getAnchorPoint(), Point(0, 1));
    // The anchor is the top left corner, so y is the caption's top edge: its middle at 45 plus
    // half its height. Text that wraps at the width of 200 then grows downwards while its first
    // line stays level with the caption.
    EXPECT_EQ(ability->getPosition(),
              Point(p.x + abilityCaption->getContentSize().width, p.y - 60 + abilityCaption->getContentSize().height / 2));
    EXPECT_EQ(ability->getDimensions().width, 200);

    EXPECT_EQ(labelWithText(bg, "类型:")->getPosition(), Point(90, 95));
    engine::LabelTTF* type = labelWithText(bg, "法术");
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->getPosition(), Point(120, 95));
    EXPECT_EQ(type->getColor(), engine::colors::yellow);
}

TEST_F(GeneralInfoFrameTest, AbilityAndTypeTexts) {
    // The description needs at least two bytes: "" and "x" give 无, while "ab" is shown in brackets
    // after the soldier name. Types 1, 2 and 4 have their own texts; 9, or a value that is no
    // number, falls back to the text of type 1.
    const struct {
        const char* soldierType;
        const char* type;
        const char* ability;
        const char* typeText;
    } cases[] = {
        {"", "1", "无", "普攻"},
        {"x", "2", "无", "技能"},            // one byte is no description
        {"将", "4", "骑兵(将)", "辅助"},     // one Chinese character is three bytes
        {"ab", "技能", "骑兵(ab)", "普攻"},  // a caption where the number belongs
        {"ab", "9", "骑兵(ab)", "普攻"},
    };
    // These cards never join the hub, so the texts must exist as soon as create() returns.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.soldierType + std::string(" / ") + c.type);
        GeneralInfoFrame* frame =
            GeneralInfoFrame::create(record({{"soldierName", "骑兵"}, {"soldierType", c.soldierType}, {"type", c.type}}));
        ASSERT_NE(frame, nullptr);
        EXPECT_NE(labelWithText(frame, c.ability), nullptr);
        EXPECT_NE(labelWithText(frame, c.typeText), nullptr);
    }
    // No record at all: an empty card of quality 0 still opens.
    GeneralInfoFrame* empty = open(nullptr);
    EXPECT_NE(labelWithText(empty, "无"), nullptr);
    EXPECT_NE(labelWithText(empty, "白"), nullptr);
    EXPECT_NE(testsupport::findByText(empty, "image:0002_0008.png"), nullptr);
}

TEST_F(GeneralInfoFrameTest, ATouchOnAButtonBelowOnlyClosesTheCard) {
    testsupport::ProbeScreen* screen = testsupport::ProbeScreen::create();
    MainMenuLayer::addLayer(screen, false);
    Opener* opener = Opener::create();
    screen->addChild(opener);
    BaseButton* below = BaseButton::create("below.png", false);
    below->setPosition(160, 240);
    // Lower numbers are served first, so the card's own priority, checked below, decides whether
    // this button sees the touch.
    below->setTouchPriority(-128);
    below->setTouchEvent(opener, event_selector(Opener::onEvent));
    screen->addChild(below);
    harness().step(0.1f);

    open(guanYu());
    EXPECT_EQ(priorityOf(MainMenuLayer::getTopLayer()), GeneralInfoFrame::kTouchPriority);
    harness().tap(Point(160, 240));
    // No frame runs between the tap and this check: the card must leave the hub within the tap
    // itself.
    EXPECT_FALSE(isOpen());
    EXPECT_TRUE(opener->senders.empty());
    harness().step(0.1f);
    // The next touch reaches the button again.
    harness().tap(Point(160, 240));
    EXPECT_EQ(opener->senders.size(), 1u);

    // A touch anywhere closes it too, and so does the back-to-boss-list notice.
    open(guanYu());
    // This point is 230 above the background's position, more than its height of 140, so it lies
    // outside the card.
    harness().tap(Point(5, 470));
    EXPECT_FALSE(isOpen());
    open(guanYu());
    engine::NotificationCenter::getInstance()->postNotification(TeamButtonMsgLayer::kBackToBossListMsg);
    EXPECT_FALSE(isOpen());
    // Once closed it hears the notice no more.
    engine::NotificationCenter::getInstance()->postNotification(TeamButtonMsgLayer::kBackToBossListMsg);
}

TEST_F(GeneralInfoFrameTest, TheCardThatRemovesItselfInTouchBeganLivesUntilItReturns) {
    // The hub holds the only reference; the touch that closes the card drops it.
    GeneralInfoFrame* frame = open(guanYu());
    // Draining drops the reference that create() left in the pool. Without this the pool would
    // keep the card alive through the touch and the test would prove nothing.
    engine::AutoreleasePool::getInstance()->drain();
    ASSERT_EQ(frame->getParent(), hub);
    // A press without a release, so the removal happens inside the touch-began handler. A card
    // freed too early would show up as a crash or a memory error rather than as a failed check.
    harness().press(Point(160, 240));
    harness().step(0.1f);
    EXPECT_FALSE(isOpen());
}

TEST_F(GeneralInfoFrameTest, ARefusedOrMissingPortraitIsLeftOut) {
    engine::PlaceholderFactory::setEnabled(false);
    engine::Dictionary* r = guanYu();
    RecordDict::put(r, "pic", "../../etc/passwd");
    GeneralInfoFrame* frame = open(r);
    ASSERT_NE(frame, nullptr);
    // A portrait that was not made must be skipped, not added as a null child.
    for (engine::Node* c : frame->getBackground()->getChildren()) ASSERT_NE(c, nullptr);
    // Image nodes carry their path as text, as in the layout test, so a node built from this name
    // would be found here.
    EXPECT_EQ(testsupport::findByTextContaining(frame, "passwd"), nullptr);
    // Without the portrait the texts start from the card's left edge.
    engine::LabelTTF* name = labelWithText(frame, "关羽   12");
    ASSERT_NE(name, nullptr);
    // A missing portrait counts as 0 x 0: x loses the 40 of its width and y the 20 of its half
    // height, giving (35, 140) instead of (75, 120).
    EXPECT_EQ(name->getPosition(), Point(15 + 20, 140 - 15 + 15));
    harness().tap(Point(160, 240));
    EXPECT_FALSE(isOpen());
}

} // namespace
