#pragma once
// Services that must run once per frame on the rendering thread (the HTTP
// client's response delivery, for one) register a hook here; the director
// runs the hooks at the start of every frame step, before the scheduler.
//
// Work that arrives on another thread (a call from the Java shell) is
// handed over with queue(): the next frame runs it on the rendering thread,
// before the hooks, in the order queued.

#include <functional>

namespace engine {

class FrameHooks {
public:
    using Hook = std::function<void(float dt)>;
    // Returns an id for remove().
    static int add(Hook hook);
    static void remove(int id);
    static void run(float dt);

    // Any thread.
    static void queue(std::function<void()> task);
    // Forgets the tasks not run yet (a reset between tests).
    static void dropQueued();
};

} // namespace engine
