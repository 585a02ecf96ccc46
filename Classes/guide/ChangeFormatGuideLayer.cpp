/*
 * Holds the data of a four-step soft guide that leads from activating a new formation, through
 * setting and switching it, to using it.
 */
#include "guide/ChangeFormatGuideLayer.h"

#include <iterator>

#include "base/GlobalData.h"

namespace {

// text, arrow side, arrow offset, bubble, click centre, click size
const SoftGuideStep kSteps[] = {
    {"点此激活新阵型", 1, 0, 0, 60, -40, 100, -6, 75, 35},
    {"点此设置", 1, 0, 0, -110, 60, -97, 110, 70, 70},
    {"点此切换", 1, 0, 0, -90, 90, -29, 133, 56, 56},
    {"点此使用新阵型", 2, 0, 0, 50, -115, 70, -155, 105, 28},
};

} // namespace

// The count is taken from the table, so a row added there needs no change here.
const SoftGuideScript ChangeFormatGuideLayer::kScript = {
    .report = "1010",
    .flag = &GlobalData::setIsChangeFormatGuideLayer,
    .steps = kSteps,
    .firstStep = 1,
    .stepCount = static_cast<int>(std::size(kSteps))};
