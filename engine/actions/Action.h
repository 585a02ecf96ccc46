#pragma once
// Base classes of actions. An action runs on one target node through the
// action manager; finite actions have a duration, interval actions map the
// elapsed time to update(t) with t in [0, 1].

#include "engine/base/Ref.h"

namespace engine {

class Node;

constexpr int kActionTagInvalid = -1;
// Time differences below this count as equal, so that durations computed in
// float and frames of 1/60 s meet where a timeline says they do.
constexpr float kActionTimeEpsilon = 1e-5f;

class Action : public Ref {
public:
    ~Action() override;
    // Copies with the same parameters, not started.
    virtual Action* clone() const = 0;
    virtual bool isDone() const;
    virtual void startWithTarget(Node* target);
    virtual void stop();
    // dt since the last step.
    virtual void step(float dt);
    // t in [0, 1] for finite actions.
    virtual void update(float t);

    Node* getTarget() const { return m_target; }
    void setTarget(Node* t) { m_target = t; }
    Node* getOriginalTarget() const { return m_originalTarget; }
    int getTag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

protected:
    Action() = default;
    // Not retained: the action manager keeps the target alive while it runs.
    Node* m_originalTarget = nullptr;
    Node* m_target = nullptr;
    int m_tag = kActionTagInvalid;
};

class FiniteTimeAction : public Action {
public:
    float getDuration() const { return m_duration; }
    void setDuration(float d) { m_duration = d; }
    FiniteTimeAction* clone() const override = 0;
    // The action that undoes this one, when it has one; null otherwise.
    virtual FiniteTimeAction* reverse() const = 0;

protected:
    float m_duration = 0;
};

class ActionInterval : public FiniteTimeAction {
public:
    float getElapsed() const { return m_elapsed; }
    bool isDone() const override;
    void step(float dt) override;
    void startWithTarget(Node* target) override;
    ActionInterval* clone() const override = 0;
    ActionInterval* reverse() const override = 0;

protected:
    // A negative or NaN duration counts as 0.
    bool initWithDuration(float d);
    // Fraction of the duration done, in [0, 1]; 1 for a zero duration.
    float progress() const;
    float m_elapsed = 0;
    // The first step advances the clock by its dt like every other step.
    bool m_firstTick = true;
    // Summed in double: 60 float steps of 1/60 s make exactly 1 s.
    double m_elapsedTime = 0;
};

class ActionInstant : public FiniteTimeAction {
public:
    bool isDone() const override { return true; }
    void step(float dt) override;
    ActionInstant* clone() const override = 0;
    ActionInstant* reverse() const override = 0;
};

} // namespace engine
