#pragma once
// A sprite drawn in greyscale (luma of the picture, its alpha kept), for
// locked or unavailable items.

#include "engine/sprites/Sprite.h"

class GraySprite : public engine::Sprite {
public:
    static GraySprite* create(const std::string& file);
    static GraySprite* createWithSpriteFrame(engine::SpriteFrame* frame);
    // Null when the frame is missing (and no placeholder stands in).
    static GraySprite* createWithSpriteFrameName(const std::string& name);

    std::string typeName() const override { return "GraySprite"; }

private:
    GraySprite() = default;
    template <class Init>
    static GraySprite* make(Init&& init);
};
