#include "guide/DifficultyGuideLayer.h"

#include <iterator>

#include "base/GlobalData.h"

namespace {

// text, arrow side, arrow offset, bubble, click centre, click size
const SoftGuideStep kSteps[] = {
    {"任务困难模式开启", 2, 0, 0, -85, -150, -77, -213, 48, 45},
    {"点此即可切换模式", 3, 3, 0, -110, 180, -137, 185, 53, 53},
};

} // namespace

const SoftGuideScript DifficultyGuideLayer::kScript = {
    .report = "1006",
    .flag = &GlobalData::setIsDifficultyGuideLayer,
    .steps = kSteps,
    .firstStep = 1,
    .stepCount = static_cast<int>(std::size(kSteps))};
