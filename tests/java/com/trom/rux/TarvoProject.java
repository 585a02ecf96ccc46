package com.trom.rux;

import java.util.ArrayList;
import java.util.List;

/**
 * The shell's main activity for the library's JNI tests: every method the library may call
 * records its name and arguments; the natives the shell calls back with are declared here too.
 */
public final class TarvoProject {
    /** 0: normal; 1: rtnActivity gives null; 2: every method throws; 3: all but rtnActivity throw. */
    public static volatile int mode;

    public static volatile String phoneModel = "Pixel 7";
    public static volatile String osVersion = "13";
    public static volatile String macAddress = "aa:bb:cc:dd:ee:ff";
    public static volatile String channelId = "an200";
    public static volatile byte[] bitmap = new byte[] {(byte) 0x89, 'P', 'N', 'G'};

    private static final List<String> calls = new ArrayList<>();
    private static final TarvoProject activity = new TarvoProject();

    private static synchronized void record(String call) {
        calls.add(call);
        if (mode == 2 || (mode == 3 && !call.startsWith("rtnActivity"))) throw new IllegalStateException("test activity throws in " + call);
    }

    /** Every call recorded since the last take, one a line, and forgets them. */
    public static synchronized String takeCalls() {
        String out = String.join("\n", calls);
        calls.clear();
        return out;
    }

    public static synchronized void reset() {
        calls.clear();
        mode = 0;
        phoneModel = "Pixel 7";
        osVersion = "13";
        macAddress = "aa:bb:cc:dd:ee:ff";
        channelId = "an200";
        bitmap = new byte[] {(byte) 0x89, 'P', 'N', 'G'};
    }

    // ---- static methods the library calls -----------------------------------------

    public static Object rtnActivity() {
        record("rtnActivity()");
        return mode == 1 ? null : activity;
    }

    public static String getPhoneModel() {
        record("getPhoneModel()");
        return phoneModel;
    }

    public static String getOSVersion() {
        record("getOSVersion()");
        return osVersion;
    }

    public static String getMACAddress() {
        record("getMACAddress()");
        return macAddress;
    }

    public static String getChannelId() {
        record("getChannelId()");
        return channelId;
    }

    public static void shareGame(String playerName, String serverName) {
        record("shareGame(" + playerName + "|" + serverName + ")");
    }

    // ---- instance methods -------------------------------------------------------------

    public void accountLogin() {
        record("accountLogin()");
    }

    public void logout() {
        record("logout()");
    }

    public void showUserCenter() {
        record("showUserCenter()");
    }

    public void buyGold(String orderSerial, String productId, String productName, int price) {
        record("buyGold(" + orderSerial + "|" + productId + "|" + productName + "|" + price + ")");
    }

    public void buyGold(String orderSerial, String playerId, String playerName, String serverName, String serverId,
            int price) {
        record("buyGold6(" + orderSerial + "|" + playerId + "|" + playerName + "|" + serverName + "|" + serverId
                + "|" + price + ")");
    }

    public void buyGold(String orderSerial, String productId, String productName, String payCallbackUrl,
            String accessToken, String channelUserId, String playerName, int price) {
        record("buyGold8(" + orderSerial + "|" + productId + "|" + productName + "|" + payCallbackUrl + "|"
                + accessToken + "|" + channelUserId + "|" + playerName + "|" + price + ")");
    }

    public void askImage() {
        record("askImage()");
    }

    public byte[] getBitmapByte() {
        record("getBitmapByte()");
        return bitmap;
    }

    public void feedback() {
        record("feedback()");
    }

    public void showBBS() {
        record("showBBS()");
    }

    public void showSocial() {
        record("showSocial()");
    }

    public void setAvalidUser() {
        record("setAvalidUser()");
    }

    public void buy(String order) {
        record("buy(" + order + ")");
    }

    // ---- natives of the library ---------------------------------------------------------

    public static native void startGame(String channelUserId, String sessionId, String userName);

    public static native void startGameDerector(String accountName);

    public static native void backToLogin();

    public static native void setStartButtonEnable(boolean enable);

    public static native void setBtnVisible();
}
