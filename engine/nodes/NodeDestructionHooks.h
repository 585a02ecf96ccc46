#pragma once
// Services that keep registrations by target (the notification centre, the
// game's message registry) subscribe here to forget a node when it is
// destroyed, so nothing is ever called on a freed node. Node's destructor
// runs the hooks, after the destructors of its subclasses: a hook may use
// the node's address only, never call it.
//
// A hook added or removed while the hooks run takes effect for the next
// node. Rendering thread only.

#include <cstddef>
#include <functional>

namespace engine {

class Ref;

class NodeDestructionHooks {
public:
    using Hook = std::function<void(Ref* node)>;
    // Returns an id for remove().
    static int add(Hook hook);
    static void remove(int id);
    static void run(Ref* node);
    static std::size_t count();
};

} // namespace engine
