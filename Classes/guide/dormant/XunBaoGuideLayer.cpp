/*
 * Hands each step number to showStoryStep with a three-entry table, and sets guideStep to 0 when
 * that returns false.
 */
#include "guide/dormant/XunBaoGuideLayer.h"

#include "base/GlobalData.h"

namespace {

// The last two entries are equal field for field, so a change to one probably belongs in both.
const StoryGuideStep kSteps[] = {
    {.text = "恭喜玩家升到5级，摇钱树活动开放，点击摇钱树可获得丰厚银币奖励。", .dx = 73, .dy = -213, .width = 55, .height = 57, .talk = StoryTalk::Leave},
    {.dx = 0, .dy = 40, .width = 230, .height = 170, .talk = StoryTalk::Hide, .arrow = StoryArrow::AboveFlat, .gap = 30},
    {.dx = 0, .dy = 40, .width = 230, .height = 170, .talk = StoryTalk::Hide, .arrow = StoryArrow::AboveFlat, .gap = 30},
};

} // namespace

bool XunBaoGuideLayer::init() {
    if (!initStory()) return false;
    return true;
}

void XunBaoGuideLayer::setStep(int n) {
    GlobalData* data = GlobalData::Instance();
    if (showStoryStep(kSteps, n)) return;
    data->setguideStep(0);
}
