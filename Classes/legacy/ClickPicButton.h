#pragma once
// A picture that fires the moment a finger touches it: the callback runs
// at once with (this, kButtonEvent), then the click sound plays. It never
// claims the touch, so the touch goes on to every delegate behind it (its
// screen sees the same touch end). No pressed look, no tap tolerance, no
// cooling. The hit box is the bounding box without its bottom 30 points,
// taken at each touch; visibility is not looked at.
//
// Owners make it from a placeholder picture and then show the real one
// (showPicture).

#include <string>

#include "base/TouchPriority.h"
#include "engine/base/Selectors.h"
#include "engine/input/TouchDelegate.h"
#include "engine/sprites/Sprite.h"

class ClickPicButton : public engine::Sprite, public engine::TouchDelegate {
public:
    static constexpr int kTouchPriority = TouchPriority::kScreen;
    static constexpr unsigned int kEvent = 32;
    static constexpr float kDeadBand = 30;
    static constexpr const char* kSound = "BUTTON.ogg";

    // frameKind: name is a sprite-frame name, else a file. Null when the
    // picture cannot be loaded.
    static ClickPicButton* create(const std::string& name, bool frameKind, engine::Ref* target,
                                  engine::SEL_EventHandler selector);

    bool isFrameKind() const { return m_frameKind; }
    void setBtnIsWork(bool enabled) { m_enabled = enabled; }
    bool getBtnIsWork() const { return m_enabled; }
    // Shows the whole picture of the file in place of the current one; a
    // picture that cannot be loaded leaves the current one.
    void showPicture(const std::string& file);
    // The same for any sprite; false (and nothing changed) when the file
    // cannot be loaded or the sprite is null.
    static bool showPicture(engine::Sprite* sprite, const std::string& file);
    // The hit box in the parent's space.
    engine::Rect hitBox() const;

    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override {}

    std::string typeName() const override { return "ClickPicButton"; }

private:
    ClickPicButton() = default;

    bool m_frameKind = false;
    engine::Ref* m_target = nullptr;  // not retained: the owner holds the button
    engine::SEL_EventHandler m_selector = nullptr;
    bool m_enabled = true;
};
