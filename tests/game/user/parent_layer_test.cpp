// The prestige screen: the cool-down and its invest button, the rate
// stars, the follow-up requests and the official-posts tab.
#include "user/ParentLayer.h"

#include "base/GlobalData.h"
#include "base/GuideNotices.h"
#include "game/user/UserTestSupport.h"
#include "ui/CountDownLabel.h"
#include "ui/RadioButton.h"
#include "user/OfficialLayer.h"

namespace usertest {
namespace {

// Wraps the given fields into a reply. An empty string gives a valid reply with no fields.
std::string page(const std::string& fields) { return R"({"m":{)" + fields + "}}"; }

class ParentLayerTest : public UserTest {
protected:
    ParentLayer* open(int level = 30) {
        GlobalData::Instance()->setlevel(level);
        ParentLayer* screen = ParentLayer::create();
        EXPECT_NE(screen, nullptr);
        MainMenuLayer::addLayer(screen, true);
        settle();
        return screen;
    }
    // Picks the star pictures by their prefix, in the order images() gives them; rfind with
    // position 0 matches at the start alone.
    static std::vector<std::string> stars(ParentLayer* screen) {
        std::vector<std::string> out;
        for (const std::string& i : images(screen->getPageContainer())) {
            if (i.rfind("0003_000", 0) == 0) out.push_back(i);
        }
        return out;
    }
};

TEST_F(ParentLayerTest, TheCoolDownKeepsTheButtonOffUntilANewOneReplacesIt) {
    ParentLayer* screen = open();
    EXPECT_EQ(count(ParentLayer::kPrestigeMsg), 1u);
    replyWith(ParentLayer::kPrestigeMsg, page(R"("investCD":3661,"investCopper":-1,"investPrestige":50,"prestige":1500)"));
    ASSERT_NE(screen->getCountdown(), nullptr);
    // 3661 seconds are 3600 + 60 + 1, one of each unit.
    EXPECT_EQ(screen->getCountdown()->getLabel()->getString(), "01:01:01");
    BaseButton* old = screen->getInvestButton();
    ASSERT_NE(old, nullptr);
    EXPECT_FALSE(old->getIsTouch());
    // A cost of -1 is shown as an unsigned 32-bit number, 2^32 - 1.
    EXPECT_NE(labelWithText(screen->getPageContainer(), "4294967295"), nullptr);
    EXPECT_NE(labelWithText(screen->getPageContainer(), "银币，获得50威望"), nullptr);

    replyWith(ParentLayer::kPrestigeMsg, page(R"("investCD":2)"));
    // The old button is held on to, because the screen drops it when the cool-down ends and the
    // checks below still use it. While it lives, the new button can't get the same address.
    old = keep(screen->getInvestButton());
    const engine::Point at = old->getPosition();
    // A little more than the 2 seconds of the cool-down, so that its end is surely passed.
    harness().step(2.1f);
    EXPECT_EQ(screen->getCountdown()->getLabel()->getString(), "00:00:00");
    BaseButton* fresh = screen->getInvestButton();
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, old);
    EXPECT_EQ(old->getParent(), nullptr);
    EXPECT_TRUE(fresh->getIsTouch());
    // The new button takes over the place of the old one, and unlike it accepts touches.
    EXPECT_EQ(fresh->getPosition(), at);
    clearSent();
    settle();
    ASSERT_TRUE(harness().tapNode(fresh));
    EXPECT_EQ(count(ParentLayer::kInvestMsg), 1u);
}

TEST_F(ParentLayerTest, StarsShowTheRateInFullAndHalfSteps) {
    ParentLayer* screen = open();
    const struct {
        const char* rate;
        std::vector<std::string> shown;
    } cases[] = {
        {"2.5", {"0003_0001.png", "0003_0001.png", "0003_0003.png", "0003_0002.png", "0003_0002.png"}},
        {"3.0", {"0003_0001.png", "0003_0001.png", "0003_0001.png", "0003_0002.png", "0003_0002.png"}},
        {"6", std::vector<std::string>(6, "0003_0001.png")},
    };
    for (const auto& c : cases) {
        replyWith(ParentLayer::kPrestigeMsg, page(std::string(R"("currentRate":)") + c.rate));
        // Comparing the whole list also shows that the stars of the previous reply are gone.
        EXPECT_EQ(stars(screen), c.shown) << c.rate;
    }
    EXPECT_NE(labelWithText(screen->getPageContainer(), "6.00"), nullptr);
}

TEST_F(ParentLayerTest, FollowUpRequestsAfterInvestingAndReRolling) {
    open();
    const struct {
        int id;
        const char* body;
        std::size_t pages;
    } cases[] = {{ParentLayer::kInvestMsg, R"({"m":{"investCD":0}})", 2},
                 {ParentLayer::kInvestMsg, R"({"m":{"investCD":60}})", 1},
                 {ParentLayer::kReRollMsg, R"({"m":{"state":"ok"}})", 1},
                 {ParentLayer::kReRollMsg, R"({"m":{"state":"no"}})", 0},
                 {ParentLayer::kReRollMsg, R"({"m":{}})", 0}};
    for (const auto& c : cases) {
        clearSent();
        replyWith(c.id, c.body);
        EXPECT_EQ(count(ParentLayer::kPrestigeMsg), c.pages) << c.body;
    }
}

TEST_F(ParentLayerTest, TheOfficialTabHidesTheFrameAndNudgesAtLowLevel) {
    for (int level : {25, 26}) {
        SCOPED_TRACE(level);
        ParentLayer* screen = open(level);
        replyWith(ParentLayer::kPrestigeMsg, page(R"("investCD":0)"));
        // Posted notices add up over both passes, so the difference is checked and not the total.
        const int before = postedCount(GuideNotices::kDuGuideMsg);
        screen->sendInvestMsg(nullptr, BaseButton::kButtonEvent);
        ASSERT_TRUE(harness().tapNode(screen->getTab(1)));
        // Level 25 is still included. The invest call and the tab tap together post two notices
        // there, and none at 26.
        EXPECT_EQ(postedCount(GuideNotices::kDuGuideMsg) - before, level <= 25 ? 2 : 0);
        EXPECT_NE(dynamic_cast<OfficialLayer*>(screen->getPage()), nullptr);
        EXPECT_FALSE(screen->isPanelVisible());
        replyWith(ParentLayer::kPrestigeMsg, page(""));
        // A prestige reply brings the frame back even when it holds no fields.
        EXPECT_TRUE(screen->isPanelVisible());
        MainMenuLayer::removeLayer(screen);
        settle();
    }
}

} // namespace
} // namespace usertest
