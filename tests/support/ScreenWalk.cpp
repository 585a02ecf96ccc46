/*
 * Drives the game by touches and checks what each step leaves behind. A Tap only describes its
 * target; the node is looked up in the live scene when ScreenWalk::tap() needs it. A tap that
 * succeeds has ended in settle(), which ticks until link, server and toasts are quiet, so a shot
 * or request list taken next does not catch a reply half way. shot() flattens the scene tree into
 * a list in draw order, and runRoute() compares the lists from before the taps and after the
 * close.
 */
#include "support/ScreenWalk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <ostream>
#include <sstream>
#include <thread>

#include "GameHeadLayer.h"
#include "GameLayerManager.h"
#include "GameMainLayer.h"
#include "MainMenuLayer.h"
#include "base/GameBackLayer.h"
#include "base/GameLayer.h"
#include "socket/SocketDataAndLoad.h"
#include "support/NodeQuery.h"

using namespace std::chrono_literals;

namespace testsupport {

namespace {
const char* const kToastType = "GameMessBox";
}

// ---- Tap ----------------------------------------------------------------------------------

Tap Tap::at(float x, float y) {
    Tap t;
    t.m_kind = Kind::Point;
    t.m_point = engine::Point(x, y);
    std::ostringstream what;
    what << "(" << x << ", " << y << ")";
    t.m_what = what.str();
    return t;
}

Tap Tap::type(const std::string& typeName, int index) {
    Tap t;
    t.m_kind = Kind::Type;
    t.m_text = typeName;
    t.m_number = index;
    // Index 0 is left out of the description: the first node reads as the bare type name, the
    // third as the name with #2.
    t.m_what = typeName + (index ? "#" + std::to_string(index) : std::string());
    return t;
}

Tap Tap::text(const std::string& text) {
    Tap t;
    t.m_kind = Kind::Text;
    t.m_text = text;
    t.m_what = "\"" + text + "\"";
    return t;
}

Tap Tap::node(Finder finder, const std::string& what) {
    Tap t;
    t.m_kind = Kind::Finder;
    t.m_finder = std::move(finder);
    t.m_what = what;
    return t;
}

Tap Tap::drag(float fromX, float fromY, float toX, float toY) {
    // Starts as a point tap so that m_point and the "(x, y)" text are ready; the description then
    // reads like "drag (10, 20) to (10, 200)".
    Tap t = at(fromX, fromY);
    t.m_kind = Kind::Drag;
    t.m_to = engine::Point(toX, toY);
    std::ostringstream what;
    what << "drag " << t.m_what << " to (" << toX << ", " << toY << ")";
    t.m_what = what.str();
    return t;
}

Tap Tap::waitFor(const Tap& what) {
    Tap t;
    t.m_kind = Kind::Wait;
    // The awaited tap is copied to the heap because a Tap cannot contain itself by value; copies
    // of this Tap share it, which is fine as it is const.
    t.m_awaited = std::make_shared<const Tap>(what);
    t.m_what = "until " + what.describe() + " shows";
    return t;
}

Tap Tap::back() {
    Tap t;
    t.m_kind = Kind::Back;
    t.m_what = "back key";
    return t;
}

engine::Node* Tap::find(engine::Node* root) const {
    switch (m_kind) {
    case Kind::Wait:
        // An awaited point, drag or back key has no node, so such a wait can only time out.
        return m_awaited ? m_awaited->find(root) : nullptr;
    case Kind::Type: {
        std::vector<engine::Node*> all = findAllByType(root, m_text);
        if (all.empty()) return nullptr;
        if (m_number < 0) return all.back();
        return static_cast<std::size_t>(m_number) < all.size() ? all[static_cast<std::size_t>(m_number)] : nullptr;
    }
    case Kind::Text:
        return findByText(root, m_text);
    case Kind::Finder:
        return m_finder ? m_finder() : nullptr;
    case Kind::Point:
    case Kind::Back:
    case Kind::Drag:
        break;
    }
    return nullptr;
}

std::optional<engine::Point> Tap::point(engine::Node* root) const {
    if (m_kind == Kind::Back || m_kind == Kind::Wait) return std::nullopt;
    // Points and drags are used as given, without checking that anything lies there; only the node
    // kinds can come back missing.
    if (m_kind == Kind::Point || m_kind == Kind::Drag) return m_point;
    engine::Node* n = find(root);
    if (!n) return std::nullopt;
    return Harness::worldCentre(n);
}

// ---- SceneShot ------------------------------------------------------------------------------

std::string SceneShot::top() const {
    for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
        if (it->visible) return it->type;
    }
    return std::string();
}

