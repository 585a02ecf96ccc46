package com.trom.rux;

import java.io.IOException;
import java.nio.charset.CharacterCodingException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayDeque;
import java.util.ArrayList;
import java.util.Deque;
import java.util.List;

/**
 * A headless run's steps, one a line (UTF-8). Blank lines and lines starting with '#' are
 * skipped. Positions are design points, origin at the bottom-left, y up: what the game lays out
 * in.
 *
 * <pre>
 *   wait SECONDS                 frames of exactly 1/60 s (rounded to the nearest whole frame)
 *   wait-for WHAT SECONDS        frames until the scene holds WHAT: a shown node of a type
 *                                (MainMenuLayer; it and its parents visible) or text=TEXT (a
 *                                node showing exactly TEXT, spaces allowed, hidden or not); the
 *                                run fails when SECONDS of frames pass without it
 *   tap X Y                      press and release at one point, no frame between
 *   drag X1 Y1 X2 Y2 [SECONDS]   press, moves along the line one frame apart, release
 *                                (default 0.25 s; 0 moves four times without frames); a point
 *                                outside the window fails the run
 *   key back|menu
 *   type TEXT                    the rest of the line, to the focused edit box; the run fails
 *                                when none has the focus
 *   screenshot FILE.png          the last rendered frame
 *   dump FILE                    the running scene's node tree
 *   quit                         ends the run (so does the end of the script)
 *   include FILE                 the steps of FILE (relative to this file's folder) here
 * </pre>
 */
final class Script {
    enum Kind { WAIT, WAIT_FOR, TAP, DRAG, KEY, TYPE, SCREENSHOT, DUMP, QUIT }

    /** where: "line N", and " of FILE" for a step of an included file. */
    record Step(String where, Kind kind, float[] numbers, String text) {
        int frames(float seconds) {
            return (int) Math.round(seconds * 60.0);
        }
    }

    static final class ScriptException extends Exception {
        /** The message names the file and the line. */
        final boolean placed;

        ScriptException(String message) {
            this(message, false);
        }

        ScriptException(String message, boolean placed) {
            super(message);
            this.placed = placed;
        }
    }

    static final float DEFAULT_DRAG_SECONDS = 0.25f;
    private static final String INCLUDE = "include";
    // Deeper than any sensible chain of step files: a loop or a typo.
    private static final int MAX_INCLUDE_DEPTH = 8;
    // A node type as the scene dump writes it.
    private static final java.util.regex.Pattern TYPE_NAME = java.util.regex.Pattern.compile("[A-Za-z_][A-Za-z0-9_:]*");
    // A day of frames: more is a typo.
    private static final float MAX_SECONDS = 86400;

    private Script() {}

    static List<Step> read(Path file) throws ScriptException {
        List<Step> steps = new ArrayList<>();
        read(file, null, new ArrayDeque<>(), steps);
        return steps;
    }

    /**
     * The steps of one file into out; included (shownAs its path, null for the script itself),
     * and inside the files in {@code including}.
     */
    private static void read(Path file, String shownAs, Deque<Path> including, List<Step> out)
            throws ScriptException {
        String text;
        try {
            byte[] bytes = Files.readAllBytes(file);
            text = StandardCharsets.UTF_8.newDecoder().decode(java.nio.ByteBuffer.wrap(bytes)).toString();
        } catch (CharacterCodingException e) {
            throw new ScriptException(file + ": not UTF-8 text");
        } catch (IOException e) {
            throw new ScriptException("cannot read the script " + file + ": " + e.getMessage());
        }
        Path self = file.toAbsolutePath().normalize();
        including.push(self);
        String[] lines = text.split("\r?\n", -1);
        for (int i = 0; i < lines.length; i++) {
            String line = lines[i].strip();
            if (line.isEmpty() || line.startsWith("#")) continue;
            String where = "line " + (i + 1) + (shownAs == null ? "" : " of " + shownAs);
            try {
                if (line.equals(INCLUDE) || line.startsWith(INCLUDE + " ")) {
                    Path target = included(self, line.substring(INCLUDE.length()).strip(), including);
                    read(target, target.toString(), including, out);
                } else {
                    out.add(step(where, line));
                }
            } catch (ScriptException e) {
                // A failure inside an included file already names its own place.
                if (e.placed) throw e;
                throw new ScriptException(file + ":" + (i + 1) + ": " + e.getMessage() + ": " + line, true);
            }
        }
        including.pop();
    }

