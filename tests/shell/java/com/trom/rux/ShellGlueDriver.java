package com.trom.rux;

import com.sun.net.httpserver.HttpServer;
import com.trom.rux.engine.EngineRenderer;
import com.trom.rux.engine.Frame;
import com.trom.rux.notify.HttpHelper;
import java.net.InetSocketAddress;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.LinkedBlockingQueue;
import java.util.concurrent.TimeUnit;
import java.util.concurrent.atomic.AtomicReference;
import shelltest.Probe;

/**
 * The engine's renderer glue and the shell's activity in a real JVM, against the test library.
 * Argument: the folder holding the test library's libgame.so.
 * Prints every failed check and exits 1 when there was one.
 */
public final class ShellGlueDriver {
    private static final float FRAME = EngineRenderer.HEADLESS_FRAME;
    private static final List<String> failures = new ArrayList<>();
    private static int checks;

    private ShellGlueDriver() {}

    public static void main(String[] args) throws Exception {
        Path libraryDir = Path.of(args[0]);
        Path work = Files.createTempDirectory("shell-glue-");
        Path picture = work.resolve("picked.png");
        Files.write(picture, new byte[] {(byte) 0x89, 'P', 'N', 'G', 1, 2, 3, 4, 5, 6, 7});

        LinkedBlockingQueue<String> posts = new LinkedBlockingQueue<>();
        HttpServer server = HttpServer.create(new InetSocketAddress("127.0.0.1", 0), 0);
        server.createContext("/platform/falMe/pay", exchange -> {
            String body = new String(exchange.getRequestBody().readAllBytes(), StandardCharsets.UTF_8);
            posts.add(exchange.getRequestMethod() + " " + exchange.getRequestHeaders().getFirst("Content-Type")
                    + " " + body);
            byte[] reply = "{\"status\":1}".getBytes(StandardCharsets.UTF_8);
            exchange.sendResponseHeaders(200, reply.length);
            exchange.getResponseBody().write(reply);
            exchange.close();
        });
        server.start();
        try {
            run(work, libraryDir, picture, posts, server.getAddress().getPort());
        } finally {
            server.stop(0);
            removeAll(work);
        }
        if (failures.isEmpty()) {
            System.out.println("PASS " + checks + " checks");
            System.exit(0);
        }
        for (String f : failures) System.out.println("FAIL " + f);
        System.exit(1);
    }

