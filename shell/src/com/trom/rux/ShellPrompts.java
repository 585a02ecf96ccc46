package com.trom.rux;

import java.nio.file.Path;
import java.util.function.Consumer;

/**
 * What the player is asked by the channel stand-ins: the headless shell answers from its
 * options, the window asks with dialogs. Answers may come on any thread.
 */
interface ShellPrompts {
    /** A channel login. */
    record Login(String userId, String session, String userName) {}

    /** Calls done with the login, or not at all when the player gives up. */
    void askLogin(Login defaults, Consumer<Login> done);

    /** Calls done with the picture file, or not at all when the player gives up. */
    void askImage(Consumer<Path> done);

    /** The headless answers: the configured login and picture, at once. */
    static ShellPrompts headless(Path image) {
        return new ShellPrompts() {
            @Override
            public void askLogin(Login defaults, Consumer<Login> done) {
                done.accept(defaults);
            }

            @Override
            public void askImage(Consumer<Path> done) {
                if (image == null) {
                    ShellLog.info("askImage: no --pick-image given; nothing picked");
                    return;
                }
                done.accept(image);
            }
        };
    }
}