    /** The file an include step names: relative to the including file's folder. */
    private static Path included(Path from, String name, Deque<Path> including) throws ScriptException {
        if (name.isEmpty()) throw new ScriptException("include wants a file name");
        Path target;
        try {
            target = from.getParent().resolve(name).normalize();
        } catch (java.nio.file.InvalidPathException e) {
            throw new ScriptException("include: " + e.getMessage());
        }
        if (including.contains(target)) throw new ScriptException("include: " + target + " includes itself");
        if (including.size() >= MAX_INCLUDE_DEPTH) {
            throw new ScriptException("include: more than " + MAX_INCLUDE_DEPTH + " files deep");
        }
        return target;
    }

    private static Step step(String where, String text) throws ScriptException {
        int space = text.indexOf(' ');
        String word = space < 0 ? text : text.substring(0, space);
        String rest = space < 0 ? "" : text.substring(space + 1).strip();
        String[] args = rest.isEmpty() ? new String[0] : rest.split("\\s+");
        switch (word) {
            case "wait": {
                float[] n = numbers(args, 1, 1);
                seconds(n[0]);
                return new Step(where, Kind.WAIT, n, null);
            }
            case "wait-for": {
                if (args.length < 2) throw new ScriptException("wait-for wants WHAT SECONDS");
                float[] n = numbers(new String[] {args[args.length - 1]}, 1, 1);
                seconds(n[0]);
                String what = rest.substring(0, rest.length() - args[args.length - 1].length()).strip();
                if (what.startsWith(SceneMatch.TEXT_PREFIX)) {
                    if (what.length() == SceneMatch.TEXT_PREFIX.length()) {
                        throw new ScriptException("wait-for text= wants a text");
                    }
                } else if (!TYPE_NAME.matcher(what).matches()) {
                    throw new ScriptException("wait-for wants a node type or text=TEXT, got " + what);
                }
                return new Step(where, Kind.WAIT_FOR, n, what);
            }
            case "tap":
                return new Step(where, Kind.TAP, numbers(args, 2, 2), null);
            case "drag": {
                float[] n = numbers(args, 4, 5);
                float[] all = {n[0], n[1], n[2], n[3], n.length == 5 ? n[4] : DEFAULT_DRAG_SECONDS};
                seconds(all[4]);
                return new Step(where, Kind.DRAG, all, null);
            }
            case "key":
                if (args.length != 1 || !(args[0].equals("back") || args[0].equals("menu"))) {
                    throw new ScriptException("key wants back or menu");
                }
                return new Step(where, Kind.KEY, new float[0], args[0]);
            case "type":
                if (rest.isEmpty()) throw new ScriptException("type wants text");
                return new Step(where, Kind.TYPE, new float[0], rest);
            case "screenshot":
            case "dump":
                if (rest.isEmpty()) throw new ScriptException(word + " wants a file name");
                return new Step(where, word.equals("dump") ? Kind.DUMP : Kind.SCREENSHOT, new float[0], rest);
            case "quit":
                if (args.length != 0) throw new ScriptException("quit takes nothing");
                return new Step(where, Kind.QUIT, new float[0], null);
            default:
                throw new ScriptException("unknown step " + word);
        }
    }

    private static float[] numbers(String[] args, int min, int max) throws ScriptException {
        if (args.length < min || args.length > max) {
            throw new ScriptException(min == max ? "wants " + min + " numbers" : "wants " + min + " to " + max + " numbers");
        }
        float[] out = new float[args.length];
        for (int i = 0; i < args.length; i++) {
            try {
                out[i] = Float.parseFloat(args[i]);
            } catch (NumberFormatException e) {
                throw new ScriptException("not a number: " + args[i]);
            }
            if (!Float.isFinite(out[i]) || args[i].matches(".*[a-zA-Z].*")) {
                throw new ScriptException("not a plain number: " + args[i]);
            }
        }
        return out;
    }

    private static void seconds(float s) throws ScriptException {
        if (s < 0 || s > MAX_SECONDS) throw new ScriptException("seconds outside 0 .. " + (int) MAX_SECONDS);
    }
}
