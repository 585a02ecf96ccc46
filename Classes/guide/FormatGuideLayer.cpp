/*
 * Holds the data of an eight-step soft guide that starts at formation switching, goes on to
 * investing silver for prestige and ends with promoting a general to an office.
 */
#include "guide/FormatGuideLayer.h"

#include <iterator>

#include "base/GlobalData.h"

namespace {

// text, arrow side, arrow offset, bubble, click centre, click size
const SoftGuideStep kSteps[] = {
    {"阵型切换功能开启", 2, 0, 0, -120, -100, -109, -144, 53, 53},
    {"10级可上阵3人", 1, 35, 0, -30, 0, 0, 55, 110, 35},
    {"投资银两增加威望", 1, 50, 0, 22, -145, 97, -98, 55, 23},
    {"点此升官", 1, 0, 0, -60, 115, -27, 170, 75, 35},
    {"点此选中官职", 1, 0, 0, 50, 55, 0, 98, 280, 48},
    {"选择需要升官的武将", 1, 50, 0, -145, -20, -5, 33, 250, 30},
    {"点此查看升官属性", 1, 20, 0, -50, -155, 0, -83, 90, 23},
    {"点此完成升官", 1, 0, 0, -10, -125, 55, -74, 90, 23},
};

} // namespace

// Designated initialisers must follow the order in which SoftGuideScript declares its fields, so
// freezesBar has to stay after stepCount.
const SoftGuideScript FormatGuideLayer::kScript = {
    .report = "1003",
    .flag = &GlobalData::setIsFormatGuideLayer,
    .steps = kSteps,
    .firstStep = 1,
    .stepCount = static_cast<int>(std::size(kSteps)),
    .freezesBar = true};
