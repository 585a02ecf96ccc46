/*
 * Drives a property of a node from a start value to an end value. create stores the parameters,
 * startWithTarget reads the start value from the node, and update computes the value for a
 * progress t, where 0 is the start and 1 the end. So startWithTarget has to run before update.
 * clone, and reverse where there is one, build fresh actions from the parameters alone, so start
 * values are not carried over. DelayTime changes nothing and only takes up time.
 */
#include "engine/actions/IntervalActions.h"

#include <cmath>

#include "engine/actions/ActionUtil.h"
#include "engine/nodes/Node.h"

namespace engine {

using action_util::autoreleased;
using action_util::lerp;
using action_util::toByte;

// --- MoveTo / MoveBy ----------------------------------------------------------

MoveTo* MoveTo::create(float duration, const Point& position) {
    auto* a = new MoveTo();
    a->initWithDuration(duration);
    a->m_end = position;
    return autoreleased(a);
}

MoveTo* MoveTo::clone() const { return create(m_duration, m_end); }

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Read here and not in create, so the move begins wherever the node is when the action starts.
    if (target) m_start = target->getPosition();
}

void MoveTo::update(float t) {
    if (!m_target) return;
    m_target->setPosition(Point(lerp(m_start.x, m_end.x, t), lerp(m_start.y, m_end.y, t)));
}

MoveBy* MoveBy::create(float duration, const Point& delta) {
    auto* a = new MoveBy();
    a->initWithDuration(duration);
    a->m_delta = delta;
    return autoreleased(a);
}

MoveBy* MoveBy::clone() const { return create(m_duration, m_delta); }

MoveBy* MoveBy::reverse() const { return create(m_duration, Point(-m_delta.x, -m_delta.y)); }

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) m_start = target->getPosition();
}

void MoveBy::update(float t) {
    if (!m_target) return;
    // Computed from the saved start, not added to the current position, so the size of the steps
    // does not matter: start 10, delta 40 and t 0.25 give 20.
    m_target->setPosition(Point(m_start.x + m_delta.x * t, m_start.y + m_delta.y * t));
}

// --- JumpBy / JumpTo ----------------------------------------------------------

bool JumpBy::initJump(float duration, const Point& delta, float height, int jumps) {
    initWithDuration(duration);
    m_delta = delta;
    m_height = height;
    // A count of 0 or less becomes 0; the phase in update is then 0 as well and the node moves in
    // a straight line.
    m_jumps = jumps > 0 ? jumps : 0;
    return true;
}

JumpBy* JumpBy::create(float duration, const Point& delta, float height, int jumps) {
    auto* a = new JumpBy();
    return autoreleased(a, a->initJump(duration, delta, height, jumps));
}

JumpBy* JumpBy::clone() const { return create(m_duration, m_delta, m_height, m_jumps); }

ActionInterval* JumpBy::reverse() const {
    // Only the travel is negated; the height stays, so the way back hops to the same side.
    return create(m_duration, Point(-m_delta.x, -m_delta.y), m_height, m_jumps);
}

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) m_start = target->getPosition();
}

void JumpBy::update(float t) {
    if (!m_target) return;
    // Each hop is the parabola 4h·f·(1 - f) over its share f of the time.
    float phase = t * static_cast<float>(m_jumps);
    // The fraction of the current hop. With 2 jumps, height 50 and t 0.25, phase and f are 0.5 and
    // hop is 50; at t 1 phase is 2, f is 0 and the node lands on start plus delta.
    float f = phase - std::floor(phase);
    float hop = m_height * 4 * f * (1 - f);
    m_target->setPosition(Point(m_start.x + m_delta.x * t, m_start.y + m_delta.y * t + hop));
}

JumpTo* JumpTo::create(float duration, const Point& position, float height, int jumps) {
    auto* a = new JumpTo();
    a->m_end = position;
    // The delta stays zero until startWithTarget knows the start position.
    return autoreleased(a, a->initJump(duration, Point(), height, jumps));
}

JumpTo* JumpTo::clone() const { return create(m_duration, m_end, m_height, m_jumps); }

void JumpTo::startWithTarget(Node* target) {
    JumpBy::startWithTarget(target);
    // Needs the m_start that JumpBy has just read; JumpBy::update then does the move. From x 10 to
    // x 110 the delta is 100.
    m_delta = m_end - m_start;
}

// --- ScaleTo / ScaleBy --------------------------------------------------------

ScaleTo* ScaleTo::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    auto* a = new ScaleTo();
    a->initWithDuration(duration);
    a->m_paramX = scaleX;
    a->m_paramY = scaleY;
    return autoreleased(a);
}

ScaleTo* ScaleTo::clone() const { return create(m_duration, m_paramX, m_paramY); }

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!target) return;
    m_startX = target->getScaleX();
    m_startY = target->getScaleY();
    // The parameters stay untouched because clone copies them, while ScaleBy replaces the end
    // values after this.
    m_endX = m_paramX;
    m_endY = m_paramY;
}

void ScaleTo::update(float t) {
    if (!m_target) return;
    float x = lerp(m_startX, m_endX, t);
    float y = lerp(m_startY, m_endY, t);
    if (x == y) {
        m_target->setScale(x);
    } else {
        m_target->setScaleX(x);
        m_target->setScaleY(y);
    }
}

ScaleBy* ScaleBy::create(float duration, float factor) { return create(duration, factor, factor); }

ScaleBy* ScaleBy::create(float duration, float factorX, float factorY) {
    auto* a = new ScaleBy();
    a->initWithDuration(duration);
    a->m_paramX = factorX;
    a->m_paramY = factorY;
    return autoreleased(a);
}

ScaleBy* ScaleBy::clone() const { return create(m_duration, m_paramX, m_paramY); }

