/*
 * Fills one selectable row for a general and remembers the record behind it. init makes the bar's
 * own picture invisible, and addMsgInThisItem then adds the labels and stores the general's id for
 * whoever reads the selection.
 */
#include "user/LittleSelectBar.h"

#include "base/JsonRead.h"
#include "engine/base/Log.h"
#include "ui/Quality.h"
#include "ui/ScreenParts.h"

LittleSelectBar* LittleSelectBar::create() {
    auto* bar = new LittleSelectBar();
    if (!bar->init()) {
        delete bar;
        return nullptr;
    }
    bar->autorelease();
    return bar;
}

bool LittleSelectBar::init() {
    if (!initWithFile("MainView/0003_0200.png")) return false;
    setOpacity(0);
    return true;
}

// Adds labels without removing old ones, so each bar takes one call.
void LittleSelectBar::addMsgInThisItem(engine::Ref* target, engine::SEL_CallFunc callback, const Json::Value& r) {
    const engine::Size s = getContentSize();
    const engine::Color3B gold(255, 222, 0);
    const std::string name = jsonString(r, "generalName");
    engine::log("%s", name.c_str());
    // Any value but 0 counts as placed: a name "A" with 1 reads "A(已上阵)", with 0 "A(不在阵上)".
    const char* format = jsonInt(r, "onformation") != 0 ? "%s(已上阵)" : "%s(不在阵上)";
    ScreenParts::label(this, ScreenParts::fill(format, {name}), 12, engine::Point(60, s.height / 2),
                       qualityColor(jsonInt(r, "generalQuality")));
    ScreenParts::label(this, std::to_string(jsonInt(r, "exploit")), 12, engine::Point(s.width / 2 + 20, s.height / 2), gold);
    ScreenParts::label(this, jsonString(r, "officerName"), 12, engine::Point(s.width - 35, s.height / 2), gold);
    // A full copy, so the bar doesn't depend on the caller's JSON staying alive.
    m_record = r;
    m_target = target;
    m_callback = callback;
    m_generalId = jsonInt(r, "generalId");
}
