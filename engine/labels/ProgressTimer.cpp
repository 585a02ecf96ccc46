/*
 * Draws the part of a sprite's picture that a percentage selects, by cutting a polygon out of it.
 * visiblePolygon() builds a bar rectangle or a radial sector in the timer's content box; draw()
 * clips it to the area the picture really covers, converts it to the picture's own space and hands
 * it to the canvas. The picture, flips, colour and opacity are read from the retained sprite at
 * each draw, while the box size is the one taken in setSprite().
 */
#include "engine/labels/ProgressTimer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/base/Log.h"
#include "engine/nodes/RenderContext.h"
#include "engine/render/Canvas.h"
#include "engine/render/RenderConfig.h"
#include "engine/sprites/Sprite.h"

namespace engine {

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kEps = 1e-6;

float unit(float v) { return v >= 0 ? std::min(v, 1.0f) : 0.0f; }  // NaN -> 0

std::vector<Point> rectPolygon(float x0, float y0, float x1, float y1) {
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

// Sutherland-Hodgman against one side of an axis-aligned box.
template <class Inside, class Cross>
std::vector<Point> clipSide(const std::vector<Point>& in, Inside inside, Cross cross) {
    // Walks the edges a to b, keeping a when it is inside and adding the crossing point when the
    // edge changes side. An empty polygon stays empty, as the loop never runs.
    std::vector<Point> out;
    for (std::size_t i = 0; i < in.size(); ++i) {
        const Point& a = in[i];
        const Point& b = in[(i + 1) % in.size()];
        bool ia = inside(a), ib = inside(b);
        if (ia) out.push_back(a);
        if (ia != ib) out.push_back(cross(a, b));
    }
    return out;
}

// The polygon cut to the box; the box is convex, so a star-shaped sector
// stays one piece.
std::vector<Point> clipToBox(std::vector<Point> poly, float x0, float y0, float x1, float y1) {
    // The divisor cannot be zero: clipSide() asks for a crossing only when a and b lie on
    // different sides of the line, so their x differs. The same holds for y in atY.
    auto atX = [](const Point& a, const Point& b, float x) {
        float t = (x - a.x) / (b.x - a.x);
        return Point(x, a.y + (b.y - a.y) * t);
    };
    auto atY = [](const Point& a, const Point& b, float y) {
        float t = (y - a.y) / (b.y - a.y);
        return Point(a.x + (b.x - a.x) * t, y);
    };
    poly = clipSide(poly, [&](const Point& p) { return p.x >= x0; },
                    [&](const Point& a, const Point& b) { return atX(a, b, x0); });
    poly = clipSide(poly, [&](const Point& p) { return p.x <= x1; },
                    [&](const Point& a, const Point& b) { return atX(a, b, x1); });
    poly = clipSide(poly, [&](const Point& p) { return p.y >= y0; },
                    [&](const Point& a, const Point& b) { return atY(a, b, y0); });
    poly = clipSide(poly, [&](const Point& p) { return p.y <= y1; },
                    [&](const Point& a, const Point& b) { return atY(a, b, y1); });
    return poly;
}

} // namespace

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    auto* timer = new ProgressTimer();
    if (!timer->initWithSprite(sprite)) {
        delete timer;
        return nullptr;
    }
    timer->autorelease();
    return timer;
}

ProgressTimer::ProgressTimer() { m_anchorPoint = Point(0.5f, 0.5f); }

ProgressTimer::~ProgressTimer() { safeRelease(m_sprite); }

bool ProgressTimer::initWithSprite(Sprite* sprite) {
    if (!sprite) {
        log("ProgressTimer: no sprite");
        return false;
    }
    if (!Node::init()) return false;
    setAnchorPoint(Point(0.5f, 0.5f));
    setSprite(sprite);
    return true;
}

void ProgressTimer::setSprite(Sprite* sprite) {
    if (!sprite) return;
    assignRetained(m_sprite, sprite);
    setContentSize(sprite->getContentSize());
    // What is drawn is the sprite's colour and opacity; read them back the same.
    m_color = sprite->getColor();
    // Written to the field directly, because setOpacity() would only send the sprite its own value
    // back.
    m_opacity = sprite->getOpacity();
}

