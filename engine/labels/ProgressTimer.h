#pragma once
// Shows part of a sprite's picture by a percentage: a bar that grows along
// the axes its change rate selects, or a radial sweep.
//
// Bar: along an axis with change rate r (0..1) the visible extent is the
// fraction e = 1 - r (1 - p/100) of the box, placed so that the midpoint's
// coordinate on that axis stays where it is: [m (1 - e), m (1 - e) + e].
// Midpoint (0, y) with rate (1, 0) grows from the left edge, (1, y) from the
// right edge, (0.5, y) from the centre outwards. Reverse direction mirrors
// the midpoint (it grows from the other side).
//
// Radial: a sector around the midpoint (as a fraction of the box), starting
// straight up and sweeping clockwise (counter-clockwise with reverse
// direction) through p/100 of a full turn.
//
// The timer's box is the sprite's content size; the sprite is not a child
// and its own position, anchor, scale and rotation are ignored; its
// picture, flips, grey flag, colour and opacity are used. The timer's
// setColor and setOpacity pass to the sprite (so tint and fade actions on
// the timer work). Defaults: radial, midpoint (0.5, 0.5), change rate
// (1, 1), 0 percent, anchor at the centre.

#include <string>
#include <vector>

#include "engine/nodes/Node.h"

namespace engine {

class Sprite;

enum class ProgressTimerType { Radial, Bar };

class ProgressTimer : public Node {
public:
    // Null (and a log line) for a null sprite.
    static ProgressTimer* create(Sprite* sprite);

    ProgressTimer();
    ~ProgressTimer() override;
    bool initWithSprite(Sprite* sprite);

    // Retained; the content size becomes the sprite's. Null is ignored.
    void setSprite(Sprite* sprite);
    Sprite* getSprite() const { return m_sprite; }

    void setType(ProgressTimerType type) { m_type = type; }
    ProgressTimerType getType() const { return m_type; }
    // Kept within 0..100 (NaN counts as 0).
    void setPercentage(float percentage);
    float getPercentage() const { return m_percentage; }
    // Each coordinate kept within 0..1.
    void setMidpoint(const Point& midpoint);
    const Point& getMidpoint() const { return m_midpoint; }
    // Each coordinate kept within 0..1.
    void setBarChangeRate(const Point& rate);
    const Point& getBarChangeRate() const { return m_barChangeRate; }
    void setReverseDirection(bool reverse) { m_reverse = reverse; }
    bool isReverseDirection() const { return m_reverse; }

    void setColor(const Color3B& color) override;
    void setOpacity(uint8_t opacity) override;

    // The part of the box that shows, as a polygon in the node's space
    // (counter-clockwise or clockwise, simple); empty when nothing shows.
    std::vector<Point> visiblePolygon() const;

    void draw(RenderContext& ctx) override;

    std::string typeName() const override { return "ProgressTimer"; }
    // The sprite's ("image:" + its picture's name).
    std::string queryText() const override;

private:
    std::vector<Point> barPolygon() const;
    std::vector<Point> radialPolygon() const;

    Sprite* m_sprite = nullptr;  // retained
    ProgressTimerType m_type = ProgressTimerType::Radial;
    float m_percentage = 0;
    Point m_midpoint{0.5f, 0.5f};
    Point m_barChangeRate{1, 1};
    bool m_reverse = false;
};

} // namespace engine
