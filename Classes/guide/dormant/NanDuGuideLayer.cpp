/*
 * Plays a typed step, then an untyped one, through CaseGuide, with IsHardModel at 1 from init
 * until both are done.
 */
#include "guide/dormant/NanDuGuideLayer.h"

#include "base/GlobalData.h"

namespace {

// The second frame spans 154 to 214 points above the middle (184 plus or minus 30); Below puts its
// arrow under the lower edge.
const StoryGuideStep kSteps[] = {
    {.text = "主公大人，任务困难模式已经开启，可获得极品装备和稀有武将，努力提升实力挑战困难模式吧。", .dx = -76, .dy = -213, .width = 55, .height = 57, .talk = StoryTalk::Leave},
    {.dx = -135, .dy = 184, .width = 60, .height = 60, .talk = StoryTalk::Hide, .arrow = StoryArrow::Below},
};

} // namespace

bool NanDuGuideLayer::init() {
    if (!initStory()) return false;
    GlobalData* data = GlobalData::Instance();
    data->setIsHardModel(1);
    return true;
}

// Running out of steps also zeroes guideStep, which init does not set.
void NanDuGuideLayer::setStep(int n) {
    GlobalData* data = GlobalData::Instance();
    if (showStoryStep(kSteps, n)) return;
    data->setguideStep(0);
    data->setIsHardModel(0);
}
