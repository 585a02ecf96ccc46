/*
 * Builds sprites from textures, frames, frame names or image files, and draws them. The init
 * variants end in the three-argument initWithTexture, which sets the node up and then calls
 * setTextureRect for the rectangle and content size. Frame variants go on to setDisplayFrame,
 * which adds the trim offset and the untrimmed size. The stored rectangle, offset and flips stay
 * in points and are turned into texture pixels only in draw, while getOffsetPosition places the
 * picture inside the content box.
 */
#include "engine/sprites/Sprite.h"

#include <cmath>

#include "engine/nodes/RenderContext.h"
#include "engine/render/Canvas.h"
#include "engine/render/RenderConfig.h"
#include "engine/render/Texture2D.h"
#include "engine/sprites/SpriteFrame.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/sprites/TextureCache.h"

namespace engine {

namespace {
template <class F>
Sprite* make(F&& init) {
    // The new sprite is autoreleased only after `init` succeeds, so a failed one can be deleted
    // directly without the pool still holding it. Callers get a sprite they must retain, or add to
    // something that does, to keep it.
    auto* s = new Sprite();
    if (init(s)) {
        s->autorelease();
        return s;
    }
    delete s;
    return nullptr;
}

// `t` must not be null; initWithTexture and setTexture test it before they call this.
Rect wholeTextureInPoints(const Texture2D* t) {
    Size s = t->getContentSize();
    return Rect(0, 0, s.width, s.height);
}
} // namespace

Sprite* Sprite::create() {
    return make([](Sprite* s) { return s->init(); });
}
Sprite* Sprite::create(const std::string& filename) {
    return make([&](Sprite* s) { return s->initWithFile(filename); });
}
Sprite* Sprite::create(const std::string& filename, const Rect& rect) {
    return make([&](Sprite* s) { return s->initWithFile(filename, rect); });
}
Sprite* Sprite::createWithTexture(Texture2D* texture) {
    return make([&](Sprite* s) { return s->initWithTexture(texture); });
}
Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    return make([&](Sprite* s) { return s->initWithTexture(texture, rect, rotated); });
}
Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    return make([&](Sprite* s) { return s->initWithSpriteFrame(frame); });
}
Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    return make([&](Sprite* s) { return s->initWithSpriteFrameName(name); });
}

Sprite::Sprite() { m_anchorPoint = Point(0.5f, 0.5f); }

Sprite::~Sprite() { safeRelease(m_texture); }

// Passes a null texture to the three-argument form, which accepts it, so the sprite is valid with
// an empty rectangle and zero content size. The one-argument form would refuse null.
bool Sprite::init() { return initWithTexture(nullptr, Rect(), false); }

bool Sprite::initWithTexture(Texture2D* texture) {
    if (!texture) return false;
    return initWithTexture(texture, wholeTextureInPoints(texture), false);
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect) { return initWithTexture(texture, rect, false); }

// The common end of the init methods. A null texture is allowed here, so callers for whom a
// missing picture is a failure must test for it first. Offset, flips and grey are reset, and with
// the rectangle's own size as untrimmed size the picture fills the content box.
bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    if (!Node::init()) return false;
    m_anchorPoint = Point(0.5f, 0.5f);
    m_flipX = m_flipY = m_grey = false;
    m_unflippedOffset = Point();
    assignRetained(m_texture, texture);
    m_imageName = texture ? texture->getName() : std::string();
    setTextureRect(rect, rotated, rect.size);
    return true;
}

// Runs in two steps: initWithTexture sets the node up with the trimmed size and a zero offset,
// then setDisplayFrame applies the trim. A 40x20 rectangle cut from a 50x30 picture gives a
// content size of 40x20 first and 50x30 at the end.
bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!frame) return false;
    if (!initWithTexture(frame->getTexture(), frame->getRect(), frame->isRotated())) return false;
    setDisplayFrame(frame);
    return true;
}

bool Sprite::initWithSpriteFrameName(const std::string& name) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->spriteFrameByName(name);
    if (!initWithSpriteFrame(frame)) return false;
    // Aliases in a sheet share one frame that carries the main name, so the name asked for is
    // written over the one setDisplayFrame took from the frame.
    m_imageName = name;
    return true;
}

bool Sprite::initWithFile(const std::string& filename) {
    Texture2D* tex = TextureCache::getInstance()->addImage(filename);
    if (!initWithTexture(tex)) return false;
    m_imageName = filename;
    return true;
}

bool Sprite::initWithFile(const std::string& filename, const Rect& rect) {
    Texture2D* tex = TextureCache::getInstance()->addImage(filename);
    // The null test is needed here because the three-argument initWithTexture would succeed
    // without a texture.
    if (!tex || !initWithTexture(tex, rect, false)) return false;
    m_imageName = filename;
    return true;
}

