/*
 * Draws a picture as a grid of three by three patches, so that corners keep their size while the
 * edges and the middle stretch to the content size. The init methods all end in
 * initWithSpriteFrame(), which stores the frame and insets and takes the picture's size as the
 * first content size. Nothing is laid out until draw(), which works out the insets, cuts the
 * picture and the target into columns and rows, and draws each patch that has an area. Frame,
 * insets and size can therefore change in any order between draws.
 */
#include "engine/sprites/Scale9Sprite.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/nodes/RenderContext.h"
#include "engine/render/Canvas.h"
#include "engine/render/RenderConfig.h"
#include "engine/render/Texture2D.h"
#include "engine/sprites/SpriteFrame.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/sprites/TextureCache.h"

namespace engine {

namespace {
// Runs init on a new sprite. Success hands it to the autorelease pool; failure deletes it, so a
// factory returns null and not a half-built sprite.
template <class F>
Scale9Sprite* make(F&& init) {
    auto* s = new Scale9Sprite();
    if (init(s)) {
        s->autorelease();
        return s;
    }
    delete s;
    return nullptr;
}

// Widths of the three columns (or rows) for a target length.
void split(float total, float first, float last, float out[3]) {
    // The caps keep their size and the middle takes the rest: a total of 100 with caps 10 and 20
    // gives 10, 70, 20.
    if (total >= first + last) {
        out[0] = first;
        out[1] = total - first - last;
        out[2] = last;
    } else if (first + last > 0) {
        // Too short for both caps, so they shrink in proportion and the middle vanishes: a total
        // of 15 with caps 10 and 20 gives k = 0.5 and 5, 0, 10.
        float k = total / (first + last);
        out[0] = first * k;
        out[1] = 0;
        out[2] = total - out[0];
    } else {
        out[0] = out[2] = 0;
        out[1] = total;
    }
}
} // namespace

Scale9Sprite* Scale9Sprite::create() {
    return make([](Scale9Sprite* s) { return s->init(); });
}
Scale9Sprite* Scale9Sprite::create(const std::string& filename) {
    return make([&](Scale9Sprite* s) { return s->initWithFile(filename, Rect(), Rect()); });
}
Scale9Sprite* Scale9Sprite::create(const std::string& filename, const Rect& rect, const Rect& capInsets) {
    return make([&](Scale9Sprite* s) { return s->initWithFile(filename, rect, capInsets); });
}
Scale9Sprite* Scale9Sprite::create(const Rect& capInsets, const std::string& filename) {
    return make([&](Scale9Sprite* s) { return s->initWithFile(filename, Rect(), capInsets); });
}
Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    return make([&](Scale9Sprite* s) { return s->initWithSpriteFrame(frame, capInsets); });
}
Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& name, const Rect& capInsets) {
    return make([&](Scale9Sprite* s) { return s->initWithSpriteFrameName(name, capInsets); });
}

Scale9Sprite::Scale9Sprite() { m_anchorPoint = Point(0.5f, 0.5f); }

Scale9Sprite::~Scale9Sprite() { safeRelease(m_frame); }

bool Scale9Sprite::init() { return Node::init(); }

bool Scale9Sprite::initWithFile(const std::string& filename, const Rect& rect, const Rect& capInsets) {
    SpriteFrame* frame = SpriteFrame::create(filename, rect);
    if (!frame || !initWithSpriteFrame(frame, capInsets)) return false;
    // Set after the init, since setSpriteFrame() has just stored the frame's own name here.
    m_imageName = filename;
    return true;
}

bool Scale9Sprite::initWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    if (!frame || !Node::init()) return false;
    m_capInsets = capInsets;
    setSpriteFrame(frame);
    setContentSize(frame->getRect().size);
    return true;
}

bool Scale9Sprite::initWithSpriteFrameName(const std::string& name, const Rect& capInsets) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->spriteFrameByName(name);
    // An unknown name needs no check of its own if the lookup gives null, as a null frame is
    // refused here.
    if (!initWithSpriteFrame(frame, capInsets)) return false;
    m_imageName = name;
    return true;
}

void Scale9Sprite::setContentSize(const Size& size) {
    // Negative, NaN and infinite lengths become 0, so split() is never asked for a negative
    // length.
    auto clean = [](float v) { return std::isfinite(v) && v > 0 ? v : 0.0f; };
    Node::setContentSize(Size(clean(size.width), clean(size.height)));
}

void Scale9Sprite::setCapInsets(const Rect& capInsets) { m_capInsets = capInsets; }

// The content size and insets stay as they are: a new picture is stretched to the current size,
// and its insets are worked out again at the next draw.
void Scale9Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) return;
    assignRetained(m_frame, frame);
    m_imageName = frame->getName();
}