ActionInterval* ScaleBy::reverse() const {
    // Guards the divisions below; a factor of 4 reverses to 0.25.
    if (m_paramX == 0 || m_paramY == 0) return nullptr;
    return create(m_duration, 1 / m_paramX, 1 / m_paramY);
}

void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    // Must follow ScaleTo::startWithTarget, which reads the start scale and sets the end to the
    // bare factor. Start 1.5 and factor 2 end at 3.
    m_endX = m_startX * m_paramX;
    m_endY = m_startY * m_paramY;
}

// --- RotateTo / RotateBy ------------------------------------------------------

RotateTo* RotateTo::create(float duration, float degrees) {
    auto* a = new RotateTo();
    a->initWithDuration(duration);
    a->m_end = degrees;
    return autoreleased(a);
}

RotateTo* RotateTo::clone() const { return create(m_duration, m_end); }

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!target) return;
    m_start = target->getRotation();
    // fmod keeps the sign and leaves less than a full turn either way; the two tests then bring it
    // into -180..180. From 350 to 10 the difference is -340, which becomes 20; from 0 to 270 it
    // becomes -90.
    float diff = std::fmod(m_end - m_start, 360.0f);
    if (diff > 180) diff -= 360;
    if (diff < -180) diff += 360;
    m_diff = diff;
}

// Going from 350 to 10, the angle climbs towards 370 and the last step sets 10, which looks the
// same.
void RotateTo::update(float t) {
    if (!m_target) return;
    // At the end the angle is the one asked for, not a turn away from it.
    m_target->setRotation(t == 1.0f ? m_end : m_start + m_diff * t);
}

RotateBy* RotateBy::create(float duration, float degrees) {
    auto* a = new RotateBy();
    a->initWithDuration(duration);
    a->m_delta = degrees;
    return autoreleased(a);
}

RotateBy* RotateBy::clone() const { return create(m_duration, m_delta); }

RotateBy* RotateBy::reverse() const { return create(m_duration, -m_delta); }

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) m_start = target->getRotation();
}

void RotateBy::update(float t) {
    // The delta is not shortened as in RotateTo, so 720 makes two full turns.
    if (m_target) m_target->setRotation(m_start + m_delta * t);
}

// --- fades --------------------------------------------------------------------

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    auto* a = new FadeTo();
    a->initWithDuration(duration);
    a->m_to = opacity;
    return autoreleased(a);
}

FadeTo* FadeTo::clone() const { return create(m_duration, m_to); }

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) m_from = target->getOpacity();
}

void FadeTo::update(float t) {
    if (m_target) m_target->setOpacity(toByte(lerp(m_from, m_to, t)));
}

FadeIn* FadeIn::create(float duration) {
    auto* a = new FadeIn();
    a->initWithDuration(duration);
    // Only the end is fixed here; FadeTo reads the start opacity and does the steps.
    a->m_to = 255;
    return autoreleased(a);
}

FadeIn* FadeIn::clone() const { return create(m_duration); }

// The reverse fades to 0, whatever opacity this action started from.
ActionInterval* FadeIn::reverse() const { return FadeOut::create(m_duration); }

FadeOut* FadeOut::create(float duration) {
    auto* a = new FadeOut();
    a->initWithDuration(duration);
    a->m_to = 0;
    return autoreleased(a);
}

FadeOut* FadeOut::clone() const { return create(m_duration); }

ActionInterval* FadeOut::reverse() const { return FadeIn::create(m_duration); }

// --- tints --------------------------------------------------------------------

TintTo* TintTo::create(float duration, uint8_t red, uint8_t green, uint8_t blue) {
    auto* a = new TintTo();
    a->initWithDuration(duration);
    a->m_to = Color3B(red, green, blue);
    return autoreleased(a);
}

TintTo* TintTo::clone() const { return create(m_duration, m_to.r, m_to.g, m_to.b); }

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) m_from = target->getColor();
}

void TintTo::update(float t) {
    if (!m_target) return;
    m_target->setColor(Color3B(toByte(lerp(m_from.r, m_to.r, t)), toByte(lerp(m_from.g, m_to.g, t)),
                               toByte(lerp(m_from.b, m_to.b, t))));
}

TintBy* TintBy::create(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue) {
    auto* a = new TintBy();
    a->initWithDuration(duration);
    a->m_dr = deltaRed;
    a->m_dg = deltaGreen;
    a->m_db = deltaBlue;
    return autoreleased(a);
}

TintBy* TintBy::clone() const { return create(m_duration, m_dr, m_dg, m_db); }

TintBy* TintBy::reverse() const {
    // Negating an int16_t yields an int, hence the casts back.
    return create(m_duration, static_cast<int16_t>(-m_dr), static_cast<int16_t>(-m_dg),
                  static_cast<int16_t>(-m_db));
}

void TintBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) m_from = target->getColor();
}

void TintBy::update(float t) {
    if (!m_target) return;
    // The sums are formed as floats because they can leave the byte range: 200 with a delta of 100
    // reaches 300 at t 1, and toByte brings it back to 255.
    m_target->setColor(Color3B(toByte(m_from.r + m_dr * t), toByte(m_from.g + m_dg * t),
                               toByte(m_from.b + m_db * t)));
}

// --- DelayTime ----------------------------------------------------------------

DelayTime* DelayTime::create(float duration) {
    auto* a = new DelayTime();
    a->initWithDuration(duration);
    return autoreleased(a);
}

DelayTime* DelayTime::clone() const { return create(m_duration); }

// Waiting has no direction, so the reverse is a delay of the same length.
DelayTime* DelayTime::reverse() const { return create(m_duration); }

} // namespace engine