std::vector<std::string> SceneShot::hiddenHolders() const {
    // A hidden screen under a shown one (a room while its formation shows)
    // gets nothing that the one over it swallows; one over the top does.
    std::vector<std::string> out;
    // Walks down from the last drawn layer and stops at the first visible one, inserting at the
    // front to keep draw order. With A, B(hidden), C, D(hidden), E(hidden) the result is D, E; B
    // lies under C and is not reported.
    for (auto it = layers.rbegin(); it != layers.rend() && !it->visible; ++it) out.insert(out.begin(), it->type);
    return out;
}

std::string SceneShot::describe() const {
    std::ostringstream out;
    out << "head " << (headShown ? (headCovered ? "covered" : "shown") : "hidden") << "; layers:";
    for (const Layer& l : layers) out << " " << l.type << (l.visible ? "" : "(hidden)");
    return out.str();
}

// ---- ScreenWalk ------------------------------------------------------------------------------

ScreenWalk::ScreenWalk(Harness& harness, FakeGameServer& server, Ticker tick, Unread unread)
    : m_harness(harness), m_server(server), m_tick(std::move(tick)), m_unread(std::move(unread)) {
    // Without an explicit mark(), requests count from the construction of the walk.
    mark();
}

engine::Node* ScreenWalk::root() const { return m_harness.scene(); }

bool ScreenWalk::tap(const Tap& target) {
    if (target.isWait()) {
        // A battle plays for a minute of game time at most.
        if (!waitFor([&] { return target.find(root()) != nullptr; }, 1200)) {
            ADD_FAILURE() << "never showed: " << target.describe() << "\n" << shot().describe();
            return false;
        }
        return settle();
    }
    // This frame runs before the target is looked up, so the point comes from the scene as it
    // stands after the frame.
    m_harness.stepFrames(1);
    if (target.isBack()) {
        m_harness.pressBack();
    } else {
        std::optional<engine::Point> p = target.point(root());
        if (!p) {
            ADD_FAILURE() << "nothing to tap: " << target.describe() << "\n" << shot().describe();
            return false;
        }
        if (target.isDrag()) {
            m_harness.drag(*p, target.dragEnd(), 8);
            m_harness.step(1.0f);
        } else {
            m_harness.tap(*p);
        }
    }
    m_harness.stepFrames(1);
    return settle();
}

bool ScreenWalk::settle(int maxTicks) {
    SocketDataAndLoad* link = SocketDataAndLoad::s_instance;
    // Baseline for the first round: a command that arrives during the first tick already counts as
    // activity.
    std::size_t seen = m_server.commands().size();
    int still = 0;
    for (int i = 0; i < maxTicks; ++i) {
        m_tick();
        // The tick moves the harness clock only; this pause gives the socket traffic real time to
        // get through.
        std::this_thread::sleep_for(2ms);
        const std::size_t now = m_server.commands().size();
        // With no link object the lock and queue count as idle; a locked id of -1 means no lock is
        // held.
        const bool linkIdle = (!link || (link->getLockedId() == -1 && link->getSendQueueLength() == 0)) &&
                              !(m_unread && m_unread());
        const bool toastUp = findByType(root(), kToastType) != nullptr;
        if (now == seen && linkIdle && !toastUp && m_server.waitIdle(0ms)) {
            // A few quiet ticks: replies written are read and dispatched.
            if (++still >= 3) return true;
        } else {
            // Any activity starts the count again, so the three quiet ticks must follow one
            // another.
            still = 0;
        }
        seen = now;
    }
    ADD_FAILURE() << "the link never settled (lock " << (link ? link->getLockedId() : -1) << ")";
    return false;
}

