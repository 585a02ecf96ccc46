/*
 * Plays a single typed story step through CaseGuide and resets passStep once the steps run out.
 */
#include "guide/dormant/GeneralStoreGuildLayer.h"

#include "base/GlobalData.h"

namespace {

const StoryGuideStep kSteps[] = {
    {.text = "恭喜主公升到20级，可上阵四人，前往聚贤阁获得武将吧，至尊刷新有更高几率获得极品武将哦。", .dx = 126, .dy = -213, .width = 55, .height = 57},
};

} // namespace

bool GeneralStoreGuildLayer::init() {
    if (!initStory()) return false;
    return true;
}

// PassGuideLayer shares passStep and sets it to 1 in its init, so this reset reaches that guide's
// state too.
void GeneralStoreGuildLayer::setStep(int n) {
    GlobalData* data = GlobalData::Instance();
    if (showStoryStep(kSteps, n)) return;
    data->setpassStep(0);
}
