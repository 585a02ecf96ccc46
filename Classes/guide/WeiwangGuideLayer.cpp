/*
 * Supplies eight hints and their finishing rules as data; SoftGuide walks through them one tap at
 * a time with the feature bar frozen while the overlay is in the scene.
 */
#include "guide/WeiwangGuideLayer.h"

#include <iterator>

#include "base/GlobalData.h"

namespace {

// text, arrow side, arrow offset, bubble, click centre, click size
const SoftGuideStep kSteps[] = {
    {"威望功能开启", 2, 0, 0, 40, -100, 55, -141, 53, 49},
    {"点此查看威望官职", 1, 35, 0, -30, 15, 0, 55, 110, 31},
    {"投资银两增加威望", 1, 50, 0, 22, -145, 97, -98, 55, 23},
    {"点此升官", 1, 0, 0, -60, 115, -27, 170, 75, 32},
    {"点此选中官职", 1, 0, 0, 50, 55, 0, 98, 280, 48},
    {"选择需要升官的武将", 1, 50, 0, -145, -20, -5, 33, 250, 30},
    {"点此查看升官属性", 1, 20, 0, -50, -120, 0, -83, 90, 23},
    {"点此完成升官", 1, 0, 0, -10, -125, 52, -74, 80, 23},
};

} // namespace

// reportWhenShown is a step number, so a row inserted before the sixth changes which hint sends
// 12007. RemoveSelf ends the guide without a second report.
const SoftGuideScript WeiwangGuideLayer::kScript = {
    .report = "1003",
    .flag = &GlobalData::setIsWeiwangGuideLayer,
    .steps = kSteps,
    .firstStep = 1,
    .stepCount = static_cast<int>(std::size(kSteps)),
    .finish = SoftGuideFinish::RemoveSelf,
    .reportWhenShown = 6,
    .freezesBar = true};
