package com.trom.rux;

import java.util.ArrayList;
import java.util.List;

/**
 * What a {@code wait-for} step looks for in a scene dump (one node a line, indented two spaces
 * under its parent: its type first, {@code visible=0|1}, its text last as {@code text="..."}): a
 * node of a type that is shown (it and every parent visible), or {@code text=TEXT}, a node whose
 * text is exactly TEXT, shown or not (the busy lock's {@code lock:off} is a hidden layer).
 */
final class SceneMatch {
    static final String TEXT_PREFIX = "text=";
    private static final String TEXT_FIELD = " text=\"";
    private static final String HIDDEN_FIELD = " visible=0";

    /** Whether the scene holds what was asked for, and whether only hidden nodes of the type do. */
    enum Result { FOUND, HIDDEN, ABSENT }

    private SceneMatch() {}

    static Result find(String dump, String what) {
        boolean byText = what.startsWith(TEXT_PREFIX);
        String wanted = byText ? what.substring(TEXT_PREFIX.length()) : what;
        boolean hidden = false;
        // The hidden state (its own or a parent's) of the node last seen at each depth down to here.
        List<Boolean> hiddenAt = new ArrayList<>();
        for (String line : dump.split("\n")) {
            if (line.isBlank()) continue;
            int depth = (line.length() - line.stripLeading().length()) / 2;
            while (hiddenAt.size() > depth) hiddenAt.remove(hiddenAt.size() - 1);
            boolean underHidden = !hiddenAt.isEmpty() && hiddenAt.get(hiddenAt.size() - 1);
            boolean shown = !underHidden && !ownFields(line).contains(HIDDEN_FIELD);
            hiddenAt.add(!shown);
            if (byText) {
                if (wanted.equals(text(line))) return Result.FOUND;
            } else if (wanted.equals(type(line))) {
                if (shown) return Result.FOUND;
                hidden = true;
            }
        }
        return hidden ? Result.HIDDEN : Result.ABSENT;
    }

    private static String type(String line) {
        String s = line.stripLeading();
        int space = s.indexOf(' ');
        return space < 0 ? s : s.substring(0, space);
    }

    /** The line without its text, so that a text cannot pass for a field. */
    private static String ownFields(String line) {
        int at = line.indexOf(TEXT_FIELD);
        return at < 0 ? line : line.substring(0, at);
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
