// The goddess: the attribute bars, the countdown, the take button and the
// question before taking her.
#include "activity/GoddessLayer.h"
#include "activity/SecondSureDialog.h"
#include "engine/labels/ProgressTimer.h"
#include "game/activity/ActivityTestSupport.h"
#include "ui/CountDownLabel.h"

namespace activitytest {
namespace {

// Opens the goddess page on a chosen reply, then pushes further replies into it and reads the
// bars, the countdown, the buttons and the count. Taking her goes in two steps: the take button
// opens a question on the hub, and the request is sent when that question is confirmed. The page
// holds the open question in getDialog(), which is null again once it was cancelled or a take
// reply has come.
class GoddessTest : public ActivityTest {
protected:
    GoddessLayer* openGoddess(const Json::Value* page = nullptr) {
        if (page) answer(GoddessLayer::kPageMsg, *page);
        clearSent();
        auto* goddess = openPage<GoddessLayer>(0, 104);
        EXPECT_EQ(sentArgs(GoddessLayer::kPageMsg), (Args{{}}));
        clearSent();
        return goddess;
    }
    static std::vector<float> bars(GoddessLayer* page) {
        std::vector<float> out;
        for (engine::ProgressTimer* p : allOf<engine::ProgressTimer>(page->getContent())) out.push_back(p->getPercentage());
        return out;
    }
    // Runs a frame before reading the touch flag. A null button counts as not pressable, so a
    // false result alone does not prove that the button exists.
    bool pressable(BaseButton* b) {
        harness().stepFrames(1);
        return b && b->getIsTouch();
    }
    // The default of 3600 seconds keeps the countdown from reaching zero in tests that are not
    // about it.
    static Json::Value pageWith(int button, int surplusTime = 3600) {
        Json::Value page = fixtureReply(GoddessLayer::kPageMsg);
        page["m"]["button"] = button;
        page["m"]["surplusTime"] = surplusTime;
        return page;
    }
};

TEST_F(GoddessTest, BarsFillByValueOverMaximum) {
    GoddessLayer* page = openGoddess();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(bars(page), (std::vector<float>{60, 45, 100}));
    EXPECT_NE(labelWithText(page->getContent(), "60/100"), nullptr);
    // The result is held between 0 and 100: 150 of 100 gives 100 and -20 of 100 gives 0. A maximum
    // of zero or below gives 0, so nothing is divided by it.
    const struct {
        int value, maximum;
        float percent;
    } cases[] = {{0, 100, 0}, {100, 100, 100}, {5, 0, 0}, {5, -3, 0}, {150, 100, 100}, {-20, 100, 0}, {1, 3, 100.0f / 3}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(GoddessLayer::barPercent(c.value, c.maximum), c.percent) << c.value << "/" << c.maximum;
    Json::Value empty = pageWith(1);
    // Only the third bar's maximum changes, so the bar drops from 100 to 0 while its text keeps
    // the raw numbers, 100/0.
    empty["m"]["goddess"]["zhiMax"] = 0;
    push(GoddessLayer::kPageMsg, empty);
    EXPECT_EQ(bars(page), (std::vector<float>{60, 45, 0}));
    EXPECT_NE(labelWithText(page->getContent(), "100/0"), nullptr);
}

TEST_F(GoddessTest, TheCountdownRunsOutQuietly) {
    Json::Value zero = pageWith(1, 0);
    GoddessLayer* page = openGoddess(&zero);
    ASSERT_NE(page, nullptr);
    std::vector<CountDownLabel*> countdowns = allOf<CountDownLabel>(page->getContent());
    ASSERT_EQ(countdowns.size(), 1u);
    EXPECT_EQ(countdowns[0]->getLabel()->getString(), "00:00:00");
    push(GoddessLayer::kPageMsg, pageWith(1, 2));
    countdowns = allOf<CountDownLabel>(page->getContent());
    // Still a single countdown after the second reply: the first is not left beside it.
    ASSERT_EQ(countdowns.size(), 1u);
    // Three seconds on a countdown of two run past its end; the text has to stop at zero and no
    // request may follow.
    harness().step(3);
    EXPECT_EQ(countdowns[0]->getLabel()->getString(), "00:00:00");
    EXPECT_TRUE(sentIds().empty());
}

TEST_F(GoddessTest, ButtonZeroLeavesTheTakeButtonsUntouchable) {
    Json::Value closed = pageWith(0);
    GoddessLayer* page = openGoddess(&closed);
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(pressable(page->getTakeButton()));
    EXPECT_FALSE(pressable(page->getCaptionButton()));
    // A later page reply opens both buttons again without the page being reopened.
    push(GoddessLayer::kPageMsg, pageWith(1));
    EXPECT_TRUE(pressable(page->getTakeButton()));
    EXPECT_TRUE(pressable(page->getCaptionButton()));
}

TEST_F(GoddessTest, TakingHerAsksFirstAndTheReplyClosesTheQuestion) {
    GoddessLayer* page = openGoddess();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(tap(page->getTakeButton()));
    // Held because the question is removed on cancel and its parent is read afterwards.
    SecondSureDialog* question = keep(page->getDialog());
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->getParent(), hub());
    ASSERT_TRUE(tap(buttonWithCaption(question, "取  消")));
    EXPECT_EQ(question->getParent(), nullptr);
    EXPECT_EQ(page->getDialog(), nullptr);
    EXPECT_TRUE(sentIds().empty());

    answer(GoddessLayer::kTakeMsg, R"({"m":{"status":1,"surplusCount":3,"button":0,"message":"恭喜"}})");
    ASSERT_TRUE(tap(page->getTakeButton()));
    SecondSureDialog* again = page->getDialog();
    ASSERT_NE(again, nullptr);
    ASSERT_TRUE(tap(buttonWithCaption(again, "确  定")));
    settle();
    EXPECT_EQ(sentArgs(GoddessLayer::kTakeMsg), (Args{{}}));
    EXPECT_EQ(page->getDialog(), nullptr);
    EXPECT_EQ(toasts().back(), "恭喜");
    // The count stands inside markup, so the number is searched for between the closing and
    // opening signs of its tags.
    EXPECT_NE(page->getCountLabel()->getText().find(">3<"), std::string::npos);
    EXPECT_FALSE(pressable(page->getTakeButton()));
    // Button 0 in a take reply closes the take button alone. In a page reply the same value closes
    // the caption button too.
    EXPECT_TRUE(pressable(page->getCaptionButton()));
}

TEST_F(GoddessTest, ARefusalClosesTheQuestionAndShowsNothing) {
    GoddessLayer* page = openGoddess();
    ASSERT_NE(page, nullptr);
    page->ownBtnClick(page->getTakeButton());
    ASSERT_NE(page->getDialog(), nullptr);
    // Earlier messages may still be listed, so the number of toasts is compared instead of
    // expecting none.
    const std::size_t shown = toasts().size();
    push(GoddessLayer::kTakeMsg, R"({"m":{"status":0,"surplusCount":1,"button":0,"message":"x"}})");
    EXPECT_EQ(page->getDialog(), nullptr);
    EXPECT_EQ(toasts().size(), shown);
    // With status 0 the reply's surplusCount of 1 is not taken over, and the count stays at 8.
    EXPECT_NE(page->getCountLabel()->getText().find(">8<"), std::string::npos);
    // A question left on the hub when the page is gone calls nobody.
    page->ownBtnClick(page->getTakeButton());
    SecondSureDialog* left = keep(page->getDialog());
    // The centre is two levels above the page, so the way up has to be taken while the page is
    // still attached.
    auto* centre = dynamic_cast<ActivityMainLayer*>(page->getParent()->getParent());
    ASSERT_NE(centre, nullptr);
    // A button made here with ID 2 stands in for a tap on another tab, and the switch takes the
    // page away.
    BaseButton* otherTab = BaseButton::create();
    otherTab->setID(2);
    centre->sendUserInit(otherTab, BaseButton::kButtonEvent);
    settle();
    clearSent();
    // The question hangs on the hub, not on the page, so it outlives the tab switch. Confirming it
    // then must not reach the page that opened it.
    ASSERT_EQ(left->getParent(), hub());
    left->pressSure(nullptr, 0);
    EXPECT_TRUE(sentIds().empty());
}

} // namespace
} // namespace activitytest
