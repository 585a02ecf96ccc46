package com.trom.rux;

/**
 * What a {@code wait-for} step looks for in a scene dump (one node a line: its type first, its
 * text last as {@code text="..."}): a node of a type, or {@code text=TEXT}, a node whose text is
 * exactly TEXT.
 */
final class SceneMatch {
    static final String TEXT_PREFIX = "text=";
    private static final String TEXT_FIELD = " text=\"";

    private SceneMatch() {}

    static boolean holds(String dump, String what) {
        boolean byText = what.startsWith(TEXT_PREFIX);
        String wanted = byText ? what.substring(TEXT_PREFIX.length()) : what;
        for (String line : dump.split("\n")) {
            if (byText ? wanted.equals(text(line)) : wanted.equals(type(line))) return true;
        }
        return false;
    }

    private static String type(String line) {
        String s = line.stripLeading();
        int space = s.indexOf(' ');
        return space < 0 ? s : s.substring(0, space);
    }

    /** The node's text unescaped, or null when it shows none. */
    private static String text(String line) {
        int at = line.indexOf(TEXT_FIELD);
        if (at < 0 || !line.endsWith("\"")) return null;
        String raw = line.substring(at + TEXT_FIELD.length(), line.length() - 1);
        StringBuilder out = new StringBuilder(raw.length());
        for (int i = 0; i < raw.length(); i++) {
            char c = raw.charAt(i);
            if (c == '\\' && i + 1 < raw.length()) {
                char e = raw.charAt(++i);
                out.append(e == 'n' ? '\n' : e == 'r' ? '\r' : e);
            } else {
                out.append(c);
            }
        }
        return out.toString();
    }
}