Size Scale9Sprite::getOriginalSize() const { return m_frame ? m_frame->getRect().size : Size(); }

Scale9Sprite::Insets Scale9Sprite::effectiveInsets() const {
    const Size pic = getOriginalSize();
    const Rect& c = m_capInsets;
    Insets in;
    // An all-zero rectangle means that no insets were given, and leads to thirds without a log
    // line.
    const bool empty = c.size.width == 0 && c.size.height == 0 && c.origin.x == 0 && c.origin.y == 0;
    if (!empty) {
        if (c.origin.x >= 0 && c.origin.y >= 0 && c.size.width >= 0 && c.size.height >= 0 &&
            c.getMaxX() <= pic.width && c.getMaxY() <= pic.height) {
            // The rectangle marks the stretching middle, measured from the picture's top left. For
            // a 30 x 30 picture, origin (5, 8) and size 10 x 12 give left 5, top 8, right 30 - 15
            // = 15 and bottom 30 - 20 = 10.
            in.left = c.origin.x;
            in.top = c.origin.y;
            in.right = pic.width - c.getMaxX();
            in.bottom = pic.height - c.getMaxY();
            return in;
        }
        logDebug("Scale9Sprite: insets of %s do not fit its picture; using thirds", m_imageName.c_str());
    }
    in.left = in.right = pic.width / 3;
    in.top = in.bottom = pic.height / 3;
    return in;
}

void Scale9Sprite::draw(RenderContext& ctx) {
    Canvas* canvas = ctx.canvas();
    if (!canvas || !m_frame || !m_frame->getTexture() || m_opacity == 0) return;
    const Size pic = getOriginalSize();
    if (!(pic.width > 0) || !(pic.height > 0)) return;
    const Insets in = effectiveInsets();

    // Picture columns and rows (points; rows from the top) ...
    const float srcX[4] = {0, in.left, pic.width - in.right, pic.width};
    // These are the four cut lines; patch n lies between entries n and n + 1.
    const float srcY[4] = {0, in.top, pic.height - in.bottom, pic.height};
    // ... and where they go (rows from the bottom).
    float cols[3], rows[3];
    split(m_contentSize.width, in.left, in.right, cols);
    // Bottom comes before top here because target rows count upwards.
    split(m_contentSize.height, in.bottom, in.top, rows);
    // The last edge is the content size itself, not a sum of the parts, so rounding cannot move
    // the outer border.
    const float dstX[4] = {0, cols[0], cols[0] + cols[1], m_contentSize.width};
    const float dstY[4] = {0, rows[0], rows[0] + rows[1], m_contentSize.height};

    const float s = RenderConfig::contentScale();
    const Rect frame = m_frame->getRectInPixels();
    // In a rotated frame the picture's width runs down the texture, so x is counted from the
    // picture's bottom edge and the sides swap. For a 30 x 20 picture at scale 1, the patch u 0 to
    // 10, v 0 to 5 starts at x offset 20 - 5 = 15, y offset 0, and measures 5 x 10.
    const bool rotated = m_frame->isRotated();
    Paint paint;
    paint.color = m_color;
    paint.opacity = m_opacity;

    for (int j = 0; j < 3; ++j) {      // destination rows, bottom up
        // Target row 0 is the bottom one and takes picture row 2, which keeps the picture upright.
        const int pj = 2 - j;           // the picture row, top down
        const float v0 = srcY[pj], v1 = srcY[pj + 1];
        const float dh = dstY[j + 1] - dstY[j];
        // Skips rows without height, such as the middle when split() has shrunk the caps.
        if (!(v1 > v0) || !(dh > 0)) continue;
        for (int i = 0; i < 3; ++i) {
            const float u0 = srcX[i], u1 = srcX[i + 1];
            const float dw = dstX[i + 1] - dstX[i];
            if (!(u1 > u0) || !(dw > 0)) continue;
            // The patch's texels; a rotated frame holds the picture turned clockwise.
            Rect region = rotated ? Rect(frame.origin.x + (pic.height - v1) * s, frame.origin.y + u0 * s,
                                         (v1 - v0) * s, (u1 - u0) * s)
                                  : Rect(frame.origin.x + u0 * s, frame.origin.y + v0 * s, (u1 - u0) * s,
                                         (v1 - v0) * s);
            // Moves the patch to its lower-left corner in the sprite's own space; the context's
            // transform then applies to all patches alike.
            AffineTransform place;
            place.tx = dstX[i];
            place.ty = dstY[j];
            canvas->drawTexture(m_frame->getTexture(), region, rotated, Size(dw, dh), place.concat(ctx.transform()),
                                paint);
        }
    }
}

std::string Scale9Sprite::queryText() const { return m_imageName.empty() ? std::string() : "image:" + m_imageName; }

} // namespace engine
