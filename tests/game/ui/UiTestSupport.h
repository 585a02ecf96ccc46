#pragma once
// Fixture for the widget tests: the harness (its world: a running scene, the
// virtual clock, fixed text metrics of ASCII 0.5 em, others 1 em, lines
// 1 em, empty caches, no message boxes), the harness folder searched first
// for resources, and helpers that write sprite sheets.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "support/Harness.h"

namespace uitest {

class UiTest : public ::testing::Test {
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
        int pw = 2 * w, ph = 2 * height;
        engine::Image img;
        img.initWithSize(pw * static_cast<int>(frames.empty() ? 1 : frames.size()), ph);
        std::string dict;
        for (std::size_t k = 0; k < frames.size(); ++k) {
            auto grey = static_cast<uint8_t>(40 + 20 * k);
            for (int y = 0; y < ph; ++y)
                for (int x = 0; x < pw; ++x)
                    img.setPixel(static_cast<int>(k) * pw + x, y, engine::Color4B(grey, grey, grey, 255));
            dict += "<key>" + frames[k] + "</key><dict><key>frame</key><string>{{" + std::to_string(k * pw) +
                    ",0},{" + std::to_string(pw) + "," + std::to_string(ph) +
                    "}}</string><key>offset</key><string>{0,0}</string><key>rotated</key><false/>"
                    "<key>sourceSize</key><string>{" +
                    std::to_string(pw) + "," + std::to_string(ph) + "}</string></dict>\n";
        }
        std::string folder;
        std::size_t slash = plist.rfind('/');
        if (slash != std::string::npos) folder = plist.substr(0, slash + 1);
        put(folder + png, "");
        EXPECT_TRUE(img.saveToPng(h.tempDir().file(folder + png)));
        put(plist, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>\n<key>frames</key><dict>\n" +
                       dict + "</dict><key>metadata</key><dict><key>format</key><integer>2</integer>"
                              "<key>textureFileName</key><string>" +
                       png + "</string></dict></dict></plist>\n");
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
