#pragma once
// Services that must run once per frame on the rendering thread (the HTTP
// client's response delivery, for one) register a hook here; the director
// runs the hooks at the start of every frame step, before the scheduler.

#include <functional>

namespace engine {

class FrameHooks {
public:
    using Hook = std::function<void(float dt)>;
    // Returns an id for remove().
    static int add(Hook hook);
    static void remove(int id);
    static void run(float dt);
};

} // namespace engine
