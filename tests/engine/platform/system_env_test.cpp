/*
 * Checks the two clock readings against each other, and that a variable set to nothing stays apart
 * from one that does not exist.
 */
#include "engine/platform/SystemEnv.h"

#include <gtest/gtest.h>

#include <cstdlib>

using engine::SystemEnv;

TEST(SystemEnv, TheClockIsUnixTimeInBothUnits) {
    const auto s = SystemEnv::unixSeconds();
    const auto ms = SystemEnv::unixMillis();
    EXPECT_GT(s, 1'600'000'000);  // after 2020
    // The seconds are read first and may tick over before the milliseconds, so both bounds leave
    // one second of slack.
    EXPECT_LE(s, ms / 1000 + 1);
    EXPECT_GE(s + 1, ms / 1000);
}

TEST(SystemEnv, VariablesAreReadAsTheyAre) {
    ::setenv("GAME_SYSTEM_ENV_TEST", "a b=c", 1);
    EXPECT_EQ(SystemEnv::variable("GAME_SYSTEM_ENV_TEST"), "a b=c");
    ::setenv("GAME_SYSTEM_ENV_TEST", "", 1);
    EXPECT_EQ(SystemEnv::variable("GAME_SYSTEM_ENV_TEST"), "");
    ::unsetenv("GAME_SYSTEM_ENV_TEST");
    EXPECT_EQ(SystemEnv::variable("GAME_SYSTEM_ENV_TEST"), std::nullopt);
    EXPECT_EQ(SystemEnv::variable(""), std::nullopt);
    EXPECT_EQ(SystemEnv::variable(nullptr), std::nullopt);
}
