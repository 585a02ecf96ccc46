package com.trom.rux;

import java.net.URI;
import java.net.URISyntaxException;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;

/** The shell's options, read from the command line. */
final class ShellConfig {
    /** A command line that cannot be used; the message says why. */
    static final class UsageException extends Exception {
        UsageException(String message) {
            super(message);
        }
    }

    static final String USAGE = String.join("\n",
            "usage: run-shell.sh [options]",
            "  --headless              no window; run the script given with --script",
            "  --script FILE           steps, one a line: headless, or in the window (which stays",
            "                          open after the last step unless it is quit)",
            "  --fast                  headless frames as fast as they go (default: 60 a second of",
            "                          real time; the game's clock moves 1/60 s a frame either way)",
            "  --frame-stats FILE      draw every frame and write its times to FILE (tab-separated,",
            "                          milliseconds): the game's step by phase and the drawing",
            "  --writable DIR          the game's writable folder (default: the library's own)",
            "  --library-path DIR      load libgame.so from DIR (default: java.library.path)",
            "  --size WxH              surface size in device pixels (default 640x960)",
            "  --user-id TEXT          channel login stand-in: channel user id (default 10001)",
            "  --session TEXT          channel login stand-in: session id",
            "  --user-name TEXT        channel login stand-in: user name (default DesktopPlayer)",
            "  --pay-url URL           where the payment stand-in posts orders",
            "                          (default http://127.0.0.1:4180/platform/falMe/pay)",
            "  --device-token TEXT     written to the user defaults as DeviceToken at start",
            "  --pick-image FILE       the picture headless mode picks when the game asks for one",
            "  --mac TEXT              device MAC address reported to the game",
            "  --phone-model TEXT      phone model reported to the game (default DesktopShell)",
            "  --os-version TEXT       OS version reported to the game (default: this system's)",
            "  --channel-id TEXT       channel id reported to the game (default an100)",
            "  --help                  this text");

    private static final java.util.Set<String> OPTIONS_WITH_VALUE = java.util.Set.of("--script", "--frame-stats", "--writable",
            "--library-path", "--size", "--user-id", "--session", "--user-name", "--pay-url", "--device-token",
            "--pick-image", "--mac", "--phone-model", "--os-version", "--channel-id");

    boolean help;
    boolean headless;
    boolean fast;
    Path script;
    Path frameStats;
    Path writable;
    Path libraryPath;
    int width = 640;
    int height = 960;
    String userId = "10001";
    String session = "desktop-session";
    String userName = "DesktopPlayer";
    URI payUrl = URI.create("http://127.0.0.1:4180/platform/falMe/pay");
    String deviceToken = "desktop-shell-device-token";
    Path pickImage;
    String mac = "02:00:00:00:00:00";
    String phoneModel = "DesktopShell";
    String osVersion = System.getProperty("os.version", "0.0");
    String channelId = "an100";

    static ShellConfig parse(String[] args) throws UsageException {
        ShellConfig c = new ShellConfig();
        List<String> list = new ArrayList<>(List.of(args));
        for (int i = 0; i < list.size(); i++) {
            String arg = list.get(i);
            String value = null;
            int eq = arg.indexOf('=');
            if (arg.startsWith("--") && eq > 0) {
                value = arg.substring(eq + 1);
                arg = arg.substring(0, eq);
            }
            switch (arg) {
                case "--help", "-h" -> c.help = true;
                case "--headless" -> c.headless = true;
                case "--fast" -> c.fast = true;
                default -> {
                    if (!OPTIONS_WITH_VALUE.contains(arg)) throw new UsageException("unknown option " + arg);
                    if (value == null) {
                        if (i + 1 >= list.size()) throw new UsageException(arg + " needs a value");
                        value = list.get(++i);
                    }
                    c.set(arg, value);
                }
            }
        }
        if (c.help) return c;
        if (c.headless && c.script == null) throw new UsageException("--headless needs --script FILE");
        if (c.fast && !c.headless) throw new UsageException("--fast runs only with --headless");
        return c;
    }

    private void set(String option, String value) throws UsageException {
        switch (option) {
            case "--script" -> script = path(option, value);
            case "--frame-stats" -> frameStats = path(option, value);
            case "--writable" -> writable = path(option, value).toAbsolutePath();
            case "--library-path" -> libraryPath = path(option, value).toAbsolutePath();
            case "--size" -> size(value);
            case "--user-id" -> userId = value;
            case "--session" -> session = value;
            case "--user-name" -> userName = value;
            case "--pay-url" -> payUrl = webUrl(option, value);
            case "--device-token" -> deviceToken = value;
            case "--pick-image" -> pickImage = path(option, value).toAbsolutePath();
            case "--mac" -> mac = value;
            case "--phone-model" -> phoneModel = value;
            case "--os-version" -> osVersion = value;
            case "--channel-id" -> channelId = value;
            default -> throw new UsageException("unknown option " + option);
        }
    }

    private static Path path(String option, String value) throws UsageException {
        if (value.isEmpty()) throw new UsageException(option + " needs a path");
        try {
            return Path.of(value);
        } catch (java.nio.file.InvalidPathException e) {
            throw new UsageException(option + ": " + e.getMessage());
        }
    }

    private void size(String value) throws UsageException {
        String[] parts = value.split("[xX]", -1);
        int w, h;
        try {
            if (parts.length != 2) throw new NumberFormatException();
            w = Integer.parseInt(parts[0]);
            h = Integer.parseInt(parts[1]);
        } catch (NumberFormatException e) {
            throw new UsageException("--size wants WIDTHxHEIGHT, got " + value);
        }
        if (w <= 0 || h <= 0 || w > 8192 || h > 8192) {
            throw new UsageException("--size " + value + " is outside 1x1 .. 8192x8192");
        }
        width = w;
        height = h;
    }

    private static URI webUrl(String option, String value) throws UsageException {
        try {
            URI u = new URI(value);
            String scheme = u.getScheme() == null ? "" : u.getScheme().toLowerCase();
            if (!(scheme.equals("http") || scheme.equals("https")) || u.getHost() == null) {
                throw new UsageException(option + " wants an http or https URL, got " + value);
            }
            return u;
        } catch (URISyntaxException e) {
            throw new UsageException(option + ": " + e.getMessage());
        }
    }
}
