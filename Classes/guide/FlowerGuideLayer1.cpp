/*
 * Holds the data of a five-step soft guide that takes the player from the opened flower fairy
 * through buying to speeding up its growth.
 */
#include "guide/FlowerGuideLayer1.h"

#include <iterator>

#include "base/GlobalData.h"

namespace {

// text, arrow side, arrow offset, bubble, click centre, click size
const SoftGuideStep kSteps[] = {
    {"花仙子功能开启", 1, 0, 0, -100, 130, -60, 183, 58, 26},
    {"点此购买", 1, 10, 0, -110, 110, -60, 152, 47, 26},
    {"点此购买", 1, 10, 0, -110, -45, -78, 0, 92, 38},
    {"点此查看花仙子", 1, 0, 0, -140, 110, -110, 152, 47, 26},
    {"加速成长，等待摘取", 2, 0, 0, 45, -110, 79, -149, 80, 33},
};

} // namespace

// FlowerGuideLayer2 and FlowerGuideLayer3 set the same flag; only the report number tells the
// three apart.
const SoftGuideScript FlowerGuideLayer1::kScript = {
    .report = "1005",
    .flag = &GlobalData::setIsFlowerGuideLayer,
    .steps = kSteps,
    .firstStep = 1,
    .stepCount = static_cast<int>(std::size(kSteps))};
