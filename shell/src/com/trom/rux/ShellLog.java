package com.trom.rux;

/** The shell's own log lines, on standard error beside the library's. */
final class ShellLog {
    private ShellLog() {}

    static synchronized void info(String message) {
        System.err.println("[shell] " + message);
        System.err.flush();
    }

    /** Lines as they are, without the prefix. */
    static synchronized void block(String text) {
        System.err.println(text);
        System.err.flush();
    }

    static void error(String message) {
        info("error: " + message);
    }

    /** A secret's length in place of its value. */
    static String masked(String secret) {
        return secret == null ? "<none>" : "<" + secret.length() + " chars>";
    }
}
