#include "guide/TaofaGuideLayer.h"

#include <iterator>

#include "base/GlobalData.h"

namespace {

// text, arrow side, arrow offset, bubble, click centre, click size
const SoftGuideStep kSteps[] = {
    {"讨伐功能开启", 2, 0, 0, -50, -150, -30, -213, 47, 45},
    {"讨伐玩家，获取积分", 1, 35, 0, -10, -30, 100, 22, 95, 45},
    {"点此查看帮助信息", 1, 50, 0, 50, 55, 135, 105, 35, 35},
};

} // namespace

const SoftGuideScript TaofaGuideLayer::kScript = {
    .report = "1002",
    .flag = &GlobalData::setIsTaofaGuideLayer,
    .steps = kSteps,
    .firstStep = 1,
    .stepCount = static_cast<int>(std::size(kSteps))};
