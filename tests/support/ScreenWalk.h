#pragma once
// Walks across the game's screens as a player does: taps on nodes found by
// type, text or a getter, or on points, drags, or the back key; waits until
// the link and the scene are still; reads what is open and which requests
// the server received between two points.
//
//   ScreenWalk walk(harness(), server, [this] { tick(); });
//   ASSERT_TRUE(walk.tap(Tap::at(209.5f, 92)));       // then settles
//   EXPECT_EQ(walk.shot().top(), "BibleSettingLayer");
//   walk.mark();
//   walk.tap(Tap::at(8, 464));                         // its close button
//   EXPECT_TRUE(walk.requestsSinceMark().empty());
//
// A route table runs through runRoute (see Route): the taps that reach a
// screen, the screen expected on top, and the close that must give back
// the scene as it was before the last tap.

#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "support/FakeGameServer.h"
#include "support/Harness.h"

namespace engine {
class Node;
}

namespace testsupport {

// Where a tap lands.
class Tap {
public:
    using Finder = std::function<engine::Node*()>;

    // A point in design points.
    static Tap at(float x, float y);
    // The centre of the index-th node of this type (Node::typeName), in
    // draw order; the last one when index is -1.
    static Tap type(const std::string& typeName, int index = 0);
    // The centre of the node whose queryText() is exactly text; a label
    // on a button stands for the button.
    static Tap text(const std::string& text);
    // The centre of the node the finder returns (null: not found).
    static Tap node(Finder finder, const std::string& what);
    // The back key.
    static Tap back();
    // A drag from one point to another, then a second for the scroll to
    // come to rest.
    static Tap drag(float fromX, float fromY, float toX, float toY);
    // No touch: the walk waits until what `what` aims at is there (a battle
    // that plays to its result, say).
    static Tap waitFor(const Tap& what);

    bool isBack() const { return m_kind == Kind::Back; }
    bool isDrag() const { return m_kind == Kind::Drag; }
    bool isWait() const { return m_kind == Kind::Wait; }
    engine::Point dragEnd() const { return m_to; }
    // The node the tap aims at in the tree under root (null for a point, the
    // back key, or when nothing matches).
    engine::Node* find(engine::Node* root) const;
    // Where the finger goes down; nothing when the node is missing or for
    // the back key.
    std::optional<engine::Point> point(engine::Node* root) const;
    const std::string& describe() const { return m_what; }

private:
    enum class Kind { Point, Type, Text, Finder, Back, Drag, Wait };
    Kind m_kind = Kind::Point;
    engine::Point m_point;
    engine::Point m_to;
    std::string m_text;
    int m_number = 0;
    Finder m_finder;
    std::shared_ptr<const Tap> m_awaited;
    std::string m_what;
};

// What is open: every GameLayer in the scene that a swallowing handler
// registers (screens, dialogs, overlays) or that a stack holds (the root
// stack, the hub, the scene), in draw order; and how the head bar stands.
struct SceneShot {
    struct Layer {
        const engine::Node* node = nullptr;
        std::string type;
        bool visible = true;  // the node and every ancestor
        // A shown full page with its own backdrop (a GameBackLayer) is drawn
        // over it: shown or hidden, the player does not see it.
        bool covered = false;
        bool seen() const { return visible && !covered; }
        bool operator==(const Layer& o) const { return node == o.node && type == o.type && seen() == o.seen(); }
    };
    std::vector<Layer> layers;
    bool headShown = false;
    // A full page with its own backdrop (a GameBackLayer) is drawn over the
    // head bar, so the player does not see it, shown or not.
    bool headCovered = false;
    bool headSeen() const { return headShown && !headCovered; }
    // The type of the last visible layer (the home screen, which lies under
    // every screen, when nothing is over it).
    std::string top() const;
    // Layers drawn over the top one that hold touches while nobody can see
    // them.
    std::vector<std::string> hiddenHolders() const;
    std::string describe() const;
};

class ScreenWalk {
public:
    using Ticker = std::function<void()>;
    using Unread = std::function<bool()>;

    // tick runs one link tick (a few frames) on the harness clock; unread,
    // when given, tells whether the client has bytes it has not read yet
    // (the link takes one message a tick).
    ScreenWalk(Harness& harness, FakeGameServer& server, Ticker tick, Unread unread = nullptr);

    // A frame, the tap (press and release at one point), a frame, then
    // settle(); false when the target is missing or nothing settled (for
    // Tap::waitFor, when its node never showed).
    bool tap(const Tap& target);
    // Ticks until the link holds no lock, has nothing queued and nothing
    // unread, the server has written all it was given and received nothing
    // new for a few ticks, and no toast is up (a toast takes every touch
    // while it shows).
    bool settle(int maxTicks = 300);
    // Ticks until pred holds; false when it never did.
    bool waitFor(const std::function<bool()>& pred, int maxTicks = 200);

    SceneShot shot() const;

    // Requests received from here on.
    void mark();
    std::vector<ReceivedCommand> requestsSinceMark() const;
    std::vector<long long> requestIdsSinceMark() const;

    engine::Node* root() const;

private:
    Harness& m_harness;
    FakeGameServer& m_server;
    Ticker m_tick;
    Unread m_unread;
    std::size_t m_mark = 0;
};

// One row of a walk table: from the scene the fixture starts in, `taps`
// in turn (each settles); the last one opens `top`. Then `close` (the
// screen's own button, or the bottom menu's home entry for the menu's
// screens) must leave the scene exactly as it was before the last `undoes`
// taps (the same layers, the head bar seen or not as that screen had it)
// and send no request. A screen that closed the one it was opened from (the
// guidebook's entries) goes back further: undoes 2. A tap that opened two
// screens at once is undone in part: with `leaves` set, the close must take
// layers away and add none, leaving that type on top, and the row says
// whether the head bar is seen then. A row with `skip` set names a known
// fault and is skipped.
struct Route {
    std::string name{};
    std::vector<Tap> taps{};
    std::string top{};
    Tap close{};
    std::size_t undoes = 1;
    std::string leaves{};
    // Whether the player sees the head bar after the close, where the
    // screen it returns to does not decide it.
    std::optional<bool> headAfter{};
    std::string skip{};
    // Requests the close may send (a poll of the screen below, say).
    std::vector<long long> closeMaySend{};
};

// Walks one route and reports each failure through gtest.
void runRoute(ScreenWalk& walk, const Route& route);
// A route by its name, in gtest's messages.
void PrintTo(const Route& route, std::ostream* out);

} // namespace testsupport
