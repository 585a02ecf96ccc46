#pragma once
// One row of the flower garden's bag: the grown flower, its name, the silver
// it sells for and "卖  出" (id: the bag record's "id", tag: its "index").

#include <json/json.h>

#include "engine/base/Selectors.h"
#include "engine/sprites/Scale9Sprite.h"

class BaseButton;

class FlowerPackSprite : public engine::Scale9Sprite {
public:
    static constexpr float kWidth = 285;
    static constexpr float kHeight = 55;

    // record: a bag record ("id", "index", "image", "name", "copper"); the
    // sell button calls target->callback(button) and reacts only inside
    // listRect (window space).
    static FlowerPackSprite* create(engine::Ref* target, engine::SEL_EventHandler callback, const Json::Value& record,
                                    const engine::Rect& listRect);

    BaseButton* getSellButton() const { return m_sell; }

    std::string typeName() const override { return "FlowerPackSprite"; }

private:
    FlowerPackSprite() = default;
    bool initWithRecord(engine::Ref* target, engine::SEL_EventHandler callback, const Json::Value& record,
                        const engine::Rect& listRect);

    BaseButton* m_sell = nullptr;  // a child
};
