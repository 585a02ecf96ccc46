package logintest;

/** An activity that the library can obtain but that has none of the methods it calls. */
public final class BareActivity {
    private static final BareActivity activity = new BareActivity();

    private BareActivity() {}

    public static Object rtnActivity() {
        return activity;
    }
}
