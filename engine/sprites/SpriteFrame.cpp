/*
 * Makes frames and converts their measures between points and texture pixels. The factories end in
 * createWithTextureInPixels, which retains the texture and stores pixel values; the point-based
 * ones multiply by the content scale first. The getters for points divide by the scale on each
 * call, so they follow the scale in force at that moment.
 */
#include "engine/sprites/SpriteFrame.h"

#include "engine/render/RenderConfig.h"
#include "engine/render/Texture2D.h"
#include "engine/sprites/TextureCache.h"

namespace engine {

namespace {
Rect scaled(const Rect& r, float s) {
    return Rect(r.origin.x * s, r.origin.y * s, r.size.width * s, r.size.height * s);
}
} // namespace

// Refuses a null texture, so a frame made here has one for life. The rectangle is stored
// unchecked; it is up to the caller to keep it inside the texture. The name starts as the
// texture's and the frame is autoreleased, so whoever keeps it must retain it.
SpriteFrame* SpriteFrame::createWithTextureInPixels(Texture2D* texture, const Rect& rect, bool rotated,
                                                    const Point& offset, const Size& originalSize) {
    if (!texture) return nullptr;
    auto* f = new SpriteFrame();
    texture->retain();
    f->m_texture = texture;
    f->m_rectInPixels = rect;
    f->m_rotated = rotated;
    f->m_offsetInPixels = offset;
    f->m_originalSizeInPixels = originalSize;
    f->m_name = texture->getName();
    f->autorelease();
    return f;
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Point& offset,
                                            const Size& originalSize) {
    // At a content scale of 2 a 10x20 point rectangle is stored as 20x40 pixels; offset and
    // untrimmed size scale alike.
    const float s = RenderConfig::contentScale();
    return createWithTextureInPixels(texture, scaled(rect, s), rotated, offset * s,
                                     Size(originalSize.width * s, originalSize.height * s));
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect) {
    return createWithTexture(texture, rect, false, Point(), rect.size);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture) {
    // Tested here because the size is read before createWithTextureInPixels could refuse the null.
    // Taking the size in pixels avoids a trip through points.
    if (!texture) return nullptr;
    Size px = texture->getContentSizeInPixels();
    return createWithTextureInPixels(texture, Rect(0, 0, px.width, px.height), false, Point(), px);
}

SpriteFrame* SpriteFrame::create(const std::string& filename, const Rect& rect) {
    Texture2D* tex = TextureCache::getInstance()->addImage(filename);
    if (!tex) return nullptr;
    // A zero or negative side counts as an empty rectangle and selects the whole picture.
    SpriteFrame* f = rect.size.width > 0 && rect.size.height > 0 ? createWithTexture(tex, rect)
                                                                  : createWithTexture(tex);
    if (f) f->m_name = filename;
    return f;
}

SpriteFrame::~SpriteFrame() { safeRelease(m_texture); }

Rect SpriteFrame::getRect() const { return scaled(m_rectInPixels, 1.0f / RenderConfig::contentScale()); }

Point SpriteFrame::getOffset() const { return m_offsetInPixels * (1.0f / RenderConfig::contentScale()); }

Size SpriteFrame::getOriginalSize() const {
    const float k = 1.0f / RenderConfig::contentScale();
    return Size(m_originalSizeInPixels.width * k, m_originalSizeInPixels.height * k);
}

Rect SpriteFrame::getTextureRegionInPixels() const {
    const Rect& r = m_rectInPixels;
    // A frame of upright size 40x20 at (5,6), stored rotated, covers the region (5,6,20,40).
    return m_rotated ? Rect(r.origin.x, r.origin.y, r.size.height, r.size.width) : r;
}

bool SpriteFrame::isPlaceholder() const { return m_texture && m_texture->isPlaceholder(); }

// The copy shares the texture through a reference of its own. The name is copied separately, since
// the factory sets the texture's.
SpriteFrame* SpriteFrame::clone() const {
    SpriteFrame* f = createWithTextureInPixels(m_texture, m_rectInPixels, m_rotated, m_offsetInPixels,
                                               m_originalSizeInPixels);
    if (f) f->m_name = m_name;
    return f;
}

// The name and the untrimmed size do not count, so frames cached under different names can be the
// same picture.
bool SpriteFrame::isSamePicture(const SpriteFrame* other) const {
    return other && other->m_texture == m_texture && other->m_rectInPixels == m_rectInPixels &&
           other->m_rotated == m_rotated && other->m_offsetInPixels == m_offsetInPixels;
}

} // namespace engine
