/*
 * Supplies the weaving hint as plain data: SoftGuide shows a row at each ClickNext and holds the
 * feature bar still from onEnter to onExit.
 */
#include "guide/WeaveGuideLayer.h"

#include <iterator>

#include "base/GlobalData.h"

namespace {

// text, arrow side, arrow offset, bubble, click centre, click size
const SoftGuideStep kSteps[] = {
    {"纺织开启，点此创建队伍", 1, 20, 0, -130, 60, -100, 100, 95, 35},
    {"点此选择布匹", 1, 20, 0, 0, -100, 25, -45, 190, 35},
    {"点此织布，获得银币", 2, 0, 0, -40, -115, 0, -160, 75, 28},
};

} // namespace

// Rows are numbered from firstStep, so these three are steps 2 to 4; skipsFirstStep carries the
// guide over step 1, which has no row.
const SoftGuideScript WeaveGuideLayer::kScript = {
    .report = "1012",
    .flag = &GlobalData::setIsWeaveGuideLayer,
    .steps = kSteps,
    .firstStep = 2,
    .stepCount = static_cast<int>(std::size(kSteps)),
    .freezesBar = true,
    .skipsFirstStep = true};
