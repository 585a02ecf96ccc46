/*
 * Steps through an eight-entry table by way of showStoryStep; setStep touches GlobalData only when
 * that returns false, and then sets guideStep to 0.
 */
#include "guide/dormant/WeiWangGuideLayer.h"

#include "base/GlobalData.h"

namespace {

// Text stands in the first entry alone. The fifth and sixth entries name no talk value and so take
// the struct's default, unlike their neighbours, which ask for Hide.
const StoryGuideStep kSteps[] = {
    {.text = "主公大人，威望官职系统已经开放，增加威望不仅可以获得封号还能给武将委任官职提高属性。", .dx = 55, .dy = -145, .width = 60, .height = 60, .talk = StoryTalk::Leave},
    {.dx = 0, .dy = 55, .width = 125, .height = 40, .talk = StoryTalk::Hide},
    {.dx = 98, .dy = -99.5f, .width = 65, .height = 35, .talk = StoryTalk::Hide},
    {.dx = -27, .dy = 170, .width = 85, .height = 45, .talk = StoryTalk::Hide},
    {.dx = 0, .dy = 99, .width = 310, .height = 70},
    {.dx = 0, .dy = 31, .width = 250, .height = 40},
    {.dx = 0, .dy = -85, .width = 105, .height = 35, .talk = StoryTalk::Hide},
    {.dx = 57, .dy = -75, .width = 105, .height = 35, .talk = StoryTalk::Hide},
};

} // namespace

bool WeiWangGuideLayer::init() {
    if (!initStory()) return false;
    return true;
}

void WeiWangGuideLayer::setStep(int n) {
    GlobalData* data = GlobalData::Instance();
    if (showStoryStep(kSteps, n)) return;
    data->setguideStep(0);
}
