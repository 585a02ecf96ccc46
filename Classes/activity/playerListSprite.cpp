/*
 * Draws one leaderboard row on a button whose background picture stays invisible until it is
 * touched. create() makes the empty row and showInfo() then adds the texts and marks as children;
 * the touch events change nothing but the row's opacity.
 */
#include "activity/playerListSprite.h"

#include <string>

#include "base/JsonRead.h"
#include "engine/labels/LabelTTF.h"
#include "engine/sprites/Sprite.h"

playerListSprite* playerListSprite::create() {
    auto* row = new playerListSprite();
    if (!row->initWithTarget("MainView/0019_0000.png", false)) {
        delete row;
        return nullptr;
    }
    // Opacity 0 hides the background from the start, the same state endTouchEvent() returns to.
    row->setOpacity(0);
    row->setXYTouch(25, 25);
    row->autorelease();
    return row;
}

engine::Color3B playerListSprite::rankColor(int seat) {
    switch (seat) {
    case 1: return engine::Color3B(255, 0, 0);
    case 2: return engine::Color3B(255, 255, 0);
    case 3: return engine::Color3B(255, 127, 0);
    default: return engine::Color3B(0, 255, 0);
    }
}

// Adds children without removing earlier ones, so it expects a fresh row; a second call would draw
// over the first.
void playerListSprite::showInfo(const Json::Value& record) {
    const engine::Size size = getContentSize();
    const float cx = size.width / 2;
    const float cy = size.height / 2;
    const int seat = jsonInt(record, "seat");
    const engine::Color3B colour = rankColor(seat);
    // Each cell is a text with its x, measured from the row's centre: seat at -120, name at -45,
    // level at +40 and value at +112.
    const std::pair<std::string, float> cells[] = {
        {std::to_string(seat), cx - 120},
        {jsonString(record, "playerName"), cx - 45},
        {std::to_string(jsonInt(record, "playerLevel")), cx + 40},
        {std::to_string(jsonInt(record, "value")), cx + 112},
    };
    for (const auto& cell : cells) {
        engine::LabelTTF* text = engine::LabelTTF::create(cell.first, "Thonburi", 12);
        if (!text) continue;
        text->setColor(colour);
        text->setPosition(cell.second, cy);
        addChild(text);
    }
    if (jsonInt(record, "monthCardId") > 0) {
        if (engine::Sprite* card = engine::Sprite::createWithSpriteFrameName("0028_0016.png")) {
            card->setPosition(cx, cy + 3);
            addChild(card);
        }
    }
    if (engine::Sprite* divider = engine::Sprite::createWithSpriteFrameName("0019_0007.png")) {
        // At y 0 the divider sits on the row's bottom edge, on the border to the row below.
        divider->setPosition(cx, 0);
        addChild(divider);
    }
}

void playerListSprite::beganTouchEvent() { setOpacity(255); }

void playerListSprite::endTouchEvent() { setOpacity(0); }