bool ScreenWalk::waitFor(const std::function<bool()>& pred, int maxTicks) {
    for (int i = 0; i < maxTicks; ++i) {
        // Tested before the first tick and once more after the last, so a condition that already
        // holds costs no tick, and one met by the final tick still counts.
        if (pred()) return true;
        m_tick();
        std::this_thread::sleep_for(2ms);
    }
    return pred();
}

namespace {

bool holdsTouches(const engine::TouchDispatcher* touches, const engine::Node* node) {
    auto* layer = dynamic_cast<const GameLayer*>(node);
    if (!layer) return false;
    // Only a targeted registration that swallows counts: other handlers let the touch go on to the
    // layers below.
    auto reg = touches->registrationOf(layer);
    return reg && reg->targeted && reg->swallowsTouches;
}

// A screen pushed on one of the stacks or put on the scene, whether it takes
// touches itself or leaves them to the one below (a sweep panel).
bool isStacked(const engine::Node* node, const engine::Node* scene) {
    const engine::Node* parent = node->getParent();
    if (!parent || !dynamic_cast<const GameLayer*>(node)) return false;
    // Only direct children of a stack count, except the GameMainLayer instance, which counts under
    // whatever parent it has. The parent is known to be non-null here, so a stack that does not
    // exist yet cannot match by both being null.
    return node == GameMainLayer::m_instance || parent == scene || parent == MainMenuLayer::existing() ||
           parent == GameLayerManager::getMainLayer();
}

void collectLayers(const engine::TouchDispatcher* touches, const engine::Node* scene, const engine::Node* node,
                   bool visible, std::vector<SceneShot::Layer>& out) {
    // The flag is passed by value down the tree, so a hidden parent hides its whole subtree
    // without touching its siblings.
    visible = visible && node->isVisible();
    // A toast passes by itself; it is not a screen.
    if (node->typeName() == kToastType) return;
    // A parent is added before its children and siblings follow in order, which gives the draw
    // order that top() and the covered test rely on. Hidden layers are kept and flagged, since
    // they may still hold touches.
    if (holdsTouches(touches, node) || isStacked(node, scene)) out.push_back({node, node->typeName(), visible});
    for (const engine::Node* c : node->getChildren()) collectLayers(touches, scene, c, visible, out);
}

} // namespace

SceneShot ScreenWalk::shot() const {
    SceneShot s;
    if (engine::Node* r = root()) collectLayers(m_harness.touchDispatcher(), r, r, true, s.layers);
    for (std::size_t i = 0; i < s.layers.size(); ++i) {
        // A layer is covered once any later visible one is a GameBackLayer. With a home screen, a
        // GameBackLayer page and a plain dialog over it, only the home screen is covered; the loop
        // stops at the first hit so that a later dialog does not reset the flag.
        for (std::size_t j = i + 1; j < s.layers.size() && !s.layers[i].covered; ++j) {
            s.layers[i].covered = s.layers[j].visible && dynamic_cast<const GameBackLayer*>(s.layers[j].node);
        }
    }
    GameHeadLayer* head = GameHeadLayer::m_instance;
    engine::Node* hub = head ? head->getParent() : nullptr;
    // Looks at the bar's own visible flag, not at its ancestors'. A bar without a parent counts as
    // hidden.
    s.headShown = hub && head->isVisible();
    if (hub) {
        // Children are in draw order: those after the bar are drawn over it.
        const std::vector<engine::Node*>& children = hub->getChildren();
        auto it = std::find(children.begin(), children.end(), head);
        // The search finds the bar, as these are its own parent's children, and the first step
        // skips it. Only siblings are tested, not pages deeper in the tree.
        for (++it; it != children.end(); ++it) {
            if ((*it)->isVisible() && dynamic_cast<GameBackLayer*>(*it)) s.headCovered = true;
        }
    }
    return s;
}

void ScreenWalk::mark() { m_mark = m_server.commands().size(); }

