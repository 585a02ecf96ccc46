/*
 * Draws one team as a row and passes a press of its join button on as a notice. shouInfo reads a
 * record made by the team list, whose "tech" part comes from techRecord, and keeps the team id
 * that pressBtn needs later. The row sends nothing to the server itself: the team list receives
 * the notice and does the joining. The formation map and the tech record are static, so they can
 * be used without a row.
 */
#include "team/DuTeamBar.h"

#include <cstddef>
#include <vector>

#include "base/JsonRead.h"
#include "base/RecordDict.h"
#include "base/StrExt.h"
#include "engine/labels/LabelTTF.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/sprites/Sprite.h"
#include "fight/FormationRecords.h"
#include "team/TeamNotices.h"
#include "ui/BaseButton.h"
#include "ui/ScreenParts.h"
#include "ui/VariableLabelTTF.h"

using engine::Point;

namespace {
const engine::Color3B kFormationNameColor(177, 101, 255);
}

DuTeamBar* DuTeamBar::create() {
    auto* bar = new DuTeamBar();
    if (bar->initWithFile(kImage, engine::Rect(), engine::Rect())) {
        const engine::Size o = bar->getOriginalSize();
        // The row is 90 percent of the picture's height, so a picture 100 high gives a row of 90.
        bar->setPreferredSize(engine::Size(o.width, o.height * 0.9f));
        bar->autorelease();
        return bar;
    }
    delete bar;
    return nullptr;
}

engine::Dictionary* DuTeamBar::techRecord(const Json::Value& tech) {
    return RecordDict::build(tech, {{"formationId", RecordDict::Int, nullptr},
                                    {"intro", RecordDict::Text, nullptr},
                                    {"isUsing", RecordDict::Int, nullptr},
                                    {"name", RecordDict::Text, nullptr},
                                    {"params", RecordDict::Text, nullptr},
                                    {"points", RecordDict::Int, nullptr},
                                    {"status", RecordDict::Int, nullptr}});
}

engine::Sprite* DuTeamBar::getFormationByData(const std::string& params) {
    engine::Sprite* map = engine::Sprite::createWithSpriteFrameName(FormationRecords::kIconFrame);
    if (!map) return nullptr;
    // The braces set the nine places to false, so places that a short text does not reach stay
    // unmarked.
    FormationRecords::Places places{};
    const std::vector<std::string> parts = StrExt::split(params, ",");
    // A formation has nine places; a longer text marks no more.
    for (std::size_t i = 0; i < parts.size() && i < places.size(); ++i)
        places[i] = jsonToInt(Json::Value(parts[i]), 0) == 1;
    FormationRecords::addPlaceDots(map, places);
    return map;
}

void DuTeamBar::shouInfo(const engine::Rect& clip, const engine::Dictionary* record) {
    // Returning here leaves m_teamId unset, and getTeamId then gives an empty string.
    if (!record || record->count() == 0) return;
    m_teamId = engine::String::create(RecordDict::text(record, "teamId"));
    const engine::Size size = getContentSize();
    const Point c(size.width / 2, size.height / 2);
    const auto* tech = record->objectFor<engine::Dictionary>("tech");

    if (engine::Sprite* map = getFormationByData(RecordDict::text(tech, "params"))) {
        map->setScale(0.6f);
        map->setPosition(c + Point(-120, 5));
        addChild(map);
        // The content size does not include the scale, so the 0.6 is applied again by hand. A map
        // 100 high reaches 30 below its centre, and the name, anchored at its top middle, hangs
        // from that edge.
        const float bottom = map->getPositionY() - map->getContentSize().height * 0.6f / 2;
        ScreenParts::label(this, RecordDict::text(tech, "name"), 12, Point(map->getPositionX(), bottom),
                           kFormationNameColor, Point(0.5f, 1));
    }
    ScreenParts::label(this, RecordDict::text(record, "name"), 12, c + Point(-80, 5), engine::colors::green,
                       Point(0, 0.5f));
    // The size is put together from pieces so that the current number alone is red, as in "3/5"
    // with a red 3.
    if (VariableLabelTTF* count = VariableLabelTTF::create()) {
        count->addTTF(ScreenParts::tr("队伍人数:"), ScreenParts::kFont, 12, engine::colors::green);
        count->addTTF(RecordDict::text(record, "currentSize"), ScreenParts::kFont, 12, engine::colors::red);
        count->addTTF("/", ScreenParts::kFont, 12, engine::colors::green);
        count->addTTF(RecordDict::text(record, "maxSize"), ScreenParts::kFont, 12, engine::colors::green);
        count->setPosition(c + Point(-80, -22));
        addChild(count);
    }
    m_join = ScreenParts::button(this, "0008_0060.png", "0008_0061.png", c + Point(80, 0), this,
                                 event_selector(DuTeamBar::pressBtn), kJoinId, ScreenParts::tr("加  入"));
    if (m_join) {
        ScreenParts::squeezeX(m_join, 0.8f);
        m_join->setXYTouch(25, 25);
        m_join->setTouchRect(clip);
    }
}

void DuTeamBar::pressBtn(engine::Ref*, unsigned int) {
    engine::Array* args = engine::Array::create();
    // The order matters: waitJoinTeamMsg in DuTeamLayer reads the team id from element 0 and sends
    // the whole array on as the arguments of the join request.
    args->addObject(engine::String::create(getTeamId()));
    args->addObject(engine::String::create("*"));
    engine::NotificationCenter::getInstance()->postNotification(TeamNotices::kJoinTeam, args);
}
