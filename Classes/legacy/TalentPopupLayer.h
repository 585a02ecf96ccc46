#pragma once
// A small text popup on the nine-patch "MainView/0050_0007.png": the text
// wrapped at 186 points, the popup sized to it. While in the scene it takes
// the first touch that begins anywhere, swallows it and removes itself.

#include <string>

#include "base/TouchPriority.h"
#include "engine/input/TouchDelegate.h"
#include "engine/sprites/Scale9Sprite.h"

namespace engine {
class LabelTTF;
}

class TalentPopupLayer : public engine::Scale9Sprite, public engine::TouchDelegate {
public:
    static constexpr const char* kImage = "MainView/0050_0007.png";
    static constexpr int kTouchPriority = TouchPriority::kScreen;
    static constexpr float kWrapWidth = 186;

    // Empty; null when the image cannot be loaded.
    static TalentPopupLayer* create();
    bool init() override;
    // Lays the text (14, wrapped at 186) in and sizes the popup to
    // (186, its height + 5).
    void addInfo(const std::string& text);

    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(engine::Touch* touch) override;

    engine::LabelTTF* getLabel() const { return m_label; }

    std::string typeName() const override { return "TalentPopupLayer"; }

private:
    TalentPopupLayer() = default;

    engine::LabelTTF* m_label = nullptr;  // a child
};
