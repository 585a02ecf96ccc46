/*
 * Captures the engine log and offers raw file helpers, so a test can compare what the engine
 * reports with what is really on disk. SetUp sends log lines into a vector that logged() searches
 * by substring, and TearDown detaches it again. A subclass with its own SetUp has to call this
 * one, or logged() finds nothing.
 */
#pragma once
// A test world of its own (a fresh writable folder for FileUtils and
// UserDefault), and the log captured.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "support/TempDir.h"
#include "support/TestWorld.h"

class PlatformTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Log::setSink([this](const std::string& line) { logs.push_back(line); }); }
    void TearDown() override { engine::Log::setSink(nullptr); }
    bool logged(const std::string& part) const {
        for (const auto& l : logs)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    std::string writable() const { return engine::FileUtils::getInstance()->getWritablePath(); }
    // Writes a file directly, bypassing FileUtils.
    static void put(const std::string& path, const std::string& content);
    static std::string slurp(const std::string& path);

    testsupport::TestWorld world;
    // A reference into world, so world must stay declared above it: members are initialised in
    // declaration order.
    const testsupport::TempDir& dir = world.tempDir();
    std::vector<std::string> logs;
};

inline void PlatformTest::put(const std::string& path, const std::string& content) {
    // Binary mode keeps the bytes exactly as given, and trunc drops longer old content.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
}

inline std::string PlatformTest::slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}
