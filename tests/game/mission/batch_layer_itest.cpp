// The sweep panel against a loopback game server: one sweep request per
// interval, never more than asked, a slow server waited for, refusals asked
// again.
#include <gtest/gtest.h>

#include <chrono>
#include <deque>

#include "game/mission/MissionTestSupport.h"
#include "mission/BatchLayer.h"
#include "ui/GameEditBox.h"

namespace missiontest {
namespace {

class BatchLayerLinkTest : public CampaignLinkTest {
protected:
    enum class Answer { AtOnce, Late, Refuse };
    struct Run {
        std::vector<float> sends;  // game seconds after the start
        float idleAt = -1;
    };

    BatchLayer* open(double interval) {
        BatchLayer* panel = BatchLayer::create(10301);
        MainMenuLayer::addLayer(panel, false);
        EXPECT_EQ(argsOf(BatchLayer::kFiguresMsg), (std::vector<std::string>{"1201"}));
        Json::Value figures = fixtureReply(20021);
        figures["m"]["interval"] = interval;
        answer(BatchLayer::kFiguresMsg, figures, [this] { return unlocked(); });
        return panel;
    }

    // Starts a run of `count` and steps frame by frame for `seconds`,
    // answering each sweep request as asked; late answers come 5 s after.
    Run run(BatchLayer* panel, int count, float seconds, Answer how) {
        panel->getCountBox()->setText(std::to_string(count));
        panel->startBatch(panel->getStartButton(), BaseButton::kButtonEvent);
        Run out;
        std::deque<float> lateAnswers;
        const int frames = static_cast<int>(seconds * 60);
        for (int f = 1; f <= frames; ++f) {
            harness().stepFrames(1);
            const float t = static_cast<float>(f) / 60;
            // Frames take no real time: a few milliseconds each let the
            // loopback carry a request and its answer within a frame or two
            // even on a busy machine.
            while (auto c = link->server.waitForCommand(std::chrono::milliseconds(4))) {
                if (c->id != BatchLayer::kSweepMsg) continue;
                EXPECT_EQ(c->args, (std::vector<std::string>{"10301"}));
                out.sends.push_back(t);
                if (how == Answer::AtOnce) link->server.send(testsupport::reply(20022, jsonText(fixtureReply(20022))));
                if (how == Answer::Late) lateAnswers.push_back(t + 5);
                if (how == Answer::Refuse) {
                    Json::Value r;
                    r["m"]["message"] = "体力不足";
                    link->server.send(testsupport::reply(20022, jsonText(r), 1));
                }
            }
            while (!lateAnswers.empty() && lateAnswers.front() <= t) {
                lateAnswers.pop_front();
                link->server.send(testsupport::reply(20022, jsonText(fixtureReply(20022))));
            }
            if (out.idleAt < 0 && !GlobalData::Instance()->getIsBatching()) out.idleAt = t;
        }
        return out;
    }
    // Each send within the link's tick (and a frame) after its due time.
    static void expectAt(const std::vector<float>& sends, const std::vector<float>& due) {
        ASSERT_EQ(sends.size(), due.size());
        for (std::size_t i = 0; i < due.size(); ++i) {
            EXPECT_GE(sends[i], due[i]) << i;
            EXPECT_LE(sends[i], due[i] + 0.15f) << i;
        }
    }
};

TEST_F(BatchLayerLinkTest, ThreeSweepsTwoSecondsApart) {
    BatchLayer* panel = open(2);
    Run r = run(panel, 3, 6.5f, Answer::AtOnce);
    expectAt(r.sends, {0, 2, 4});
    EXPECT_NEAR(r.idleAt, 6, 0.05);
    EXPECT_EQ(panel->getStartButton()->getID(), BatchLayer::kIdle);
    EXPECT_EQ(panel->getDone(), 0) << "done starts again at the end";
    EXPECT_EQ(panel->getLogView()->getContainer()->getChildrenCount(), 3u);
}

TEST_F(BatchLayerLinkTest, ASlowServerGetsNoMoreSweepsThanAsked) {
    BatchLayer* panel = open(2);
    Run r = run(panel, 3, 20, Answer::Late);
    // Each request waits for the answer of the one before: 0, then the tick
    // after 5 s (6 s), then the tick after 11 s (12 s).
    expectAt(r.sends, {0, 6, 12});
    EXPECT_NEAR(r.idleAt, 18, 0.05);
    EXPECT_EQ(panel->getLogView()->getContainer()->getChildrenCount(), 3u);
}

TEST_F(BatchLayerLinkTest, AnIntervalOfNothingCountsAsATenthOfASecond) {
    BatchLayer* panel = open(0);
    Run r = run(panel, 3, 1.5f, Answer::AtOnce);
    ASSERT_EQ(r.sends.size(), 3u);
    for (std::size_t i = 1; i < r.sends.size(); ++i) EXPECT_GE(r.sends[i] - r.sends[i - 1], 0.09f) << i;
    EXPECT_GT(r.idleAt, 0);
    EXPECT_LT(r.idleAt, 1.5f);
}

TEST_F(BatchLayerLinkTest, ARefusedSweepIsAskedAgainAtTheNextTick) {
    BatchLayer* panel = open(2);
    Run r = run(panel, 2, 7, Answer::Refuse);
    expectAt(r.sends, {0, 2, 4, 6});
    EXPECT_LT(r.idleAt, 0) << "still running";
    EXPECT_EQ(panel->getDone(), 0);
    EXPECT_EQ(toasts().back(), "体力不足");
    panel->startBatch(panel->getStartButton(), BaseButton::kButtonEvent);
    EXPECT_FALSE(GlobalData::Instance()->getIsBatching());
    EXPECT_EQ(panel->getStartButton()->getID(), BatchLayer::kIdle);
    const std::size_t sends = r.sends.size();
    Run after;
    for (int f = 0; f < 180; ++f) {
        harness().stepFrames(1);
        while (auto c = link->server.waitForCommand(std::chrono::milliseconds(1)))
            if (c->id == BatchLayer::kSweepMsg) after.sends.push_back(0);
    }
    EXPECT_TRUE(after.sends.empty()) << sends;
}

} // namespace
} // namespace missiontest