void Sprite::setTexture(Texture2D* texture) {
    if (texture == m_texture) return;
    // Must be worked out before the new texture is assigned, as it asks about the old one.
    const bool hadPicture = m_texture && m_rect.size.width > 0 && m_rect.size.height > 0;
    assignRetained(m_texture, texture);
    m_imageName = texture ? texture->getName() : std::string();
    if (texture && !hadPicture) setTextureRect(wholeTextureInPoints(texture), false, texture->getContentSize());
}

void Sprite::setTextureRect(const Rect& rect) { setTextureRect(rect, false, rect.size); }

void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    m_rect = rect;
    m_rectRotated = rotated;
    setContentSize(untrimmedSize);
}

void Sprite::setDisplayFrame(SpriteFrame* frame) {
    if (!frame) return;
    // Keep the frame alive while its texture moves over.
    frame->retain();
    assignRetained(m_texture, frame->getTexture());
    m_unflippedOffset = frame->getOffset();
    setTextureRect(frame->getRect(), frame->isRotated(), frame->getOriginalSize());
    // The frame's own name comes first, then the texture's, so a nameless frame can still be found
    // by its picture.
    m_imageName = !frame->getName().empty() ? frame->getName()
                  : m_texture              ? m_texture->getName()
                                           : std::string();
    frame->release();
}

SpriteFrame* Sprite::displayFrame() const {
    if (!m_texture) return nullptr;
    // The content size goes in as the untrimmed size, so a size set by hand after the frame was
    // shown ends up in the new frame. Flips, grey and colour are not part of a frame.
    SpriteFrame* f = SpriteFrame::createWithTexture(m_texture, m_rect, m_rectRotated, m_unflippedOffset, m_contentSize);
    if (f) f->setName(m_imageName);
    return f;
}

bool Sprite::isFrameDisplayed(const SpriteFrame* frame) const {
    if (!frame || frame->getTexture() != m_texture) return false;
    Rect r = frame->getRect();
    // Frames keep pixels and the sprite keeps points, so equal rectangles may differ by float
    // rounding after the division by the content scale; hence the tolerance. The untrimmed size is
    // not compared.
    auto near = [](float a, float b) { return std::fabs(a - b) < 1e-3f; };
    Point o = frame->getOffset();
    return near(r.origin.x, m_rect.origin.x) && near(r.origin.y, m_rect.origin.y) &&
           near(r.size.width, m_rect.size.width) && near(r.size.height, m_rect.size.height) &&
           frame->isRotated() == m_rectRotated && near(o.x, m_unflippedOffset.x) && near(o.y, m_unflippedOffset.y);
}

// Half the spare room centres the picture and the offset then moves it. With content 50x30,
// rectangle 40x20 and offset (3,-2) the corner is at (8,3). Flipped in x it is at (2,3): the right
// margin of 2 has become the left one.
Point Sprite::getOffsetPosition() const {
    float ox = m_flipX ? -m_unflippedOffset.x : m_unflippedOffset.x;
    float oy = m_flipY ? -m_unflippedOffset.y : m_unflippedOffset.y;
    return Point(ox + (m_contentSize.width - m_rect.size.width) / 2,
                 oy + (m_contentSize.height - m_rect.size.height) / 2);
}

Ref* Sprite::getAnimationFrame() const { return displayFrame(); }

void Sprite::setAnimationFrame(Ref* frame) {
    // A null or an object of another type fails the cast and leaves the picture as it is.
    if (auto* f = dynamic_cast<SpriteFrame*>(frame)) setDisplayFrame(f);
}

void Sprite::draw(RenderContext& ctx) {
    Canvas* canvas = ctx.canvas();
    if (!canvas || !m_texture || m_opacity == 0) return;
    const float w = m_rect.size.width, h = m_rect.size.height;
    if (!(w > 0) || !(h > 0)) return;
    const float s = RenderConfig::contentScale();
    // The rectangle's size is the upright one, so a rotated picture covers swapped sides in the
    // texture: 40x20 upright reads 20x40 texels at scale 1.
    const Rect source(m_rect.origin.x * s, m_rect.origin.y * s, (m_rectRotated ? h : w) * s,
                      (m_rectRotated ? w : h) * s);
    // The quad (0,0)-(w,h) into the content box, mirrored by the flips.
    const Point o = getOffsetPosition();
    // A flip negates the axis, and adding the width or height brings the quad back over the same
    // box. With w = 40 and o.x = 2, x = 0 lands at 42 and x = 40 at 2.
    AffineTransform local;
    local.a = m_flipX ? -1.0f : 1.0f;
    local.d = m_flipY ? -1.0f : 1.0f;
    local.tx = m_flipX ? o.x + w : o.x;
    local.ty = m_flipY ? o.y + h : o.y;
    Paint paint;
    paint.color = m_color;
    paint.opacity = m_opacity;
    paint.grey = m_grey;
    canvas->drawTexture(m_texture, source, m_rectRotated, Size(w, h), local.concat(ctx.transform()), paint);
}

std::string Sprite::queryText() const { return m_imageName.empty() ? std::string() : "image:" + m_imageName; }

} // namespace engine
