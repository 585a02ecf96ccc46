package logintest;

import com.trom.rux.TarvoProject;
import com.trom.rux.notify.HttpHelper;

/** Calls the library's natives from Java code, as the shell does. */
public final class NativeCaller {
    private NativeCaller() {}

    public static void startGame(String userId, String sessionId, String userName) {
        TarvoProject.startGame(userId, sessionId, userName);
    }

    public static void startGameDerector(String name) {
        TarvoProject.startGameDerector(name);
    }

    public static void backToLogin() {
        TarvoProject.backToLogin();
    }

    public static void setStartButtonEnable(boolean enable) {
        TarvoProject.setStartButtonEnable(enable);
    }

    public static void setBtnVisible() {
        TarvoProject.setBtnVisible();
    }

    public static int serverId() {
        return HttpHelper.nativeGetServerId();
    }

    public static int userId() {
        return HttpHelper.nativeGetUserId();
    }

    public static String urlBase() {
        return HttpHelper.nativeGetURLBase();
    }
}
