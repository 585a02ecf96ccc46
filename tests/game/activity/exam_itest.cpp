// The exam: the three views, resuming an exam under way and the day's
// count that gates the start button.
#include "activity/ActionThree.h"
#include "game/activity/ActivityTestSupport.h"

namespace activitytest {
namespace {

// One button serves all three views, so the tests tell the views apart by its caption.
class ExamTest : public ActivityTest {
protected:
    // Does not clear the log after opening, because a resumed exam sends its step request during
    // the opening and the tests check for it.
    ActionThree* openExam(const char* state) {
        answer(ActionThree::kStateMsg, state);
        clearSent();
        return openPage<ActionThree>(0, 5);
    }
    static std::string buttonCaption(ActionThree* page) { return caption(page->getButton()); }
};

TEST_F(ExamTest, NoExamsLeftShowsTheRulesAndTheStartButtonOnlyToasts) {
    ActionThree* page = openExam(R"({"m":{"count":0,"step":0}})");
    ASSERT_NE(page, nullptr);
    // Empty Args means that no step request went out at all, unlike Args{{}}, which is one request
    // without arguments.
    EXPECT_EQ(sentArgs(ActionThree::kStepMsg), Args{});
    EXPECT_TRUE(page->getNoExamsLabel()->isVisible());
    EXPECT_EQ(page->getNoExamsLabel()->getString(), "您今日的考试机会已用完，请明日再来");
    EXPECT_NE(labelWithText(page->getContent(), "活动玩法"), nullptr);
    EXPECT_NE(labelWithText(page->getContent(), "[开始考试]"), nullptr);
    ASSERT_EQ(buttonCaption(page), "开始考试");
    clearSent();
    ASSERT_TRUE(tap(page->getButton()));
    EXPECT_TRUE(sentIds().empty());
    EXPECT_EQ(toasts().back(), "今日考试次数已经用光，请明天再来");
    EXPECT_EQ(buttonCaption(page), "开始考试");
}

TEST_F(ExamTest, AnExamUnderWayResumesAtItsStep) {
    // Step 1 offers the skill, step 2 the next exam. Each step is requested again from the server,
    // and its description becomes the result text.
    for (int step : {1, 2}) {
        SCOPED_TRACE(step);
        const std::string state = R"({"m":{"count":2,"step":)" + std::to_string(step) + "}}";
        ActionThree* page = openExam(state.c_str());
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(sentArgs(ActionThree::kStepMsg), (Args{{std::to_string(step)}}));
        EXPECT_EQ(page->getStage(), step);
        EXPECT_FALSE(page->getNoExamsLabel()->isVisible());
        EXPECT_EQ(buttonCaption(page), step == 1 ? "使用技能" : "继续考试");
        const std::string desc = fixtureReply(ActionThree::kStepMsg, {std::to_string(step)})["m"]["desc"].asString();
        ASSERT_NE(page->getResultText(), nullptr);
        EXPECT_EQ(page->getResultText()->getString(), desc);
        // Closes the centre so that the next round opens a new page with its own state.
        closeCentreOf(page);
    }
}

TEST_F(ExamTest, TheLastExamOfTheDayThenTheToast) {
    // A step that is not a number counts as no exam under way, so the page opens on the rules.
    ActionThree* page = openExam(R"({"m":{"count":1,"step":"none"}})");
    ASSERT_NE(page, nullptr);
    clearSent();
    ASSERT_TRUE(tap(page->getButton()));
    EXPECT_EQ(sentArgs(ActionThree::kStepMsg), (Args{{"1"}}));
    // The count drops when the exam starts, not when it ends, so step 2 still goes through with 0
    // left.
    EXPECT_EQ(page->getExamsLeft(), 0);
    ASSERT_EQ(buttonCaption(page), "使用技能");
    clearSent();
    ASSERT_TRUE(tap(page->getButton()));
    EXPECT_EQ(sentArgs(ActionThree::kStepMsg), (Args{{"2"}}));
    ASSERT_EQ(buttonCaption(page), "继续考试");
    clearSent();
    // Continuing with none left sends nothing and returns to the rules view, where the notice now
    // shows.
    ASSERT_TRUE(tap(page->getButton()));
    EXPECT_TRUE(sentIds().empty());
    EXPECT_EQ(toasts().back(), "今日考试次数已经用光，请明天再来");
    EXPECT_EQ(buttonCaption(page), "开始考试");
    EXPECT_TRUE(page->getNoExamsLabel()->isVisible());
}

} // namespace
} // namespace activitytest
