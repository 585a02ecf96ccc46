/*
 * Holds the data of an eight-step soft guide through the team dungeon, from its opening over
 * forming a team and attacking to leaving and viewing the rewards.
 */
#include "guide/CopyGuideLayer.h"

#include <iterator>

#include "base/GlobalData.h"

namespace {

// text, arrow side, arrow offset, bubble, click centre, click size
const SoftGuideStep kSteps[] = {
    {"副本功能开启", 2, 0, 0, 0, -150, 22, -213, 47, 48},
    {"点此进行挑战", 1, 0, 0, 50, -60, 72, -15, 80, 30},
    {"点此创建挑战队伍", 2, 0, 0, -15, -108, 0, -148, 70, 38},
    {"点此发动攻击", 1, 0, 0, 75, 100, 108, 146, 72, 28},
    {"点此离开", 1, 10, 0, 80, 180, 134, 222, 38, 35},
    {"点此离开", 2, -15, 0, -90, -10, -60, -65, 75, 40},
    {"点此离开", 2, -15, 0, -100, -80, -100, -147, 75, 28},
    {"点此查看副本奖励", 1, 0, 0, -130, 70, -117, 108, 75, 32},
};

} // namespace

// The three "点此离开" rows share a text but point at different places, so each is a step of its own.
const SoftGuideScript CopyGuideLayer::kScript = {
    .report = "1011",
    .flag = &GlobalData::setIsCopyGuideLayer,
    .steps = kSteps,
    .firstStep = 1,
    .stepCount = static_cast<int>(std::size(kSteps))};
