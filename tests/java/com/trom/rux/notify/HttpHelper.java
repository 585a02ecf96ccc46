package com.trom.rux.notify;

/** The shell's notification helper: natives of the library. */
public final class HttpHelper {
    private HttpHelper() {}

    public static native int nativeGetServerId();

    public static native int nativeGetUserId();

    public static native String nativeGetURLBase();
}
