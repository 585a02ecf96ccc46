#pragma once
// One reward row of the ranking page: the condition as rich text, the
// rewards four to a line with their quality frames, names and counts, and a
// claim button whose id is the row's "topItemId". The button reacts only
// inside the list's band of the window.

#include <json/json.h>

#include "engine/base/Selectors.h"
#include "engine/sprites/Scale9Sprite.h"

class BaseButton;

class AwardListSprite : public engine::Scale9Sprite {
public:
    static constexpr float kBaseHeight = 105;
    static constexpr float kLineHeight = 65;
    static constexpr int kPerLine = 4;
    static constexpr int kClaimable = 3;
    static constexpr int kNotReached = 1;

    // Null when the row cannot be made.
    static AwardListSprite* create(engine::Ref* target, engine::SEL_EventHandler callback, const Json::Value& record);
    static float rowHeight(int itemCount);

    BaseButton* getClaimButton() const { return m_claim; }

    std::string typeName() const override { return "AwardListSprite"; }

private:
    AwardListSprite() = default;
    bool init(engine::Ref* target, engine::SEL_EventHandler callback, const Json::Value& record);
    void addItem(const Json::Value& item, int index, float descY);

    BaseButton* m_claim = nullptr;  // a child
};
