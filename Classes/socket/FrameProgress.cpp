#include "socket/FrameProgress.h"

void FrameProgress::advance(double seconds) {
    if (seconds <= 0) return;
    m_now += seconds;
    prune();
}

void FrameProgress::received(std::size_t n) {
    if (n == 0) return;
    if (!m_inProgress) {
        m_inProgress = true;
        m_start = m_now;
        m_total = 0;
        m_samples.clear();
    }
    m_total += n;
    // One sample a moment: a tick's two passes share it.
    if (!m_samples.empty() && m_samples.back().time == m_now) {
        m_samples.back().total = m_total;
    } else {
        m_samples.push_back(Sample{m_now, m_total});
    }
    prune();
}

void FrameProgress::reset() {
    m_inProgress = false;
    m_start = 0;
    m_total = 0;
    m_samples.clear();
}

void FrameProgress::prune() {
    const double windowStart = m_now - kWindowSeconds;
    while (m_samples.size() > 1 && m_samples[1].time <= windowStart) m_samples.pop_front();
}

std::size_t FrameProgress::recentBytes() const {
    if (!m_inProgress) return 0;
    // The total at the window's start: the last sample at or before it, or
    // nothing yet when the message began inside the window.
    const double windowStart = m_now - kWindowSeconds;
    std::size_t before = 0;
    for (const Sample& s : m_samples) {
        if (s.time > windowStart) break;
        before = s.total;
    }
    return m_total - before;
}

bool FrameProgress::isStalled() const {
    return m_inProgress && age() >= kWindowSeconds &&
           static_cast<double>(recentBytes()) < kMinBytesPerSecond * kWindowSeconds;
}
