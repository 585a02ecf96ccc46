#pragma once
// A few factories shared by screens, with the window's scale against the
// 720 x 1280 artwork: scale x = window width / 720, scale y = height / 1280.
// Reached through GlobalUtils::getInstance() (or made with create()).

#include <string>

#include "base/Singleton.h"
#include "engine/base/Ref.h"
#include "engine/base/Selectors.h"
#include "engine/base/Types.h"
#include "engine/base/Values.h"

namespace engine {
class LabelTTF;
class Layer;
class RenderTexture;
class Sprite;
} // namespace engine
class BaseButton;
class RollTextLayer;

class GlobalUtils : public engine::Ref, public Singleton<GlobalUtils> {
public:
    using Singleton<GlobalUtils>::getInstance;
    // A new object with the scale factors of the window now.
    static GlobalUtils* create();

    // The marquee at height y (RollTextLayer::create).
    RollTextLayer* createRollText(float y, engine::Array* texts, const std::string& image);
    // A panel `width` wide holding a title and a body ("Thonburi" 11,
    // left-aligned, wrapped at width - 10) over the nine-patch
    // "MainView/0050_0007.png"; as tall as both texts + 10.
    engine::Layer* createAutoLayer(const std::string& title, const std::string& body, float width);
    // A sprite of the file scaled by scale x (null when it cannot be made).
    engine::Sprite* createSpriteByPic(const std::string& file);
    // A button of two picture files (normal, pressed) scaled by scale x,
    // calling target->member(button, event) when pressed.
    BaseButton* createButtonByPic(const std::string& normal, const std::string& selected, engine::Ref* target,
                                  engine::SEL_EventHandler member);
    // An outline of `width` points in `color` drawn under the label, as a
    // child of it; returns the outline (null for an empty label).
    engine::RenderTexture* setLabelStroke(engine::LabelTTF* label, const engine::Color3B& color, int width);

    const engine::Size& getWinSize() const { return m_winSize; }
    float getScaleX() const { return m_scaleX; }
    float getScaleY() const { return m_scaleY; }
    // Takes the window's size again (the singleton is made once).
    void refreshScale();

private:
    friend class Singleton<GlobalUtils>;
    GlobalUtils();

    engine::Size m_winSize;
    float m_scaleX = 1;
    float m_scaleY = 1;
};
