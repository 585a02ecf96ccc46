#pragma once
// Fixture for the widget tests: the harness (a running scene, the virtual
// clock), fixed text metrics (ASCII 0.5 em, others 1 em, lines 1 em), the
// harness folder searched first for resources, empty texture, frame and
// animation caches, no message boxes, and helpers that write sprite sheets.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/MessageBox.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/render/Image.h"
#include "engine/render/PlaceholderFactory.h"
#include "engine/sprites/AnimationCache.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/sprites/TextureCache.h"
#include "engine/text/FixedMetricFontBackend.h"
#include "engine/text/FontBackend.h"
#include "support/Harness.h"
#include "support/SpriteSheet.h"
#include "ui/RichTextLayout.h"

namespace uitest {

inline void resetCaches() {
    engine::AnimationCache::destroyInstance();
    engine::SpriteFrameCache::destroyInstance();
    engine::TextureCache::destroyInstance();
    engine::PlaceholderFactory::purgeCache();
    engine::AutoreleasePool::getInstance()->drain();
}

class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FontBackend::setCurrent(std::make_shared<engine::FixedMetricFontBackend>());
        RichTextLayout::clearWidthCache();
        resetCaches();
        engine::FileUtils::destroyInstance();
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->setWritablePath(h.tempDir().path());
        files->addSearchPath(h.tempDir().path(), true);
        engine::MessageBox::clearRecords();
        engine::PlaceholderFactory::setEnabled(true);
    }
    void TearDown() override {
        engine::NotificationCenter::destroyInstance();
        resetCaches();
        engine::FileUtils::destroyInstance();
        engine::PlaceholderFactory::setEnabled(true);
        RichTextLayout::clearWidthCache();
        engine::FontBackend::setCurrent(nullptr);
        engine::MessageBox::clearRecords();
    }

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
        EXPECT_TRUE(testsupport::writeSpriteSheet(h.tempDir().path(), plist, png, frames, w, height));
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

    testsupport::Harness h;
};

} // namespace uitest
