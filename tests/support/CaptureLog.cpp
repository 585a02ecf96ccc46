/*
 * Collects log lines through a sink that the constructor installs and the destructor removes. The
 * sink and the readers share one mutex, so lines may arrive from other threads during a query.
 */
#include "support/CaptureLog.h"

#include "engine/base/Log.h"

namespace testsupport {

CaptureLog::CaptureLog() {
    engine::Log::setSink([this](const std::string& line) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lines.push_back(line);
    });
}

CaptureLog::~CaptureLog() { engine::Log::setSink(nullptr); }

std::vector<std::string> CaptureLog::lines() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_lines;
}

// Takes no lock itself: count locks the mutex, which is not recursive.
bool CaptureLog::contains(const std::string& text) const { return count(text) > 0; }

std::size_t CaptureLog::count(const std::string& text) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    std::size_t n = 0;
    for (const auto& l : m_lines) n += l.find(text) != std::string::npos ? 1 : 0;
    return n;
}

void CaptureLog::clear() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_lines.clear();
}

} // namespace testsupport
