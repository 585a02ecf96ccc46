#pragma once
// A fresh writable folder for FileUtils and UserDefault, and the log captured.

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

class PlatformTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::UserDefault::destroyInstance();
        engine::FileUtils::destroyInstance();
        engine::FileUtils::getInstance()->setWritablePath(dir.path());
        engine::Log::setSink([this](const std::string& line) { logs.push_back(line); });
    }
    void TearDown() override {
        engine::Log::setSink(nullptr);
        engine::UserDefault::destroyInstance();
        engine::FileUtils::destroyInstance();
        engine::AutoreleasePool::getInstance()->drain();
    }
    bool logged(const std::string& part) const {
        for (const auto& l : logs)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    std::string writable() const { return engine::FileUtils::getInstance()->getWritablePath(); }
    // Writes a file directly, bypassing FileUtils.
    static void put(const std::string& path, const std::string& content);
    static std::string slurp(const std::string& path);

    testsupport::TempDir dir;
    std::vector<std::string> logs;
};

inline void PlatformTest::put(const std::string& path, const std::string& content) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
}

inline std::string PlatformTest::slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}
