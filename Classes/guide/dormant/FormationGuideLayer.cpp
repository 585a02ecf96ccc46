/*
 * Plays four story steps through CaseGuide; with no shared state to reset, setStep ignores
 * showStoryStep's result.
 */
#include "guide/dormant/FormationGuideLayer.h"

namespace {

// Row 3 has no text and the default talk, so the portrait and box stay as row 2 left them, hidden,
// until row 4 shows them and the label again.
const StoryGuideStep kSteps[] = {
    {.text = "恭喜玩家积分已达1000，可激活新的阵型，现在我们就激活长蛇阵吧。", .dx = 100, .dy = -5, .width = 80, .height = 40, .moveBoxDown = true},
    {.dx = -97, .dy = 108, .width = 80, .height = 80, .talk = StoryTalk::Hide, .withLabel = true},
    {.dx = -29, .dy = 132, .width = 65, .height = 65, .gap = 10},
    {.text = "长蛇阵可避免我方中路全体人员同时受到攻击，因此当战事受阻时，不妨尝试使用新的阵型试试。", .dx = 72, .dy = -155, .width = 120, .height = 40, .talk = StoryTalk::Show, .withLabel = true},
};

} // namespace

bool FormationGuideLayer::init() {
    if (!initStory()) return false;
    return true;
}

void FormationGuideLayer::setStep(int n) {
    showStoryStep(kSteps, n);
}
