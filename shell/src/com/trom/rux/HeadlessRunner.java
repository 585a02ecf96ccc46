package com.trom.rux;

import com.trom.rux.engine.EngineRenderer;
import com.trom.rux.engine.Frame;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.List;
import javax.imageio.ImageIO;

/** Runs a script on the calling thread, which becomes the rendering thread. */
final class HeadlessRunner {
    /** A step that could not be done; the run stops with exit code 1. */
    static final class StepFailure extends Exception {
        StepFailure(String message) {
            super(message);
        }
    }

    private static final int DRAG_MOVES_WITHOUT_FRAMES = 4;

    private final EngineRenderer renderer;
    private final List<Script.Step> steps;

    HeadlessRunner(EngineRenderer renderer, List<Script.Step> steps) {
        this.renderer = renderer;
        this.steps = steps;
    }

    /** Runs the steps after the renderer was started. 0 when the script or the game ended. */
    int run() {
        for (Script.Step step : steps) {
            try {
                if (!run(step)) return 0;
            } catch (StepFailure | RuntimeException e) {
                ShellLog.error("line " + step.line() + ": " + e.getMessage());
                return 1;
            }
            if (renderer.isEnded()) {
                ShellLog.info("the game ended at line " + step.line());
                return 0;
            }
        }
        return 0;
    }

    /** False to stop the run. */
    private boolean run(Script.Step step) throws StepFailure {
        float[] n = step.numbers();
        switch (step.kind()) {
            case WAIT -> frames(step.frames(n[0]));
            case TAP -> {
                float[] p = renderer.designToPixels(n[0], n[1]);
                renderer.touchBegin(0, p[0], p[1]);
                renderer.touchEnd(0, p[0], p[1]);
            }
            case DRAG -> drag(n, step.frames(n[4]));
            case KEY -> {
                boolean taken = step.text().equals("back") ? renderer.keyBack() : renderer.keyMenu();
                if (!taken) ShellLog.info("key " + step.text() + ": nothing listens");
            }
            case TYPE -> {
                if (!renderer.insertText(step.text())) ShellLog.info("type: no edit box has the focus");
            }
            case SCREENSHOT -> screenshot(Path.of(step.text()));
            case DUMP -> write(Path.of(step.text()), renderer.dumpScene());
            case QUIT -> {
                return false;
            }
        }
        return true;
    }

    private void frames(int count) {
        for (int i = 0; i < count && !renderer.isEnded(); i++) renderer.drawFrame(EngineRenderer.HEADLESS_FRAME);
    }

    private void drag(float[] n, int frames) {
        float[] from = renderer.designToPixels(n[0], n[1]);
        float[] to = renderer.designToPixels(n[2], n[3]);
        renderer.touchBegin(0, from[0], from[1]);
        int moves = frames > 0 ? frames : DRAG_MOVES_WITHOUT_FRAMES;
        for (int i = 1; i <= moves; i++) {
            float f = (float) i / moves;
            renderer.touchMove(0, from[0] + (to[0] - from[0]) * f, from[1] + (to[1] - from[1]) * f);
            if (frames > 0) {
                if (!renderer.drawFrame(EngineRenderer.HEADLESS_FRAME)) return;
            }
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
