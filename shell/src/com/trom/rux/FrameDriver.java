package com.trom.rux;

/** Runs a script's frames: the headless loop or the window. Rendering thread only. */
interface FrameDriver {
    /** One frame: the queued work, the frame step, its pacing. False once the run is over. */
    boolean frame();
}
