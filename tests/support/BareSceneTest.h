#pragma once
// Tests of widgets on a bare scene: the harness (its world: its own running
// scene, without the connection scene, the game's seams or the hub; the
// virtual clock, fixed text metrics of ASCII 0.5 em, others 1 em, lines
// 1 em, empty caches, no message boxes), the harness folder searched first
// for resources, and helpers that write sprite sheets.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "support/Harness.h"
#include "support/SpriteSheet.h"

namespace testsupport {

class BareSceneTest : public ::testing::Test {
protected:
    void SetUp() override { engine::FileUtils::getInstance()->addSearchPath(h.tempDir().path(), true); }

    // Writes a file into the harness folder (folders made); returns its name.
    std::string put(const std::string& name, const std::string& content) const {
        std::size_t slash = name.rfind('/');
        if (slash != std::string::npos)
            engine::FileUtils::getInstance()->createDirectory(h.tempDir().file(name.substr(0, slash)));
        engine::FileUtils::getInstance()->writeToFile(h.tempDir().file(name), content);
        return name;
    }

    // A sheet `plist` over a picture `png` (relative to the sheet's folder)
    // holding the frames side by side, each w x h points (2 px per point),
    // frame k filled with a grey of 40 + 20 k.
    void putSheet(const std::string& plist, const std::string& png, const std::vector<std::string>& frames, int w,
                  int height) const {
        EXPECT_TRUE(writeSpriteSheet(h.tempDir().path(), plist, png, frames, w, height));
    }

    // The emoticon sheet of n with `frames` frames of w x h points.
    void putEmoticon(int n, int frames = 2, int w = 15, int height = 30) const {
        char base[16];
        std::snprintf(base, sizeof base, "bq_%02d", n);
        std::vector<std::string> names;
        for (int i = 0; i < frames; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "%s_%02d.png", base, i);
            names.push_back(name);
        }
        putSheet(std::string("Expression/") + base + ".plist", std::string(base) + ".png", names, w, height);
    }

    Harness h;
};

} // namespace testsupport
