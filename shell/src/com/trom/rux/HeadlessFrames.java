package com.trom.rux;

import com.trom.rux.engine.EngineRenderer;

/**
 * Headless frames: the game's clock moves exactly 1/60 s a frame; the frames come at 60 a second
 * of real time, or as fast as they can with {@code --fast}.
 */
final class HeadlessFrames implements FrameDriver {
    private final EngineRenderer renderer;
    private final FrameClock clock;
    private final FrameStats stats;

    /** stats: null, or where every frame is drawn and timed. */
    HeadlessFrames(EngineRenderer renderer, boolean fast, FrameStats stats) {
        this.renderer = renderer;
        this.clock = fast ? null : new FrameClock();
        this.stats = stats;
    }

    @Override
    public boolean frame() {
        if (!renderer.drawFrame(EngineRenderer.HEADLESS_FRAME)) return false;
        if (stats != null) stats.record(renderer);
        if (clock != null) clock.awaitNext();
        return true;
    }
}