void ProgressTimer::setPercentage(float percentage) {
    m_percentage = percentage >= 0 ? std::min(percentage, 100.0f) : 0.0f;
}

void ProgressTimer::setMidpoint(const Point& midpoint) { m_midpoint = Point(unit(midpoint.x), unit(midpoint.y)); }

void ProgressTimer::setBarChangeRate(const Point& rate) { m_barChangeRate = Point(unit(rate.x), unit(rate.y)); }

void ProgressTimer::setColor(const Color3B& color) {
    Node::setColor(color);
    if (m_sprite) m_sprite->setColor(color);
}

void ProgressTimer::setOpacity(uint8_t opacity) {
    Node::setOpacity(opacity);
    if (m_sprite) m_sprite->setOpacity(opacity);
}

std::vector<Point> ProgressTimer::visiblePolygon() const {
    // The negated comparisons turn away NaN sizes as well as zero and negative ones.
    if (!(m_contentSize.width > 0) || !(m_contentSize.height > 0)) return {};
    return m_type == ProgressTimerType::Bar ? barPolygon() : radialPolygon();
}

std::vector<Point> ProgressTimer::barPolygon() const {
    const float W = m_contentSize.width, H = m_contentSize.height, p = m_percentage / 100;
    const float mx = m_reverse ? 1 - m_midpoint.x : m_midpoint.x;
    const float my = m_reverse ? 1 - m_midpoint.y : m_midpoint.y;
    // Shares of the box that show on each axis. With width 200, midpoint x 0.5, rate (1, 0) and 25
    // percent, ex is 0.25 and ey is 1, so x0 is 75 and the bar spans 75 to 125 at full height.
    const float ex = 1 - m_barChangeRate.x * (1 - p), ey = 1 - m_barChangeRate.y * (1 - p);
    // Rate 1 at 0 percent leaves no extent, whereas rate 0.5 still shows half the box at 0
    // percent.
    if (!(ex > 0) || !(ey > 0)) return {};
    const float x0 = mx * (1 - ex) * W, y0 = my * (1 - ey) * H;
    return rectPolygon(x0, y0, x0 + ex * W, y0 + ey * H);
}

// Lists the midpoint, the exit of the upward ray, the box corners swept past, then the exit of the
// final ray. For a 100 x 100 box at 25 percent with the midpoint in the centre, that is (50, 50),
// (50, 100), (100, 100), (100, 50).
std::vector<Point> ProgressTimer::radialPolygon() const {
    const double W = m_contentSize.width, H = m_contentSize.height, p = m_percentage / 100.0;
    if (!(p > 0)) return {};
    // At a full turn the first and last rays coincide, so the plain box is returned instead of a
    // sector.
    if (p >= 1) return rectPolygon(0, 0, static_cast<float>(W), static_cast<float>(H));
    const double cx = m_midpoint.x * W, cy = m_midpoint.y * H;
    // Angles run from straight up, clockwise (or mirrored for reverse).
    const double s = m_reverse ? -1.0 : 1.0;
    const double sweep = p * kTwoPi;
    auto angleOf = [&](double x, double y) {
        // Passing x before y measures from straight up, and s mirrors x for the reverse direction.
        // Negative results move up a turn, giving angles from 0 to a full turn that can be
        // compared with sweep.
        double a = std::atan2(s * (x - cx), y - cy);
        return a < 0 ? a + kTwoPi : a;
    };
    // Where the ray at angle a leaves the box.
    auto exitAt = [&](double a) {
        double dx = s * std::sin(a), dy = std::cos(a);
        // Takes the nearest of the sides the ray heads for. Sides almost parallel to it are
        // skipped, which avoids dividing by a value near zero.
        double t = std::numeric_limits<double>::infinity();
        if (dx > kEps) t = std::min(t, (W - cx) / dx);
        if (dx < -kEps) t = std::min(t, -cx / dx);
        if (dy > kEps) t = std::min(t, (H - cy) / dy);
        if (dy < -kEps) t = std::min(t, -cy / dy);
        if (!std::isfinite(t) || t < 0) t = 0;
        return Point(static_cast<float>(cx + dx * t), static_cast<float>(cy + dy * t));
    };
    struct Corner {
        double angle;
        Point p;
    };
    std::vector<Corner> corners;
    for (Point c : {Point(0, 0), Point(static_cast<float>(W), 0), Point(static_cast<float>(W), static_cast<float>(H)),
                    Point(0, static_cast<float>(H))}) {
        if (std::hypot(c.x - cx, c.y - cy) < kEps) continue;  // the centre itself
        double a = angleOf(c.x, c.y);
        // Corners lying on the first or last ray are left out, since exitAt() already supplies
        // those points.
        if (a > kEps && a < sweep - kEps) corners.push_back({a, c});
    }
    // The corners were collected in box order; sweep order keeps the outline from crossing itself.
    std::sort(corners.begin(), corners.end(), [](const Corner& a, const Corner& b) { return a.angle < b.angle; });
    std::vector<Point> poly;
    poly.push_back(Point(static_cast<float>(cx), static_cast<float>(cy)));
    poly.push_back(exitAt(0));
    for (const Corner& c : corners) poly.push_back(c.p);
    poly.push_back(exitAt(sweep));
    return poly;
}

