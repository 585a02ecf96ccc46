#pragma once
// Runs finite actions together; it lasts as long as the longest. A shorter
// child ends at its own duration and is stopped then.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/actions/Action.h"

namespace engine {

class Array;

class Spawn : public ActionInterval {
public:
    // Null entries are skipped with a log line; null when nothing is left.
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    // Entries of the array that are not finite actions are skipped.
    static Spawn* create(const Array* actions);
    static Spawn* createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second);
    ~Spawn() override;

    Spawn* clone() const override;
    // Each child reversed, a shorter one delayed so that it ends where it
    // started; null when a child has no reverse.
    Spawn* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

    std::size_t getActionCount() const { return m_children.size(); }
    FiniteTimeAction* getActionAt(std::size_t i) const {
        return i < m_children.size() ? m_children[i].action : nullptr;
    }

protected:
    Spawn() = default;
    bool initWithActions(const std::vector<FiniteTimeAction*>& actions);

    struct Child {
        FiniteTimeAction* action;  // retained
        bool running;
    };
    std::vector<Child> m_children;
};

} // namespace engine