std::vector<ReceivedCommand> ScreenWalk::requestsSinceMark() const {
    // One local copy, so that both iterators below belong to the same vector even if the server
    // receives more meanwhile.
    std::vector<ReceivedCommand> all = m_server.commands();
    if (m_mark >= all.size()) return {};
    return std::vector<ReceivedCommand>(all.begin() + static_cast<std::ptrdiff_t>(m_mark), all.end());
}

std::vector<long long> ScreenWalk::requestIdsSinceMark() const {
    std::vector<long long> ids;
    for (const ReceivedCommand& c : requestsSinceMark()) ids.push_back(c.id);
    return ids;
}

// ---- routes ------------------------------------------------------------------------------------

void runRoute(ScreenWalk& walk, const Route& route) {
    SCOPED_TRACE(route.name);
    // Comes before the checks on the row, so a skipped row need not be complete. The gtest macros
    // here return from this function only, not from its caller.
    if (!route.skip.empty()) GTEST_SKIP() << route.skip;
    ASSERT_FALSE(route.taps.empty());
    ASSERT_GE(route.undoes, 1u);
    // Keeps the index into shots in range, since there is one shot for each tap.
    ASSERT_LE(route.undoes, route.taps.size());
    // What a partial close leaves decides the head bar: the row says it.
    ASSERT_TRUE(route.leaves.empty() || route.headAfter.has_value());
    // The scene before each tap.
    std::vector<SceneShot> shots;
    for (const Tap& t : route.taps) {
        shots.push_back(walk.shot());
        SCOPED_TRACE("tap " + t.describe());
        ASSERT_TRUE(walk.tap(t)) << walk.shot().describe();
    }
    // With three taps, undoes 1 picks shots[2], the scene before the third tap, and undoes 2 picks
    // shots[1]. A Tap::waitFor entry counts as a tap here.
    const SceneShot before = shots[shots.size() - route.undoes];
    const SceneShot open = walk.shot();
    // Stops the route on a mismatch, because the close would otherwise be aimed at a different
    // screen.
    ASSERT_EQ(open.top(), route.top) << open.describe();
    EXPECT_EQ(open.hiddenHolders(), std::vector<std::string>{}) << open.describe();

    // Set after the screen has opened and settled, so the requests that opening it sent are not
    // held against the close.
    walk.mark();
    SCOPED_TRACE("close " + route.close.describe());
    ASSERT_TRUE(walk.tap(route.close));
    const SceneShot after = walk.shot();
    if (route.leaves.empty()) {
        EXPECT_EQ(after.top(), before.top()) << after.describe();
        // Layers compare by node address, type and whether they are seen, so a screen that was
        // destroyed and built anew fails even when its type matches.
        EXPECT_TRUE(after.layers == before.layers)
            << "before: " << before.describe() << "\nafter:  " << after.describe();
    } else {
        EXPECT_EQ(after.top(), route.leaves) << after.describe();
        // Fewer layers alone would allow one to be swapped for another, so each remaining one must
        // also be a node that was open before the close.
        EXPECT_LT(after.layers.size(), open.layers.size()) << after.describe();
        for (const SceneShot::Layer& l : after.layers) {
            const bool wasOpen = std::any_of(open.layers.begin(), open.layers.end(),
                                             [&](const SceneShot::Layer& o) { return o.node == l.node; });
            EXPECT_TRUE(wasOpen) << "opened by the close: " << l.type;
        }
    }
    // A row's headAfter wins; otherwise the bar must be as it was in the earlier shot.
    EXPECT_EQ(after.headSeen(), route.headAfter.value_or(before.headSeen()))
        << "head bar after the close; before: " << before.describe() << "\nafter:  " << after.describe();
    std::vector<long long> sent = walk.requestIdsSinceMark();
    // Permitted ids are dropped however often they occur, and their absence is no failure;
    // whatever remains is reported by id.
    sent.erase(std::remove_if(sent.begin(), sent.end(),
                              [&](long long id) {
                                  return std::find(route.closeMaySend.begin(), route.closeMaySend.end(), id) !=
                                         route.closeMaySend.end();
                              }),
               sent.end());
    EXPECT_EQ(sent, std::vector<long long>{}) << "requests sent by the close";
}

void PrintTo(const Route& route, std::ostream* out) { *out << route.name; }

} // namespace testsupport
