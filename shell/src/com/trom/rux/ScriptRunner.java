package com.trom.rux;

import com.trom.rux.engine.EngineRenderer;
import com.trom.rux.engine.Frame;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.List;
import javax.imageio.ImageIO;

/** Runs a script's steps on the rendering thread; its frames come from a {@link FrameDriver}. */
final class ScriptRunner {
    /** How a script ended. */
    enum End {
        /** Every step ran. */
        DONE,
        /** A {@code quit} step. */
        QUIT,
        /** The game ended or the window closed. */
        ENDED,
        /** A step failed (logged). */
        FAILED
    }

    /** A step that could not be done; the run stops with exit code 1. */
    static final class StepFailure extends Exception {
        /** Printed after the message: what the scene and the log held; null for none. */
        final String report;

        StepFailure(String message) {
            this(message, null);
        }

        StepFailure(String message, String report) {
            super(message);
            this.report = report;
        }
    }

    /** The frames ran out under a step (the game ended or the window closed). */
    private static final class RunOver extends Exception {
        RunOver() {
            super(null, null, false, false);
        }
    }

    private static final int DRAG_MOVES_WITHOUT_FRAMES = 4;

    private final EngineRenderer renderer;
    private final List<Script.Step> steps;
    private final FrameDriver frames;
    private final FrameStats stats;
    // The surface in device pixels: where a touch can land.
    private final int width;
    private final int height;

    /** stats: null, or told which step the frames run under. */
    ScriptRunner(EngineRenderer renderer, List<Script.Step> steps, FrameDriver frames, FrameStats stats, int width,
            int height) {
        this.renderer = renderer;
        this.steps = steps;
        this.frames = frames;
        this.stats = stats;
        this.width = width;
        this.height = height;
    }

    /** Runs the steps after the renderer was started. */
    End run() {
        try {
            return runSteps();
        } finally {
            if (stats != null) stats.at("");
        }
    }

    private End runSteps() {
        for (Script.Step step : steps) {
            if (stats != null) stats.at(step.where());
            try {
                if (!run(step)) return End.QUIT;
            } catch (RunOver e) {
                ShellLog.info("the run ended at " + step.where());
                return End.ENDED;
            } catch (StepFailure e) {
                ShellLog.error(step.where() + ": " + e.getMessage());
                if (e.report != null) ShellLog.block(e.report);
                return End.FAILED;
            } catch (RuntimeException e) {
                ShellLog.error(step.where() + ": " + e.getMessage());
                return End.FAILED;
            }
            if (renderer.isEnded()) {
                ShellLog.info("the game ended at " + step.where());
                return End.ENDED;
            }
        }
        return End.DONE;
    }

    /** False to stop the run. */
    private boolean run(Script.Step step) throws StepFailure, RunOver {
        float[] n = step.numbers();
        switch (step.kind()) {
            case WAIT -> frames(step.frames(n[0]));
            case WAIT_FOR -> waitFor(step.text(), n[0], step.frames(n[0]));
            case TAP -> {
                float[] p = onSurface("tap", n[0], n[1]);
                renderer.touchBegin(0, p[0], p[1]);
                renderer.touchEnd(0, p[0], p[1]);
            }
            case DRAG -> drag(onSurface("drag", n[0], n[1]), onSurface("drag", n[2], n[3]), step.frames(n[4]));
            case KEY -> {
                boolean taken = step.text().equals("back") ? renderer.keyBack() : renderer.keyMenu();
                if (!taken) ShellLog.info("key " + step.text() + ": nothing listens");
            }
            case TYPE -> {
                if (!renderer.insertText(step.text())) {
                    throw new StepFailure("type: no edit box has the focus (tap the field first)",
                            report(renderer.dumpScene()));
                }
            }
            case SCREENSHOT -> screenshot(Path.of(step.text()));
            case DUMP -> write(Path.of(step.text()), renderer.dumpScene());
            case QUIT -> {
                return false;
            }
        }
        return true;
    }

    private void frames(int count) throws RunOver {
        for (int i = 0; i < count; i++) frame();
    }

    private void frame() throws RunOver {
        if (!frames.frame()) throw new RunOver();
    }

    /**
     * Frames until the scene holds {@code what} (a node type shown, or a text); checked before the
     * first and after every frame.
     */
    private void waitFor(String what, float seconds, int limit) throws StepFailure {
        for (int done = 0;; done++) {
            String dump = renderer.dumpScene();
            SceneMatch.Result found = SceneMatch.find(dump, what);
            if (found == SceneMatch.Result.FOUND) {
                ShellLog.info("wait-for " + what + ": there after " + done + " frames");
                return;
            }
            String why = null;
            if (done >= limit) {
                why = (found == SceneMatch.Result.HIDDEN ? "only hidden in the scene" : "not in the scene")
                        + " after " + seconds + " s (" + limit + " frames)";
            } else if (!frames.frame()) {
                why = "the run ended after " + done + " frames, before it was in the scene";
            }
            if (why != null) throw new StepFailure("wait-for " + what + ": " + why, report(dump));
        }
    }

    /** What the scene held and what the game logged last, for a failed wait or type. */
    private String report(String dump) {
        StringBuilder out = new StringBuilder();
        out.append("---- the scene ----\n").append(dump);
        if (!dump.isEmpty() && !dump.endsWith("\n")) out.append('\n');
        out.append("---- the game's last log lines ----\n");
        for (String line : renderer.recentLog()) out.append(line).append('\n');
        out.append("---- end ----");
        return out.toString();
    }

    /** A design point's device pixel; a point off the surface fails the step. */
    private float[] onSurface(String step, float x, float y) throws StepFailure {
        float[] p = renderer.designToPixels(x, y);
        if (!(p[0] >= 0 && p[0] < width && p[1] >= 0 && p[1] < height)) {
            throw new StepFailure(String.format("%s: the point %s %s lies outside the window (pixel %.0f, %.0f of %d x %d)",
                    step, number(x), number(y), p[0], p[1], width, height));
        }
        return p;
    }

    private static String number(float v) {
        return v == Math.rint(v) ? String.valueOf((long) v) : String.valueOf(v);
    }

    private void drag(float[] from, float[] to, int count) throws RunOver {
        renderer.touchBegin(0, from[0], from[1]);
        int moves = count > 0 ? count : DRAG_MOVES_WITHOUT_FRAMES;
        for (int i = 1; i <= moves; i++) {
            float f = (float) i / moves;
            renderer.touchMove(0, from[0] + (to[0] - from[0]) * f, from[1] + (to[1] - from[1]) * f);
            if (count > 0) frame();
        }
        renderer.touchEnd(0, to[0], to[1]);
    }

    private void screenshot(Path file) throws StepFailure {
        Frame frame = renderer.readFrame();
        if (frame == null) throw new StepFailure("screenshot: the library has rendered no frame");
        try {
            if (!ImageIO.write(frame.toImage(), "png", file.toFile())) {
                throw new StepFailure("screenshot: no PNG writer");
            }
        } catch (IOException e) {
            throw new StepFailure("screenshot: cannot write " + file + ": " + e.getMessage());
        }
        ShellLog.info("screenshot " + file + " (" + frame.width + " x " + frame.height + ")");
    }

    private static void write(Path file, String text) throws StepFailure {
        try {
            Files.writeString(file, text, StandardCharsets.UTF_8);
        } catch (IOException e) {
            throw new StepFailure("cannot write " + file + ": " + e.getMessage());
        }
        ShellLog.info("dump " + file);
    }
}
