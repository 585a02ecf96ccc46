// The level-up reward window: numbers and their scale, reward buttons and
// their name bubble, the guide overlay while it shows.
#include <gtest/gtest.h>

#include "GameLayerManager.h"
#include "engine/labels/LabelAtlas.h"
#include "engine/labels/LabelTTF.h"
#include "fight/GiftLayer.h"
#include "game/fight/FightTestSupport.h"
#include "support/NodeQuery.h"
#include "ui/BaseButton.h"

namespace fighttest {
namespace {

class GiftLayerTest : public BattleScreenTest {
protected:
    // Builds the window from an "upgrade" object and lays it on the hub. The message is released
    // right after create(), so the window must not depend on the caller's reference.
    GiftLayer* open(const std::string& upgradeJson) {
        InputMessage* msg = testsupport::makeMessage(20019, R"({"m":{"upgrade":)" + upgradeJson + "}}");
        GiftLayer* layer = GiftLayer::create(msg);
        msg->release();
        EXPECT_NE(layer, nullptr);
        MainMenuLayer::addLayer(layer, false);
        return layer;
    }
    // Tells the reward buttons from the close button by their missing caption. The order is that
    // of the children, which the tests use as the order of the rewards.
    static std::vector<BaseButton*> rewards(GiftLayer* layer) {
        std::vector<BaseButton*> out;
        for (engine::Node* c : layer->getChildren()) {
            auto* b = dynamic_cast<BaseButton*>(c);
            if (b && !b->getBtnName()) out.push_back(b);
        }
        return out;
    }
    // Also in child order: the level first, then the formation size, then the next milestone. The
    // tests index the list by that.
    static std::vector<engine::LabelAtlas*> numbers(GiftLayer* layer) {
        std::vector<engine::LabelAtlas*> out;
        for (engine::Node* c : layer->getChildren())
            if (auto* a = dynamic_cast<engine::LabelAtlas*>(c)) out.push_back(a);
        return out;
    }
    float w() const { return engine::Director::getInstance()->getWinSize().width; }
    float h() const { return engine::Director::getInstance()->getWinSize().height; }
};

// One digit keeps full size, two give 0.9, three 0.6 and four 0.4. A negative number counts as a
// single digit: -50 stays at 1, although it is three characters long.
TEST(GiftLayerScaleTest, NumbersShrinkWithTheirDigits) {
    struct Case {
        int number;
        float scale;
    };
    for (const Case& c : {Case{0, 1}, Case{9, 1}, Case{10, 0.9f}, Case{99, 0.9f}, Case{100, 0.6f}, Case{999, 0.6f},
                          Case{1000, 0.4f}, Case{-50, 1}})
        EXPECT_FLOAT_EQ(GiftLayer::numberScale(c.number), c.scale) << c.number;
}

TEST_F(GiftLayerTest, TheNewLevelFormationSizeAndNextMilestone) {
    GiftLayer* layer = open(R"({"level":100,"formationSize":5,"nextLevel":35,
        "rewards":[{"pic":"1001","name":"元宝"},{"pic":"1002","name":"银两"},{"pic":"1003","name":"武将卡"}]})");
    const std::vector<engine::LabelAtlas*> n = numbers(layer);
    ASSERT_EQ(n.size(), 3u);
    EXPECT_EQ(n[0]->getString(), "100");
    EXPECT_EQ(n[0]->getPosition(), engine::Point(w() / 2 + 49, h() / 2 + 116));
    EXPECT_FLOAT_EQ(n[0]->getScale(), 0.6f);
    EXPECT_EQ(n[1]->getString(), "5");
    EXPECT_EQ(n[1]->getPosition(), engine::Point(w() / 2 + 47, h() / 2 + 83));
    EXPECT_FLOAT_EQ(n[1]->getScale(), 1);
    EXPECT_EQ(n[2]->getString(), "35");
    EXPECT_EQ(n[2]->getPosition(), engine::Point(w() / 2 - 54, h() / 2 - 14));
    const std::vector<BaseButton*> r = rewards(layer);
    ASSERT_EQ(r.size(), 3u);
    const engine::Size size = r[0]->getContentSize();
    for (std::size_t i = 0; i < r.size(); ++i) {
        EXPECT_EQ(r[i]->getImageName(), "HD/100" + std::to_string(i + 1) + ".jpg");
        // The first centre is 80 left of the middle, and each further one a picture's width plus 5
        // to the right. With a picture 60 wide that would be -80, -15 and 50. Half the height and
        // 20 more put the upper edge 20 below the line of the milestone number.
        EXPECT_EQ(r[i]->getPosition(),
                  engine::Point(w() / 2 - 80 + static_cast<float>(i) * (size.width + 5), h() / 2 - 14 - size.height / 2 - 20));
    }
    // Reward 2, then reward 0: one bubble, with reward 0's name.
    ASSERT_TRUE(harness().tapNode(r[2]));
    EXPECT_EQ(layer->getShownName(), "武将卡");
    ASSERT_TRUE(harness().tapNode(r[0]));
    EXPECT_EQ(layer->getShownName(), "元宝");
    // The bubble's background is counted because a second tap that added a bubble instead of
    // replacing it would leave two, with the older one hidden beneath.
    EXPECT_EQ(testsupport::findAll(layer, [](const engine::Node* n) { return n->queryText() == "image:0016_0020.png"; }).size(), 1u);
    // The name of the first tap must be gone from the tree, not just covered.
    EXPECT_EQ(testsupport::findByText(layer, "武将卡"), nullptr);
    ASSERT_NE(layer->getNameLabel(), nullptr);
    EXPECT_EQ(layer->getNameLabel()->getPosition(), engine::Point(w() / 2, h() / 2 + 40));
}

TEST_F(GiftLayerTest, WithoutRewardsOrLevelTheWindowStillCloses) {
    GiftLayer* plain = open(R"({"level":9,"formationSize":3,"nextLevel":10})");
    EXPECT_TRUE(rewards(plain).empty());
    EXPECT_EQ(numbers(plain).size(), 3u);
    MainMenuLayer::removeLayer(plain);

    // Neither a level nor a name for the reward: no numbers and no reward button are made, but the
    // window must still offer its way out.
    GiftLayer* bare = open(R"({"rewards":[{"pic":"1001"}]})");
    EXPECT_TRUE(numbers(bare).empty());
    EXPECT_TRUE(rewards(bare).empty());
    engine::Node* caption = testsupport::findByText(bare, "关闭窗口");
    ASSERT_NE(caption, nullptr);
    // The search returns the label, and the button to tap is its parent.
    auto* close = dynamic_cast<BaseButton*>(caption->getParent());
    ASSERT_NE(close, nullptr);
    ASSERT_TRUE(harness().tapNode(close));
    EXPECT_EQ(bare->getParent(), nullptr);
    EXPECT_EQ(MainMenuLayer::getTopLayer(), nullptr);
}

// The window hides the overlay when it opens and must show it again when it is removed, or the
// guide would stay out of sight.
TEST_F(GiftLayerTest, TheGuideOverlayHidesWhileTheWindowShows) {
    GlobalData::Instance()->setIsbowGuide(true);  // as after a battle: the overlay stays
    engine::Node* overlay = engine::Node::create();
    GameLayerManager::addTopLayer(overlay, 1);
    overlay->setTag(GameLayer::kGuideOverlayTag);
    GiftLayer* layer = open(R"({"level":12,"rewards":[{"pic":"bad/name","name":"x"},{"pic":"1002","name":"y"}]})");
    EXPECT_FALSE(overlay->isVisible());
    // A picture name that is not bare gives no button; the others keep their place.
    ASSERT_EQ(rewards(layer).size(), 1u);
    // The id is the reward's index in the reply, not the number of the button. A tap on the single
    // button left must therefore look up "y", at index 1, and not "x".
    EXPECT_EQ(rewards(layer)[0]->getID(), 1);
    MainMenuLayer::removeLayer(layer);
    EXPECT_TRUE(overlay->isVisible());
}

} // namespace
} // namespace fighttest
