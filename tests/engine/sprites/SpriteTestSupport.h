#pragma once
// A fixture for the sprite tests: a test world of its own (content scale 2,
// placeholders on, fixed text metrics, empty texture, frame and animation
// caches) whose folder is searched first for resources, and the log
// captured.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/RenderContext.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Canvas.h"
#include "engine/render/Image.h"
#include "engine/render/ImageSizeManifest.h"
#include "engine/render/Texture2D.h"
#include "engine/sprites/AnimationCache.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/sprites/TextureCache.h"
#include "../render/RenderTestSupport.h"
#include "support/CaptureLog.h"
#include "support/TempDir.h"
#include "support/TestWorld.h"

namespace spritetest {

class SpriteTest : public ::testing::Test {
protected:
    void SetUp() override { engine::FileUtils::getInstance()->addSearchPath(dir.path(), true); }

    // Writes a file into the test folder (folders created); returns its name.
    std::string put(const std::string& name, const std::string& content) const {
        std::size_t slash = name.rfind('/');
        if (slash != std::string::npos) engine::FileUtils::getInstance()->createDirectory(dir.file(name.substr(0, slash)));
        engine::FileUtils::getInstance()->writeToFile(dir.file(name), content);
        return name;
    }
    std::string putPng(const std::string& name, const engine::Image& image) const {
        std::size_t slash = name.rfind('/');
        if (slash != std::string::npos) engine::FileUtils::getInstance()->createDirectory(dir.file(name.substr(0, slash)));
        EXPECT_TRUE(image.saveToPng(dir.file(name)));
        return name;
    }

    // First: the reset runs before the log capture starts.
    testsupport::TestWorld world;
    const testsupport::TempDir& dir = world.tempDir();
    testsupport::CaptureLog log;
};

// A picture whose every pixel tells where it is: (x * 9, row * 13, 200 - x - row), opaque.
inline engine::Image patternImage(int w, int h) {
    engine::Image img;
    img.initWithSize(w, h);
    for (int row = 0; row < h; ++row)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, row, engine::Color4B(static_cast<uint8_t>(x * 9), static_cast<uint8_t>(row * 13),
                                                 static_cast<uint8_t>(200 - x - row), 255));
    return img;
}

inline engine::Image solidImage(int w, int h, const engine::Color4B& c) {
    engine::Image img;
    img.initWithSize(w, h);
    for (int row = 0; row < h; ++row)
        for (int x = 0; x < w; ++x) img.setPixel(x, row, c);
    return img;
}

// Draws a node tree into a canvas of w x h pixels, one point = 2 pixels,
// origin bottom-left.
inline engine::Canvas drawTree(engine::Node* root, int w, int h, const engine::Color4B& clear = {0, 0, 0, 0}) {
    engine::Canvas canvas(w, h);
    canvas.clear(clear);
    engine::AffineTransform s;
    s.a = s.d = 2;
    engine::RenderContext ctx(&canvas, s);
    root->visit(ctx);
    canvas.flush();
    return canvas;
}

// Pixel of a canvas by column and row from the top, as images count rows.
inline engine::Color4B pixelFromTop(const engine::Canvas& c, int x, int row) {
    return c.getPixel(x, c.getHeight() - 1 - row);
}

} // namespace spritetest
