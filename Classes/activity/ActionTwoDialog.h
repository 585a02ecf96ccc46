#pragma once
// The campaign page's detail of a reward item: a small panel with the
// item's picture, name, level, wearing level and attribute. Any touch-down
// anywhere removes it; the touch goes on to what lies below.

#include <json/json.h>

#include "base/TouchPriority.h"
#include "engine/input/TouchDelegate.h"
#include "engine/sprites/Scale9Sprite.h"

class ActionTwoDialog : public engine::Scale9Sprite, public engine::TouchDelegate {
public:
    static constexpr int kTouchPriority = TouchPriority::kDialog;

    // (window width / 2) x (window height x 0.2). Null when it cannot be made.
    static ActionTwoDialog* create();
    // The item's rows; nothing for a null record.
    void showData(const Json::Value* record);

    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(engine::Touch* touch) override;

    std::string typeName() const override { return "ActionTwoDialog"; }

private:
    ActionTwoDialog() = default;
};
