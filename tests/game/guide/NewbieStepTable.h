#pragma once
// The newbie guide's 26 steps as the player is meant to meet them, written
// apart from the guide's own table: each step's text, what it does with the
// portrait and the speech box, its frame (centre from the window's middle,
// and size), where the arrow stands and how the step ends.

namespace guidetest {

enum class Talk { Leave, Show, Hide };
// Over the frame's top edge by half the arrow's height and 3 points, or by 25 points.
enum class ArrowAt { OverText, Flat };
// Waits for its report; the next step follows at once; every node hidden until "ShowGuid".
enum class Ends { Report, RunOn, HideAll };

struct NewbieStepRow {
    int step;
    const char* text;  // null: none
    Talk talk;
    float dx, dy, width, height;
    ArrowAt arrow;
    Ends end;
    bool holdsFrame;  // frame and arrow stay hidden when the next typing ends
};

inline constexpr const char* kT1 = "主公在上，眼下还不是勾对的时候，先由小奴来引导主公如何提升实力吧。";
inline constexpr const char* kT2 = "任务是收刮资源，提升实力的好地方，现在开始我们的第一个任务。";
inline constexpr const char* kT3 = "恭喜主公，获得胜利，眼下先回城，奴家还有要事说明。";
inline constexpr const char* kT4 = "为确保每次搞起都大获全胜，我们得壮大队伍才行，聚贤阁正是获得极品武将的好地方。";
inline constexpr const char* kT5 = "恭喜主公获得红将，武将品质从高到低：紫>红>黄>蓝>绿>白，品质越高，属性越好";
inline constexpr const char* kT6 = "武将上阵后才可发挥威力，如今红将在手，我军实力大增。";
inline constexpr const char* kT7 = "恭喜主公，获得胜利，收刮到装备和武将卡。";
inline constexpr const char* kT8 = "刚才收刮到经验卡一张，正好用于提升武将等级。";
inline constexpr const char* kT9 = "武将升级后，属性提高，打铁趁热，我们继续去收刮资源。";
inline constexpr const char* kT10 = "主公只需记住，通过任务获得卡牌，武将吞噬卡牌提升等级方可连战连捷，一路向前。";

inline constexpr NewbieStepRow kNewbieSteps[] = {
    {1, kT1, Talk::Leave, -76, -213, 55, 57, ArrowAt::OverText, Ends::Report, false},
    {2, nullptr, Talk::Hide, 0, -150, 100, 45, ArrowAt::OverText, Ends::RunOn, false},
    {3, kT2, Talk::Show, 0, -150, 100, 45, ArrowAt::OverText, Ends::Report, false},
    {4, kT3, Talk::Leave, 72, -211, 102.5f, 35, ArrowAt::OverText, Ends::HideAll, true},
    {5, kT4, Talk::Show, 126, -213, 55, 57, ArrowAt::OverText, Ends::Report, false},
    {6, nullptr, Talk::Hide, 100, 0, 70, 70, ArrowAt::Flat, Ends::Report, false},
    {7, kT5, Talk::Show, -128, -213, 55, 57, ArrowAt::OverText, Ends::Report, false},
    {8, nullptr, Talk::Hide, -60, 0.5f, 65, 203, ArrowAt::Flat, Ends::Report, false},
    {9, nullptr, Talk::Hide, -80, -20, 85, 85, ArrowAt::Flat, Ends::Report, false},
    {10, nullptr, Talk::Hide, 22, 113.5f, 245, 75, ArrowAt::Flat, Ends::Report, false},
    {11, nullptr, Talk::Hide, -115, 172.5f, 100, 35, ArrowAt::Flat, Ends::Report, false},
    {12, kT6, Talk::Show, -76, -213, 55, 57, ArrowAt::OverText, Ends::Report, false},
    {13, nullptr, Talk::Hide, 100, 54, 100, 35, ArrowAt::Flat, Ends::RunOn, false},
    {14, nullptr, Talk::Hide, 0, -150, 100, 45, ArrowAt::Flat, Ends::Report, false},
    {15, kT7, Talk::Leave, 72, -211, 102.5f, 35, ArrowAt::OverText, Ends::HideAll, true},
    {16, kT8, Talk::Show, -126, -212, 55, 57, ArrowAt::OverText, Ends::Report, false},
    {17, nullptr, Talk::Hide, -119.5f, -0.5f, 65, 203, ArrowAt::Flat, Ends::Report, false},
    {18, nullptr, Talk::Leave, 0, -69, 170, 32, ArrowAt::Flat, Ends::Report, false},
    {19, nullptr, Talk::Leave, 72.5f, 118.5f, 56, 56, ArrowAt::Flat, Ends::Report, false},
    {20, nullptr, Talk::Hide, 22, 113.5f, 245, 75, ArrowAt::Flat, Ends::Report, false},
    {21, nullptr, Talk::Leave, -115, 172.5f, 100, 35, ArrowAt::Flat, Ends::Report, false},
    {22, nullptr, Talk::Leave, 55, -145, 102.5f, 37, ArrowAt::Flat, Ends::Report, false},
    {23, kT9, Talk::Show, -76, -213, 55, 57, ArrowAt::OverText, Ends::Report, false},
    {24, nullptr, Talk::Hide, 100, 54, 100, 35, ArrowAt::Flat, Ends::RunOn, false},
    {25, nullptr, Talk::Hide, 0, -150, 100, 45, ArrowAt::Flat, Ends::Report, true},
    {26, kT10, Talk::Hide, 72, -211, 102.5f, 35, ArrowAt::OverText, Ends::HideAll, false},
};

inline const NewbieStepRow& newbieStep(int step) { return kNewbieSteps[step - 1]; }

} // namespace guidetest
