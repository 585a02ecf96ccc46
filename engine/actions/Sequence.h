#pragma once
// Runs finite actions one after another. Each child starts when the one
// before it has ended, so a "By" child starts from where the previous child
// left the target. Instant children run at their moment once: two call
// actions at the head both run in the first step, in order; a call action
// after a 1 s delay runs once the second has passed.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/actions/Action.h"

namespace engine {

class Array;

class Sequence : public ActionInterval {
public:
    // Null entries are skipped with a log line; null when nothing is left.
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    // Entries of the array that are not finite actions are skipped.
    static Sequence* create(const Array* actions);
    static Sequence* createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second);
    ~Sequence() override;

    Sequence* clone() const override;
    // The reversed children in reverse order; null when a child has no reverse.
    Sequence* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

    std::size_t getActionCount() const { return m_children.size(); }
    FiniteTimeAction* getActionAt(std::size_t i) const {
        return i < m_children.size() ? m_children[i].action : nullptr;
    }

protected:
    Sequence() = default;
    bool initWithActions(const std::vector<FiniteTimeAction*>& actions);

    enum class ChildState : uint8_t { Waiting, Running, Finished };
    struct Child {
        FiniteTimeAction* action;  // retained
        float start;
        float end;
        ChildState state;
    };
    std::vector<Child> m_children;
};

} // namespace engine
