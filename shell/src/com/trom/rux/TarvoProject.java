package com.trom.rux;

import com.trom.rux.engine.EngineRenderer;
import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.LinkedHashMap;
import java.util.Map;

/**
 * The main activity: the object the library calls into for the channel (login, logout,
 * payment), the device queries and the picture picker, and the class that declares the natives
 * the shell calls back with.
 *
 * <p>The library calls these methods on the rendering thread. Whatever they start answers through
 * a native, always queued to the rendering thread's next frame: never from a window or network
 * thread, and never from inside the library's own call.
 */
public final class TarvoProject {
    private static volatile TarvoProject running;

    // Device answers; the constructor sets them from the options.
    private static volatile String macAddress = "";
    private static volatile String phoneModel = "";
    private static volatile String osVersion = "0.0";
    private static volatile String channelId = "an100";

    private final EngineRenderer renderer;
    private final ShellPrompts prompts;
    private final ShellPrompts.Login login;
    private final PaymentReporter payments;
    private byte[] pickedImage = new byte[0];  // rendering thread only

    TarvoProject(ShellConfig config, EngineRenderer renderer, ShellPrompts prompts, PaymentReporter payments) {
        this.renderer = renderer;
        this.prompts = prompts;
        this.payments = payments;
        this.login = new ShellPrompts.Login(config.userId, config.session, config.userName);
        macAddress = config.mac;
        phoneModel = config.phoneModel;
        osVersion = config.osVersion;
        channelId = config.channelId;
        running = this;
    }

    // ---- static methods the library calls ----------------------------------------------------

    /** The running activity, or null before the shell made it. */
    public static Object rtnActivity() {
        return running;
    }

    public static String getMACAddress() {
        return macAddress;
    }

    public static String getPhoneModel() {
        return phoneModel;
    }

    public static String getOSVersion() {
        return osVersion;
    }

    public static String getChannelId() {
        return channelId;
    }

    public static void shareGame(String playerName, String serverName) {
        ShellLog.info("shareGame: player " + playerName + ", server " + serverName);
    }

    // ---- instance methods the library calls ---------------------------------------------------

    /** The channel login: asks for (or takes) the account, then reports it with startGame. */
    public void accountLogin() {
        ShellLog.info("accountLogin");
        prompts.askLogin(login, l -> renderer.queueEvent(() -> {
            ShellLog.info("channel login: user id " + l.userId() + ", session " + ShellLog.masked(l.session())
                    + ", user name " + l.userName());
            callNative("startGame", () -> startGame(l.userId(), l.session(), l.userName()));
        }));
    }

    /** The channel logout; the channel reports it back at once. */
    public void logout() {
        ShellLog.info("logout");
        renderer.queueEvent(() -> callNative("backToLogin", TarvoProject::backToLogin));
    }

    public void showUserCenter() {
        ShellLog.info("showUserCenter");
    }

    public void buyGold(String orderSerial, String productId, String productName, int price) {
        Map<String, String> f = new LinkedHashMap<>();
        f.put("orderSerial", orderSerial);
        f.put("productId", productId);
        f.put("productName", productName);
        f.put("price", Integer.toString(price));
        payments.report("buyGold", f);
    }

    public void buyGold(String orderSerial, String playerId, String playerName, String serverName, String serverId,
            int price) {
        Map<String, String> f = new LinkedHashMap<>();
        f.put("orderSerial", orderSerial);
        f.put("playerId", playerId);
        f.put("playerName", playerName);
        f.put("serverName", serverName);
        f.put("serverId", serverId);
        f.put("price", Integer.toString(price));
        payments.report("buyGold", f);
    }

    /** The access token is the channel's own credential: it is neither posted nor logged. */
    public void buyGold(String orderSerial, String productId, String productName, String payCallbackUrl,
            String accessToken, String channelUserId, String playerName, int price) {
        Map<String, String> f = new LinkedHashMap<>();
        f.put("orderSerial", orderSerial);
        f.put("productId", productId);
        f.put("productName", productName);
        f.put("payCallbackUrl", payCallbackUrl);
        f.put("channelUserId", channelUserId);
        f.put("playerName", playerName);
        f.put("price", Integer.toString(price));
        ShellLog.info("buyGold: access token " + ShellLog.masked(accessToken));
        payments.report("buyGold", f);
    }

    /** The picture picker; the pick is reported with setBtnVisible. */
    public void askImage() {
        ShellLog.info("askImage");
        prompts.askImage(path -> renderer.queueEvent(() -> {
            byte[] bytes;
            try {
                bytes = Files.readAllBytes(path);
            } catch (IOException | OutOfMemoryError e) {
                ShellLog.error("askImage: cannot read " + path + ": " + e);
                return;
            }
            pickedImage = bytes;
            ShellLog.info("askImage: picked " + path + " (" + bytes.length + " bytes)");
            callNative("setBtnVisible", TarvoProject::setBtnVisible);
        }));
    }

    /** The picked picture's bytes; empty before any pick. */
    public byte[] getBitmapByte() {
        return pickedImage;
    }

    public void feedback() {
        ShellLog.info("feedback");
    }

    public void showBBS() {
        ShellLog.info("showBBS");
    }

    public void showSocial() {
        ShellLog.info("showSocial");
    }

    public void setAvalidUser() {
        ShellLog.info("setAvalidUser");
    }

    public void buy(String order) {
        ShellLog.info("buy: " + order);
    }

    // ---- natives of the library ---------------------------------------------------------------

    public static native void startGame(String channelUserId, String sessionId, String userName);

    public static native void startGameDerector(String accountName);

    public static native void backToLogin();

    public static native void setStartButtonEnable(boolean enable);

    public static native void setBtnVisible();

    /** A library without the native (an engine-only build) is logged, not fatal. */
    private static void callNative(String name, Runnable call) {
        try {
            call.run();
        } catch (UnsatisfiedLinkError e) {
            ShellLog.error("the library has no native " + name);
        }
    }
}
