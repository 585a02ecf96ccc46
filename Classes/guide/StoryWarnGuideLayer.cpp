#include "guide/StoryWarnGuideLayer.h"

#include <iterator>

#include "base/GlobalData.h"

namespace {

// text, arrow side, arrow offset, bubble, click centre, click size
const SoftGuideStep kSteps[] = {
    {"点此继续任务", 2, 0, 0, -100, -150, -78, -213, 47, 45},
    {"点此战斗，提升等级", 2, -20, 0, -20, -110, 0, -149, 80, 33},
};

} // namespace

const SoftGuideScript StoryWarnGuideLayer::kScript = {
    .report = "1013",
    .flag = &GlobalData::setIsStoryGuideLayer,
    .steps = kSteps,
    .firstStep = 1,
    .stepCount = static_cast<int>(std::size(kSteps)),
    .finish = SoftGuideFinish::Nothing};
