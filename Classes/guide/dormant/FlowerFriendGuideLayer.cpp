/*
 * Runs a one-step story guide through CaseGuide, with IsFlowerGuide held at 1 from init until the
 * steps run out.
 */
#include "guide/dormant/FlowerFriendGuideLayer.h"

#include "base/GlobalData.h"

namespace {

const StoryGuideStep kSteps[] = {
    {.text = "您可以点击好友按钮——选中好友进行“偷取”、“浇水”等操作。   小提示：需要双方互为好友才可以看到信息哦！", .dx = 42, .dy = 153, .width = 60, .height = 38, .movePortrait = true},
};

} // namespace

bool FlowerFriendGuideLayer::init() {
    if (!initStory()) return false;
    GlobalData* data = GlobalData::Instance();
    data->setIsFlowerGuide(1);
    return true;
}

// The flag is cleared only when showStoryStep returns false; the early return keeps it raised
// while a step shows.
void FlowerFriendGuideLayer::setStep(int n) {
    GlobalData* data = GlobalData::Instance();
    data->setIsFlowerGuide(1);
    if (showStoryStep(kSteps, n)) return;
    data->setIsFlowerGuide(0);
}
