#include "guide/MakeMoneyGuideLayer.h"

#include <iterator>

#include "base/GlobalData.h"

namespace {

// text, arrow side, arrow offset, bubble, click centre, click size
const SoftGuideStep kSteps[] = {
    {"点此进行摇钱", 2, 0, 0, 50, -150, 70, -213, 47, 45},
    {"点此摇钱，获得银币", 1, 35, 0, -65, -60, 0, 40, 200, 220},
    {"点此摇钱，获得银币", 1, 35, 0, -65, -60, 0, 40, 200, 220},
};

} // namespace

const SoftGuideScript MakeMoneyGuideLayer::kScript = {
    .report = "1001",
    .flag = &GlobalData::setIsMakeGuideLayer,
    .steps = kSteps,
    .firstStep = 1,
    .stepCount = static_cast<int>(std::size(kSteps))};
