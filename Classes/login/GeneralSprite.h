#pragma once
// The card of one general on the first-general carousel: the card frame with
// the general's big picture on it.

#include <json/json.h>

#include "engine/sprites/Sprite.h"

class GeneralSprite : public engine::Sprite {
public:
    static constexpr const char* kFrameImage = "MainView/0008_0027.png";
    static constexpr const char* kPictureFormat = "WJ/KP/b_%s.jpg";

    // Null when the card frame cannot be loaded.
    static GeneralSprite* create(const Json::Value& record);
    virtual bool init(const Json::Value& record);

    // The big picture; null when the record names none that can be shown.
    engine::Sprite* getPortrait() const { return m_portrait; }

    std::string typeName() const override { return "GeneralSprite"; }

private:
    GeneralSprite() = default;
    using engine::Sprite::init;

    engine::Sprite* m_portrait = nullptr;  // a child
};
