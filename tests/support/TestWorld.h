#pragma once
// One test world: every singleton of the engine and of the game back to its
// first state, with files pointed at the test's own writable folder.
//
// Every test runs inside one (the test runner opens a world around each
// test), and the harness opens its own, so a test that builds a harness gets
// a fresh folder and a fresh engine. Worlds nest: closing one resets
// everything again and points files back at the folder of the world around
// it (none outside every world).
//
// The reset list is resetAll() in TestWorld.cpp; a new singleton adds its line
// there, in the part it belongs to (game objects before the engine they
// sit on, settings after the files they are read from).

#include <string>

#include "support/TempDir.h"

namespace testsupport {

class TestWorld {
public:
    TestWorld();
    ~TestWorld();
    TestWorld(const TestWorld&) = delete;
    TestWorld& operator=(const TestWorld&) = delete;

    const TempDir& tempDir() const { return m_dir; }
    // The writable folder, with a trailing '/'.
    std::string writablePath() const { return m_dir.path() + "/"; }

    // This world back to its first state: the whole reset, with its folder
    // emptied once everything that could write to it is down, except that the
    // placeholder pictures stay (each follows from its name alone, and drawing
    // them is most of what starting a screen costs). For a fuzzer that starts
    // a game per input.
    void restart();

    // The innermost open world; null outside every world.
    static TestWorld* current();

    // The whole reset; files point at writableFolder afterwards (nowhere
    // when it is empty: the next use starts from the engine's defaults).
    static void reset(const std::string& writableFolder);

private:
    TempDir m_dir;
    TestWorld* m_outer = nullptr;
};

} // namespace testsupport
