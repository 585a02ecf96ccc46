/*
 * Turns one statistics reply into a scrolling page. A fixed table describes the rows from top to
 * bottom, and getStatisticsMsg walks it once, moving a y position down and choosing by row kind
 * how the value is read. The finished container goes into a scroll view that replaces any earlier
 * one, so the method can be called again with newer data.
 */
#include "user/RoleStatisticsLayer.h"

#include "base/JsonRead.h"
#include "base/TouchPriority.h"
#include "engine/director/Director.h"
#include "engine/labels/LabelTTF.h"
#include "engine/sprites/Sprite.h"
#include "socket/InputMessage.h"
#include "ui/ScreenParts.h"
#include "ui/ScrollTouch.h"

using engine::Point;

namespace {

// Tells how a row gets its value: a heading has none, Text shows a string as it came, Number
// prints an integer as unsigned, and Count ignores the key and joins two fields, as in "3/5".
enum class Kind { Heading, Text, Number, Count };

struct Row {
    Kind kind;
    const char* caption;
    const char* key;
};

// The order here is the order on screen. Text and Number rows need a key, because it is passed
// straight to the JSON readers; Heading and Count rows leave it null.
const Row kRows[] = {
    {Kind::Heading, "基础战力", nullptr},
    {Kind::Count, "上阵武将:", nullptr},
    {Kind::Text, "基础攻击力:", "damage"},
    {Kind::Text, "基础防御力:", "defense"},
    {Kind::Heading, "战力加成", nullptr},
    {Kind::Text, "最小攻击力提高:", "minAttack"},
    {Kind::Text, "最大攻击力提高:", "maxAttack"},
    {Kind::Text, "打出最大攻击几率:", "hitMaxAttackRate"},
    {Kind::Heading, "特殊效果", nullptr},
    {Kind::Text, "角色获得经验加成:", "expAdd"},
    {Kind::Text, "体力恢复速度加成:", "reStrengthAdd"},
    {Kind::Text, "精力恢复速度加成:", "reEnergyAdd"},
    {Kind::Heading, "卡牌收集", nullptr},
    {Kind::Text, "武将收集:", "generalCollect"},
    {Kind::Text, "装备收集:", "equipCollect"},
    {Kind::Text, "技能收集:", "skillcollect"},
    {Kind::Heading, "光辉战绩", nullptr},
    {Kind::Number, "完成任务数:", "finishTaskNum"},
    {Kind::Number, "偷袭次数（讨伐）:", "attackNum"},
    {Kind::Number, "打劫次数（夺宝）:", "collectTreasureNum"},
};

std::string unsignedText(int v) { return std::to_string(static_cast<unsigned>(v)); }

} // namespace

RoleStatisticsLayer* RoleStatisticsLayer::create() {
    auto* page = new RoleStatisticsLayer();
    if (!page->init()) {
        delete page;
        return nullptr;
    }
    page->autorelease();
    return page;
}

void RoleStatisticsLayer::getStatisticsMsg(InputMessage* message) {
    const Json::Value& s =
        message ? jsonObject(message->value, {"m", "playerStatistics"}) : Json::Value::nullSingleton();
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    engine::Layer* container = engine::Layer::create();
    container->setContentSize(engine::Size(300, 500));
    const Point left(0, 0.5f);
    float y = 490;
    bool first = true;
    for (const Row& row : kRows) {
        // The gap depends on the row about to be placed: 36 above a heading, 21 above other rows.
        // Four later headings and fifteen rows take 144 + 315, so the last row lands at 490 - 459
        // = 31. Added rows soon need a taller container.
        if (!first) y -= row.kind == Kind::Heading ? 36 : 21;
        first = false;
        if (row.kind == Kind::Heading) {
            ScreenParts::label(container, ScreenParts::tr(row.caption), 14, Point(-20, y),
                               engine::Color3B(112, 234, 179), left);
            continue;
        }
        engine::LabelTTF* caption = ScreenParts::label(container, ScreenParts::tr(row.caption), 13, Point(-20, y),
                                                       engine::Color3B(107, 129, 225), left);
        std::string value;
        switch (row.kind) {
        case Kind::Count:
            value = unsignedText(jsonInt(s, "currentNum")) + "/" + unsignedText(jsonInt(s, "maxNum"));
            break;
        case Kind::Number: value = unsignedText(jsonInt(s, row.key)); break;
        default: value = jsonString(s, row.key); break;
        }
        // A caption 80 wide puts the value at -20 + 80 + 3 = 63.
        const float x = -20 + (caption ? caption->getContentSize().width : 0) + 3;
        ScreenParts::label(container, value, 13, Point(x, y), engine::colors::white, left);
    }
    // The picture is loaded for its height alone and never added; if it is missing, the view is
    // placed as if it were 0 high.
    float measure = 0;
    if (engine::Sprite* frame = engine::Sprite::create("MainView/0001_0014.png"))
        measure = frame->getContentSize().height;
    if (m_view) removeChild(m_view, true);
    m_view = engine::ScrollView::create(engine::Size(300, 280), container);
    if (!m_view) return;
    m_view->setDirection(engine::ScrollViewDirection::Vertical);
    m_view->setContentSize(container->getContentSize());
    m_view->setClippingToBounds(true);
    m_view->setTouchEnabled(true);
    m_view->setPosition(0, win.height / 2 - measure / 2 + 15);
    // 280 - 500 = -220 lines the container's top up with the view's top. The 50 brings rows that
    // start at x -20 to 30 inside the view.
    m_view->setContentOffset(Point(50, -220));
    ScrollTouch::registerInside(m_view, TouchPriority::kScreen);
    addChild(m_view, 1);
}
