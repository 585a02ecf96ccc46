package com.trom.rux;

import java.awt.Component;
import java.awt.Window;
import java.lang.reflect.Field;
import java.lang.reflect.Method;

/**
 * What Java does not tell about a frame's X window: that another X client destroyed it
 * (XDestroyWindow, without the close request a window manager sends; the window stays "visible"
 * to Java), and that the X focus sits on the frame's own top-level window (set there by a tool
 * or a window manager), where Java takes no keys. The watch asks the X toolkit itself: whether
 * it still knows the window (it forgets one the X server reports destroyed) and where the X
 * focus is. That is the toolkit's own code, reached with run-shell.sh's {@code --add-opens
 * java.desktop/java.awt} and {@code java.desktop/sun.awt.X11}; without them, or on another
 * toolkit, {@link #of} gives null (logged) and nothing is watched.
 */
final class WindowWatch {
    private final Method lookUp;
    private final Method focus;
    private final long xWindow;

    private WindowWatch(Method lookUp, Method focus, long xWindow) {
        this.lookUp = lookUp;
        this.focus = focus;
        this.xWindow = xWindow;
    }

    /** A watch of a shown window; call on the event thread. */
    static WindowWatch of(Window window) {
        try {
            Field peerField = Component.class.getDeclaredField("peer");
            peerField.setAccessible(true);
            Object peer = peerField.get(window);
            Class<?> xWindow = Class.forName("sun.awt.X11.XBaseWindow");
            Method getWindow = xWindow.getDeclaredMethod("getWindow");
            getWindow.setAccessible(true);
            long id = (Long) getWindow.invoke(peer);
            // Both take the toolkit's lock themselves.
            Method focus = xWindow.getDeclaredMethod("xGetInputFocus");
            focus.setAccessible(true);
            Method lookUp = Class.forName("sun.awt.X11.XToolkit").getDeclaredMethod("windowToXWindow", long.class);
            lookUp.setAccessible(true);
            WindowWatch watch = new WindowWatch(lookUp, focus, id);
            if (watch.gone()) throw new IllegalStateException("the toolkit does not know the window");
            return watch;
        } catch (ReflectiveOperationException | RuntimeException e) {
            ShellLog.info("a destroyed window will not end the run (" + e + ")");
            return null;
        }
    }

    /** True once the X server no longer has the window. Any thread. */
    boolean gone() {
        try {
            return lookUp.invoke(null, xWindow) == null;
        } catch (ReflectiveOperationException | RuntimeException e) {
            return false;
        }
    }

    /** True while the X focus is on the frame's top-level window itself. Any thread. */
    boolean focusOnFrame() {
        try {
            return (Long) focus.invoke(null) == xWindow;
        } catch (ReflectiveOperationException | RuntimeException e) {
            return false;
        }
    }
}
