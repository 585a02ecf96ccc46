package com.trom.rux.engine;

import java.nio.file.Path;
import java.util.List;
import java.util.concurrent.ConcurrentLinkedQueue;

/**
 * The engine's renderer: the shell's side of the native frame loop.
 *
 * <p>One thread, the rendering thread, starts the renderer and draws every frame; it is the only
 * thread that may enter the library. Other threads (the window's event thread, HTTP callbacks)
 * hand work to it with {@link #queueEvent}; queued work runs at the start of the next frame, so
 * the library is never entered from two threads and never re-entered from inside one of its own
 * calls into Java.
 */
public final class EngineRenderer {
    /** The frame step of headless runs. */
    public static final float HEADLESS_FRAME = 1.0f / 60;

    private final ConcurrentLinkedQueue<Runnable> queue = new ConcurrentLinkedQueue<>();
    private volatile Thread renderThread;
    private boolean ended;

    /**
     * Loads the game library: {@code System.loadLibrary("game")} along java.library.path, or the
     * library file of that name in {@code folder} when one is given.
     */
    public static void loadLibrary(Path folder) {
        if (folder == null) {
            System.loadLibrary("game");
        } else {
            System.load(folder.resolve(System.mapLibraryName("game")).toAbsolutePath().toString());
        }
    }

    /** Runs the task on the rendering thread before the next frame. Any thread. */
    public void queueEvent(Runnable task) {
        queue.add(task);
    }

    /**
     * Makes the calling thread the rendering thread and starts the engine with the surface size
     * in device pixels. True when the game was launched by this call.
     */
    public boolean start(int width, int height) {
        Thread current = Thread.currentThread();
        if (renderThread != null && renderThread != current) {
            throw new IllegalStateException("the renderer was started on " + renderThread.getName());
        }
        renderThread = current;
        return nativeInit(width, height);
    }

    /**
     * Runs the queued work, then one frame step of {@code dt} seconds. False once the game has
     * ended (the shell should quit); no further frames run then.
     */
    public boolean drawFrame(float dt) {
        checkThread();
        runQueued();
        if (ended) return false;
        ended = !nativeRender(dt);
        return !ended;
    }

    public boolean isEnded() {
        return ended;
    }

    /** Runs the work queued so far; work that it queues waits for the next call. */
    public void runQueued() {
        checkThread();
        for (int n = queue.size(); n > 0; n--) {
            Runnable task = queue.poll();
            if (task == null) break;
            try {
                task.run();
            } catch (RuntimeException | LinkageError e) {
                System.err.println("[shell] queued task failed: " + e);
            }
        }
    }

    /** True on the rendering thread (or before the renderer started). */
    public boolean isRenderThread() {
        Thread t = renderThread;
        return t == null || t == Thread.currentThread();
    }

    public boolean setWritablePath(String path) {
        checkThread();
        return nativeSetWritablePath(path);
    }

    public boolean setDeviceToken(String token) {
        checkThread();
        return nativeSetDeviceToken(token);
    }

    // Touches: device pixels, origin at the top-left of the surface.
    public void touchBegin(int id, float x, float y) {
        checkThread();
        nativeTouchesBegin(new int[] {id}, new float[] {x}, new float[] {y});
    }

    public void touchMove(int id, float x, float y) {
        checkThread();
        nativeTouchesMove(new int[] {id}, new float[] {x}, new float[] {y});
    }

    public void touchEnd(int id, float x, float y) {
        checkThread();
        nativeTouchesEnd(new int[] {id}, new float[] {x}, new float[] {y});
    }

    public void touchCancel(int id, float x, float y) {
        checkThread();
        nativeTouchesCancel(new int[] {id}, new float[] {x}, new float[] {y});
    }

    /** False when nothing in the game listens for the key. */
    public boolean keyBack() {
        checkThread();
        return nativeKeyBack();
    }

    public boolean keyMenu() {
        checkThread();
        return nativeKeyMenu();
    }

    public void pause() {
        checkThread();
        nativeOnPause();
    }

    public void resume() {
        checkThread();
        nativeOnResume();
    }

    /** The last rendered frame, or null when the library has rendered none. */
    public Frame readFrame() {
        checkThread();
        int[] size = new int[2];
        byte[] rgba = nativeReadPixels(size);
        if (rgba == null) return null;
        return new Frame(size[0], size[1], rgba);
    }

    /**
     * Draws the last frame and fills {@code times} (7 numbers, milliseconds): the input handled
     * before it, its step's hooks, timers, actions, visit and release pool, and the drawing. False
     * before the first frame.
     */
    public boolean frameTimes(double[] times) {
        checkThread();
        return nativeFrameTimes(times);
    }

    /** Hands typed text to the edit box that has the focus; false when none takes it. */
    public boolean insertText(String text) {
        checkThread();
        return nativeInsertText(text);
    }

    /** The running scene's node tree, one node a line. */
    public String dumpScene() {
        checkThread();
        String s = nativeDumpScene();
        return s == null ? "" : s;
    }

    /** The game's newest log lines, oldest first; none from a library that does not keep them. */
    public List<String> recentLog() {
        checkThread();
        String s;
        try {
            s = nativeRecentLog();
        } catch (UnsatisfiedLinkError e) {
            return List.of();
        }
        return s == null || s.isEmpty() ? List.of() : List.of(s.split("\n"));
    }

    /** Design points (origin bottom-left) to device pixels (origin top-left): {x, y}. */
    public float[] designToPixels(float x, float y) {
        checkThread();
        float[] p = nativeDesignToPixels(x, y);
        return p == null ? new float[] {x, y} : p;
    }

    private void checkThread() {
        if (!isRenderThread()) {
            throw new IllegalStateException(
                    "library call from " + Thread.currentThread().getName() + "; queue it with queueEvent");
        }
    }

    // The natives themselves: rendering thread only, unchecked. Touch arrays hold one entry per
    // finger (ids, x, y of equal length).

    public static native boolean nativeSetWritablePath(String path);

    public static native boolean nativeSetDeviceToken(String token);

    public static native boolean nativeInit(int width, int height);

    public static native boolean nativeRender(float dt);

    public static native void nativeTouchesBegin(int[] ids, float[] xs, float[] ys);

    public static native void nativeTouchesMove(int[] ids, float[] xs, float[] ys);

    public static native void nativeTouchesEnd(int[] ids, float[] xs, float[] ys);

    public static native void nativeTouchesCancel(int[] ids, float[] xs, float[] ys);

    public static native boolean nativeKeyBack();

    public static native boolean nativeKeyMenu();

    public static native void nativeOnPause();

    public static native void nativeOnResume();

    public static native byte[] nativeReadPixels(int[] size);

    public static native boolean nativeInsertText(String text);

    public static native String nativeDumpScene();

    public static native float[] nativeDesignToPixels(float x, float y);

    public static native String nativeRecentLog();

    public static native boolean nativeFrameTimes(double[] times);
}
