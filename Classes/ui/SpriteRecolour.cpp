/*
 * Draws a sprite into a render texture, reads the pixels back, changes their colours and makes a
 * new texture of them. Since texture() moves the sprite it is given, copy() passes it a temporary
 * one.
 */
#include "ui/SpriteRecolour.h"

#include <algorithm>

#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/sprites/RenderTexture.h"
#include "engine/sprites/Sprite.h"

engine::Texture2D* SpriteRecolour::texture(engine::Sprite* source, Mode mode, const std::string& name) {
    if (!source) return nullptr;
    source->setAnchorPoint(engine::Point(0, 0));
    source->setPosition(0, 0);
    const engine::Rect box = source->boundingBox();
    // Fractions are cut off: a box 40.7 wide gives 40 pixels.
    const int w = static_cast<int>(box.size.width);
    const int h = static_cast<int>(box.size.height);
    engine::RenderTexture* rt = engine::RenderTexture::create(w, h);
    if (!rt) return nullptr;
    rt->beginWithClear(engine::Color4B(0, 0, 0, 0));
    rt->drawNode(source);
    rt->end();
    engine::Image pixels = rt->newImage();
    if (pixels.isEmpty()) return nullptr;
    uint8_t* p = pixels.getData();
    // Each step is one pixel of four bytes; the fourth, alpha, stays as it was.
    for (std::size_t i = 0; i + 3 < pixels.getDataLength(); i += 4) {
        if (mode == kGrey) {
            // The weights add up to 0.9, so white (255) becomes 229.
            const double grey = 0.2 * p[i] + 0.4 * p[i + 1] + 0.3 * p[i + 2];
            p[i] = p[i + 1] = p[i + 2] = static_cast<uint8_t>(grey);
        } else {
            // The sum is an int, so 230 + 50 is cut to 255 and does not wrap.
            for (int c = 0; c < 3; ++c) p[i + c] = static_cast<uint8_t>(std::min(255, p[i + c] + 50));
        }
    }
    return engine::Texture2D::createWithImage(pixels, name);
}

engine::Sprite* SpriteRecolour::copy(engine::Sprite* source, Mode mode) {
    if (!source) return nullptr;
    engine::Sprite* picture =
        engine::Sprite::createWithTexture(source->getTexture(), source->getTextureRect(), source->isTextureRectRotated());
    engine::Texture2D* recoloured =
        texture(picture, mode, (mode == kGrey ? "grey copy of " : "light copy of ") + source->getImageName());
    return recoloured ? engine::Sprite::createWithTexture(recoloured) : nullptr;
}
