#pragma once
// One cell of the formation list: the formation's icon with its place dots
// (opens the detail when the formation is activated), its name picture,
// description, activation score and the status button ("已激活" or
// "激  活"). Built from one "formations" record of reply 20010.

#include <json/json.h>

#include "engine/base/Selectors.h"
#include "engine/sprites/Scale9Sprite.h"

class BaseButton;

class FormationSprite : public engine::Scale9Sprite {
public:
    static constexpr const char* kImage = "MainView/0008_0047.png";

    // open and activate are called with (button, event); the buttons' ids
    // are the formation id. Null when the cell's picture cannot be loaded.
    static FormationSprite* create(engine::Ref* target, const Json::Value& record, engine::SEL_EventHandler open,
                                   engine::SEL_EventHandler activate);

    BaseButton* getIcon() const { return m_icon; }
    BaseButton* getStatusButton() const { return m_status; }

    std::string typeName() const override { return "FormationSprite"; }

private:
    FormationSprite() = default;
    bool initWithRecord(engine::Ref* target, const Json::Value& record, engine::SEL_EventHandler open,
                        engine::SEL_EventHandler activate);

    BaseButton* m_icon = nullptr;    // a child
    BaseButton* m_status = nullptr;  // a child
};
