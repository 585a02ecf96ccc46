/*
 * Runs two typed story steps through CaseGuide and keeps IsFlowerGuide at 1 until showStoryStep
 * finds no further step.
 */
#include "guide/dormant/FlowerGuideLayer.h"

#include "base/GlobalData.h"

namespace {

// Neither row sets talk, so the default applies: both are typed, and both therefore show the
// portrait and speech box.
const StoryGuideStep kSteps[] = {
    {.text = "您可以在｛商城｝里购买美女种植，种植成功后会获得一定的报酬。", .dx = -60, .dy = 183, .width = 70, .height = 35},
    {.text = "您购买后，系统自动帮您种植，每次只能种植一个美女。如果已经种植则不能购买。", .dx = -60, .dy = 153, .width = 60, .height = 38, .movePortrait = true},
};

} // namespace

// The flag is raised only after initStory succeeds, so a failed start leaves it untouched.
bool FlowerGuideLayer::init() {
    if (!initStory()) return false;
    GlobalData* data = GlobalData::Instance();
    data->setIsFlowerGuide(1);
    return true;
}

void FlowerGuideLayer::setStep(int n) {
    GlobalData* data = GlobalData::Instance();
    data->setIsFlowerGuide(1);
    if (showStoryStep(kSteps, n)) return;
    data->setIsFlowerGuide(0);
}
