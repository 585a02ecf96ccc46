// The first-recharge page: the gifts of the player data on their row and
// the recharge screen over the page.
#include "GameHeadLayer.h"
#include "activity/ActivityFirstRechargeLayer.h"
#include "game/activity/ActivityTestSupport.h"
#include "store/RechargeLayer.h"

namespace activitytest {
namespace {

using engine::Point;

// Sets the gifts in the player data, opens the page and compares where the gifts stand with the
// middle of the design area. The second test opens the recharge screen over the page and closes it
// again, checking the head bar and the page underneath.
class FirstRechargeTest : public ActivityTest {
protected:
    // Returns distances from the centre, which keeps the expected numbers free of the screen's
    // size. The height, 85 above the centre, is checked on the way.
    std::vector<float> giftOffsets(ActivityFirstRechargeLayer* page) {
        std::vector<float> out;
        const Point c(harness().view()->getDesignResolutionSize().width / 2,
                      harness().view()->getDesignResolutionSize().height / 2);
        for (std::size_t i = 0; i < page->getGifts()->count(); ++i) {
            auto* gift = page->getGifts()->objectAt<engine::Node>(i);
            EXPECT_FLOAT_EQ(gift->getPositionY(), c.y + 85);
            out.push_back(gift->getPositionX() - c.x);
        }
        return out;
    }
};

TEST_F(FirstRechargeTest, GiftsSpreadOverTheRowAndOneSitsInTheMiddle) {
    // The outer gifts stand at -80 and 80, so two are 160 apart and three are 80 apart, while a
    // single gift goes to 0. An empty array and an object in place of the array both give no
    // gifts.
    const struct {
        const char* gifts;
        std::vector<float> offsets;
    } cases[] = {
        {R"([{"pic":"a","desc1":"元宝","desc2":"x300"},{"pic":"b"},{"pic":"c"}])", {-80, 0, 80}},
        {R"([{"pic":"a"},{"pic":"b"}])", {-80, 80}},
        {R"([{"pic":"a","desc1":"元宝","desc2":"x300"}])", {0}},
        {"[]", {}},
        {R"({"pic":"a"})", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gifts);
        // Stored before opening, since the page takes its gifts from the player data.
        setPlayerKey("gifts", c.gifts);
        auto* page = openPage<ActivityFirstRechargeLayer>(0, 1);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(giftOffsets(page), c.offsets);
        EXPECT_NE(page->getRechargeButton(), nullptr);
        closeCentreOf(page);
    }
    // The picture in its frame, the two texts joined under it.
    setPlayerKey("gifts", R"([{"pic":"a","desc1":"元宝","desc2":"x300"},{"pic":"../b","desc1":"银两"}])");
    auto* page = openPage<ActivityFirstRechargeLayer>(0, 1);
    auto* first = page->getGifts()->objectAt<engine::Sprite>(0);
    // The gift node is itself the frame; the picture and the text are found beneath it.
    EXPECT_EQ(first->getImageName(), "0008_0034.png");
    EXPECT_TRUE(hasImage(first, "SC/a.jpg"));
    EXPECT_NE(labelWithText(first, "元宝x300"), nullptr);
    // A name with a folder in it is a missing picture; the text still shows.
    auto* second = page->getGifts()->objectAt<engine::Sprite>(1);
    EXPECT_FALSE(hasImage(second, "SC/../b.jpg"));
    // This gift has no desc2, and its text is desc1 alone.
    EXPECT_NE(labelWithText(second, "银两"), nullptr);
}

TEST_F(FirstRechargeTest, RechargeOpensOverThePageWithTheHeadBarHidden) {
    auto* page = openPage<ActivityFirstRechargeLayer>(0, 1);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(tap(page->getRechargeButton()));
    settle();
    auto* recharge = dynamic_cast<RechargeLayer*>(MainMenuLayer::getTopLayer());
    ASSERT_NE(recharge, nullptr);
    EXPECT_FALSE(GameHeadLayer::getInstance()->isVisible());
    EXPECT_NE(page->getParent(), nullptr);
    // Removing the recharge screen through the menu brings the head bar back, and the page beneath
    // is running with its gifts unchanged.
    MainMenuLayer::removeLayer(recharge);
    EXPECT_TRUE(GameHeadLayer::getInstance()->isVisible());
    EXPECT_EQ(page->getGifts()->count(), 3u);
    EXPECT_TRUE(page->isRunning());
}

} // namespace
} // namespace activitytest
