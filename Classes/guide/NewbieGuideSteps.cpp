#include "guide/NewbieGuideSteps.h"

namespace NewbieGuideSteps {
namespace {

const char* const T1 = "主公在上，眼下还不是勾对的时候，先由小奴来引导主公如何提升实力吧。";
const char* const T2 = "任务是收刮资源，提升实力的好地方，现在开始我们的第一个任务。";
const char* const T3 = "恭喜主公，获得胜利，眼下先回城，奴家还有要事说明。";
const char* const T4 = "为确保每次搞起都大获全胜，我们得壮大队伍才行，聚贤阁正是获得极品武将的好地方。";
const char* const T5 = "恭喜主公获得红将，武将品质从高到低：紫>红>黄>蓝>绿>白，品质越高，属性越好";
const char* const T6 = "武将上阵后才可发挥威力，如今红将在手，我军实力大增。";
const char* const T7 = "恭喜主公，获得胜利，收刮到装备和武将卡。";
const char* const T8 = "刚才收刮到经验卡一张，正好用于提升武将等级。";
const char* const T9 = "武将升级后，属性提高，打铁趁热，我们继续去收刮资源。";
const char* const T10 = "主公只需记住，通过任务获得卡牌，武将吞噬卡牌提升等级方可连战连捷，一路向前。";

constexpr Talk L = Talk::Leave, S = Talk::Show, H = Talk::Hide;
constexpr End N = End::Next, R = End::RunOn, A = End::HideAll;

// The marked control of each step, for whoever moves a screen:
//  1, 12, 23  the bottom menu's campaign entry      5  its store entry
//  7, 16      its home entry                        2, 13, 24  none (run on)
//  3, 14, 25  the fight button of the stage card    4, 15, 26  the battle result's close button
//  6          the store's recruit button            8, 17  the second, the first home formation card
//  9          a place of the formation detail       10, 20  the general picker's first row
//  11, 21     the picker's confirm button           18  the general detail's training button
//  19         the level-up screen's card slot       22  its start button
const Step kSteps[kLast] = {
    {T1, L, -76, -213, 55, 57, true, N, false, true},
    {nullptr, H, 0, -150, 100, 45, true, R, false, false},
    {T2, S, 0, -150, 100, 45, true, N, false, false},
    {T3, L, 72, -211, 102.5f, 35, true, A, true, false},
    {T4, S, 126, -213, 55, 57, true, N, false, false},
    {nullptr, H, 100, 0, 70, 70, false, N, false, false},
    {T5, S, -128, -213, 55, 57, true, N, false, false},
    {nullptr, H, -60, 0.5f, 65, 203, false, N, false, false},
    {nullptr, H, -80, -20, 85, 85, false, N, false, false},
    {nullptr, H, 22, 113.5f, 245, 75, false, N, false, false},
    {nullptr, H, -115, 172.5f, 100, 35, false, N, false, false},
    {T6, S, -76, -213, 55, 57, true, N, false, false},
    {nullptr, H, 100, 54, 100, 35, false, R, false, false},
    {nullptr, H, 0, -150, 100, 45, false, N, false, false},
    {T7, L, 72, -211, 102.5f, 35, true, A, true, false},
    {T8, S, -126, -212, 55, 57, true, N, false, false},
    {nullptr, H, -119.5f, -0.5f, 65, 203, false, N, false, false},
    {nullptr, L, 0, -69, 170, 32, false, N, false, false},
    {nullptr, L, 72.5f, 118.5f, 56, 56, false, N, false, false},
    {nullptr, H, 22, 113.5f, 245, 75, false, N, false, false},
    {nullptr, L, -115, 172.5f, 100, 35, false, N, false, false},
    {nullptr, L, 55, -145, 102.5f, 37, false, N, false, false},
    {T9, S, -76, -213, 55, 57, true, N, false, false},
    {nullptr, H, 100, 54, 100, 35, false, R, false, false},
    {nullptr, H, 0, -150, 100, 45, false, N, true, false},
    {T10, H, 72, -211, 102.5f, 35, true, A, false, false},
};

} // namespace

const Step* step(int n) { return n >= kFirst && n <= kLast ? &kSteps[n - kFirst] : nullptr; }

} // namespace NewbieGuideSteps
