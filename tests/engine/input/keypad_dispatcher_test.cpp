/*
 * Checks how key presses reach registered delegates: in registration order, each delegate once,
 * with changes made from inside a handler put off until the dispatch is over. A delegate logs its
 * calls to a shared list and can run a hook in the middle of a dispatch. The live object count
 * shows who is still holding the delegates.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/input/KeypadDelegate.h"
#include "engine/input/KeypadDispatcher.h"

using namespace engine;

namespace {
// The hook runs after the back key is logged, so a test can change the registrations while the
// dispatcher is still going through them.
class Keys : public Ref, public KeypadDelegate {
public:
    Keys(std::string n, std::vector<std::string>* ev) : name(std::move(n)), events(ev) {}
    void onKeyBack() override {
        events->push_back(name + ".back");
        if (hook) hook();
    }
    void onKeyMenu() override { events->push_back(name + ".menu"); }
    std::string name;
    std::vector<std::string>* events;
    std::function<void()> hook;
};
} // namespace

TEST(KeypadDispatcher, EveryDelegateInOrderWithDeferredChanges) {
    std::vector<std::string> ev;
    long before = Ref::liveCount();
    {
        KeypadDispatcher k;
        // False means that no delegate was there to take the key.
        EXPECT_FALSE(k.dispatchKey(KeypadKey::Back));
        auto* a = new Keys("a", &ev);
        auto* b = new Keys("b", &ev);
        auto* c = new Keys("c", &ev);
        k.addDelegate(a);
        k.addDelegate(b);
        k.addDelegate(a);  // repeated: ignored
        EXPECT_EQ(k.delegateCount(), 2u);
        // a removes b (no call for b this time) and adds c (calls from the next key on).
        a->hook = [&] {
            k.removeDelegate(b);
            k.addDelegate(c);
        };
        EXPECT_TRUE(k.dispatchKey(KeypadKey::Back));
        EXPECT_EQ(ev, (std::vector<std::string>{"a.back"}));
        a->hook = nullptr;
        ev.clear();
        k.dispatchKey(KeypadKey::Menu);
        EXPECT_EQ(ev, (std::vector<std::string>{"a.menu", "c.menu"}));
        // Retained while registered.
        a->release();
        b->release();
        c->release();
        // The dispatcher still holds a and c. Nothing holds b any more, since it was removed
        // during the back key and its creation reference has just gone.
        EXPECT_EQ(Ref::liveCount(), before + 2);
        k.removeAllDelegates();
    }
    EXPECT_EQ(Ref::liveCount(), before);
}
