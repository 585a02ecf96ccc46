// The godly generals: the grid, a general's card, the draw's rising banner,
// the rules, and 60101 shared with the guidebook.
#include "GameHeadLayer.h"
#include "activity/GodlyGeneralLayer.h"
#include "game/activity/ActivityTestSupport.h"
#include "service/ServiceShowFAQInfoDialog.h"
#include "support/ProbeScreen.h"
#include "user/PopUpInfoLayer.h"

namespace activitytest {
namespace {

using engine::Point;

// Follows the generals page from its list reply to the grid, a draw's banner, a general's card and
// the rules. The helpers tell nodes apart by picture and by parent: the buttons sit directly on
// the panel, the banner directly on the page. The card request is shared with another screen, so
// one test tracks who is registered for it before, during and after the page's life.
class GodlyGeneralTest : public ActivityTest {
protected:
    GodlyGeneralLayer* openGodly(const Json::Value* list = nullptr) {
        if (list) answer(GodlyGeneralLayer::kListMsg, *list);
        clearSent();
        auto* page = openPage<GodlyGeneralLayer>(0, 9);
        EXPECT_EQ(sentArgs(GodlyGeneralLayer::kListMsg), (Args{{}}));
        clearSent();
        return page;
    }
    // The panel's button with this picture (the draw "0012_0122.png", the rules "0008_0072.png").
    static BaseButton* panelButton(GodlyGeneralLayer* page, const std::string& image) {
        for (engine::Node* c : page->getPanel()->getChildren()) {
            auto* b = dynamic_cast<BaseButton*>(c);
            if (b && b->getImageName() == image) return b;
        }
        return nullptr;
    }
    static std::vector<BaseButton*> generals(GodlyGeneralLayer* page) {
        std::vector<BaseButton*> out;
        for (engine::Node* c : page->getPanel()->getChildren()) {
            auto* b = dynamic_cast<BaseButton*>(c);
            // rfind with position 0 asks whether the name starts with the prefix. This keeps the
            // draw and rules buttons, which share the panel, out of the result.
            if (b && b->getImageName().rfind("MainView/sj_", 0) == 0) out.push_back(b);
        }
        return out;
    }
    engine::Scale9Sprite* banner(GodlyGeneralLayer* page) {
        for (engine::Node* c : page->getChildren()) {
            auto* s = dynamic_cast<engine::Scale9Sprite*>(c);
            if (s && s->getImageName() == "MainView/0012_0093.png") return s;
        }
        return nullptr;
    }
};

TEST_F(GodlyGeneralTest, GeneralsFillTheGridColumnByColumn) {
    GodlyGeneralLayer* page = openGodly();
    ASSERT_NE(page, nullptr);
    const std::vector<BaseButton*> shown = generals(page);
    ASSERT_EQ(shown.size(), 5u);
    // The grid is laid out around this point: columns 95 apart, rows 50 apart, four generals to a
    // column. The fifth therefore starts the second column at the height of the first.
    const Point c(147.5f, 152.5f);
    const Point expected[] = {{c.x - 95, c.y + 105}, {c.x - 95, c.y + 55}, {c.x - 95, c.y + 5}, {c.x - 95, c.y - 45},
                              {c.x, c.y + 105}};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(shown[i]->getPosition(), expected[i]) << i;
        EXPECT_EQ(shown[i]->getID(), 3101 + static_cast<int>(i));
    }
    EXPECT_NE(labelWithText(page->getPanel(), "288"), nullptr);
    EXPECT_NE(labelWithText(page->getPanel(), "每次刷将必出"), nullptr);