void ProgressTimer::draw(RenderContext& ctx) {
    Canvas* canvas = ctx.canvas();
    if (!canvas || !m_sprite) return;
    Texture2D* tex = m_sprite->getTexture();
    const uint8_t opacity = m_sprite->getOpacity();
    if (!tex || opacity == 0) return;
    const Rect& rect = m_sprite->getTextureRect();
    const float w = rect.size.width, h = rect.size.height;
    if (!(w > 0) || !(h > 0)) return;
    std::vector<Point> poly = visiblePolygon();
    if (poly.size() < 3) return;
    // The sprite's picture inside the box, as the sprite itself places it.
    const Point o = m_sprite->getOffsetPosition();
    // The picture may be smaller than the content box and offset in it, so the polygon can reach
    // places that have no pixels.
    poly = clipToBox(std::move(poly), o.x, o.y, o.x + w, o.y + h);
    if (poly.size() < 3) return;
    const bool rotated = m_sprite->isTextureRectRotated();
    const float s = RenderConfig::contentScale();
    // The rect is in points and the source in pixels. A rotated picture is stored with its sides
    // swapped: 30 x 10 points at scale 2 reads 20 x 60 pixels.
    const Rect source(rect.origin.x * s, rect.origin.y * s, (rotated ? h : w) * s, (rotated ? w : h) * s);
    AffineTransform local;
    local.a = m_sprite->isFlipX() ? -1.0f : 1.0f;
    local.d = m_sprite->isFlipY() ? -1.0f : 1.0f;
    // A flip negates the axis, so the origin moves to the far edge to keep the picture on the same
    // spot.
    local.tx = m_sprite->isFlipX() ? o.x + w : o.x;
    local.ty = m_sprite->isFlipY() ? o.y + h : o.y;
    // Undoes the flip and offset for the polygon, because the canvas applies local again. The
    // visible region thus stays put while the picture mirrors: with no offset, width 100 and flip
    // X, the strip 0 to 25 becomes 75 to 100.
    const AffineTransform toQuad = local.inverted();
    for (Point& q : poly) q = toQuad.apply(q);
    Paint paint;
    paint.color = m_sprite->getColor();
    paint.opacity = opacity;
    paint.grey = m_sprite->isGrey();
    canvas->drawTexturePolygon(tex, source, rotated, Size(w, h), local.concat(ctx.transform()), paint, poly.data(),
                               poly.size());
}

std::string ProgressTimer::queryText() const { return m_sprite ? m_sprite->queryText() : std::string(); }

} // namespace engine
