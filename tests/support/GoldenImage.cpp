/*
 * Compares a canvas with a stored PNG pixel by pixel, or writes that PNG when the environment asks
 * for it.
 */
#include "support/GoldenImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "engine/render/Image.h"

namespace testsupport {

void expectMatchesGolden(const engine::Canvas& canvas, const std::string& relativePath, int maxOff) {
    const std::string golden = std::string(TEST_SOURCE_DIR) + "/" + relativePath;
    if (std::getenv("GAME_UPDATE_GOLDEN")) {
        ASSERT_TRUE(canvas.saveToPng(golden));
        GTEST_SKIP() << "wrote " << golden;
    }
    engine::Image expected;
    ASSERT_TRUE(expected.initWithImageFile(golden)) << "missing golden; run with GAME_UPDATE_GOLDEN=1 once";
    engine::Image actual = canvas.toImage();
    // Sizes must agree first, because the loop reads both images at the same coordinates.
    ASSERT_EQ(actual.getWidth(), expected.getWidth());
    ASSERT_EQ(actual.getHeight(), expected.getHeight());
    int worst = 0, off = 0;
    for (int y = 0; y < actual.getHeight(); ++y)
        for (int x = 0; x < actual.getWidth(); ++x) {
            engine::Color4B a = actual.getPixel(x, y), e = expected.getPixel(x, y);
            // The largest channel difference decides: red 10 against 13 gives 3 and counts, 10
            // against 12 does not. Alpha is compared too.
            int d = std::max({std::abs(a.r - e.r), std::abs(a.g - e.g), std::abs(a.b - e.b), std::abs(a.a - e.a)});
            worst = std::max(worst, d);
            off += d > 2;
        }
    EXPECT_LE(off, maxOff) << "pixels differing by more than 2 (worst " << worst << ")";
}

} // namespace testsupport
