package com.trom.rux;

import com.trom.rux.engine.EngineRenderer;
import java.util.List;

/**
 * The desktop shell: loads the game library, starts its renderer with a surface size and drives
 * its frames, in a window or from a script.
 *
 * <p>Exit codes: 0 the run ended (window closed or destroyed, script done, game quit); 1 the start
 * or a step failed (no display for the window, a library without the renderer's natives, a
 * screenshot that could not be written, a wait that ran out, text with no edit box focused, a
 * touch outside the window); 2 a bad command line or script, or a library that cannot be loaded.
 */
public final class ShellMain {
    private ShellMain() {}

    public static void main(String[] args) {
        System.exit(run(args));
    }

    static int run(String[] args) {
        ShellConfig config;
        List<Script.Step> steps = null;
        try {
            config = ShellConfig.parse(args);
            if (config.help) {
                System.out.println(ShellConfig.USAGE);
                return 0;
            }
            if (config.script != null) steps = Script.read(config.script);
        } catch (ShellConfig.UsageException | Script.ScriptException e) {
            System.err.println("run-shell: " + e.getMessage());
            System.err.println(ShellConfig.USAGE);
            return 2;
        }
        if (config.headless) {
            System.setProperty("java.awt.headless", "true");
        } else if (java.awt.GraphicsEnvironment.isHeadless()) {
            ShellLog.error("no display for the window; set DISPLAY or use --headless --script FILE");
            return 1;
        }

        try {
            EngineRenderer.loadLibrary(config.libraryPath);
        } catch (UnsatisfiedLinkError | SecurityException e) {
            ShellLog.error("cannot load the game library: " + e.getMessage());
            return 2;
        }

        FrameStats stats = null;
        if (config.frameStats != null) {
            try {
                stats = new FrameStats(config.frameStats);
            } catch (java.io.IOException e) {
                ShellLog.error("frame stats: cannot write " + config.frameStats + ": " + e.getMessage());
                return 1;
            }
        }
        EngineRenderer renderer = new EngineRenderer();
        PaymentReporter payments = new PaymentReporter(config.payUrl);
        int code;
        if (config.headless) {
            new TarvoProject(config, renderer, ShellPrompts.headless(config.pickImage), payments);
            boolean ran = start(config, renderer) && new ScriptRunner(renderer, steps,
                    new HeadlessFrames(renderer, config.fast, stats), stats, config.width, config.height).run()
                    != ScriptRunner.End.FAILED;
            code = ran ? 0 : 1;
        } else {
            ShellWindow window = new ShellWindow(config, renderer, stats);
            new TarvoProject(config, renderer, window, payments);
            code = window.run(() -> start(config, renderer), steps);
        }
        if (stats != null) {
            stats.close();
            if (stats.failed()) code = 1;
        }
        payments.awaitPending(5000);
        return code;
    }

    /** On the rendering thread: writable folder, device token, then the surface. */
    private static boolean start(ShellConfig config, EngineRenderer renderer) {
        try {
            if (config.writable != null && !renderer.setWritablePath(config.writable.toString())) {
                ShellLog.error("the writable folder " + config.writable + " cannot be used");
                return false;
            }
            if (!renderer.setDeviceToken(config.deviceToken)) {
                ShellLog.error("the device token could not be stored");
                return false;
            }
            renderer.start(config.width, config.height);
            return true;
        } catch (UnsatisfiedLinkError e) {
            ShellLog.error("the library lacks the renderer's natives (" + e.getMessage()
                    + "); its JNI_OnLoad must call engine::onJniLoad");
            return false;
        }
    }
}
