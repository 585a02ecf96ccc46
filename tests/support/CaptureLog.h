#pragma once
// Captures engine log lines while it lives; restores the default sink after.

#include <mutex>
#include <string>
#include <vector>

namespace testsupport {

class CaptureLog {
public:
    CaptureLog();
    ~CaptureLog();
    CaptureLog(const CaptureLog&) = delete;
    CaptureLog& operator=(const CaptureLog&) = delete;

    std::vector<std::string> lines() const;
    // Some line contains the text.
    bool contains(const std::string& text) const;
    // Lines that contain the text.
    std::size_t count(const std::string& text) const;
    void clear();

private:
    mutable std::mutex m_mutex;  // worker threads log too
    std::vector<std::string> m_lines;
};

} // namespace testsupport
