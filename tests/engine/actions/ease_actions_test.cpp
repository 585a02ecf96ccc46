/*
 * Checks the easing actions against curve values worked out separately here. Each row of
 * curveCases() names an easing, builds it around any inner action and lists sample points; the
 * EaseCurve test runs once per row. The plain tests after it cover what single samples don't show:
 * overshoot between the ends, reversal, and easing a whole sequence. Positions stand in for eased
 * time, since the inner moves are linear.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <typeinfo>
#include <vector>

#include "ActionTestSupport.h"
#include "engine/actions/Actions.h"

using namespace engine;
using engine::testing::ActionTest;

namespace {

using EaseActions = ActionTest;

// One row of the curve table. The wrapper is a function rather than a ready action because the
// test needs a fresh easing for every sample.
struct CurveCase {
    std::string name;
    std::function<ActionEase*(ActionInterval*)> wrap;
    std::vector<std::pair<float, float>> samples;  // (t, eased t)
};

class EaseCurve : public ActionTest, public ::testing::WithParamInterface<CurveCase> {};

constexpr double kPi = std::numbers::pi;

// The reference curve for the three bounce easings. Neighbouring arcs meet at 1, so a sample at
// 1/2.75 gives 1 whichever side rounding puts it on. For t = 0.5 the second arc applies: 7.5625 x
// (0.5 - 0.5455)^2 + 0.75 = 0.765625.
double bounce(double t) {
    // Four arcs, the first reaching 1 at t = 1/2.75.
    const double k = 7.5625;
    if (t < 1 / 2.75) return k * t * t;
    if (t < 2 / 2.75) return k * (t - 1.5 / 2.75) * (t - 1.5 / 2.75) + 0.75;
    if (t < 2.5 / 2.75) return k * (t - 2.25 / 2.75) * (t - 2.25 / 2.75) + 0.9375;
    return k * (t - 2.625 / 2.75) * (t - 2.625 / 2.75) + 0.984375;
}

// Expected values are computed in double and narrowed once here, which keeps their error far below
// the test's tolerance of 2e-5.
float f(double v) { return static_cast<float>(v); }

// The in-out rows are mostly half-scale copies of the in and out curves: EaseInOut with rate 2 at
// t = 0.25 gives 0.5^2 / 2 = 0.125. For the elastic rows the sine is shifted by a quarter of the
// period, 0.1 for a period of 0.4 and 0.075 for 0.3.
std::vector<CurveCase> curveCases() {
    // Sets how far the back curves swing past their ends. EaseBackIn at t = 0.5 gives 0.25 x
    // (2.70158 x 0.5 - 1.70158), about -0.088, so the node is then behind its start.
    const double s = 1.70158;
    return {
        {"EaseIn", [](ActionInterval* a) { return EaseIn::create(a, 3); }, {{0.5f, 0.125f}, {0.2f, 0.008f}}},
        {"EaseOut", [](ActionInterval* a) { return EaseOut::create(a, 3); }, {{0.5f, 0.875f}, {0.8f, 0.992f}}},
        {"EaseInOut", [](ActionInterval* a) { return EaseInOut::create(a, 2); },
         {{0.25f, 0.125f}, {0.5f, 0.5f}, {0.75f, 0.875f}}},
        {"EaseSineIn", [](ActionInterval* a) { return EaseSineIn::create(a); }, {{0.5f, f(1 - std::cos(kPi / 4))}}},
        {"EaseSineOut", [](ActionInterval* a) { return EaseSineOut::create(a); }, {{0.5f, f(std::sin(kPi / 4))}}},
        {"EaseSineInOut", [](ActionInterval* a) { return EaseSineInOut::create(a); },
         {{0.25f, f((1 - std::cos(kPi / 4)) / 2)}, {0.5f, 0.5f}}},
        {"EaseExponentialIn", [](ActionInterval* a) { return EaseExponentialIn::create(a); },
         {{0.5f, f(std::pow(2, -5))}, {0.9f, 0.5f}}},
        {"EaseExponentialOut", [](ActionInterval* a) { return EaseExponentialOut::create(a); },
         {{0.1f, 0.5f}, {0.5f, f(1 - std::pow(2, -5))}}},
        {"EaseExponentialInOut", [](ActionInterval* a) { return EaseExponentialInOut::create(a); },
         {{0.25f, f(0.5 * std::pow(2, -5))}, {0.5f, 0.5f}, {0.75f, f(1 - 0.5 * std::pow(2, -5))}}},
        {"EaseBounceOut", [](ActionInterval* a) { return EaseBounceOut::create(a); },
         {{1 / 2.75f, 1.0f}, {0.5f, f(bounce(0.5))}, {0.9f, f(bounce(0.9))}}},
        {"EaseBounceIn", [](ActionInterval* a) { return EaseBounceIn::create(a); },
         {{0.1f, f(1 - bounce(0.9))}, {0.5f, f(1 - bounce(0.5))}}},
        {"EaseBounceInOut", [](ActionInterval* a) { return EaseBounceInOut::create(a); },
         {{0.25f, f(0.5 * (1 - bounce(0.5)))}, {0.75f, f(0.5 * bounce(0.5) + 0.5)}}},
        // Back pulls behind the start before it goes.
        {"EaseBackIn", [](ActionInterval* a) { return EaseBackIn::create(a); },
         {{0.2f, f(0.04 * ((s + 1) * 0.2 - s))}, {0.5f, f(0.25 * ((s + 1) * 0.5 - s))}}},
        {"EaseBackOut", [](ActionInterval* a) { return EaseBackOut::create(a); },
         {{0.8f, f(0.04 * ((s + 1) * -0.2 + s) + 1)}}},
        {"EaseBackInOut", [](ActionInterval* a) { return EaseBackInOut::create(a); }, {{0.5f, 0.5f}}},
        {"EaseElasticOut", [](ActionInterval* a) { return EaseElasticOut::create(a, 0.4f); },
         {{0.3f, f(std::pow(2, -3) * std::sin((0.3 - 0.1) * 2 * kPi / 0.4) + 1)}}},
        {"EaseElasticIn", [](ActionInterval* a) { return EaseElasticIn::create(a); },
         {{0.7f, f(-std::pow(2, -3) * std::sin((-0.3 - 0.075) * 2 * kPi / 0.3))}}},
        {"EaseElasticInOut", [](ActionInterval* a) { return EaseElasticInOut::create(a); }, {{0.5f, 0.5f}}},
    };
}

// The inner action is a MoveTo from 0 to 1000 over 1 s, so x / 1000 is the
// eased time it was handed.
TEST_P(EaseCurve, EasedTimeAtSamplesAndExactEnds) {
    const CurveCase& c = GetParam();
    for (auto [t, expected] : c.samples) {
        // A new node and action for each sample, so every run starts from 0 and reaches t in a
        // single step without adding up rounding errors.
        Node* n = node();
        run(n, c.wrap(MoveTo::create(1, Point(1000, 0))));
        advance(t, t);  // one step to t
        EXPECT_NEAR(n->getPositionX() / 1000, expected, 2e-5) << "t " << t;
        // The second step covers exactly what is left of the 1 s.
        advance(1 - t, 1 - t);
        EXPECT_EQ(n->getPositionX(), 1000);  // the end is exact
        EXPECT_EQ(n->numberOfRunningActions(), 0u);
    }
    // Wraps a MoveBy this time, because a MoveTo has no reverse and would make the last check
    // fail.
    ActionEase* e = c.wrap(MoveBy::create(1, Point(1, 0)));
    EXPECT_FLOAT_EQ(e->getDuration(), 1);
    ActionEase* copy = e->clone();
    // Compares the objects' dynamic types: a clone that fell back to a base easing would lose its
    // curve.
    EXPECT_EQ(typeid(*copy), typeid(*e));
    EXPECT_NE(e->reverse(), nullptr);
}

// The row's name becomes part of the test's name, so names in the table must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Actions, EaseCurve, ::testing::ValuesIn(curveCases()),
                         [](const auto& info) { return info.param.name; });

// The highest point lies somewhere inside the run, so the position is sampled after each of the 60
// frames. EaseBackOut peaks about 10 percent past the end, near 110, which clears the limit of
// 105. Both must still finish on exactly 100.
TEST_F(EaseActions, ElasticAndBackOvershootTheEnd) {
    Node* a = node();
    Node* b = node();
    run(a, EaseElasticOut::create(MoveTo::create(1, Point(100, 0))));
    run(b, EaseBackOut::create(MoveTo::create(1, Point(100, 0))));
    float maxA = 0, maxB = 0;
    for (int i = 0; i < 60; ++i) {
        mgr->update(kFrame);
        maxA = std::max(maxA, a->getPositionX());
        maxB = std::max(maxB, b->getPositionX());
    }
    EXPECT_GT(maxA, 110);
    EXPECT_GT(maxB, 105);
    EXPECT_EQ(a->getPositionX(), 100);
    EXPECT_EQ(b->getPositionX(), 100);
}

// Reversing swaps an in curve for the out curve of the same rate and reverses the inner action
// too; an in-out curve keeps its type. If the inner action can't be reversed, as with MoveTo, the
// result is null, so callers have to check it.
TEST_F(EaseActions, ReverseMirrorsTheCurveAndReversesTheInnerAction) {
    auto* in = EaseIn::create(MoveBy::create(1, Point(10, 0)), 3);
    auto* back = dynamic_cast<EaseOut*>(in->reverse());
    ASSERT_NE(back, nullptr);
    EXPECT_FLOAT_EQ(back->getRate(), 3);
    EXPECT_NE(dynamic_cast<EaseSineOut*>(EaseSineIn::create(DelayTime::create(1))->reverse()), nullptr);
    EXPECT_NE(dynamic_cast<EaseBounceIn*>(EaseBounceOut::create(DelayTime::create(1))->reverse()), nullptr);
    EXPECT_NE(dynamic_cast<EaseElasticInOut*>(EaseElasticInOut::create(DelayTime::create(1))->reverse()), nullptr);
    EXPECT_EQ(EaseIn::create(MoveTo::create(1, Point()), 2)->reverse(), nullptr);
    EXPECT_EQ(EaseIn::create(nullptr, 2), nullptr);

    Node* n = node();
    // Out and back in 2 s: the checks fall at the middle of each half and at the end, where the
    // node is at its start again.
    run(n, Sequence::createWithTwoActions(in, back));
    advance(0.5);
    EXPECT_NEAR(n->getPositionX(), 1.25f, 1e-3);  // 10 x 0.5^3
    advance(1);
    EXPECT_NEAR(n->getPositionX(), 10 * (1 - 0.875f), 1e-3);  // coming back: (1 - (1 - 0.5)^3)
    advance(0.5);
    EXPECT_NEAR(n->getPositionX(), 0, 1e-4);
}

// The easing stretches over the sequence as a whole, not over each child. The sequence lasts 2 s,
// since Place takes no time, and the curve passes through 0.5 at half time, so after 1 s the first
// move is done and the second has barely begun. The close tolerance allows for rounding to either
// side of that point. At the end Place must still run, although no time is left for it.
TEST_F(EaseActions, EasedSequenceRunsEveryChildAndEndsOnTheLast) {
    Node* n = node();
    run(n, EaseExponentialInOut::create(Sequence::create(
               {MoveTo::create(1, Point(10, 0)), MoveTo::create(1, Point(10, 10)), Place::create(Point(3, 3))})));
    advance(1);
    EXPECT_NEAR(n->getPositionX(), 10, 1e-4);
    EXPECT_NEAR(n->getPositionY(), 0, 1e-4);
    advance(1);
    EXPECT_EQ(n->getPosition(), Point(3, 3));
}

} // namespace
