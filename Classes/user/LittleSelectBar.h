#pragma once
// One row of the appoint dialog's generals: name with its formation state
// in the quality colour, merit and current post. The bar's own picture is
// the selection highlight (opacity 0 until selected).

#include <json/json.h>

#include "engine/base/Selectors.h"
#include "engine/input/TouchDelegate.h"
#include "engine/sprites/Sprite.h"

class LittleSelectBar : public engine::Sprite, public engine::TouchDelegate {
public:
    static LittleSelectBar* create();
    bool init() override;

    void addMsgInThisItem(engine::Ref* target, engine::SEL_CallFunc callback, const Json::Value& record);
    void setHighlighted(bool on) { setOpacity(on ? 255 : 0); }

    int getGeneralId() const { return m_generalId; }
    const Json::Value& getRecord() const { return m_record; }

    std::string typeName() const override { return "LittleSelectBar"; }

private:
    LittleSelectBar() = default;

    Json::Value m_record;
    int m_generalId = 0;
    engine::Ref* m_target = nullptr;  // kept, never called
    engine::SEL_CallFunc m_callback = nullptr;
};
