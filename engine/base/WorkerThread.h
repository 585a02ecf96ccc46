#pragma once
// One thread that runs one task, for the game code (which creates no
// thread of its own otherwise). The owner starts it, and joins it before it
// frees anything the task uses; the destructor joins a thread still
// running, so a task never outlives its owner.

#include <functional>
#include <memory>

namespace engine {

class WorkerThread {
public:
    WorkerThread();
    ~WorkerThread();
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    // Runs task on a new thread; false (nothing started) while a started
    // thread has not been joined yet, or when no thread can be created.
    bool start(std::function<void()> task);
    // Waits for the task to end; nothing when no thread was started.
    void join();
    // A thread was started and not joined yet (it may have finished).
    bool joinable() const;

private:
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace engine
