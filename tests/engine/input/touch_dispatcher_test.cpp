/*
 * Checks who hears a touch, in what order, and what happens when delegates come and go while one
 * is being dispatched. Recorders write each call to a shared event list, and a test compares that
 * list with the expected one after a press, move, release or cancel. Targeted delegates are asked
 * one by one and hear the later phases of a touch they claimed, while standard delegates get what
 * was not swallowed, as a group. The onBegan hook is how a test changes registrations in the
 * middle of a dispatch. The dispatcher belongs to the shared director, so each test opens a
 * Harness first to start with no delegates.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchDelegate.h"
#include "engine/input/TouchDispatcher.h"
#include "support/Harness.h"

using namespace engine;
using testsupport::Harness;

namespace {

using Events = std::vector<std::string>;

// Logs "name.phase" for a targeted call and "name.phase[count]" for a standard one, so the event
// list also shows which route a touch took. Objects autorelease themselves on construction: the
// pool holds them until it is drained, and a registration holds them from then on.
class Recorder : public Ref, public TouchDelegate {
public:
    Recorder(std::string name, Events* events, bool claims) : name(std::move(name)), events(events), claims(claims) {
        autorelease();
    }
    bool onTouchBegan(Touch*) override {
        events->push_back(name + ".began");
        // Runs after the call is logged and before the claim is returned, so a delegate may
        // unregister itself here and still answer.
        if (onBegan) onBegan();
        return claims;
    }
    void onTouchMoved(Touch*) override { events->push_back(name + ".moved"); }
    void onTouchEnded(Touch*) override { events->push_back(name + ".ended"); }
    void onTouchCancelled(Touch*) override { events->push_back(name + ".cancelled"); }
    void onTouchesBegan(const std::vector<Touch*>& t) override { standard("began", t); }
    void onTouchesMoved(const std::vector<Touch*>& t) override { standard("moved", t); }
    void onTouchesEnded(const std::vector<Touch*>& t) override { standard("ended", t); }
    void onTouchesCancelled(const std::vector<Touch*>& t) override { standard("cancelled", t); }

    std::string name;
    Events* events;
    bool claims;
    std::function<void()> onBegan;

private:
    void standard(const char* phase, const std::vector<Touch*>& t) {
        events->push_back(name + "." + phase + "[" + std::to_string(t.size()) + "]");
    }
};

struct DelegateSetup {
    std::string name;
    bool targeted;
    int priority;
    bool swallows;
    bool claims;
};

struct OrderCase {
    const char* title;
    std::vector<DelegateSetup> delegates;  // in registration order
    Events expected;              // press, move, release
};

TouchDispatcher* dispatcher() { return Director::getInstance()->getTouchDispatcher(); }

// The pointer stays usable while the delegate is registered or the pool has not been drained.
// Registration order matters, because it decides between equal priorities.
Recorder* add(const DelegateSetup& s, Events* ev) {
    auto* r = new Recorder(s.name, ev, s.claims);
    if (s.targeted) {
        dispatcher()->addTargetedDelegate(r, s.priority, s.swallows);
    } else {
        dispatcher()->addStandardDelegate(r, s.priority);
    }
    return r;
}

} // namespace

TEST(TouchDispatcher, OrderTable) {
    // Lower numbers are asked first, and among equal ones the newest. In the swallowing row, A at
    // -1 claims the touch and keeps it, so B at 0 is not asked. S gets nothing either: its -100
    // ranks it only among the standard delegates, which come after all the targeted ones.
    const std::vector<OrderCase> cases = {
        {"lower numbers first",
         {{"A", true, 0, false, true}, {"B", true, -10, false, true}, {"C", true, 10, false, true}},
         {"B.began", "A.began", "C.began", "B.moved", "A.moved", "C.moved", "B.ended", "A.ended", "C.ended"}},
        {"equal priority: registered last is asked first",
         {{"A", true, 0, false, true}, {"B", true, 0, false, true}, {"C", true, 0, false, true}},
         {"C.began", "B.began", "A.began", "C.moved", "B.moved", "A.moved", "C.ended", "B.ended", "A.ended"}},
        {"a swallowing claim stops the touch for later delegates",
         {{"A", true, -1, true, true}, {"B", true, 0, false, true}, {"S", false, -100, false, false}},
         {"A.began", "A.moved", "A.ended"}},
        {"a swallowing delegate that does not claim lets the touch pass",
         {{"A", true, -1, true, false}, {"B", true, 0, false, true}},
         {"A.began", "B.began", "B.moved", "B.ended"}},
        {"moved and ended go to claimers only",
         {{"A", true, 0, false, false}, {"B", true, 1, false, true}, {"C", true, 2, false, false}},
         {"A.began", "B.began", "C.began", "B.moved", "B.ended"}},
        {"INT_MIN and INT_MAX order without overflow",
         {{"Max", true, INT_MAX, false, true}, {"Min", true, INT_MIN, false, true}, {"Zero", true, 0, false, true},
          {"Min2", true, INT_MIN, false, true}},
         {"Min2.began", "Min.began", "Zero.began", "Max.began", "Min2.moved", "Min.moved", "Zero.moved",
          "Max.moved", "Min2.ended", "Min.ended", "Zero.ended", "Max.ended"}},
        {"standard delegates come after targeted ones whatever their priority",
         {{"S", false, -1000, false, false}, {"T", true, 0, false, true}},
         {"T.began", "S.began[1]", "T.moved", "S.moved[1]", "T.ended", "S.ended[1]"}},
        {"standard delegates in priority order, equal ones newest first",
         {{"S1", false, 5, false, false}, {"S2", false, -5, false, false}, {"S3", false, 5, false, false}},
         {"S2.began[1]", "S3.began[1]", "S1.began[1]", "S2.moved[1]", "S3.moved[1]", "S1.moved[1]",
          "S2.ended[1]", "S3.ended[1]", "S1.ended[1]"}},
        {"a swallowing claim hides the touch from standard delegates",
         {{"S", false, 0, false, false}, {"T", true, 0, true, true}},
         {"T.began", "T.moved", "T.ended"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        // A new world for each row, so that the delegates of the row before are gone from the
        // shared dispatcher.
        Harness h;
        Events ev;
        for (const auto& s : c.delegates) add(s, &ev);
        int id = h.press(Point(10, 10));
        h.move(id, Point(12, 10));
        h.release(id);
        EXPECT_EQ(ev, c.expected);
    }
}

TEST(TouchDispatcher, CancelGoesToClaimersAndClearsClaims) {
    Harness h;
    Events ev;
    add({"A", true, 0, false, true}, &ev);
    add({"B", true, 1, false, false}, &ev);
    int id = h.press(Point(5, 5));
    // B was asked but did not claim the touch, so the cancel goes to A alone.
    h.cancel(id);
    EXPECT_EQ(ev, (Events{"A.began", "B.began", "A.cancelled"}));
    ev.clear();
    h.move(id, Point(6, 6));  // the finger is gone: nothing
    EXPECT_TRUE(ev.empty());
}

TEST(TouchDispatcher, RemovalDuringDispatchStopsCallsAtOnceAndAppliesAfter) {
    Harness h;
    Events ev;
    Recorder* a = add({"A", true, 0, false, true}, &ev);
    Recorder* b = add({"B", true, 1, false, true}, &ev);
    // A at 0 is asked before B at 1, so B is removed while its turn is still to come. It must not
    // be called, even though it was registered when the press arrived.
    a->onBegan = [b] {
        dispatcher()->removeDelegate(b);
        EXPECT_TRUE(dispatcher()->isDispatching());
    };
    int id = h.press(Point(1, 1));
    h.release(id);
    EXPECT_EQ(ev, (Events{"A.began", "A.ended"}));
    EXPECT_FALSE(dispatcher()->isRegistered(b));
    EXPECT_TRUE(dispatcher()->isRegistered(a));
}

TEST(TouchDispatcher, DelegateRemovingItselfAtBeganStillSwallows) {
    Harness h;
    Events ev;
    Recorder* a = add({"A", true, 0, true, true}, &ev);
    add({"B", true, 1, false, true}, &ev);
    // The claim returned after the removal still counts, and A swallows, so B is not asked. A
    // itself is no longer registered and gets no ended.
    a->onBegan = [a] { dispatcher()->removeDelegate(a); };
    h.release(h.press(Point(1, 1)));
    EXPECT_EQ(ev, (Events{"A.began"}));
}

TEST(TouchDispatcher, RegistrationDuringDispatchTakesEffectAfter) {
    Harness h;
    Events ev;
    Recorder* a = add({"A", true, 0, false, true}, &ev);
    // Not registered yet, so until the hook adds it only the autorelease pool holds it.
    auto* c = new Recorder("C", &ev, true);
    a->onBegan = [c] { dispatcher()->addTargetedDelegate(c, -100, false); };
    int id = h.press(Point(1, 1));
    EXPECT_EQ(ev, (Events{"A.began"}));
    // The press has returned by now, so the registration that was put off has been applied.
    EXPECT_TRUE(dispatcher()->isRegistered(c));
    h.release(id);  // C did not claim this touch
    EXPECT_EQ(ev, (Events{"A.began", "A.ended"}));
    ev.clear();
    a->onBegan = nullptr;
    h.release(h.press(Point(1, 1)));
    // At -100 C comes before A, but only from the second press on.
    EXPECT_EQ(ev, (Events{"C.began", "A.began", "C.ended", "A.ended"}));
}

TEST(TouchDispatcher, RemoveThenAddDuringDispatchReRegistersAfter) {
    Harness h;
    Events ev;
    Recorder* a = add({"A", true, 0, false, true}, &ev);
    Recorder* b = add({"B", true, 5, false, true}, &ev);
    // The removal silences B for the touch under way, and the add that follows must not bring it
    // back for that touch. Once the dispatch is over, B is registered again with the new priority.
    a->onBegan = [b] {
        dispatcher()->removeDelegate(b);
        dispatcher()->addTargetedDelegate(b, -5, false);
    };
    h.release(h.press(Point(1, 1)));
    EXPECT_EQ(ev, (Events{"A.began", "A.ended"}));
    ASSERT_TRUE(dispatcher()->registrationOf(b));
    EXPECT_EQ(dispatcher()->registrationOf(b)->priority, -5);
}

TEST(TouchDispatcher, RepeatedRegistrationIgnored) {
    Harness h;
    Events ev;
    Recorder* a = add({"A", true, 3, false, true}, &ev);
    // Neither repeated call may change anything, not the priority, the swallowing flag or the
    // switch to standard. The first registration stays until it is removed.
    dispatcher()->addTargetedDelegate(a, -3, true);
    dispatcher()->addStandardDelegate(a, 0);
    EXPECT_EQ(dispatcher()->delegateCount(), 1u);
    auto reg = dispatcher()->registrationOf(a);
    ASSERT_TRUE(reg);
    EXPECT_TRUE(reg->targeted);
    EXPECT_EQ(reg->priority, 3);
    EXPECT_FALSE(reg->swallowsTouches);
    h.release(h.press(Point(1, 1)));
    EXPECT_EQ(ev, (Events{"A.began", "A.ended"}));
}

TEST(TouchDispatcher, SetPriorityMovesDelegateAsIfRegisteredNow) {
    Harness h;
    Events ev;
    Recorder* a = add({"A", true, 0, false, true}, &ev);
    add({"B", true, 0, false, true}, &ev);
    add({"C", true, -1, false, true}, &ev);
    // The move counts as a new registration, so A wins the tie with C at -1. B stays at 0 and is
    // now last.
    dispatcher()->setPriority(-1, a);  // now newest at -1: before C
    h.release(h.press(Point(1, 1)));
    EXPECT_EQ(ev, (Events{"A.began", "C.began", "B.began", "A.ended", "C.ended", "B.ended"}));
}

TEST(TouchDispatcher, DelegateRetainedWhileRegistered) {
    Harness h;
    Events ev;
    // Taken before the delegate exists, so the count has to come back to it after removal.
    long before = Ref::liveCount();
    Recorder* a = add({"A", true, 0, false, true}, &ev);
    AutoreleasePool::getInstance()->drain();  // only the dispatcher holds it
    EXPECT_EQ(a->retainCount(), 1u);
    // No dispatch is running, so the removal takes effect at once and frees the delegate.
    dispatcher()->removeDelegate(a);
    EXPECT_EQ(Ref::liveCount(), before);
}

TEST(TouchDispatcher, TwoFingersStandardGetsTheUnswallowedOnes) {
    Harness h;
    Events ev;
    // Claims only the first finger it is offered, swallowing it.
    struct First : Recorder {
        using Recorder::Recorder;
        int seen = 0;
        bool onTouchBegan(Touch* t) override {
            // Called for its log entry; the claim it returns is dropped in favour of the one
            // below.
            Recorder::onTouchBegan(t);
            // True for the first call, when seen is 0, and false from then on.
            return seen++ == 0;
        }
    };
    auto* f = new First("T", &ev, true);
    dispatcher()->addTargetedDelegate(f, 0, true);
    add({"S", false, 0, false, false}, &ev);
    int ids[2] = {1, 2};
    Point pts[2] = {Point(1, 1), Point(50, 50)};
    // Both fingers arrive in one call, so the standard delegate gets them as one group. Finger 1
    // is claimed and swallowed by T, which leaves finger 2 alone for S: a group of 1, not 2. At
    // the end, T hears of finger 1 and S of finger 2.
    h.view()->handleTouchesInPoints(TouchPhase::Began, 2, ids, pts);
    h.view()->handleTouchesInPoints(TouchPhase::Ended, 2, ids, pts);
    EXPECT_EQ(ev, (Events{"T.began", "T.began", "S.began[1]", "T.ended", "S.ended[1]"}));
}

namespace {

// The default arguments let a table row give just the delegate when it neither removes nor adds
// anything.
struct ClosingSetup {
    ClosingSetup(DelegateSetup d, std::vector<std::string> removes = {}, bool adds = false)
        : delegate(std::move(d)), removesAtBegan(std::move(removes)), addsAtBegan(adds) {}
    DelegateSetup delegate;
    std::vector<std::string> removesAtBegan;  // names it removes when it is asked
    bool addsAtBegan;                         // registers "New" (-100, swallowing, claiming)
};

struct ClosingCase {
    const char* title;
    std::vector<ClosingSetup> delegates;  // in registration order
    Events expected;                      // press, move, release
};

} // namespace

// A press that closes a screen ends there: what lay below the closed screen
// hears nothing of that touch, standard delegates included.
TEST(TouchDispatcher, PressThatRemovesASwallowerStopsThere) {
    // In the first row, newest first means Close, then Layer, then Under. Close removes Layer, a
    // swallower whose turn had not come, so the touch stops there and neither Under nor S hears
    // it. Close has removed itself too, so it gets no moved or ended. Position matters: where
    // Dialog at -1 was asked before Button and did not claim, removing it lets the touch go on to
    // Under.
    const std::vector<ClosingCase> cases = {
        {"a swallowing layer removed by its close button above it",
         {{{"Under", true, 0, false, true}}, {{"S", false, 0, false, false}},
          {{"Layer", true, 0, true, true}}, {{"Close", true, 0, false, true}, {"Layer", "Close"}}},
         {"Close.began"}},
        {"a close button over the head bar's avatar",
         {{{"Avatar", true, 0, false, true}}, {{"Layer", true, 0, true, true}},
          {{"Close", true, 0, false, true}, {"Layer", "Close"}}},
         {"Close.began"}},
        {"two stacked screens with a close button at the same point",
         {{{"Layer1", true, 0, true, true}}, {{"Close1", true, 0, false, true}, {"Layer1", "Close1"}},
          {{"Layer2", true, 0, true, true}}, {{"Close2", true, 0, false, true}, {"Layer2", "Close2"}}},
         {"Close2.began"}},
        {"a non-swallowing row under a closing dialog",
         {{{"Row", true, 0, false, true}}, {{"S", false, 0, false, false}},
          {{"Dialog", true, -1, true, true}}, {{"DialogClose", true, -1, false, true}, {"Dialog", "DialogClose"}}},
         {"DialogClose.began"}},
        {"a menu item under a closing screen",
         {{{"Menu", true, -1, true, true}}, {{"Layer", true, -2, true, true}},
          {{"Close", true, -2, false, true}, {"Layer", "Close"}}},
         {"Close.began"}},
        {"the button that closes only its layer keeps its own touch",
         {{{"Under", true, 0, false, true}}, {{"Layer", true, 0, true, true}},
          {{"Button", true, 0, false, true}, {"Layer"}}},
         {"Button.began", "Button.moved", "Button.ended"}},
        {"a handler added during the dispatch misses the touch under way",
         {{{"A", true, 0, false, true}, {}, true}},
         {"A.began", "A.moved", "A.ended"}},
        {"a swallower already passed over still lets the touch on",
         {{{"Under", true, 1, false, true}}, {{"Dialog", true, -1, true, false}},
          {{"Button", true, 0, false, true}, {"Dialog"}}},
         {"Dialog.began", "Button.began", "Under.began", "Button.moved", "Under.moved", "Button.ended",
          "Under.ended"}},
        {"a non-swallowing handler removed lets the touch on",
         {{{"Under", true, 0, false, true}}, {{"Row", true, 0, false, true}},
          {{"Button", true, 0, false, true}, {"Row"}}},
         {"Button.began", "Under.began", "Button.moved", "Under.moved", "Button.ended", "Under.ended"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        Harness h;
        Events ev;
        std::map<std::string, Recorder*> byName;
        // All delegates are registered before any hook is set, so a row can name one that comes
        // later in the list. Names must be unique within a row, as they are the map keys.
        for (const auto& s : c.delegates) byName[s.delegate.name] = add(s.delegate, &ev);
        for (const auto& s : c.delegates) {
            Recorder* r = byName[s.delegate.name];
            std::vector<Recorder*> gone;
            // at() throws on a name that is missing from the row, so a typing mistake does not
            // pass as a null delegate.
            for (const auto& n : s.removesAtBegan) gone.push_back(byName.at(n));
            const bool adds = s.addsAtBegan;
            // gone and adds are copied because they go out of scope before the press runs the
            // hook. ev can be held by reference, since it lasts until the end of the row.
            r->onBegan = [gone, adds, &ev] {
                for (Recorder* g : gone) dispatcher()->removeDelegate(g);
                // At -100 and swallowing, "New" would take the whole touch if it joined at once.
                // Its absence from the expected events shows that it did not.
                if (adds) dispatcher()->addTargetedDelegate(new Recorder("New", &ev, true), -100, true);
            };
        }
        int id = h.press(Point(10, 10));
        h.move(id, Point(12, 10));
        h.release(id);
        EXPECT_EQ(ev, c.expected);
    }
}

TEST(TouchDispatcher, TheNextPressAfterAClosingPressReachesTheScreenBelow) {
    Harness h;
    Events ev;
    // Registered first at the same priority, so it is asked last, after Close and Layer.
    Recorder* under = add({"Under", true, 0, false, true}, &ev);
    Recorder* layer = add({"Layer", true, 0, true, true}, &ev);
    Recorder* close = add({"Close", true, 0, false, true}, &ev);
    close->onBegan = [layer, close] {
        dispatcher()->removeDelegate(layer);
        dispatcher()->removeDelegate(close);
    };
    // Close is asked first and removes both Layer and itself. Layer was a swallower still waiting
    // for its turn, so this touch ends before Under.
    h.release(h.press(Point(10, 10)));
    // Only Under is registered now, so the same point reaches it. Stopping the first touch must
    // leave nothing behind that blocks the next.
    h.release(h.press(Point(10, 10)));
    EXPECT_EQ(ev, (Events{"Close.began", "Under.began", "Under.ended"}));
    EXPECT_TRUE(dispatcher()->isRegistered(under));
}
