// The gold digit pictures of the recharge rows and the VIP cards.
#include "store/DigitPicture.h"

#include <gtest/gtest.h>

namespace {

using Frames = std::vector<std::string>;

TEST(DigitPictureTest, NumbersAndRanks) {
    const struct {
        long long number;
        Frames frames;
    } numbers[] = {
        {1050, {"0020_0027.png", "0020_0036.png", "0020_0031.png", "0020_0036.png"}},
        {9, {"0020_0035.png"}},
        {0, {"0020_0036.png"}},
        // A negative number is drawn as 0: no "-" reaches the series.
        {-20, {"0020_0036.png"}},
    };
    for (const auto& c : numbers) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(DigitPicture::frameNames(c.number), c.frames);
    }
    EXPECT_EQ(DigitPicture::vipFrameNames(3), Frames{"0020_0029.png"});
    EXPECT_EQ(DigitPicture::vipFrameNames(0), Frames{"0020_0036.png"});
    EXPECT_EQ(DigitPicture::vipFrameNames(10), (Frames{"0020_0027.png", "0020_0036.png"}));
    EXPECT_EQ(DigitPicture::vipFrameNames(12), (Frames{"0020_0027.png", "0020_0036.png"}));
    EXPECT_EQ(DigitPicture::vipFrameNames(-1), Frames{"0020_0036.png"});
}

} // namespace
