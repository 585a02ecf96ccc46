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

    public static void main(String[] args) {
        System.load(args[0]);
        String base = HttpHelper.nativeGetURLBase();
        check("nativeGetURLBase gave " + base, args[1].equals(base));
        check("nativeGetServerId before any choice", HttpHelper.nativeGetServerId() == 0);
        check("nativeGetUserId before any login", HttpHelper.nativeGetUserId() == 0);
        try {
            TarvoProject.setStartButtonEnable(true);
            TarvoProject.setBtnVisible();
            TarvoProject.startGame("lib-user", "lib-session", "张飞");
            TarvoProject.startGameDerector("lib-account");
            TarvoProject.backToLogin();
            check("every native returned", true);
        } catch (UnsatisfiedLinkError e) {
            check("a native is missing: " + e.getMessage(), false);
        }
        System.out.println("natives checked " + (passed + failed) + ", bad " + failed);
        System.out.flush();
        System.exit(failed == 0 ? 0 : 1);
    }
}
