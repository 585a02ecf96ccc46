package com.trom.rux.notify;

/** The library's answers for the shell's notification service; call on the rendering thread. */
public final class HttpHelper {
    private HttpHelper() {}

    /** The game server the player chose last; 0 before any choice. */
    public static native int nativeGetServerId();

    /** The player's id. */
    public static native int nativeGetUserId();

    /** The game platform's HTTP base address. */
    public static native String nativeGetURLBase();
}
