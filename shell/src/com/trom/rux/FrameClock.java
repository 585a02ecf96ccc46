package com.trom.rux;

import java.util.concurrent.locks.LockSupport;

/** Paces frames at 60 a second of real time. */
final class FrameClock {
    static final long FRAME_NANOS = 1_000_000_000L / 60;

    private long last = System.nanoTime();
    private long next = last + FRAME_NANOS;

    /** Seconds since the previous call (the first time: since the clock was made). */
    float lap() {
        long now = System.nanoTime();
        float seconds = (now - last) / 1e9f;
        last = now;
        return seconds;
    }

    /** Sleeps until the next frame is due. */
    void awaitNext() {
        long sleep;
        while ((sleep = next - System.nanoTime()) > 0) LockSupport.parkNanos(sleep);
        // After a stall, count again from now instead of racing to catch up.
        next = Math.max(next + FRAME_NANOS, System.nanoTime());
    }
}
