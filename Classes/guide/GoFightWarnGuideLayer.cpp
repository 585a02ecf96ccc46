#include "guide/GoFightWarnGuideLayer.h"

#include <iterator>

#include "base/GlobalData.h"

namespace {

// text, arrow side, arrow offset, bubble, click centre, click size
const SoftGuideStep kSteps[] = {
    {"点此上阵武将", 1, 0, 0, -150, -60, -119, 0, 52, 190, 60, 59.5f},
};

} // namespace

const SoftGuideScript GoFightWarnGuideLayer::kScript = {
    .report = "1014",
    .flag = nullptr,
    .steps = kSteps,
    .firstStep = 1,
    .stepCount = static_cast<int>(std::size(kSteps))};
