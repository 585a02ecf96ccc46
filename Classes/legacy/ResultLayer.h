#pragma once
// The rebirth result: four fixed attribute gains over a dimmed window. It
// takes every touch that begins and closes when that touch ends.

#include "base/GameLayer.h"
#include "base/TouchPriority.h"

class ResultLayer : public GameLayer {
public:
    static constexpr int kTouchPriority = TouchPriority::kDialog;
    static constexpr int kGain = 300;

    // The dim layer only.
    ENGINE_CREATE_FUNC(ResultLayer)
    bool init() override;
    // Adds the four gain lines.
    void setProperty();
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;

    std::string typeName() const override { return "ResultLayer"; }

private:
    ResultLayer() = default;
};
