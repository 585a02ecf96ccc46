package logintest;

import com.trom.rux.TarvoProject;
import com.trom.rux.notify.HttpHelper;

/**
 * Loads the game library and calls each of its natives, as the shell does, with no screen up.
 * Arguments: the library's path, the platform base address it should give. Prints "FAIL ..." for
 * every failed check and a count; exits 1 when one failed.
 */
public final class LibraryNativesDriver {
    private static int passed;
    private static int failed;

    private LibraryNativesDriver() {}

    private static void check(String what, boolean ok) {
        if (ok) {
            passed++;
        } else {
            failed++;
            System.out.println("FAIL " + what);
        }
    }

    /** True when the native resolved in the library and returned. */
    private static boolean returns(Runnable call) {
        try {
            call.run();
            return true;
        } catch (UnsatisfiedLinkError e) {
            System.out.println("missing native: " + e.getMessage());
            return false;
        }
    }

    public static void main(String[] args) {
        System.load(args[0]);
        String base = HttpHelper.nativeGetURLBase();
        check("nativeGetURLBase gave " + base, args[1].equals(base));
        check("nativeGetServerId before any choice", HttpHelper.nativeGetServerId() == 0);
        check("nativeGetUserId before any login", HttpHelper.nativeGetUserId() == 0);
        // Each native on its own, so that a missing one is named.
        check("setStartButtonEnable", returns(() -> TarvoProject.setStartButtonEnable(true)));
        check("setBtnVisible", returns(TarvoProject::setBtnVisible));
        check("startGame", returns(() -> TarvoProject.startGame("lib-user", "lib-session", "张飞")));
        check("startGameDerector", returns(() -> TarvoProject.startGameDerector("lib-account")));
        check("backToLogin", returns(TarvoProject::backToLogin));
        // With no login screen up the logins were dropped: still no player,
        // no server chosen.
        check("no player after the dropped logins", HttpHelper.nativeGetUserId() == 0);
        check("no server after the dropped logins", HttpHelper.nativeGetServerId() == 0);
        check("the base address unchanged", args[1].equals(HttpHelper.nativeGetURLBase()));
        System.out.println("natives checked " + (passed + failed) + ", bad " + failed);
        System.out.flush();
        System.exit(failed == 0 ? 0 : 1);
    }
}
