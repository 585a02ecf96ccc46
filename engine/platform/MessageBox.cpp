/*
 * Logs each message and keeps a short history of them in one process-wide queue. Adding, copying
 * and clearing all take the same mutex.
 */
#include "engine/platform/MessageBox.h"

#include <deque>
#include <mutex>

#include "engine/base/Log.h"

namespace engine {

namespace {
std::mutex g_mutex;
// Built on first use; callers must hold g_mutex while they touch the returned queue.
std::deque<MessageBoxRecord>& store() {
    static std::deque<MessageBoxRecord> records;
    return records;
}
} // namespace

void messageBox(const char* msg, const char* title) { MessageBox::show(msg ? msg : "", title ? title : ""); }

void MessageBox::show(const std::string& message, const std::string& title) {
    log("MessageBox [%s] %s", title.c_str(), message.c_str());
    std::lock_guard<std::mutex> lock(g_mutex);
    auto& r = store();
    r.push_back({title, message});
    while (r.size() > maxRecords) r.pop_front();
}

std::vector<MessageBoxRecord> MessageBox::records() {
    std::lock_guard<std::mutex> lock(g_mutex);
    // The copy is complete before the lock is released.
    return {store().begin(), store().end()};
}

void MessageBox::clearRecords() {
    std::lock_guard<std::mutex> lock(g_mutex);
    store().clear();
}

} // namespace engine