    private static void run(Path work, Path libraryDir, Path picture, LinkedBlockingQueue<String> posts, int port)
            throws Exception {
        EngineRenderer.loadLibrary(libraryDir);
        ShellConfig config = ShellConfig.parse(new String[] {
                "--user-id", "u-7", "--session", "sess-123", "--user-name", "刘备",
                "--pay-url", "http://127.0.0.1:" + port + "/platform/falMe/pay",
                "--mac", "aa:bb:cc:dd:ee:ff", "--pick-image", picture.toString()});
        EngineRenderer r = new EngineRenderer();
        PaymentReporter payments = new PaymentReporter(config.payUrl);
        check("no activity before the shell makes one", Probe.callJava("rtnActivity").equals("null"));
        new TarvoProject(config, r, ShellPrompts.headless(config.pickImage), payments);

        // Start-up: writable folder and device token first, then the surface.
        Path writable = work.resolve("writable");
        check("writable folder", r.setWritablePath(writable.toString()));
        check("device token stored", r.setDeviceToken("tok-9 & <more>"));
        String defaults = Files.readString(writable.resolve("UserDefault.xml"));
        check("DeviceToken in the user defaults file: " + defaults,
                defaults.contains("<key>DeviceToken</key>") && defaults.contains("<string>tok-9 &amp; &lt;more&gt;</string>"));
        check("first start launches", r.start(640, 960));
        check("second start does nothing", !r.start(480, 800));
        expectEvents("launch once", "launch");

        for (int i = 0; i < 3; i++) check("frame runs", r.drawFrame(FRAME));
        check("three frames stepped", Probe.frames() == 3);

        // Touches in device pixels arrive in design points (640 x 960 frame, 320 x 480 design).
        float[] p = r.designToPixels(160, 240);
        check("design (160,240) is pixel (320,480): " + p[0] + "," + p[1], p[0] == 320 && p[1] == 480);
        r.touchBegin(3, 320, 480);
        r.touchMove(3, 100, 100);
        r.touchEnd(3, 100, 100);
        r.touchBegin(4, 300, 700);
        r.touchCancel(4, 300, 700);
        EngineRenderer.nativeTouchesBegin(new int[] {1, 2}, new float[] {0}, new float[] {0, 0});
        EngineRenderer.nativeTouchesBegin(null, null, null);
        expectEvents("touches", "began 3 (160,240)", "moved 3 (50,430)", "ended 3 (50,430)", "began 4 (150,130)",
                "cancelled 4 (150,130)");

        check("back key taken", r.keyBack());
        check("menu key taken", r.keyMenu());
        expectEvents("keys", "back", "menu");

        r.pause();
        r.pause();
        r.resume();
        r.resume();
        expectEvents("background and foreground once each", "background", "foreground");

        check("text taken", r.insertText("你好 world 🐉"));
        expectEvents("text", "text 你好 world 🐉");

        String dump = r.dumpScene();
        check("dump shows the probe and its child: " + dump,
                dump.startsWith("Scene tag=-1") && dump.contains("\n  ProbeLayer tag=77 z=0")
                        && dump.contains("\n    Node tag=5 z=1 pos=(10,20)"));

        Frame f = r.readFrame();
        check("a frame of the surface size", f != null && f.width == 640 && f.height == 960);
        if (f != null) {
            int[] argb = {f.toImage().getRGB(0, 0), f.toImage().getRGB(639, 0), f.toImage().getRGB(639, 959)};
            check("green top-left, red top, blue bottom",
                    argb[0] == 0xff00ff00 && argb[1] == 0xffff0000 && argb[2] == 0xff0000ff);
        }

        // The library's calls into Java, with the signatures the game uses.
        check("rtnActivity", Probe.callJava("rtnActivity").equals("object"));
        check("getMACAddress", Probe.callJava("getMACAddress").equals("aa:bb:cc:dd:ee:ff"));
        check("getPhoneModel", Probe.callJava("getPhoneModel").equals("DesktopShell"));
        check("getOSVersion", Probe.callJava("getOSVersion").equals(System.getProperty("os.version")));
        check("getChannelId", Probe.callJava("getChannelId").equals("an100"));
        for (String m : new String[] {"showUserCenter", "feedback", "showBBS", "showSocial", "setAvalidUser", "buy",
                "shareGame", "buyGold4", "buyGold6", "buyGold8"}) {
            check(m + " callable", Probe.callJava(m).equals("ok"));
        }
        check("a method that is not there", Probe.callJava("noSuchMethod").equals("<missing>"));
        check("nothing picked yet", Probe.callJava("getBitmapByte").equals("0 bytes"));

        // Answers come as natives on the rendering thread at the next frame, never inside the call.
        check("accountLogin", Probe.callJava("accountLogin").equals("ok"));
        check("logout", Probe.callJava("logout").equals("ok"));
        check("askImage", Probe.callJava("askImage").equals("ok"));
        expectEvents("no native answer inside the calls");
        r.drawFrame(FRAME);
        expectEvents("answers before the next frame", "startGame uid=u-7 session=<8 bytes> name=刘备", "backToLogin",
                "picked 11 bytes");
        check("getBitmapByte gives the picked file", Probe.callJava("getBitmapByte").equals("11 bytes"));

        // The payment stand-in posts each order as a form.
        List<String> got = new ArrayList<>();
        for (int i = 0; i < 3; i++) {
            String post = posts.poll(10, TimeUnit.SECONDS);
            if (post != null) got.add(post);
        }
        got.sort(null);
        String form = "POST application/x-www-form-urlencoded ";
        check("three orders posted: " + got, got.size() == 3
                && got.get(0).equals(form + "orderSerial=order-4&productId=7&productName=falme&price=6")
                && got.get(1).equals(form + "orderSerial=order-6&playerId=1024&playerName=%E5%85%B3%E7%BE%BD"
                        + "&serverName=%E6%9C%AC%E5%9C%B0%E4%B8%80%E6%9C%8D&serverId=12&price=30")
                && got.get(2).startsWith(form + "orderSerial=order-8&productId=7&productName=gold&payCallbackUrl=")
                && got.get(2).endsWith("&channelUserId=u-9&playerName=%E5%85%B3%E7%BE%BD&price=60")
                && !got.get(2).contains("secret"));

        // The notification helper's natives are declared under the names the library exports.
        check("HttpHelper natives", HttpHelper.nativeGetServerId() == 12 && HttpHelper.nativeGetUserId() == 1024
                && HttpHelper.nativeGetURLBase().equals("http://127.0.0.1:4180/platform/"));

        // Other threads queue; a direct call from them is refused.
        AtomicReference<Throwable> offThread = new AtomicReference<>();
        Thread t = new Thread(() -> {
            try {
                r.keyBack();
            } catch (Throwable e) {
                offThread.set(e);
            }
            r.queueEvent(r::keyMenu);
        });
        t.start();
        t.join();
        check("a call off the rendering thread is refused", offThread.get() instanceof IllegalStateException);
        expectEvents("nothing reached the library from the other thread");
        r.drawFrame(FRAME);
        expectEvents("the queued key arrived at the frame", "menu");

        Probe.endGame();
        check("no frame after the game ended", !r.drawFrame(FRAME) && r.isEnded());
        payments.awaitPending(2000);
    }

    private static void removeAll(Path dir) throws java.io.IOException {
        try (java.util.stream.Stream<Path> s = Files.walk(dir)) {
            for (Path p : (Iterable<Path>) s.sorted(java.util.Comparator.reverseOrder())::iterator) Files.delete(p);
        }
    }

    private static void expectEvents(String what, String... want) {
        String got = Probe.events();
        Probe.clearEvents();
        String expected = want.length == 0 ? "" : String.join("\n", want) + "\n";
        check(what + ": expected [" + expected + "] got [" + got + "]", got.equals(expected));
    }

    private static void check(String what, boolean ok) {
        checks++;
        if (!ok) failures.add(what);
    }
}
