/*
 * Checks who hears a posted notification, in what order, and what happens when handlers change the
 * observer list or destroy objects in the middle of a post. Listeners write to one shared journal
 * when called and when destroyed, so a single comparison covers order, skipped observers and
 * lifetimes. Listeners on the stack are removed from the centre before their test ends, so that it
 * keeps no pointer to a dead object; nodes are dropped by the centre when they are destroyed.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Values.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/NodeDestructionHooks.h"
#include "engine/platform/NotificationCenter.h"

using namespace engine;

namespace {

// Global because listener destructors write to it too; SetUp empties it before each test.
std::vector<std::string> g_journal;

// Journals its name, plus the text when the posted object is a String, and then runs the optional
// action. The entry comes first, so whatever the action causes appears after it.
class Listener : public Ref {
public:
    explicit Listener(std::string name) : m_name(std::move(name)) {}
    ~Listener() override { g_journal.push_back("~" + m_name); }
    void onNote(Ref* object) {
        // A null object gives a null result here, so a post without an object journals the name
        // alone.
        auto* s = dynamic_cast<String*>(object);
        g_journal.push_back(m_name + (s ? ":" + s->getString() : ""));
        if (action) action(object);
    }
    void onOther(Ref*) { g_journal.push_back(m_name + "-other"); }
    std::function<void(Ref*)> action;

private:
    std::string m_name;
};

class NotificationCenterTest : public ::testing::Test {
protected:
    // The test world gives each test a fresh centre.
    void SetUp() override { g_journal.clear(); }
    NotificationCenter* nc() { return NotificationCenter::getInstance(); }
    void observe(Listener& l, const std::string& name, Ref* filter = nullptr) {
        nc()->addObserver(&l, callfuncO_selector(Listener::onNote), name, filter);
    }
};

TEST_F(NotificationCenterTest, PostsReachObserversInOrderHonouringFiltersAndIgnoringDuplicates) {
    Listener a("a"), b("b"), c("c"), d("d");
    String* x = String::create("x");
    String* y = String::create("y");
    observe(a, "MSG");
    observe(b, "MSG", x);
    observe(c, "MSG");
    observe(d, "OTHER");
    // Selector and filter both differ from the first registration, yet target and name alone
    // decide. The journal therefore shows a once per post and no a-other, and a still hears posts
    // with x.
    nc()->addObserver(&a, callfuncO_selector(Listener::onOther), "MSG", y); // duplicate (a, MSG)
    EXPECT_TRUE(nc()->isObserving(&b, "MSG"));
    EXPECT_FALSE(nc()->isObserving(&d, "MSG"));

    std::vector<std::string> posts;
    // The post observer is told of each post, even NOBODY, which has no listeners. The cast is
    // unchecked, which works because this test posts only strings.
    nc()->setPostObserver([&](const std::string& name, Ref* obj) {
        posts.push_back(name + (obj ? "/" + static_cast<String*>(obj)->getString() : ""));
    });

    nc()->postNotification("MSG");
    EXPECT_EQ(g_journal, (std::vector<std::string>{"a", "c"})) << "a filtered observer skips posts without object";
    g_journal.clear();
    nc()->postNotification("MSG", x);
    EXPECT_EQ(g_journal, (std::vector<std::string>{"a:x", "b:x", "c:x"}));
    g_journal.clear();
    nc()->postNotification("MSG", y);
    EXPECT_EQ(g_journal, (std::vector<std::string>{"a:y", "c:y"}));
    g_journal.clear();
    nc()->postNotification("NOBODY");
    EXPECT_TRUE(g_journal.empty());
    EXPECT_EQ(posts, (std::vector<std::string>{"MSG", "MSG/x", "MSG/y", "NOBODY"}));

    nc()->removeObserver(&a, "MSG");
    nc()->removeObserver(&a, "MSG"); // gone already: nothing happens
    nc()->postNotification("MSG", x);
    EXPECT_EQ(g_journal, (std::vector<std::string>{"b:x", "c:x"}));
    // The return value is the number of registrations removed, so the second call for d gives 0.
    EXPECT_EQ(nc()->removeAllObservers(&b), 1);
    EXPECT_EQ(nc()->removeAllObservers(&c), 1);
    EXPECT_EQ(nc()->removeAllObservers(&d), 1);
    EXPECT_EQ(nc()->removeAllObservers(&d), 0);
}

TEST_F(NotificationCenterTest, ObserversRemovedOrAddedDuringAPostFollowTheSnapshot) {
    Listener a("a"), b("b"), c("c"), late("late");
    auto* self = new Listener("self"); // only reference: released by its own handler
    observe(a, "MSG");
    observe(*self, "MSG");
    observe(b, "MSG");
    observe(c, "MSG");
    // This action is stored inside the object it releases. If the centre did not hold self during
    // the call, the lambda would be destroyed while still running.
    self->action = [&](Ref*) {
        nc()->removeAllObservers(self);
        self->release(); // the centre holds it until the handler returns
        g_journal.push_back("self still alive");
    };
    a.action = [&](Ref*) {
        nc()->removeObserver(&c, "MSG"); // a later observer: skipped in this post
        observe(late, "MSG");            // added now: heard from the next post on
    };

    nc()->postNotification("MSG");
    // a runs first, removes c and adds late. self then drops its own reference, but its destructor
    // entry comes only after its handler has finished. b follows, c is skipped, and late has to
    // wait for the next post.
    EXPECT_EQ(g_journal, (std::vector<std::string>{"a", "self", "self still alive", "~self", "b"}));
    g_journal.clear();
    a.action = nullptr;
    nc()->postNotification("MSG");
    EXPECT_EQ(g_journal, (std::vector<std::string>{"a", "b", "late"}));
    nc()->removeAllObservers(&a);
    nc()->removeAllObservers(&b);
    nc()->removeAllObservers(&late);
}

TEST_F(NotificationCenterTest, PostedObjectStaysAliveForEveryObserver) {
    Listener a("a"), b("b");
    String* payload = String::create("12");
    // create leaves the string to the autorelease pool. Retaining it before the drain keeps it
    // alive with exactly one reference, which a's handler then gives up.
    payload->retain();
    AutoreleasePool::getInstance()->drain(); // our reference is now the only one
    a.action = [&](Ref* obj) { obj->release(); };
    observe(a, "MSG");
    observe(b, "MSG");
    // Counted after both listeners and the payload exist, so the only expected change is the
    // payload's destruction.
    long live = Ref::liveCount();
    nc()->postNotification("MSG", payload);
    // b still reads the text although a released the last outside reference, so the centre must
    // hold the object for the whole post.
    EXPECT_EQ(g_journal, (std::vector<std::string>{"a:12", "b:12"}));
    EXPECT_EQ(Ref::liveCount(), live - 1) << "released when the post ends";
    nc()->removeAllObservers(&a);
    nc()->removeAllObservers(&b);
}

TEST_F(NotificationCenterTest, NestedPostsAndRemovalOfAllDuringAPost) {
    Listener a("a"), b("b");
    observe(a, "OUTER");
    observe(b, "OUTER");
    observe(b, "INNER");
    a.action = [&](Ref*) {
        nc()->postNotification("INNER");
        nc()->removeAllObservers(&b);
    };
    nc()->postNotification("OUTER");
    // The single b comes from the INNER post made inside a's handler. By the time OUTER reaches b,
    // its registrations are gone.
    EXPECT_EQ(g_journal, (std::vector<std::string>{"a", "b"}));
    nc()->removeAllObservers(&a);
}

// A node that observes and never removes itself.
class NodeListener : public Node {
public:
    void onNote(Ref*) { g_journal.push_back("node"); }
};

// a is registered before the node, so during the MSG post its action destroys the node just before
// the node's turn. The later OTHER post shows that the second registration went as well, not only
// the one being posted.
TEST_F(NotificationCenterTest, ADestroyedNodeHearsNothingMore) {
    Listener a("a");
    observe(a, "MSG");
    auto* node = new NodeListener();
    nc()->addObserver(node, callfuncO_selector(NodeListener::onNote), "MSG");
    nc()->addObserver(node, callfuncO_selector(NodeListener::onNote), "OTHER");
    // Destroyed by an observer before it, during the post: skipped.
    a.action = [&](Ref*) {
        // Clearing the pointer keeps a second run of this action from releasing the node again.
        if (node) node->release();
        node = nullptr;
    };
    nc()->postNotification("MSG");
    nc()->postNotification("OTHER");
    EXPECT_EQ(g_journal, std::vector<std::string>{"a"});
    EXPECT_EQ(nc()->removeAllObservers(&a), 1);

    // A fresh centre watches nodes once; a dropped one no longer does.
    const std::size_t hooks = NodeDestructionHooks::count();
    NotificationCenter::destroyInstance();
    EXPECT_EQ(NodeDestructionHooks::count(), hooks - 1);
    // Called only for its side effect: asking for the instance creates a new centre, which
    // registers its hook again.
    nc();
    EXPECT_EQ(NodeDestructionHooks::count(), hooks);
}

} // namespace
