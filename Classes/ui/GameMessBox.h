#pragma once
// The toast: a full-window layer with a background "Login/0050_0006.png"
// and a 280-point-wide centred text of size 13 (whatever size is asked) at
// the window centre. The background grows to the text's height + 20 when
// the text is taller. Both fade in over 0.5 s, stay, and fade out over 1 s;
// the toast removes itself after stay + 1.5 s.
//
// While up it claims and swallows every touch at kTouchPriority (-128); a
// touch that begins on the background removes it at once. restart() shows
// it again from the start, for the same text asked for again.

#include <string>

#include "base/TouchPriority.h"
#include "engine/nodes/Layer.h"

namespace engine {
class LabelTTF;
class Sprite;
}

class GameMessBox : public engine::Layer {
public:
    static constexpr int kTouchPriority = TouchPriority::kDialog;
    static constexpr float kDefaultStay = 1.0f;
    static constexpr float kFontSize = 13;
    static constexpr float kTextWidth = 280;
    static constexpr const char* kBackground = "Login/0050_0006.png";

    static GameMessBox* create(const std::string& text, const std::string& fontName, int fontSize);
    static GameMessBox* create(const std::string& text, const std::string& fontName, int fontSize, float stay);
    // Around a ready label (taken from its old parent).
    static GameMessBox* create(engine::LabelTTF* label);
    ~GameMessBox() override;

    using engine::Layer::init;
    virtual bool init(const std::string& text, const std::string& fontName, int fontSize);
    bool initWithLabel(engine::LabelTTF* label);

    // Removes the toast from its parent.
    void remove();
    // Back at the window centre (a newer toast's move up stopped), fading in
    // from where it is, staying and going as if it were new.
    void restart();

    bool onTouchBegan(engine::Touch* touch) override;

    float getStayTime() const { return m_stay; }
    engine::Sprite* getBackground() const { return m_background; }
    engine::LabelTTF* getLabel() const { return m_label; }

    std::string typeName() const override { return "GameMessBox"; }

protected:
    GameMessBox() = default;
    void removeLater(float dt);
    // Fade in, stay, fade out, then go.
    void runShow();

    engine::Sprite* m_background = nullptr;  // a child, retained
    engine::LabelTTF* m_label = nullptr;     // a child, retained
    float m_stay = kDefaultStay;
};
