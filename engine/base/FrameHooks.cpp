#include "engine/base/FrameHooks.h"

#include <utility>
#include <vector>

namespace engine {

namespace {
struct Entry {
    int id;
    FrameHooks::Hook hook;
};
std::vector<Entry>& hooks() {
    static std::vector<Entry> h;
    return h;
}
int g_nextId = 1;
} // namespace

int FrameHooks::add(Hook hook) {
    int id = g_nextId++;
    hooks().push_back({id, std::move(hook)});
    return id;
}

void FrameHooks::remove(int id) {
    auto& h = hooks();
    for (auto it = h.begin(); it != h.end(); ++it) {
        if (it->id == id) {
            h.erase(it);
            return;
        }
    }
}

void FrameHooks::run(float dt) {
    // Snapshot: a hook may add or remove hooks.
    std::vector<Entry> snapshot = hooks();
    for (auto& e : snapshot) e.hook(dt);
}

} // namespace engine
