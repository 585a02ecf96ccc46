#pragma once
// How the server message in progress (its header and its body, from the
// first byte to the last) is arriving, on the link's connected time.
//
// A message that keeps arriving at kMinBytesPerSecond or more is only
// slow; one that has been coming for kWindowSeconds and brought less than
// that rate's worth over the last kWindowSeconds has stalled: a header that
// stopped short, a body that stopped, or one that trickles in a byte at a
// time. Whatever the server sends after it is swallowed as its bytes, so a
// stalled message means a broken stream.

#include <cstddef>
#include <deque>

class FrameProgress {
public:
    static constexpr double kWindowSeconds = 5;
    static constexpr std::size_t kMinBytesPerSecond = 2048;

    // Connected time passes.
    void advance(double seconds);
    // n bytes of the message in progress arrived; the first ones start it.
    void received(std::size_t n);
    // The message is complete, or its stream was dropped.
    void reset();

    // Connected time since the message's first byte; 0 when none is in progress.
    double age() const { return m_inProgress ? m_now - m_start : 0; }
    // Bytes of the message that arrived within the last kWindowSeconds.
    std::size_t recentBytes() const;
    bool isStalled() const;

private:
    struct Sample {
        double time;
        std::size_t total;  // bytes of the message up to then
    };
    void prune();

    double m_now = 0;
    bool m_inProgress = false;
    double m_start = 0;
    std::size_t m_total = 0;
    // Oldest first; the oldest one at or before the window's start stays, so
    // that the window's first total is known.
    std::deque<Sample> m_samples;
};
