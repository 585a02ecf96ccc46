/*
 * Walks a player through a three-entry table: setStep hands each step number to showStoryStep and,
 * once that returns false, sets passStep in GlobalData to 0.
 */
#include "guide/dormant/TaofaGuildLayer.h"

#include "base/GlobalData.h"

namespace {

// Fields left out keep StoryGuideStep's defaults, as talk does in the first two entries.
const StoryGuideStep kSteps[] = {
    {.text = "恭喜主公升到20级，可通过讨伐其他玩家获得积分与威望奖励，现在我们就讨伐玩家获取奖励吧。", .dx = 102, .dy = 22, .width = 105, .height = 40},
    {.text = "讨伐可以获得积分和威望奖励，不仅可激活新的阵型，还可以晋升讨伐排名，获取排名奖励。", .dx = 72, .dy = -211, .width = 102.5f, .height = 35, .hideAllAfter = true},
    {.text = "主公如有不明白的地方可以多查看帮助介绍，努力通过讨伐提升排名，称霸全服并激活更多的阵型吧。", .dx = 135, .dy = 105, .width = 40, .height = 40, .talk = StoryTalk::Show, .withLabel = true, .gap = 10},
};

} // namespace

bool TaofaGuildLayer::init() {
    if (!initStory()) return false;
    return true;
}

void TaofaGuildLayer::setStep(int n) {
    GlobalData* data = GlobalData::Instance();
    if (showStoryStep(kSteps, n)) return;
    data->setpassStep(0);
}
