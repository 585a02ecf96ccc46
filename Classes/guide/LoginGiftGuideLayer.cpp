#include "guide/LoginGiftGuideLayer.h"

#include <iterator>

#include "base/GlobalData.h"

namespace {

// text, arrow side, arrow offset, bubble, click centre, click size
const SoftGuideStep kSteps[] = {
    {"领取登陆奖励", 1, 0, 0, 40, 75, 80, 110, 35, 35},
};

} // namespace

const SoftGuideScript LoginGiftGuideLayer::kScript = {
    .report = "1008",
    .flag = &GlobalData::setIsLoginGiftGuideLayer,
    .steps = kSteps,
    .firstStep = 1,
    .stepCount = static_cast<int>(std::size(kSteps))};
