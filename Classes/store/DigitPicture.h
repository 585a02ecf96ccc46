#pragma once
// The gold digits of the store's artwork: "0020_0027.png" to "0020_0035.png"
// for 1 to 9 and "0020_0036.png" for 0. The recharge rows draw a package's
// gold with them and the VIP cards their rank. Only non-negative numbers
// have pictures: a negative one is drawn as 0, so no other picture of the
// series (the buy button sits next to the digits) can be reached.

#include <string>
#include <vector>

class DigitPicture {
public:
    static constexpr int kHighestVipRank = 10;

    // The frame of one digit; a value outside 0-9 gives the frame of 0.
    static std::string frameName(int digit);
    // The frames of the decimal digits, most significant first.
    static std::vector<std::string> frameNames(long long number);
    // A VIP rank: ranks above 9 are all drawn as "10".
    static std::vector<std::string> vipFrameNames(int rank);
};