    // Generals after the twelfth are not shown.
    Json::Value many = fixtureReply(GodlyGeneralLayer::kListMsg);
    many["m"]["datas"] = Json::Value(Json::arrayValue);
    for (int i = 0; i < 13; ++i) {
        Json::Value general;
        general["id"] = i;
        // The name needs the sj_ prefix, since generals() picks the buttons by it.
        general["image"] = "sj_x";
        many["m"]["datas"].append(general);
    }
    push(GodlyGeneralLayer::kListMsg, many);
    EXPECT_EQ(generals(page).size(), 12u);
    // Twelve fill three columns of four, so the last one shown is in the fourth row of the third
    // column, 3 x 50 = 150 below the first row.
    EXPECT_EQ(generals(page).back()->getPosition(), Point(c.x + 95, c.y + 105 - 150));
}

TEST_F(GodlyGeneralTest, ADrawRisesForThreeSecondsAndOtherStatusesShowNothing) {
    GodlyGeneralLayer* page = openGodly();
    ASSERT_NE(page, nullptr);
    push(GodlyGeneralLayer::kDrawMsg, R"({"m":{"status":0,"message":"x"}})");
    EXPECT_EQ(banner(page), nullptr);
    // The reply is in within one tick of the link (0.1 s, 3.2 points of the rise).
    ASSERT_TRUE(tapOnly(panelButton(page, "0012_0122.png")));
    // The wait ends as soon as the banner exists, so the position read below is close to its
    // start.
    ASSERT_TRUE(tickUntil([&] { return banner(page) != nullptr; }));
    // Held because the banner removes itself at the end and its parent is read after that.
    engine::Scale9Sprite* rising = keep(banner(page));
    EXPECT_NE(labelWithText(rising, "恭喜获得神将赵云，战魂x10"), nullptr);
    EXPECT_FLOAT_EQ(rising->getContentSize().height, 70);
    const float h = harness().view()->getDesignResolutionSize().height;
    EXPECT_NEAR(rising->getPositionY(), 0.4f * h, 4);
    // With up to 0.1 s already gone, 1.4 s more brings the banner to about half of its three
    // seconds, from 0.4 to 0.5 of the height. The tolerance of 4 covers the 3.2 points of one
    // tick. The next 1.7 s lead past the end.
    harness().step(1.4f);
    EXPECT_NEAR(rising->getPositionY(), 0.5f * h, 4);
    harness().step(1.7f);
    EXPECT_EQ(banner(page), nullptr);
    EXPECT_EQ(rising->getParent(), nullptr);
    // The draw is the one message sent: its reply does not make the page ask for the list again.
    EXPECT_EQ(sentIds(), (std::vector<int>{GodlyGeneralLayer::kDrawMsg}));
}

TEST_F(GodlyGeneralTest, AGeneralsCardOpensOnTheHubAndTheRulesOnTheScene) {
    GodlyGeneralLayer* page = openGodly();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(tap(generals(page)[1]));
    settle();
    EXPECT_EQ(sentArgs(GodlyGeneralLayer::kCardMsg), (Args{{"3102"}}));
    auto* card = dynamic_cast<PopUpInfoLayer*>(MainMenuLayer::getTopLayer());
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(hasImage(card, "WJ/KP/b_zhaoyun.jpg"));
    // The card leaves the head bar visible, and the page stays registered for the card message
    // while the card is open.
    EXPECT_TRUE(GameHeadLayer::getInstance()->isVisible());
    EXPECT_EQ(SocketDataAndLoad::findMsgObj(GodlyGeneralLayer::kCardMsg), page);
    // The card lies over the page, so it goes before the rules button is tapped.
    MainMenuLayer::removeLayer(card);

    ASSERT_TRUE(tap(panelButton(page, "0008_0072.png")));
    settle();
    EXPECT_EQ(sentArgs(GodlyGeneralLayer::kRulesMsg), (Args{{}}));
    // The rules are not opened as a menu layer, so the dialog is looked up by type name instead of
    // through getTopLayer().
    auto* rules = dynamic_cast<ServiceShowFAQInfoDialog*>(harness().findByType("ServiceShowFAQInfoDialog"));
    ASSERT_NE(rules, nullptr);
}

TEST_F(GodlyGeneralTest, LeavingHandsTheCardRequestBackToTheGuidebook) {
    // A guidebook screen held 60101 before the centre opened.
    auto* guidebook = keep(testsupport::ProbeScreen::create(GodlyGeneralLayer::kCardMsg));
    // Added before the page opens, so that the page has an earlier holder of the card message to
    // give it back to.
    MainMenuLayer::addLayer(guidebook, false);
    GodlyGeneralLayer* page = openGodly();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(SocketDataAndLoad::findMsgObj(GodlyGeneralLayer::kCardMsg), page);
    closeCentreOf(page);
    // Leaving restores the earlier holder instead of clearing the entry; the page's other three
    // messages had none and end with null.
    EXPECT_EQ(SocketDataAndLoad::findMsgObj(GodlyGeneralLayer::kCardMsg), guidebook);
    for (int id : {GodlyGeneralLayer::kListMsg, GodlyGeneralLayer::kDrawMsg, GodlyGeneralLayer::kRulesMsg})
        EXPECT_EQ(SocketDataAndLoad::findMsgObj(id), nullptr) << id;
    // A reply arriving after the page has closed goes to the guidebook, and exactly once.
    push(GodlyGeneralLayer::kCardMsg, fixtureReply(GodlyGeneralLayer::kCardMsg));
    EXPECT_EQ(guidebook->received, 1);
}

} // namespace
} // namespace activitytest
