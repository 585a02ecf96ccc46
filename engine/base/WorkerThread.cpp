/*
 * Runs a task on a std::thread, with joinable() as the one piece of state: start() needs it false,
 * and join() makes it false again so that another task can start.
 */
#include "engine/base/WorkerThread.h"

#include <system_error>
#include <thread>

#include "engine/base/Log.h"

namespace engine {

struct WorkerThread::State {
    std::thread thread;
};

WorkerThread::WorkerThread() : m_state(std::make_unique<State>()) {}

WorkerThread::~WorkerThread() { join(); }

bool WorkerThread::start(std::function<void()> task) {
    // Assigning over a joinable std::thread would terminate the program.
    if (m_state->thread.joinable() || !task) return false;
    try {
        m_state->thread = std::thread(std::move(task));
    } catch (const std::system_error& e) {
        log("WorkerThread: no thread: %s", e.what());
        return false;
    }
    return true;
}

void WorkerThread::join() {
    if (m_state->thread.joinable()) m_state->thread.join();
}

bool WorkerThread::joinable() const { return m_state->thread.joinable(); }

} // namespace engine
