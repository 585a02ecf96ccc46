#include "guide/FlowerGuideLayer3.h"

#include <iterator>

#include "base/GlobalData.h"

namespace {

// text, arrow side, arrow offset, bubble, click centre, click size
const SoftGuideStep kSteps[] = {
    {"花仙子已成熟，点此查看", 1, 0, 0, -85, 130, -60, 183, 58, 26},
    {"点此摘取", 2, -20, 0, -100, -110, -79, -149, 80, 33},
};

} // namespace

const SoftGuideScript FlowerGuideLayer3::kScript = {
    .report = "1016",
    .flag = &GlobalData::setIsFlowerGuideLayer,
    .steps = kSteps,
    .firstStep = 1,
    .stepCount = static_cast<int>(std::size(kSteps))};
