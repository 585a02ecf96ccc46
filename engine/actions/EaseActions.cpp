/*
 * Bends the time of an inner interval action along a curve. ActionEase starts and stops the inner
 * action with itself and, on update, passes it the value of the subclass's ease(). The In and Out
 * curves mirror each other, and the InOut ones join two half-size copies at t = 0.5. Creating
 * retains the inner action, cloning clones it, and reversing pairs its reverse with the mirrored
 * curve.
 */
#include "engine/actions/EaseActions.h"

#include <cmath>
#include <numbers>

#include "engine/actions/ActionUtil.h"

namespace engine {

using action_util::autoreleased;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// With this value the back curve dips to about -0.1, a tenth of the way, near t = 0.42.
constexpr float kBackOvershoot = 1.70158f;

// Four arcs of one parabola. As 7.5625 is 2.75 squared, the first reaches 1 at t = 1/2.75. Each
// later arc shifts t to its own centre and adds its lowest value, so that neighbours meet at 1.
// For t = 0.5 the second arc gives 7.5625 * 0.04545² + 0.75, about 0.766.
float bounceOut(float t) {
    if (t < 1 / 2.75f) return 7.5625f * t * t;
    if (t < 2 / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

// A sine under an envelope that grows from 2^-10 to 1. The quarter-period shift s puts the sine at
// -1 when t = 1, so the result there is 1. The period is a divisor and must not be 0.
float elasticIn(float t, float period) {
    const float s = period / 4;
    const float u = t - 1;
    return -std::pow(2.0f, 10 * u) * std::sin((u - s) * 2 * kPi / period);
}

// The mirror of elasticIn: at t = 0 the sine is -1, giving 0, and the swings around 1 then shrink
// to 2^-10.
float elasticOut(float t, float period) {
    const float s = period / 4;
    return std::pow(2.0f, -10 * t) * std::sin((t - s) * 2 * kPi / period) + 1;
}

// Negative while t < s / (s + 1), and 1 at t = 1 for any s.
float backIn(float t, float s) { return t * t * ((s + 1) * t - s); }

// Equals 1 - backIn(1 - t, s), so it passes 1 by as much as backIn dips below 0.
float backOut(float t, float s) {
    const float u = t - 1;
    return u * u * ((s + 1) * u + s) + 1;
}

} // namespace

// --- ActionEase ---------------------------------------------------------------

ActionEase::~ActionEase() { safeRelease(m_inner); }

// False for a null action, with nothing retained; the create functions then return null.
bool ActionEase::initWithAction(ActionInterval* action) {
    if (!action) return false;
    action->retain();
    m_inner = action;
    return initWithDuration(action->getDuration());
}

// The inner action gets the same node but is driven from update() here, not by a manager of its
// own.
void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_inner->startWithTarget(target);
}

void ActionEase::stop() {
    // Stops the inner action only if this one has a target, tested before the base class stops.
    if (m_target) m_inner->stop();
    ActionInterval::stop();
}

// Times outside 0..1 are clamped, so an ease inside an overshooting ease does not pass the
// overshoot on. Exponential curves need the exact ends: their formulas miss them by 2^-10, about
// 0.001.
void ActionEase::update(float t) {
    if (!m_target) return;
    // The ends are exact whatever rounding the curve has.
    m_inner->update(t <= 0 ? 0.0f : t >= 1 ? 1.0f : ease(t));
}

// --- the curves ---------------------------------------------------------------

float EaseIn::ease(float t) const { return std::pow(t, m_rate); }
// At rate 2, t = 0.25 gives 1 - 0.75² = 0.4375, where EaseIn gives 0.0625.
float EaseOut::ease(float t) const { return 1 - std::pow(1 - t, m_rate); }
// Each half runs the curve at double speed and half height; both give 0.5 in the middle. At rate
// 2, t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
float EaseInOut::ease(float t) const {
    if (t < 0.5f) return 0.5f * std::pow(2 * t, m_rate);
    return 1 - 0.5f * std::pow(2 - 2 * t, m_rate);
}

float EaseSineIn::ease(float t) const { return 1 - std::cos(t * kPi / 2); }
float EaseSineOut::ease(float t) const { return std::sin(t * kPi / 2); }
// Half a cosine wave, flat at both ends: t = 0.25 gives about 0.146.
float EaseSineInOut::ease(float t) const { return 0.5f * (1 - std::cos(t * kPi)); }

// Halfway through it has reached only 2^-5, about 0.031.
float EaseExponentialIn::ease(float t) const { return std::pow(2.0f, 10 * (t - 1)); }
float EaseExponentialOut::ease(float t) const { return 1 - std::pow(2.0f, -10 * t); }
float EaseExponentialInOut::ease(float t) const {
    // The exponent runs from -10 to 0 over this half, so it ends at 0.5, where the other half
    // begins.
    if (t < 0.5f) return 0.5f * std::pow(2.0f, 10 * (2 * t - 1));
    return 0.5f * (2 - std::pow(2.0f, -10 * (2 * t - 1)));
}

float EaseBounceIn::ease(float t) const { return 1 - bounceOut(1 - t); }
float EaseBounceOut::ease(float t) const { return bounceOut(t); }
float EaseBounceInOut::ease(float t) const {
    // t = 0.25 becomes bounceOut(0.5), about 0.766, and so 0.117.
    if (t < 0.5f) return 0.5f * (1 - bounceOut(1 - 2 * t));
    return 0.5f * bounceOut(2 * t - 1) + 0.5f;
}

float EaseBackIn::ease(float t) const { return backIn(t, kBackOvershoot); }
float EaseBackOut::ease(float t) const { return backOut(t, kBackOvershoot); }
float EaseBackInOut::ease(float t) const {
    // Halving the height would also halve the dip, to about 0.05; the larger s brings it back to
    // about 0.1.
    const float s = kBackOvershoot * 1.525f;
    if (t < 0.5f) return 0.5f * backIn(2 * t, s);
    return 0.5f * backOut(2 * t - 1, s) + 0.5f;
}

float EaseElasticIn::ease(float t) const { return elasticIn(t, m_period); }
float EaseElasticOut::ease(float t) const { return elasticOut(t, m_period); }
// As each half runs at double speed, a swing lasts half of m_period here, 0.15 of the whole time
// for a period of 0.3.
float EaseElasticInOut::ease(float t) const {
    if (t < 0.5f) return 0.5f * elasticIn(2 * t, m_period);
    return 0.5f * elasticOut(2 * t - 1, m_period) + 0.5f;
}

// --- create, clone, reverse -----------------------------------------------------

EaseIn* EaseIn::create(ActionInterval* action, float rate) {
    auto* e = new EaseIn();
    e->m_rate = rate;
    // When initWithAction() fails, autoreleased() deletes the wrapper and returns null. The
    // creates below work the same way.
    return autoreleased(e, e->initWithAction(action));
}
// The inner action is cloned too, because it holds running state that two wrappers must not share.
EaseIn* EaseIn::clone() const { return create(m_inner->clone(), m_rate); }
// Going back along the same path needs 1 - ease(1 - t), which is EaseOut at the same rate. At rate
// 2, the forward action passes 0.0625 at t = 0.25; the reversed one is at 0.9375 at t = 0.75, the
// same point.
ActionEase* EaseIn::reverse() const { return reversedAs<EaseOut>(m_rate); }

EaseOut* EaseOut::create(ActionInterval* action, float rate) {
    auto* e = new EaseOut();
    e->m_rate = rate;
    return autoreleased(e, e->initWithAction(action));
}
EaseOut* EaseOut::clone() const { return create(m_inner->clone(), m_rate); }
ActionEase* EaseOut::reverse() const { return reversedAs<EaseIn>(m_rate); }

EaseInOut* EaseInOut::create(ActionInterval* action, float rate) {
    auto* e = new EaseInOut();
    e->m_rate = rate;
    return autoreleased(e, e->initWithAction(action));
}
EaseInOut* EaseInOut::clone() const { return create(m_inner->clone(), m_rate); }
// The curve is symmetric about its middle, so it is its own mirror and only the inner action is
// reversed.
ActionEase* EaseInOut::reverse() const { return reversedAs<EaseInOut>(m_rate); }

EaseSineIn* EaseSineIn::create(ActionInterval* action) {
    auto* e = new EaseSineIn();
    return autoreleased(e, e->initWithAction(action));
}
EaseSineIn* EaseSineIn::clone() const { return create(m_inner->clone()); }
// The sine pair needs no parameter, so the class alone selects the mirror.
ActionEase* EaseSineIn::reverse() const { return reversedAs<EaseSineOut>(); }

EaseSineOut* EaseSineOut::create(ActionInterval* action) {
    auto* e = new EaseSineOut();
    return autoreleased(e, e->initWithAction(action));
}
EaseSineOut* EaseSineOut::clone() const { return create(m_inner->clone()); }
ActionEase* EaseSineOut::reverse() const { return reversedAs<EaseSineIn>(); }

EaseSineInOut* EaseSineInOut::create(ActionInterval* action) {
    auto* e = new EaseSineInOut();
    return autoreleased(e, e->initWithAction(action));
}
EaseSineInOut* EaseSineInOut::clone() const { return create(m_inner->clone()); }
ActionEase* EaseSineInOut::reverse() const { return reversedAs<EaseSineInOut>(); }

EaseExponentialIn* EaseExponentialIn::create(ActionInterval* action) {
    auto* e = new EaseExponentialIn();
    return autoreleased(e, e->initWithAction(action));
}
EaseExponentialIn* EaseExponentialIn::clone() const { return create(m_inner->clone()); }
ActionEase* EaseExponentialIn::reverse() const { return reversedAs<EaseExponentialOut>(); }

EaseExponentialOut* EaseExponentialOut::create(ActionInterval* action) {
    auto* e = new EaseExponentialOut();
    return autoreleased(e, e->initWithAction(action));
}
EaseExponentialOut* EaseExponentialOut::clone() const { return create(m_inner->clone()); }
ActionEase* EaseExponentialOut::reverse() const { return reversedAs<EaseExponentialIn>(); }

EaseExponentialInOut* EaseExponentialInOut::create(ActionInterval* action) {
    auto* e = new EaseExponentialInOut();
    return autoreleased(e, e->initWithAction(action));
}
EaseExponentialInOut* EaseExponentialInOut::clone() const { return create(m_inner->clone()); }
// The two halves mirror each other, so the class stays the same.
ActionEase* EaseExponentialInOut::reverse() const { return reversedAs<EaseExponentialInOut>(); }

EaseBounceIn* EaseBounceIn::create(ActionInterval* action) {
    auto* e = new EaseBounceIn();
    return autoreleased(e, e->initWithAction(action));
}
EaseBounceIn* EaseBounceIn::clone() const { return create(m_inner->clone()); }
// EaseBounceIn is defined as the mirror of bounceOut, so the bounces come at the end of the
// reversed run.
ActionEase* EaseBounceIn::reverse() const { return reversedAs<EaseBounceOut>(); }

EaseBounceOut* EaseBounceOut::create(ActionInterval* action) {
    auto* e = new EaseBounceOut();
    return autoreleased(e, e->initWithAction(action));
}
EaseBounceOut* EaseBounceOut::clone() const { return create(m_inner->clone()); }
ActionEase* EaseBounceOut::reverse() const { return reversedAs<EaseBounceIn>(); }

EaseBounceInOut* EaseBounceInOut::create(ActionInterval* action) {
    auto* e = new EaseBounceInOut();
    return autoreleased(e, e->initWithAction(action));
}
EaseBounceInOut* EaseBounceInOut::clone() const { return create(m_inner->clone()); }
ActionEase* EaseBounceInOut::reverse() const { return reversedAs<EaseBounceInOut>(); }

EaseBackIn* EaseBackIn::create(ActionInterval* action) {
    auto* e = new EaseBackIn();
    return autoreleased(e, e->initWithAction(action));
}
EaseBackIn* EaseBackIn::clone() const { return create(m_inner->clone()); }
// The pull back before the start becomes an overshoot past it on the way back.
ActionEase* EaseBackIn::reverse() const { return reversedAs<EaseBackOut>(); }

EaseBackOut* EaseBackOut::create(ActionInterval* action) {
    auto* e = new EaseBackOut();
    return autoreleased(e, e->initWithAction(action));
}
EaseBackOut* EaseBackOut::clone() const { return create(m_inner->clone()); }
ActionEase* EaseBackOut::reverse() const { return reversedAs<EaseBackIn>(); }

EaseBackInOut* EaseBackInOut::create(ActionInterval* action) {
    auto* e = new EaseBackInOut();
    return autoreleased(e, e->initWithAction(action));
}
EaseBackInOut* EaseBackInOut::clone() const { return create(m_inner->clone()); }
ActionEase* EaseBackInOut::reverse() const { return reversedAs<EaseBackInOut>(); }

EaseElasticIn* EaseElasticIn::create(ActionInterval* action, float period) {
    auto* e = new EaseElasticIn();
    // Zero, negative and NaN periods fall back to 0.3, which keeps the division in the spring
    // curves valid.
    e->m_period = period > 0 ? period : 0.3f;
    return autoreleased(e, e->initWithAction(action));
}
EaseElasticIn* EaseElasticIn::clone() const { return create(m_inner->clone(), m_period); }
// The period goes along, so the swings keep their width in the mirrored curve.
ActionEase* EaseElasticIn::reverse() const { return reversedAs<EaseElasticOut>(m_period); }

EaseElasticOut* EaseElasticOut::create(ActionInterval* action, float period) {
    auto* e = new EaseElasticOut();
    e->m_period = period > 0 ? period : 0.3f;
    return autoreleased(e, e->initWithAction(action));
}
EaseElasticOut* EaseElasticOut::clone() const { return create(m_inner->clone(), m_period); }
ActionEase* EaseElasticOut::reverse() const { return reversedAs<EaseElasticIn>(m_period); }

EaseElasticInOut* EaseElasticInOut::create(ActionInterval* action, float period) {
    auto* e = new EaseElasticInOut();
    // Applied before the period is halved in effect by ease(), so the same default swings twice as
    // fast here.
    e->m_period = period > 0 ? period : 0.3f;
    return autoreleased(e, e->initWithAction(action));
}
EaseElasticInOut* EaseElasticInOut::clone() const { return create(m_inner->clone(), m_period); }
ActionEase* EaseElasticInOut::reverse() const { return reversedAs<EaseElasticInOut>(m_period); }

} // namespace engine
