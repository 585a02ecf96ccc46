/*
 * Turns numbers into sprite frame names, one for each decimal digit.
 */
#include "store/DigitPicture.h"

#include <cstdio>

std::string DigitPicture::frameName(int digit) {
    if (digit < 1 || digit > 9) return "0020_0036.png";
    char name[24];
    std::snprintf(name, sizeof name, "0020_00%02d.png", digit + 26);
    return name;
}

std::vector<std::string> DigitPicture::frameNames(long long number) {
    if (number < 0) number = 0;
    std::vector<std::string> out;
    // The body runs at least once, so 0 still gives one frame. Digits come lowest first and go in
    // front: 105 gives 1, 0, 5.
    do {
        out.insert(out.begin(), frameName(static_cast<int>(number % 10)));
        number /= 10;
    } while (number > 0);
    return out;
}

std::vector<std::string> DigitPicture::vipFrameNames(int rank) {
    if (rank > 9) return frameNames(kHighestVipRank);
    return frameNames(rank);
}
