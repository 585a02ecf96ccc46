#include "guide/TJGuideLayer.h"

#include "base/GlobalData.h"

namespace {

// Typed steps move the maid 60 points right and keep the frame closed until
// the text is out. Step 3 marks the fight button at the stage card's left.
const StoryGuideStep kSteps[] = {
    {.text = "主公，想不到我们已强大到可以攻打汉中了，只是这天书看似已经无法使用的样子。", .dx = 62, .dy = -150,
     .width = 100, .height = 45, .talk = StoryTalk::Show, .movePortrait = true, .hideFrameWhileTyping = true},
    {.text = "无法召唤神将实是可惜，但如今我军早已不是当年所比，凭自身实力也可继续前行。", .dx = 138, .dy = 216,
     .width = 40, .height = 40, .talk = StoryTalk::Show, .movePortrait = true, .hideFrameWhileTyping = true,
     .arrow = StoryArrow::Below},
    {.text = "我军声威早已名震天下，肯定会有能人异士往来投靠，我们不妨继续征战试试。", .dx = -62, .dy = -150,
     .width = 100, .height = 45, .talk = StoryTalk::Show, .movePortrait = true, .hideFrameWhileTyping = true},
};

} // namespace

bool TJGuideLayer::init() {
    if (!initStory()) return false;
    GlobalData::Instance()->setIsFlowerGuide(1);
    return true;
}

void TJGuideLayer::setStep(int n) {
    GlobalData* data = GlobalData::Instance();
    data->setIsFlowerGuide(1);
    if (showStoryStep(kSteps, n)) return;
    data->setIsFlowerGuide(0);
    data->setIsTJSBGuide(0);
}
