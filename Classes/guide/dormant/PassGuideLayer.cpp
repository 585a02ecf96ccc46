/*
 * Plays two story steps through CaseGuide, with passStep at 1 from init until showStoryStep
 * returns false.
 */
#include "guide/dormant/PassGuideLayer.h"

#include "base/GlobalData.h"

namespace {

// Leave overrides the default for typed steps: the first row neither shows nor hides the portrait
// and box, and the second hides them.
const StoryGuideStep kSteps[] = {
    {.text = "恭喜主公通关黄巾势力，可选择新任务继续搞起。", .dx = 140, .dy = 140, .width = 40, .height = 40, .talk = StoryTalk::Leave},
    {.dx = 102, .dy = 0, .width = 105, .height = 35, .talk = StoryTalk::Hide},
};

} // namespace

bool PassGuideLayer::init() {
    if (!initStory()) return false;
    GlobalData* data = GlobalData::Instance();
    data->setpassStep(1);
    return true;
}

void PassGuideLayer::setStep(int n) {
    GlobalData* data = GlobalData::Instance();
    if (showStoryStep(kSteps, n)) return;
    data->setpassStep(0);
}
