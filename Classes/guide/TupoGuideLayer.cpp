/*
 * Supplies the texts and places of a six-step soft guide; SoftGuide and its base class do the
 * work.
 */
#include "guide/TupoGuideLayer.h"

#include <iterator>

#include "base/GlobalData.h"

namespace {

// text, arrow side, arrow offset, bubble, click centre, click size
const SoftGuideStep kSteps[] = {
    {"武将突破已经开放，可额外提升武将战斗力。", 2, 0, 0, -20, -70, 0, -141, 53, 49},
    {"选择需要突破的武将", 1, 0, 0, -135, 90, -78, 130, 112, 42},
    {"突破武将，提升战力", 2, 45, 0, 40, -30, 118, -76, 65, 37},
    {"点此突破", 2, -5, 0, 0, -110, 0, -145, 90, 27},
    {"点此替换突破属性", 1, 0, 0, 0, -35, 53, 0, 70, 27},
    {"点此查看突破帮助", 1, 0, 0, -150, 110, -120, 160, 32, 32},
};

} // namespace

// finish stays at its default Report, so the click on step 6 moves to 7 and sends 12007 with
// "1004".
const SoftGuideScript TupoGuideLayer::kScript = {
    .report = "1004",
    .flag = &GlobalData::setIsTupoGuideLayer,
    .steps = kSteps,
    .firstStep = 1,
    .stepCount = static_cast<int>(std::size(kSteps)),
    .freezesBar = true};
