#include "ui/Quality.h"

#include <gtest/gtest.h>

#include "engine/base/Ref.h"

namespace {

struct QualityCase {
    int quality;
    const char* name;
    engine::Color3B rgb;
    const char* markup;
    const char* frame;
};

// The looked-up names are auto-released: drained after the test.
class QualityTest : public ::testing::Test {
protected:
    void TearDown() override { engine::AutoreleasePool::getInstance()->drain(); }
};

TEST_F(QualityTest, TableAndOutOfRangeValues) {
    const QualityCase cases[] = {
        {1, "白", {255, 255, 255}, "ffffff", "0002_0009.png"},
        {2, "绿", {113, 234, 181}, "71eab5", "0002_0010.png"},
        {3, "蓝", {127, 214, 255}, "7fd6ff", "0002_0011.png"},
        {4, "黄", {255, 222, 0}, "ffde00", "0002_0012.png"},
        {5, "红", {255, 48, 48}, "ff3030", "0002_0013.png"},
        {6, "紫", {177, 101, 255}, "b165ff", "0002_0014.png"},
        {7, "橙", {255, 152, 24}, "ff9818", "0002_0015.png"},
        // Outside 1-7: white with the odd mark-up colour; the frame still follows quality + 8.
        {0, "白", {255, 255, 255}, "fff584", "0002_0008.png"},
        {8, "白", {255, 255, 255}, "fff584", "0002_0016.png"},
        {-1, "白", {255, 255, 255}, "fff584", "0002_0007.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.quality);
        EXPECT_EQ(returnColorName(c.quality), c.name);
        engine::Color3B rgb = qualityColor(c.quality);
        EXPECT_EQ(rgb.r, c.rgb.r);
        EXPECT_EQ(rgb.g, c.rgb.g);
        EXPECT_EQ(rgb.b, c.rgb.b);
        EXPECT_EQ(qualityTextColor(c.quality), c.markup);
        EXPECT_EQ(qualityFrameName(c.quality), c.frame);
    }
    // The text lookup hands out auto-released strings; no frame drains them here.
    engine::AutoreleasePool::getInstance()->drain();
}

} // namespace
