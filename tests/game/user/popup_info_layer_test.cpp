// The guidebook's general card.
#include "user/PopUpInfoLayer.h"

#include "engine/sprites/Sprite.h"
#include "support/OfflineHubTest.h"
#include "support/NodeQuery.h"

namespace {

using testsupport::OfflineHubTest;
using testsupport::Opener;

using engine::Point;

// The attributes mix bare numbers with a quoted "97", so the card must show both JSON forms as the
// same plain digits.
const char* const kReply = R"({"m":{"general":{"bigPic":"zy","intro":"常山赵子龙","tong":88,"yong":"97",
    "zhi":75,"troopname":"白马","troopintro":"突击"}}})";

// Inner frame 310 x 372 at (160, 257): left 5, top 443. Card frame and text
// panel 150 x 200 each.
class PopUpInfoLayerTest : public OfflineHubTest {
protected:
    // Fixed picture sizes make the expected positions plain arithmetic: the big picture's centre
    // is (75, 100), and the panel starts at 2 + 150 = 152. The sizes go in after the base SetUp,
    // before a popup is built.
    void SetUp() override {
        OfflineHubTest::SetUp();
        setImageSize("MainView/0008_0027.png", engine::Size(150, 200));
        setImageSize("MainView/0008_0049.png", engine::Size(150, 200));
        Opener::destroyed() = 0;
    }
    // Gives up its own reference to the message once the popup is built, then runs one frame so
    // that the caller sees the popup in place. The null check is an EXPECT because googletest's
    // ASSERT macros need a function returning void, hence the separate if.
    PopUpInfoLayer* open(const std::string& reply) {
        InputMessage* msg = testsupport::makeMessage(60101, reply);
        PopUpInfoLayer* popup = PopUpInfoLayer::create(msg);
        msg->release();
        EXPECT_NE(popup, nullptr);
        if (popup) MainMenuLayer::addLayer(popup, false);
        harness().step(0.1f);
        return popup;
    }
    // Searches from the hub by type name, so it can be asked after the popup has gone without
    // touching the old pointer.
    bool isOpen() const { return testsupport::findByType(hub, "PopUpInfoLayer") != nullptr; }
};

// Coordinates are in the inner frame's points. The card's top-left corner is at (2, 440) and the
// card is 200 high, so its lower edge, 240, is the line from which the attribute row and the troop
// line are measured.
TEST_F(PopUpInfoLayerTest, CardTextsAndAttributes) {
    startHubScene();
    PopUpInfoLayer* popup = open(kReply);
    engine::Node* card = popup->getCardFrame();
    EXPECT_EQ(card->getAnchorPoint(), Point(0, 1));
    EXPECT_EQ(card->getPosition(), Point(5 - 3, 443 - 3));
    engine::Node* big = testsupport::findByText(card, "image:WJ/KP/b_zy.jpg");
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(big->getPosition(), Point(75, 100));
    engine::Node* panel = popup->getTextPanel();
    EXPECT_EQ(panel->getPosition(), Point(152, 440));

    engine::LabelTTF* intro = labelWithText(panel, "常山赵子龙");
    ASSERT_NE(intro, nullptr);
    EXPECT_EQ(intro->getDimensions().width, 140);
    EXPECT_EQ(intro->getAnchorPoint(), Point(0, 1));

    // The first column starts at the frame's left edge, 5, and the others at one and two thirds of
    // the width 310. A value stands 42 to the right of its column start, so "88" is at x 47 and
    // "75" at about 248.7.
    const struct {
        const char* value;
        float x;
    } attributes[] = {{"88", 5}, {"97", 310.0f / 3}, {"75", 2 * 310.0f / 3}};
    for (const auto& a : attributes) {
        SCOPED_TRACE(a.value);
        engine::LabelTTF* l = labelWithText(popup, a.value);
        ASSERT_NE(l, nullptr);
        EXPECT_FLOAT_EQ(l->getPositionX(), a.x + 42);
        EXPECT_FLOAT_EQ(l->getPositionY(), 240 - 15);
        EXPECT_EQ(l->getFontSize(), 13);
    }
    engine::Node* firstIcon = testsupport::findByText(popup, "image:0008_0008.png");
    ASSERT_NE(firstIcon, nullptr);
    EXPECT_EQ(firstIcon->getPosition(), Point(5, 240));

    engine::LabelTTF* caption = labelWithText(popup, "能力:");
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->getColor(), engine::colors::yellow);
    // The caption hangs 7 points below the icon row, so its y depends on the icon's height. The
    // troop line starts where the caption ends.
    EXPECT_EQ(caption->getPosition(), Point(5, 240 - firstIcon->getContentSize().height - 7));
    engine::LabelTTF* troop = labelWithText(popup, "白马(突击)");
    ASSERT_NE(troop, nullptr);
    EXPECT_EQ(troop->getPosition(), Point(5 + caption->getContentSize().width, caption->getPositionY()));
    EXPECT_EQ(troop->getDimensions().width, 270);

    // The title sits 3 points above the title bar's lower edge.
    engine::Node* title = testsupport::findByText(popup, "image:0022_0013.png");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->boundingBox().getMinY(), 240 + 203 + 3);
}

