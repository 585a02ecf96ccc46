package com.trom.rux;

import com.trom.rux.engine.EngineRenderer;
import java.io.BufferedWriter;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.Locale;

/**
 * {@code --frame-stats FILE}: every frame is drawn, as the window draws it, and its times are
 * written to FILE, one tab-separated line a frame, in milliseconds: the game's step (the input
 * handled before it, the engine's hooks, timers, actions, the visit and the release pool) and the
 * drawing of what the step recorded; then the script step it ran under. Rendering thread only.
 */
final class FrameStats implements AutoCloseable {
    static final String HEADER =
            "frame\tstep_ms\tdraw_ms\tinput_ms\thooks_ms\ttimers_ms\tactions_ms\tvisit_ms\tdrain_ms\tat";
    private static final double FRAME_MS = 1000.0 / 60;

    private final Path file;
    private final BufferedWriter out;
    private final double[] times = new double[7];
    private String at = "";
    private long frames;
    private double stepSum;
    private double drawSum;
    private double stepMax;
    private double drawMax;
    private String stepMaxAt = "";
    private String drawMaxAt = "";
    private boolean failed;

    /** Opens (replaces) the file; an exception when it cannot be written. */
    FrameStats(Path file) throws IOException {
        this.file = file;
        this.out = Files.newBufferedWriter(file, StandardCharsets.UTF_8);
        out.write(HEADER);
        out.newLine();
    }

    /** The script step the next frames run under ("line 12", "line 3 of home.steps"). */
    void at(String where) {
        at = where == null ? "" : where;
    }

    /** After a frame step: draws the frame and writes its line; nothing before the first step. */
    void record(EngineRenderer renderer) {
        if (failed || !renderer.frameTimes(times)) return;
        double step = times[0] + times[1] + times[2] + times[3] + times[4] + times[5];
        double draw = times[6];
        frames++;
        stepSum += step;
        drawSum += draw;
        String label = "frame " + frames + (at.isEmpty() ? "" : " (" + at + ")");
        if (step > stepMax) {
            stepMax = step;
            stepMaxAt = label;
        }
        if (draw > drawMax) {
            drawMax = draw;
            drawMaxAt = label;
        }
        try {
            out.write(String.format(Locale.ROOT, "%d\t%.3f\t%.3f\t%.3f\t%.3f\t%.3f\t%.3f\t%.3f\t%.3f\t%s", frames,
                    step, draw, times[0], times[1], times[2], times[3], times[4], times[5], at));
            out.newLine();
        } catch (IOException e) {
            ShellLog.error("frame stats: cannot write " + file + ": " + e.getMessage());
            failed = true;
        }
    }

    /** A line could not be written: the run fails. */
    boolean failed() {
        return failed;
    }

    /** Closes the file and logs the means and the slowest frames, also as shares of a 60 Hz frame. */
    @Override
    public void close() {
        try {
            out.close();
        } catch (IOException e) {
            if (!failed) ShellLog.error("frame stats: cannot write " + file + ": " + e.getMessage());
            failed = true;
        }
        if (frames == 0) {
            ShellLog.info("frame stats: no frame drawn (" + file + ")");
            return;
        }
        ShellLog.info(String.format(Locale.ROOT,
                "frame stats: %d frames in %s; step mean %.2f ms (%.3f of the frame), slowest %.2f ms at %s;"
                        + " drawing mean %.2f ms (%.3f), slowest %.2f ms at %s",
                frames, file, stepSum / frames, stepSum / frames / FRAME_MS, stepMax, stepMaxAt,
                drawSum / frames, drawSum / frames / FRAME_MS, drawMax, drawMaxAt));
    }
}
