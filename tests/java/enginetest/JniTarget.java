package enginetest;

import java.nio.charset.StandardCharsets;

// Methods the native JNI tests call, one of each kind the library uses.
public class JniTarget {
    private static final JniTarget shared = new JniTarget("shared");
    private static String lastNote = "";

    private String name;
    private int calls;

    public JniTarget(String name) {
        this.name = name;
    }

    // Back to the state at class load, so no test sees another's calls.
    public static synchronized void reset() {
        shared.name = "shared";
        shared.calls = 0;
        lastNote = "";
    }

    // Like the shell's activity getter: the instance, typed as Object.
    public static Object instance() {
        return shared;
    }

    public static Object nothing() {
        return null;
    }

    public static String greet(String who) {
        return "hello " + who;
    }

    public static String nullString() {
        return null;
    }

    public static int add(int a, int b) {
        return a + b;
    }

    public static boolean isLong(String text, int min) {
        return text.length() >= min;
    }

    // Bytes 0..n-1 as unsigned values, wrapping past 255.
    public static byte[] bytes(int n) {
        byte[] out = new byte[n];
        for (int i = 0; i < n; i++) out[i] = (byte) i;
        return out;
    }

    public static byte[] nullBytes() {
        return null;
    }

    // UTF-16 length and code points, to check what arrived.
    public static int utf16Length(String text) {
        return text.length();
    }

    public static String describeCodePoints(String text) {
        StringBuilder sb = new StringBuilder();
        text.codePoints().forEach(cp -> sb.append(sb.length() == 0 ? "" : " ").append(Integer.toHexString(cp)));
        return sb.toString();
    }

    public static String supplementary() {
        return "a\uD83D\uDE00\u5B9D";
    }

    public static String loneSurrogate() {
        return "x\uD800y";
    }

    public static void note(String text) {
        lastNote = text;
    }

    public static String lastNote() {
        return lastNote;
    }

    public static String currentThreadName() {
        return Thread.currentThread().getName();
    }

    public static boolean threadExists(String name) {
        for (Thread t : Thread.getAllStackTraces().keySet()) {
            if (t.getName().equals(name)) return true;
        }
        return false;
    }

    public static void fail() {
        throw new IllegalStateException("static failure");
    }

    public static int failInt() {
        throw new IllegalArgumentException("no number");
    }

    public String getName() {
        calls++;
        return name;
    }

    public void setName(String name) {
        calls++;
        this.name = name;
    }

    public int getCalls() {
        return calls;
    }

    public boolean hasName(String other) {
        return name.equals(other);
    }

    public byte[] nameBytes() {
        return name.getBytes(StandardCharsets.UTF_8);
    }

    public void explode() {
        throw new UnsupportedOperationException("instance failure");
    }
}