// The introduction's length counts in bytes, not characters: "I" is too short, "II" is enough, and
// the single character "突" passes because it takes three bytes in UTF-8. An empty or absent
// introduction drops the troop name as well.
TEST_F(PopUpInfoLayerTest, TroopLineWithoutIntroductionAndMissingKeys) {
    startHubScene();
    const struct {
        const char* general;
        const char* line;
    } cases[] = {
        {R"({"troopname":"N","troopintro":"I"})", "无"},  // one byte is no introduction
        {R"({"troopname":"N","troopintro":"II"})", "N(II)"},
        {R"({"troopname":"N","troopintro":""})", "无"},
        {R"({"troopname":"N"})", "无"},
        {R"({"troopname":"N","troopintro":"突"})", "N(突)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.general);
        // The case text brings the braces of the general object itself; the two added here close
        // "m" and the reply.
        PopUpInfoLayer* popup = open(std::string(R"({"m":{"general":)") + c.general + "}}");
        EXPECT_NE(labelWithText(popup, c.line), nullptr);
        MainMenuLayer::removeLayer(popup);
    }
    // Nothing usable in the reply: zeros and "无".
    PopUpInfoLayer* empty = open(R"({"m":[]})");
    // Here "m" is an array where an object is expected, which must read as missing keys and not as
    // an error.
    EXPECT_NE(labelWithText(empty, "0"), nullptr);
    EXPECT_NE(labelWithText(empty, "无"), nullptr);
    EXPECT_NE(PopUpInfoLayer::create(nullptr), nullptr);
}

// One tap at y in a window of the given height; passes is true when the button beneath the popup
// should get it.
struct BandCase {
    float height;
    float y;
    bool passes;
};

class PopUpInfoBandTest : public PopUpInfoLayerTest, public ::testing::WithParamInterface<BandCase> {};

// Touches below the band reach what is under the popup (the bottom menu).
TEST_P(PopUpInfoBandTest, ItsBandStartsAboveTheBottomStripOfEachWindow) {
    // The button goes onto the hub before the popup, so the popup lies over it. Opener collects
    // the senders of the events it gets, which makes one entry proof that the tap went through.
    const BandCase& c = GetParam();
    startHubScene(c.height);
    Opener* menu = Opener::create();
    hub->addChild(menu);
    BaseButton* underneath = BaseButton::create("under.png", false);
    underneath->setPosition(160, c.y);
    underneath->setTouchEvent(menu, event_selector(Opener::onEvent));
    hub->addChild(underneath);
    PopUpInfoLayer* popup = open(kReply);
    EXPECT_EQ(priorityOf(popup), -128);
    harness().tap(Point(160, c.y));
    EXPECT_EQ(menu->senders.size(), c.passes ? 1u : 0u);
    // A tap outside the band goes through without closing the popup.
    EXPECT_TRUE(isOpen());
}

// The pairs 59/60 and 97/98 pin the lowest blocked y: 60 in a 480 window, 98 in a 568 one. Height
// 80 is blocked in the first and passes in the second, so the limit has to follow the window
// height.
INSTANTIATE_TEST_SUITE_P(Windows, PopUpInfoBandTest,
                         ::testing::Values(BandCase{480, 80, false}, BandCase{480, 59, true},
                                           BandCase{480, 60, false}, BandCase{568, 80, true},
                                           BandCase{568, 97, true}, BandCase{568, 98, false}));

TEST_F(PopUpInfoLayerTest, CloseButtonPopsItAndTheScreenBelowIsAsItWas) {
    startHubScene();
    testsupport::ProbeScreen* guidebook = testsupport::ProbeScreen::create(60101);
    MainMenuLayer::addLayer(guidebook, true);
    harness().step(0.1f);
    // Taken before the popup opens, so that a second enter caused by opening or closing it would
    // show.
    const int enters = guidebook->enters;
    PopUpInfoLayer* popup = open(kReply);
    ASSERT_NE(popup->getChildren().size(), 0u);
    BaseButton* close = nullptr;
    for (engine::Node* c : popup->getChildren()) {
        // The close button is recognised by its touch way, as the popup's children carry no name
        // here.
        auto* b = dynamic_cast<BaseButton*>(c);
        if (b && b->getBtnTouchWay() == kButtonTouchPress) close = b;
    }
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(priorityOf(close), -128);
    harness().press(testsupport::Harness::worldCentre(close));
    EXPECT_FALSE(isOpen());
    EXPECT_EQ(MainMenuLayer::getTopLayer(), guidebook);
    EXPECT_EQ(guidebook->enters, enters);
    EXPECT_EQ(guidebook->exits, 0);
    // The message has the id that the guidebook was made with; one receipt shows that it still
    // listens after the popup has closed.
    testsupport::deliverLocally(60101, kReply);
    EXPECT_EQ(guidebook->received, 1);
}

TEST_F(PopUpInfoLayerTest, ARefusedOrMissingCardPictureLeavesTheCardEmpty) {
    startHubScene();
    // With placeholders off, nothing may fill in for the picture, so an empty card frame is the
    // visible result. The troop line below must still be built.
    engine::PlaceholderFactory::setEnabled(false);
    PopUpInfoLayer* popup = open(R"({"m":{"general":{"bigPic":"../../x","troopname":"N","troopintro":"II"}}})");
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getCardFrame()->getChildrenCount(), 0u);
    EXPECT_NE(labelWithText(popup, "N(II)"), nullptr);
    // A picture that could not be made must not leave a null entry among the children.
    for (engine::Node* c : popup->getChildren()) ASSERT_NE(c, nullptr);
}

} // namespace
