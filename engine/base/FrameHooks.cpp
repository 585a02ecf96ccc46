/*
 * Keeps two lists for the frame loop: lasting hooks and one-time tasks. run empties the task queue
 * first and then calls the hooks with dt. Only the queue has a mutex; adding, removing and running
 * hooks must stay on one thread.
 */
#include "engine/base/FrameHooks.h"

#include <mutex>
#include <utility>
#include <vector>

namespace engine {

namespace {
struct Entry {
    int id;
    FrameHooks::Hook hook;
};
std::vector<Entry>& hooks() {
    // Created on first use, so hooks can be added during static initialization elsewhere.
    static std::vector<Entry> h;
    return h;
}
int g_nextId = 1;

std::mutex g_queueMutex;
std::vector<std::function<void()>> g_queued;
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

void FrameHooks::queue(std::function<void()> task) {
    if (!task) return;
    std::lock_guard<std::mutex> lock(g_queueMutex);
    g_queued.push_back(std::move(task));
}

void FrameHooks::dropQueued() {
    // Declared before the lock and so destroyed after it is released: a task's captured objects
    // may call queue() from their destructors without deadlock.
    std::vector<std::function<void()>> dropped;
    std::lock_guard<std::mutex> lock(g_queueMutex);
    dropped.swap(g_queued);
}

void FrameHooks::run(float dt) {
    std::vector<std::function<void()>> tasks;
    {
        std::lock_guard<std::mutex> lock(g_queueMutex);
        // The tasks are taken under the lock but run without it, so a task can itself call
        // queue().
        tasks.swap(g_queued);
    }
    // Tasks queued while these run wait for the next frame.
    for (auto& task : tasks) task();
    // Snapshot: a hook may add or remove hooks.
    std::vector<Entry> snapshot = hooks();
    // A hook removed by an earlier one still runs this frame; one added now first runs in the
    // next.
    for (auto& e : snapshot) e.hook(dt);
}

} // namespace engine
