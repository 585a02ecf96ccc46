/*
 * Runs a six-entry story guide and keeps IsNewGuide in GlobalData at 1 while it lasts: init raises
 * it, and setStep lowers it together with guideStep once showStoryStep returns false.
 */
#include "guide/dormant/TuPoGuideLayer.h"

#include "base/GlobalData.h"

namespace {

const StoryGuideStep kSteps[] = {
    {.text = "恭喜主公升到18级，武将突破已经开放，可额外提升武将战斗力。", .dx = 0, .dy = -145, .width = 60, .height = 60, .talk = StoryTalk::Leave, .gap = 10},
    {.dx = -113, .dy = 130, .width = 50, .height = 50, .talk = StoryTalk::Hide, .gap = 10},
    {.dx = 118, .dy = -76, .width = 75, .height = 40, .gap = 10},
    {.dx = 0, .dy = -145, .width = 100, .height = 35, .talk = StoryTalk::Hide, .withLabel = true, .gap = 10},
    {.dx = 53, .dy = 0, .width = 72, .height = 35, .talk = StoryTalk::Hide, .withLabel = true, .gap = 10},
    {.text = "恭喜主公，突破成功，武将攻防得到提升，突破具体加成可在帮助里面进行查看。", .dx = -120, .dy = 160, .width = 40, .height = 40, .talk = StoryTalk::Show, .withLabel = true, .gap = 10},
};

} // namespace

bool TuPoGuideLayer::init() {
    if (!initStory()) return false;
    GlobalData* data = GlobalData::Instance();
    // Raised only after initStory has succeeded, so a failed init leaves the flag as it was.
    data->setIsNewGuide(1);
    return true;
}

void TuPoGuideLayer::setStep(int n) {
    GlobalData* data = GlobalData::Instance();
    if (showStoryStep(kSteps, n)) return;
    data->setguideStep(0);
    data->setIsNewGuide(0);
}
