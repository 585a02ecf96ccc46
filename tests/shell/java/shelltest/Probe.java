package shelltest;

/** The test library's window on what its probe saw; see tests/shell/lib/ShellTestGame.cpp. */
public final class Probe {
    private Probe() {}

    /** Everything the probe noted, one event a line. */
    public static native String events();

    public static native void clearEvents();

    /** Frame steps the director has run. */
    public static native long frames();

    /** Ends the director, as the game's quit button does. */
    public static native void endGame();

    /** One of the library's calls into Java, made as the game makes it: its result or "ok". */
    public static native String callJava(String which);
}
