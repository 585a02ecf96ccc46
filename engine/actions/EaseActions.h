#pragma once
// Easing wrappers: an interval action whose time runs along a curve. The
// wrapper lasts as long as the inner action and hands it ease(t) in place of
// t; every curve starts at 0 and ends at exactly 1, and some overshoot in
// between (back, elastic). reverse() wraps the reversed inner action in the
// mirrored curve (In <-> Out; InOut stays) and is null when the inner action
// has no reverse.

#include "engine/actions/Action.h"

namespace engine {

class ActionEase : public ActionInterval {
public:
    ~ActionEase() override;
    ActionInterval* getInnerAction() const { return m_inner; }
    ActionEase* clone() const override = 0;
    ActionEase* reverse() const override = 0;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    // The curve, for t in (0, 1).
    virtual float ease(float t) const = 0;

protected:
    ActionEase() = default;
    bool initWithAction(ActionInterval* action);
    // The inner action reversed and eased by E (created with the reversed
    // action, then args); null when the inner action has no reverse.
    template <class E, class... Args>
    ActionEase* reversedAs(Args... args) const {
        ActionInterval* r = m_inner->reverse();
        return r ? E::create(r, args...) : nullptr;
    }
    ActionInterval* m_inner = nullptr;  // retained
};

// Curves with a rate (the power).
class EaseRateAction : public ActionEase {
public:
    float getRate() const { return m_rate; }

protected:
    float m_rate = 2;
};

// Spring curves with a period (0.3 by default: smaller swings faster).
class EaseElastic : public ActionEase {
public:
    float getPeriod() const { return m_period; }

protected:
    float m_period = 0.3f;
};

// t^rate.
class EaseIn : public EaseRateAction {
public:
    static EaseIn* create(ActionInterval* action, float rate);
    EaseIn* clone() const override;
    ActionEase* reverse() const override;
    float ease(float t) const override;

protected:
    EaseIn() = default;
};

// 1 - (1 - t)^rate, the mirror of EaseIn.
class EaseOut : public EaseRateAction {
public:
    static EaseOut* create(ActionInterval* action, float rate);
    EaseOut* clone() const override;
    ActionEase* reverse() const override;
    float ease(float t) const override;

protected:
    EaseOut() = default;
};

// EaseIn to the middle, EaseOut after it.
class EaseInOut : public EaseRateAction {
public:
    static EaseInOut* create(ActionInterval* action, float rate);
    EaseInOut* clone() const override;
    ActionEase* reverse() const override;
    float ease(float t) const override;

protected:
    EaseInOut() = default;
};

// 1 - cos(t·π/2).
class EaseSineIn : public ActionEase {
public:
    static EaseSineIn* create(ActionInterval* action);
    EaseSineIn* clone() const override;
    ActionEase* reverse() const override;
    float ease(float t) const override;

protected:
    EaseSineIn() = default;
};

// sin(t·π/2).
class EaseSineOut : public ActionEase {
public:
    static EaseSineOut* create(ActionInterval* action);
    EaseSineOut* clone() const override;
    ActionEase* reverse() const override;
    float ease(float t) const override;

protected:
    EaseSineOut() = default;
};

// (1 - cos(t·π)) / 2.
class EaseSineInOut : public ActionEase {
public:
    static EaseSineInOut* create(ActionInterval* action);
    EaseSineInOut* clone() const override;
    ActionEase* reverse() const override;
    float ease(float t) const override;

protected:
    EaseSineInOut() = default;
};

// 2^(10(t - 1)).
class EaseExponentialIn : public ActionEase {
public:
    static EaseExponentialIn* create(ActionInterval* action);
    EaseExponentialIn* clone() const override;
    ActionEase* reverse() const override;
    float ease(float t) const override;

protected:
    EaseExponentialIn() = default;
};

// 1 - 2^(-10t).
class EaseExponentialOut : public ActionEase {
public:
    static EaseExponentialOut* create(ActionInterval* action);
    EaseExponentialOut* clone() const override;
    ActionEase* reverse() const override;
    float ease(float t) const override;

protected:
    EaseExponentialOut() = default;
};

// ExponentialIn to the middle, ExponentialOut after it.
class EaseExponentialInOut : public ActionEase {
public:
    static EaseExponentialInOut* create(ActionInterval* action);
    EaseExponentialInOut* clone() const override;
    ActionEase* reverse() const override;
    float ease(float t) const override;

protected:
    EaseExponentialInOut() = default;
};

// 1 - bounceOut(1 - t).
class EaseBounceIn : public ActionEase {
public:
    static EaseBounceIn* create(ActionInterval* action);
    EaseBounceIn* clone() const override;
    ActionEase* reverse() const override;
    float ease(float t) const override;

protected:
    EaseBounceIn() = default;
};

// A ball dropped on the end value, bouncing three times.
class EaseBounceOut : public ActionEase {
public:
    static EaseBounceOut* create(ActionInterval* action);
    EaseBounceOut* clone() const override;
    ActionEase* reverse() const override;
    float ease(float t) const override;

protected:
    EaseBounceOut() = default;
};

// BounceIn to the middle, BounceOut after it.
class EaseBounceInOut : public ActionEase {
public:
    static EaseBounceInOut* create(ActionInterval* action);
    EaseBounceInOut* clone() const override;
    ActionEase* reverse() const override;
    float ease(float t) const override;

protected:
    EaseBounceInOut() = default;
};

// t²((s + 1)t - s) with s = 1.70158: pulls back a little first.
class EaseBackIn : public ActionEase {
public:
    static EaseBackIn* create(ActionInterval* action);
    EaseBackIn* clone() const override;
    ActionEase* reverse() const override;
    float ease(float t) const override;

protected:
    EaseBackIn() = default;
};

// Overshoots the end a little, then settles.
class EaseBackOut : public ActionEase {
public:
    static EaseBackOut* create(ActionInterval* action);
    EaseBackOut* clone() const override;
    ActionEase* reverse() const override;
    float ease(float t) const override;

protected:
    EaseBackOut() = default;
};

// BackIn to the middle, BackOut after it (with s × 1.525).
class EaseBackInOut : public ActionEase {
public:
    static EaseBackInOut* create(ActionInterval* action);
    EaseBackInOut* clone() const override;
    ActionEase* reverse() const override;
    float ease(float t) const override;

protected:
    EaseBackInOut() = default;
};

// A spring that swings with growing amplitude before it leaves.
class EaseElasticIn : public EaseElastic {
public:
    static EaseElasticIn* create(ActionInterval* action, float period = 0.3f);
    EaseElasticIn* clone() const override;
    ActionEase* reverse() const override;
    float ease(float t) const override;

protected:
    EaseElasticIn() = default;
};

// A spring that overshoots the end and swings into it.
class EaseElasticOut : public EaseElastic {
public:
    static EaseElasticOut* create(ActionInterval* action, float period = 0.3f);
    EaseElasticOut* clone() const override;
    ActionEase* reverse() const override;
    float ease(float t) const override;

protected:
    EaseElasticOut() = default;
};

// ElasticIn to the middle, ElasticOut after it.
class EaseElasticInOut : public EaseElastic {
public:
    static EaseElasticInOut* create(ActionInterval* action, float period = 0.3f);
    EaseElasticInOut* clone() const override;
    ActionEase* reverse() const override;
    float ease(float t) const override;

protected:
    EaseElasticInOut() = default;
};

} // namespace engine
