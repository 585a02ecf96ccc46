/*
 * Checks the actions that take time, and the composites built from them, by stepping a node
 * through known moments and reading it back. Plain value changes are rows of a table: one
 * parameterized test sets up a node, runs the row's action and compares samples along the way. The
 * fixture tests after it cover what a table cannot show, such as callbacks, repeats, clones,
 * reverses, refused input and the camera orbit. Step size matters in several of them, because time
 * left over when one child or run ends has to flow into the next.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ActionTestSupport.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/base/Values.h"

using namespace engine;
using engine::testing::ActionTest;
using engine::testing::Callee;

namespace {

// One expected reading. The times count from the start of the action, not from the sample before,
// and have to rise within a row because the test only advances.
struct Sample {
    double at;       // seconds since the action was run
    float expected;  // value read from the node
};

// One row of the table. The action comes from a function because the table is built when the tests
// are registered, before a fixture or node exists; make is called inside the running test. The
// name becomes part of the test name, so it has to be unique and made of letters, digits or
// underscores.
struct TimelineCase {
    std::string name;
    std::function<void(Node*)> setUp;
    std::function<Action*()> make;
    std::function<float(Node*)> read;
    std::vector<Sample> samples;
};

// ActionTest is already a fixture, so only the parameter interface is added to make it usable with
// TEST_P.
class Timeline : public ActionTest, public ::testing::WithParamInterface<TimelineCase> {};

float posX(Node* n) { return n->getPositionX(); }
float posY(Node* n) { return n->getPositionY(); }

// Builds the rows; those that need two readings of one action appear twice with different readers.
// Opacity and colour are rounded to whole numbers: FadeInFromZero is at 127.5 after half its time
// and reads 128. TintByGreenClamps starts at 250 and adds 50 over a second, so it reads 253 at
// 0.05 s (252.5) and stays at 255 once the sum passes it. ScaleByTwoAxes packs both axes into one
// number, x times 10 plus y: halfway x is 3 and y is 1.5, which gives 31.5.
std::vector<TimelineCase> timelineCases() {
    // For rows that start from a new node's defaults, which the expected values take to be
    // position 0, opacity 255 and white.
    auto none = [](Node*) {};
    return {
        {"MoveToX", [](Node* n) { n->setPosition(10, 10); },
         [] { return MoveTo::create(2, Point(100, 50)); }, posX,
         {{0.5, 32.5f}, {1.0, 55}, {2.0, 100}, {3.0, 100}}},
        {"MoveToY", [](Node* n) { n->setPosition(10, 10); },
         [] { return MoveTo::create(2, Point(100, 50)); }, posY, {{1.0, 30}, {2.0, 50}}},
        {"MoveByX", [](Node* n) { n->setPosition(10, 10); },
         [] { return MoveBy::create(1, Point(30, -10)); }, posX, {{0.5, 25}, {1.0, 40}}},
        {"MoveByY", [](Node* n) { n->setPosition(10, 10); },
         [] { return MoveBy::create(1, Point(30, -10)); }, posY, {{0.5, 5}, {1.0, 0}}},
        // Each child starts where the one before it left the node.
        {"SequenceOfMovesX", none,
         [] {
             // MoveTo takes its start when its turn comes, at x 10, so 1.5 s is halfway back and
             // reads 5. The last child moves only y, which leaves x at 0.
             return Sequence::create({MoveBy::create(1, Point(10, 0)), MoveTo::create(1, Point(0, 0)),
                                      MoveBy::create(0.5f, Point(0, 20))});
         },
         posX, {{0.5, 5}, {1.0, 10}, {1.5, 5}, {2.0, 0}, {2.5, 0}}},
        {"SequenceOfMovesY", none,
         [] {
             // The same sequence read on y: it stays 0 until the third child starts at 2 s, and
             // 2.25 s is halfway through that child's 20.
             return Sequence::create({MoveBy::create(1, Point(10, 0)), MoveTo::create(1, Point(0, 0)),
                                      MoveBy::create(0.5f, Point(0, 20))});
         },
         posY, {{2.0, 0}, {2.25, 10}, {2.5, 20}}},
        {"SpawnMove", none,
         [] { return Spawn::createWithTwoActions(MoveBy::create(1, Point(10, 0)), ScaleTo::create(2, 3)); },
         posX, {{0.5, 5}, {1.0, 10}, {2.0, 10}}},
        {"SpawnScale", none,
         [] { return Spawn::createWithTwoActions(MoveBy::create(1, Point(10, 0)), ScaleTo::create(2, 3)); },
         [](Node* n) { return n->getScale(); }, {{1.0, 2}, {2.0, 3}}},
        {"ScaleByTwoAxes", [](Node* n) { n->setScale(2); }, [] { return ScaleBy::create(1, 2, 0.5f); },
         [](Node* n) { return n->getScaleX() * 10 + n->getScaleY(); }, {{0.5, 30 + 1.5f}, {1.0, 40 + 1}}},
        // Two hops of height 20 while moving 100 to the right.
        {"JumpByHeight", none, [] { return JumpBy::create(1, Point(100, 0), 20, 2); }, posY,
         {{0.25, 20}, {0.5, 0}, {0.75, 20}, {1.0, 0}}},
        {"JumpToX", [](Node* n) { n->setPosition(50, 0); }, [] { return JumpTo::create(1, Point(0, 0), 20, 1); },
         posX, {{0.5, 25}, {1.0, 0}}},
        // 350 -> 20 turns 30 degrees forward and ends on 20 itself.
        {"RotateToShortWay", [](Node* n) { n->setRotation(350); }, [] { return RotateTo::create(1, 20); },
         [](Node* n) { return n->getRotation(); }, {{0.5, 365}, {1.0, 20}}},
        {"RotateBy", [](Node* n) { n->setRotation(10); }, [] { return RotateBy::create(2, -90); },
         [](Node* n) { return n->getRotation(); }, {{1.0, -35}, {2.0, -80}}},
        {"FadeTo", none, [] { return FadeTo::create(1, 55); },
         [](Node* n) { return float(n->getOpacity()); }, {{0.5, 155}, {1.0, 55}}},
        {"FadeInFromZero", [](Node* n) { n->setOpacity(0); }, [] { return FadeIn::create(1); },
         [](Node* n) { return float(n->getOpacity()); }, {{0.5, 128}, {1.0, 255}}},
        {"FadeOutFromCurrent", [](Node* n) { n->setOpacity(200); }, [] { return FadeOut::create(1); },
         [](Node* n) { return float(n->getOpacity()); }, {{0.25, 150}, {1.0, 0}}},
        {"TintToGreen", none, [] { return TintTo::create(1, 0, 100, 255); },
         [](Node* n) { return float(n->getColor().g); }, {{0.5, 178}, {1.0, 100}}},
        {"TintToRed", none, [] { return TintTo::create(1, 0, 100, 255); },
         [](Node* n) { return float(n->getColor().r); }, {{0.5, 128}, {1.0, 0}}},
        // Channels stay within 0..255.
        {"TintByRed", [](Node* n) { n->setColor(Color3B(255, 250, 0)); },
         [] { return TintBy::create(1, -100, 50, 10); }, [](Node* n) { return float(n->getColor().r); },
         {{0.5, 205}, {1.0, 155}}},
        {"TintByGreenClamps", [](Node* n) { n->setColor(Color3B(255, 250, 0)); },
         [] { return TintBy::create(1, -100, 50, 10); }, [](Node* n) { return float(n->getColor().g); },
         {{0.05, 253}, {0.5, 255}, {1.0, 255}}},
        {"TintByBlue", [](Node* n) { n->setColor(Color3B(255, 250, 0)); },
         [] { return TintBy::create(1, -100, 50, 10); }, [](Node* n) { return float(n->getColor().b); },
         {{0.5, 5}, {1.0, 10}}},
        {"DelayThenPlace", none,
         [] { return Sequence::createWithTwoActions(DelayTime::create(1), Place::create(Point(5, 5))); }, posX,
         {{0.95, 0}, {1.0, 5}}},
    };
}

// Plays one row on a new node. setUp comes before run so that the action starts from the prepared
// values.
TEST_P(Timeline, ValuesAtKnownTimes) {
    const TimelineCase& c = GetParam();
    Node* n = node();
    c.setUp(n);
    run(n, c.make());
    double now = 0;
    for (const Sample& s : c.samples) {
        // advance() takes a span, not a point in time, so the distance from the previous sample is
        // passed. MoveToX goes from 2.0 to 3.0 this way, past its end, to show that the value
        // stays put.
        advance(s.at - now);
        now = s.at;
        EXPECT_NEAR(c.read(n), s.expected, 1e-3) << "at " << s.at << " s";
    }
}

INSTANTIATE_TEST_SUITE_P(Actions, Timeline, ::testing::ValuesIn(timelineCases()),
                         [](const auto& info) { return info.param.name; });

using IntervalActions = ActionTest;

TEST_F(IntervalActions, FinishedActionIsStoppedAndRemoved) {
    Node* n = node();
    Action* a = run(n, MoveTo::create(0.5f, Point(10, 0)));
    a->setTag(3);
    EXPECT_EQ(n->getActionByTag(3), a);
    advance(0.5);
    EXPECT_EQ(n->numberOfRunningActions(), 0u);
    EXPECT_EQ(n->getActionByTag(3), nullptr);
    EXPECT_EQ(a->getTarget(), nullptr);  // stopped
}

// A duration of zero or less must not divide by zero or leave the action waiting. One update has
// to bring each action to its end value, composites included.
TEST_F(IntervalActions, ZeroAndNegativeDurationsCompleteInTheFirstStep) {
    Node* n = node();
    Node* m = node();
    run(n, MoveTo::create(0, Point(7, 8)));
    run(n, FadeTo::create(-1, 10));
    run(n, Sequence::create({ScaleTo::create(0, 2), RotateBy::create(0, 45)}));
    run(n, Spawn::createWithTwoActions(TintTo::create(0, 1, 2, 3), DelayTime::create(0)));
    // Three runs of no length fit into the one step, and each adds 1 to x, hence the expected 3.
    run(m, Repeat::create(MoveBy::create(0, Point(1, 0)), 3));
    mgr->update(kFrame);
    EXPECT_EQ(n->getPosition(), Point(7, 8));
    EXPECT_EQ(n->getOpacity(), 10);
    EXPECT_EQ(n->getScale(), 2);
    EXPECT_EQ(n->getRotation(), 45);
    EXPECT_EQ(n->getColor(), Color3B(1, 2, 3));
    EXPECT_EQ(m->getPosition(), Point(3, 0));
    EXPECT_EQ(n->numberOfRunningActions() + m->numberOfRunningActions(), 0u);
}

TEST_F(IntervalActions, ZeroDurationStepInsideASequenceJumpsAtItsMoment) {
    // Scale to 0.6 in 0.2 s, jump to 1, scale to 0.8 in 0.2 s.
    Node* n = node();
    run(n, Sequence::create({ScaleTo::create(0.2f, 0.6f), ScaleTo::create(0, 1), ScaleTo::create(0.2f, 0.8f)}));
    // Halfway from 1 to 0.6.
    advance(0.1);
    EXPECT_NEAR(n->getScale(), 0.8f, 1e-4);
    // The first child has just ended on 0.6, and the jump to 1 belongs to the same moment, so 0.6
    // is not what is read here.
    advance(0.1);
    EXPECT_NEAR(n->getScale(), 1.0f, 1e-4);
    // The last child starts from the 1 set by the jump: halfway to 0.8 is 0.9. Starting from 0.6
    // it would read 0.7.
    advance(0.1);
    EXPECT_NEAR(n->getScale(), 0.9f, 1e-4);
    advance(0.1);
    EXPECT_NEAR(n->getScale(), 0.8f, 1e-4);
}

TEST_F(IntervalActions, CallAfterDelayFiresOnceAtOneSecond) {
    Callee* c = Callee::create();
    Node* n = node();
    run(n, Sequence::createWithTwoActions(DelayTime::create(1), CallFunc::create(c, callfunc_selector(Callee::call))));
    // Fifty-nine frames fall just short of the second, and the update after them completes it. The
    // further second at the end shows that the call is not made again.
    advance(59 * kFrame);
    EXPECT_TRUE(c->calls.empty());
    mgr->update(kFrame);
    EXPECT_EQ(c->calls.size(), 1u);
    advance(1);
    EXPECT_EQ(c->calls.size(), 1u);
}

// Instant children take no time, so the sequence has to go through both of them in one step, in
// list order, and not spend a step on each.
TEST_F(IntervalActions, InstantChildrenAtTheHeadAllRunInTheFirstStepInOrder) {
    Callee* c = Callee::create();
    Node* n = node();
    run(n, Sequence::create({CallFunc::create(c, callfunc_selector(Callee::call)),
                             CallFuncN::create(c, callfuncN_selector(Callee::callN)),
                             MoveBy::create(1, Point(10, 0))}));
    mgr->update(kFrame);
    EXPECT_EQ(c->calls, (std::vector<std::string>{"call", "callN"}));
    EXPECT_EQ(c->nodes[1], n);
}

TEST_F(IntervalActions, SpawnRunsAnInstantChildOnce) {
    Callee* c = Callee::create();
    Node* n = node();
    run(n, Spawn::createWithTwoActions(CallFunc::create(c, callfunc_selector(Callee::call)),
                                       MoveBy::create(1, Point(10, 0))));
    // This second is made of many frame steps while the move is running; the instant child must
    // fire in only one of them.
    advance(1);
    EXPECT_EQ(c->calls.size(), 1u);
    EXPECT_FLOAT_EQ(n->getPositionX(), 10);
}

// Runs three rounds of 0.5 s twice, once in frame steps and once in a single step of 10 s. The
// long step must still finish each round in turn, so that no call and no part of the move is lost.
TEST_F(IntervalActions, RepeatRunsEveryRunAlsoWhenOneStepCoversThemAll) {
    for (float dt : {kFrame, 10.0f}) {
        Callee* c = Callee::create();
        Node* n = node();
        run(n, Repeat::create(Sequence::createWithTwoActions(MoveBy::create(0.5f, Point(10, 0)),
                                                             CallFunc::create(c, callfunc_selector(Callee::call))),
                              3));
        // A step longer than a second is also the whole time to advance; otherwise the time is 1.5
        // s, the exact length of the three rounds.
        advance(dt > 1 ? dt : 1.5, dt);
        EXPECT_EQ(c->calls.size(), 3u) << "dt " << dt;
        EXPECT_NEAR(n->getPositionX(), 30, 1e-3) << "dt " << dt;
        EXPECT_EQ(n->numberOfRunningActions(), 0u);
    }
}

// The four instant runs all fit into one step. A repeat of zero times makes no call and still
// counts as finished, so neither action is left running.
TEST_F(IntervalActions, RepeatOfInstantActionAndZeroTimes) {
    Callee* c = Callee::create();
    Node* n = node();
    run(n, Repeat::create(CallFunc::create(c, callfunc_selector(Callee::call)), 4));
    run(n, Repeat::create(CallFunc::create(c, callfunc_selector(Callee::call)), 0));
    mgr->update(kFrame);
    EXPECT_EQ(c->calls.size(), 4u);
    EXPECT_EQ(n->numberOfRunningActions(), 0u);
}

// The delay of 0.25 s is no multiple of the 0.1 s step, so the runs end between steps. If the rest
// were dropped, each run would take three steps and only three calls would fit into the first
// second instead of four.
TEST_F(IntervalActions, RepeatForeverKeepsCountingAndCarriesTimeOver) {
    Callee* c = Callee::create();
    Node* n = node();
    run(n, RepeatForever::create(Sequence::createWithTwoActions(
               DelayTime::create(0.25f), CallFunc::create(c, callfunc_selector(Callee::call)))));
    advance(1, 0.1f);  // runs end at 0.3, 0.5, 0.8, 1.0 with the rest carried over
    EXPECT_EQ(c->calls.size(), 4u);
    advance(1, 0.1f);
    EXPECT_EQ(c->calls.size(), 8u);
    EXPECT_EQ(n->numberOfRunningActions(), 1u);
}

// A run without length would never use up the step's time, so repeating until the time is gone
// would not end. The rule is one run a step: five frames, five calls.
TEST_F(IntervalActions, RepeatForeverOfZeroDurationRunsOncePerStep) {
    Callee* c = Callee::create();
    Node* n = node();
    run(n, RepeatForever::create(Sequence::createWithTwoActions(
               CallFunc::create(c, callfunc_selector(Callee::call)), DelayTime::create(0))));
    advance(5 * kFrame);
    EXPECT_EQ(c->calls.size(), 5u);
}

TEST_F(IntervalActions, PulseForeverBetweenTwoOpacities) {
    Node* n = node();
    run(n, RepeatForever::create(Sequence::createWithTwoActions(FadeTo::create(1, 10), FadeTo::create(1, 255))));
    advance(1);
    EXPECT_EQ(n->getOpacity(), 10);
    advance(1);
    EXPECT_EQ(n->getOpacity(), 255);
    // That makes 4.5 s in all: two full cycles of 2 s, then half of a fade to 10.
    advance(2.5);
    EXPECT_EQ(n->getOpacity(), 133);  // halfway down from 255 to 10, rounded
}

// The clone is taken when the original is half done and must carry none of that progress or its
// target along. It starts at b's own 100 and reads 105 after half a second, just as a reaches 10.
TEST_F(IntervalActions, CloneIsUnstartedAndRunsIndependently) {
    Node* a = node();
    Node* b = node(Point(100, 0));
    auto* move = MoveBy::create(1, Point(10, 0));
    run(a, move);
    advance(0.5);
    Action* copy = run(b, move->clone());
    EXPECT_NE(copy, move);
    advance(0.5);
    EXPECT_FLOAT_EQ(a->getPositionX(), 10);
    EXPECT_FLOAT_EQ(b->getPositionX(), 105);
    // Stopping the original must not touch the clone, which finishes its last half second.
    a->stopAllActions();
    advance(0.5);
    EXPECT_FLOAT_EQ(b->getPositionX(), 110);
}

// Inner actions hold running state, so a clone that shared them would disturb the original. The
// callee is still the same object for both, which is why the two rounds of the copy show up in c.
TEST_F(IntervalActions, CloneOfCompositesCopiesTheChildren) {
    Callee* c = Callee::create();
    auto* seq = Sequence::create({MoveBy::create(0.5f, Point(10, 0)), CallFunc::create(c, callfunc_selector(Callee::call))});
    auto* rep = Repeat::create(seq, 2);
    Repeat* copy = rep->clone();
    ASSERT_NE(copy->getInnerAction(), rep->getInnerAction());
    EXPECT_FLOAT_EQ(copy->getDuration(), 1);
    Node* n = node();
    run(n, copy);
    advance(1);
    EXPECT_EQ(c->calls.size(), 2u);
    EXPECT_FLOAT_EQ(n->getPositionX(), 20);
}

// Runs a sequence and its reverse back to back, each 3.25 s long, and expects the node as it was.
// The reverse is built before anything has run, so it can rest only on the relative amounts:
// scaling by 2 is undone by a half, and red goes from 255 to 205 and back.
TEST_F(IntervalActions, ReverseReturnsToTheStart) {
    Node* n = node(Point(5, 5));
    auto* forward = Sequence::create({MoveBy::create(1, Point(30, 0)), JumpBy::create(0.5f, Point(0, 10), 5, 1),
                                      RotateBy::create(0.5f, 90), ScaleBy::create(0.5f, 2),
                                      TintBy::create(0.5f, -50, 0, 0), DelayTime::create(0.25f)});
    Sequence* back = forward->reverse();
    ASSERT_NE(back, nullptr);
    EXPECT_FLOAT_EQ(back->getDuration(), forward->getDuration());
    run(n, Sequence::createWithTwoActions(forward, back));
    advance(3.25);
    // The outer sequence is half done here, so it still counts as one running action.
    EXPECT_EQ(n->numberOfRunningActions(), 1u);
    advance(3.25);
    EXPECT_EQ(n->numberOfRunningActions(), 0u);
    EXPECT_NEAR(n->getPositionX(), 5, 1e-4);
    EXPECT_NEAR(n->getPositionY(), 5, 1e-4);
    EXPECT_NEAR(n->getRotation(), 0, 1e-4);
    EXPECT_NEAR(n->getScale(), 1, 1e-4);
    EXPECT_EQ(n->getColor(), colors::white);
}

// Forward, the turn ends after 1 s and waits for the move. Played backwards that wait has to come
// first, or the node would turn back while the forward run had it standing still.
TEST_F(IntervalActions, ReverseOfSpawnDelaysTheShorterChild) {
    Node* n = node();
    auto* spawn = Spawn::createWithTwoActions(MoveBy::create(2, Point(20, 0)), RotateBy::create(1, 90));
    run(n, Sequence::createWithTwoActions(spawn, spawn->reverse()));
    advance(2);
    EXPECT_NEAR(n->getPositionX(), 20, 1e-4);
    EXPECT_NEAR(n->getRotation(), 90, 1e-4);
    advance(0.5);  // only the longer child is undoing yet
    EXPECT_NEAR(n->getPositionX(), 15, 1e-4);
    EXPECT_NEAR(n->getRotation(), 90, 1e-4);
    // Now 1.5 s into the reverse: 1 s of waiting and half of the turn back, hence 45.
    advance(1.0);
    EXPECT_NEAR(n->getRotation(), 45, 1e-3);
    advance(0.5);
    EXPECT_NEAR(n->getPositionX(), 0, 1e-4);
    EXPECT_NEAR(n->getRotation(), 0, 1e-4);
}

// An action that names only an end value does not know where it began, so it has no reverse.
// Scaling by 0 has none either, as no factor brings the size back. A composite gives null as soon
// as one child does, while the two plain fades turn into each other.
TEST_F(IntervalActions, ReverseIsNullWithoutMeaning) {
    EXPECT_EQ(MoveTo::create(1, Point())->reverse(), nullptr);
    EXPECT_EQ(ScaleTo::create(1, 2)->reverse(), nullptr);
    EXPECT_EQ(ScaleBy::create(1, 0)->reverse(), nullptr);
    EXPECT_EQ(FadeTo::create(1, 5)->reverse(), nullptr);
    EXPECT_EQ(TintTo::create(1, 1, 2, 3)->reverse(), nullptr);
    EXPECT_EQ(Sequence::createWithTwoActions(MoveBy::create(1, Point()), MoveTo::create(1, Point()))->reverse(),
              nullptr);
    EXPECT_EQ(Repeat::create(RotateTo::create(1, 5), 2)->reverse(), nullptr);
    EXPECT_NE(dynamic_cast<FadeOut*>(FadeIn::create(1)->reverse()), nullptr);
    EXPECT_NE(dynamic_cast<FadeIn*>(FadeOut::create(1)->reverse()), nullptr);
}

TEST_F(IntervalActions, CompositesSkipNullChildrenAndRefuseEmptyLists) {
    std::vector<std::string> lines;
    Log::setSink([&](const std::string& l) { lines.push_back(l); });
    Sequence* s = Sequence::create({nullptr, MoveBy::create(1, Point(1, 0)), nullptr});
    Spawn* empty = Spawn::create(std::vector<FiniteTimeAction*>{});
    // The sink writes into a local vector, so it is taken off before the ASSERT, which may leave
    // the function early. The refused repeats come after this and are not in the count of three,
    // which fits two null children and one empty list.
    Log::setSink(nullptr);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getActionCount(), 1u);
    EXPECT_EQ(empty, nullptr);
    EXPECT_EQ(Repeat::create(nullptr, 2), nullptr);
    EXPECT_EQ(RepeatForever::create(nullptr), nullptr);
    EXPECT_EQ(lines.size(), 3u);
}

TEST_F(IntervalActions, SequenceFromAnArrayOfActions) {
    Array* list = Array::create();
    list->addObject(MoveBy::create(1, Point(1, 0)));
    list->addObject(Node::create());  // not an action: skipped
    list->addObject(MoveBy::create(1, Point(0, 1)));
    // Silences the log while the sequence is built from a list with an unsuitable entry in it.
    Log::setSink([](const std::string&) {});
    Sequence* s = Sequence::create(list);
    Log::setSink(nullptr);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getActionCount(), 2u);
    EXPECT_FLOAT_EQ(s->getDuration(), 2);
}

// The eye circles at radius 1 and turns by 90 degrees in 0.1 s. Halfway, at 45 degrees, x and z
// are both the square root of 0.5; at the end the eye is on the x axis. The reverse brings it back
// to z 1.
TEST_F(IntervalActions, OrbitCameraTurnsTheEyeAboutTheVerticalAxis) {
    Node* n = node();
    auto* turn = OrbitCamera::create(0.1f, 1, 0, 0, 90, 0, 0);
    run(n, Sequence::createWithTwoActions(turn, turn->reverse()));
    advance(0.05, 0.05f);
    // A reference, so the later checks read the camera as it is after each further step.
    const Camera& cam = n->getCamera();
    EXPECT_NEAR(cam.eyeX, std::sqrt(0.5f), 1e-5);
    EXPECT_NEAR(cam.eyeY, 0, 1e-5);
    EXPECT_NEAR(cam.eyeZ, std::sqrt(0.5f), 1e-5);
    EXPECT_TRUE(cam.isDirty);
    advance(0.05, 0.05f);
    EXPECT_NEAR(cam.eyeX, 1, 1e-5);
    EXPECT_NEAR(cam.eyeZ, 0, 1e-5);
    advance(0.1, 0.05f);
    EXPECT_NEAR(cam.eyeX, 0, 1e-5);
    EXPECT_NEAR(cam.eyeZ, 1, 1e-5);
}

TEST_F(IntervalActions, OrbitCameraRadiusAndAngleXAroundTheCentre) {
    Node* n = node();
    // The orbit is laid around the camera's centre. With the eye on the y axis its own x offset is
    // 0, so the 10 read at the end comes from the centre alone.
    n->getCamera().centerX = 10;
    // Angle Z 90 and angle X 90 put the eye on the y axis; the radius grows 2 -> 4.
    run(n, OrbitCamera::create(1, 2, 2, 90, 0, 0, 90));
    advance(1, 0.25f);
    const Camera& cam = n->getCamera();
    EXPECT_NEAR(cam.eyeX, 10, 1e-4);
    EXPECT_NEAR(cam.eyeY, 4, 1e-4);
    EXPECT_NEAR(cam.eyeZ, 0, 1e-4);
}

} // namespace
