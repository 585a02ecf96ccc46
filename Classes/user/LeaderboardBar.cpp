/*
 * Builds one leaderboard row as a picture with labels, frames and a portrait button laid on it as
 * children. The bar starts empty, and showInfo then fills it from a record, placing each part by
 * an offset from the bar's middle. showInfo adds children without removing earlier ones, so a bar
 * takes one call to it.
 */
#include "user/LeaderboardBar.h"

#include "base/GeneralRecords.h"
#include "base/GlobalData.h"
#include "base/RecordDict.h"
#include "engine/base/Values.h"
#include "ui/BaseButton.h"
#include "ui/ScreenParts.h"
#include "ui/VariableLabelTTF.h"

using engine::Point;

namespace {

const engine::Color3B kYellow(255, 255, 0);

// Caption and value go into one line node, so the value follows the caption whatever width that
// takes. A line that can't be made is skipped.
void addPair(engine::Node* parent, const std::string& caption, float captionSize, const std::string& value,
             float valueSize, const Point& at) {
    VariableLabelTTF* line = VariableLabelTTF::create(VariableLabelTTF::kAlignLeft);
    if (!line) return;
    line->addTTF(caption, ScreenParts::kFont, captionSize, engine::colors::white);
    line->addTTF(value, ScreenParts::kFont, valueSize, kYellow);
    line->setPosition(at);
    parent->addChild(line);
}

} // namespace

LeaderboardBar* LeaderboardBar::create() {
    auto* bar = new LeaderboardBar();
    if (!bar->init()) {
        delete bar;
        return nullptr;
    }
    bar->autorelease();
    return bar;
}

bool LeaderboardBar::init() { return initWithFile("MainView/0008_0086.png"); }

// Half the bounding box's size without its origin, so the point lies in the bar's own space: an
// unscaled bar of 300 by 60 gives (150, 30) wherever it stands.
Point LeaderboardBar::getCenterPoint() const {
    const engine::Rect box = boundingBox();
    return Point(box.size.width / 2, box.size.height / 2);
}

void LeaderboardBar::showInfo(const engine::Dictionary* record, int tab) {
    if (!record || record->count() == 0) return;
    const Point c = getCenterPoint();
    ScreenParts::frameSprite(this, "0024_0001.png", Point(c.x + 110, c.y));
    // Added after the frame at the same point, so that the rank lies over it.
    ScreenParts::label(this, RecordDict::text(record, "seat"), 12, Point(c.x + 110, c.y), kYellow);
    const std::string portrait = GeneralRecords::portraitPath(RecordDict::text(record, "generalPic"));
    // A name that is not bare shows no portrait rather than a stray path.
    if (!portrait.empty())
        ScreenParts::qualityButton(this, portrait, RecordDict::number(record, "generalQuality"), Point(c.x - 115, c.y));
    if (RecordDict::number(record, "monthCardId") > 0) ScreenParts::frameSprite(this, "0028_0016.png", Point(c.x + 60, c.y - 7));
    // The user id goes through atoi and back before the texts are compared: "007" becomes "7" and
    // so equals a playerId of "7".
    const bool own = RecordDict::text(record, "playerId") == std::to_string(std::atoi(GlobalData::getUserId().c_str()));
    ScreenParts::label(this, RecordDict::text(record, "playerName"), 12, Point(c.x - 80, c.y + 13),
                       own ? engine::Color3B(0, 255, 0) : engine::colors::white, Point(0, 0.5f));
    addPair(this, "LV:", 13, RecordDict::text(record, "playerLevel"), 12, Point(c.x - 35, c.y + 6));
    std::string caption;
    std::string value;
    switch (tab) {
    case 1:
        caption = "经验:";
        value = std::to_string(RecordDict::number(record, "exp")) + "/" + std::to_string(RecordDict::number(record, "nextExp"));
        break;
    case 2:
        caption = "威望:";
        value = RecordDict::text(record, "prestige");
        break;
    case 3:
        caption = "图鉴收集度:";
        value = std::to_string(RecordDict::number(record, "illustrationPer")) + "%";
        break;
    // Other tabs keep the parts added so far and get no value line.
    default: return;
    }
    addPair(this, ScreenParts::tr(caption.c_str()), 13, value, 13, Point(c.x - 80, c.y - 20));
}
