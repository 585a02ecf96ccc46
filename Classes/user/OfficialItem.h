#pragma once
// One official post of the list: name, merit, bonuses, holder and level.
// A tap on it (a short move, measured in the moving cell) writes its
// officer id into the page and calls the page back.

#include <string>

#include <json/json.h>

#include "engine/base/Selectors.h"
#include "engine/input/TouchDelegate.h"
#include "engine/sprites/Scale9Sprite.h"

class OfficialLayer;

class OfficialItem : public engine::Scale9Sprite, public engine::TouchDelegate {
public:
    static constexpr float kWidth = 300;
    static constexpr float kHeight = 57.5f;
    // Largest move, per axis, of a tap.
    static constexpr float kTapX = 50;
    static constexpr float kTapY = 15;

    static OfficialItem* create(OfficialLayer* target, engine::SEL_EventHandler callback);
    void addMsgInThisItem(const Json::Value& record);

    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;

    int getOfficerId() const { return m_officerId; }
    bool isPressed() const { return m_pressed; }

    std::string typeName() const override { return "OfficialItem"; }

private:
    OfficialItem() = default;

    OfficialLayer* m_target = nullptr;  // the page that owns the list
    engine::SEL_EventHandler m_callback = nullptr;
    int m_officerId = 0;
    bool m_pressed = false;
    engine::Point m_start;
};
