#include "engine/nodes/NodeDestructionHooks.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace engine {

namespace {
struct Entry {
    int id;
    NodeDestructionHooks::Hook hook;  // empty: removed during a run
};
struct Hooks {
    std::vector<Entry> entries;
    int depth = 0;
    int nextId = 1;
};
// Never freed: nodes may still be destroyed while the process exits.
Hooks& hooks() {
    static Hooks* h = new Hooks();
    return *h;
}
} // namespace

int NodeDestructionHooks::add(Hook hook) {
    Hooks& h = hooks();
    const int id = h.nextId++;
    h.entries.push_back({id, std::move(hook)});
    return id;
}

void NodeDestructionHooks::remove(int id) {
    Hooks& h = hooks();
    for (auto it = h.entries.begin(); it != h.entries.end(); ++it) {
        if (it->id != id) continue;
        if (h.depth > 0) {
            it->hook = nullptr;
        } else {
            h.entries.erase(it);
        }
        return;
    }
}

void NodeDestructionHooks::run(Ref* node) {
    Hooks& h = hooks();
    if (h.entries.empty()) return;
    // By index and up to today's size: a hook may destroy more nodes (and
    // run the hooks again), add or remove hooks.
    ++h.depth;
    const std::size_t n = h.entries.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (!h.entries[i].hook) continue;
        Hook hook = h.entries[i].hook;
        hook(node);
    }
    if (--h.depth == 0) {
        h.entries.erase(std::remove_if(h.entries.begin(), h.entries.end(), [](const Entry& e) { return !e.hook; }),
                        h.entries.end());
    }
}

std::size_t NodeDestructionHooks::count() {
    const Hooks& h = hooks();
    return static_cast<std::size_t>(
        std::count_if(h.entries.begin(), h.entries.end(), [](const Entry& e) { return static_cast<bool>(e.hook); }));
}

} // namespace engine
