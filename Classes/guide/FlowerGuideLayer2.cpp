#include "guide/FlowerGuideLayer2.h"

#include <iterator>

#include "base/GlobalData.h"

namespace {

// text, arrow side, arrow offset, bubble, click centre, click size
const SoftGuideStep kSteps[] = {
    {"互加好友，更多玩法等您体验", 1, 55, 0, 0, 140, 100, 183, 36, 36},
};

} // namespace

const SoftGuideScript FlowerGuideLayer2::kScript = {
    .report = "1015",
    .flag = &GlobalData::setIsFlowerGuideLayer,
    .steps = kSteps,
    .firstStep = 1,
    .stepCount = static_cast<int>(std::size(kSteps))};
