#include "guide/TJGuideLayer1.h"

#include "base/GlobalData.h"

namespace {

// Typed steps move the maid 60 points right and keep the frame closed until
// the text is out. Step 1 marks the stage card's right-hand button.
const StoryGuideStep kSteps[] = {
    {.text = "恭喜主公扫平黄巾，原来张角就是靠着“天降神兵”呼风唤雨啊，相传得此书者可得天下，主公不妨试试！",
     .dx = 62, .dy = -150, .width = 100, .height = 45, .talk = StoryTalk::Show, .movePortrait = true,
     .hideFrameWhileTyping = true},
    {.text = "听闻传言，此上古天书共可召唤十个神将协助作战，每个神将都是当今三国骁勇之士，可以一挡百。",
     .dx = 125, .dy = -155, .width = 50, .height = 40, .talk = StoryTalk::Show, .movePortrait = true,
     .hideFrameWhileTyping = true},
    {.text = "我们不如来试试这上古天书，看看有多凶残。", .dx = -80, .dy = 40, .width = 80, .height = 80,
     .talk = StoryTalk::Show, .movePortrait = true, .hideFrameWhileTyping = true},
    {.dx = 60, .dy = -130, .width = 90, .height = 35, .talk = StoryTalk::Hide},
};

} // namespace

bool TJGuideLayer1::init() {
    if (!initStory()) return false;
    GlobalData::Instance()->setIsFlowerGuide(1);
    return true;
}

void TJGuideLayer1::setStep(int n) {
    GlobalData* data = GlobalData::Instance();
    data->setIsFlowerGuide(1);
    if (showStoryStep(kSteps, n)) return;
    data->setIsFlowerGuide(0);
    data->setIsTJSBGuide(0);
}
