#pragma once
// An item icon of the exchange page, in colour (mode 1) or greyscale
// (mode 0, the engine's grey flag: the picture's luma with its alpha kept),
// with an optional picture centred on it.

#include "engine/sprites/Sprite.h"

class ExchangeSprite : public engine::Sprite {
public:
    enum ColourMode { kGrey = 0, kColour = 1 };

    // The picture of imagePath; an icon without a picture when it cannot
    // be loaded. Null only when no sprite can be made at all.
    static ExchangeSprite* create(const std::string& imagePath, int colourMode);
    // Adds node as a child centred on the icon (null is ignored).
    void setTopImg(engine::Node* node);
    int getColourMode() const { return m_colourMode; }

    std::string typeName() const override { return "ExchangeSprite"; }

private:
    ExchangeSprite() = default;
    int m_colourMode = kColour;
};
