#pragma once
// A canvas with a render context at content scale 2 (one design point is
// two pixels, as in the hosts), readers for what got drawn, and a fixture
// with fixed text metrics that empties the texture cache after each test.

#include <gtest/gtest.h>

#include <string>

#include "../render/RenderTestSupport.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/RenderContext.h"
#include "engine/render/Canvas.h"
#include "engine/sprites/TextureCache.h"

namespace labeltest {

// Pixel box [x0, x1) x [y0, y1), rows counted from the bottom.
struct Box {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool operator==(const Box& o) const { return x0 == o.x0 && y0 == o.y0 && x1 == o.x1 && y1 == o.y1; }
};

inline std::ostream& operator<<(std::ostream& os, const Box& b) {
    return os << "[" << b.x0 << "," << b.x1 << ") x [" << b.y0 << "," << b.y1 << ")";
}

// Bounding box of every pixel with some alpha; all zeros when none.
inline Box litBox(const engine::Canvas& c) {
    Box b{c.getWidth(), c.getHeight(), 0, 0};
    bool any = false;
    for (int y = 0; y < c.getHeight(); ++y)
        for (int x = 0; x < c.getWidth(); ++x)
            if (c.getPixel(x, y).a != 0) {
                any = true;
                b.x0 = std::min(b.x0, x);
                b.y0 = std::min(b.y0, y);
                b.x1 = std::max(b.x1, x + 1);
                b.y1 = std::max(b.y1, y + 1);
            }
    return any ? b : Box{};
}

inline ::testing::AssertionResult pixelIs(const engine::Canvas& c, int x, int y, engine::Color4B want) {
    engine::Color4B got = c.getPixel(x, y);
    if (got == want) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << x << "," << y << ") is (" << int(got.r) << ","
                                         << int(got.g) << "," << int(got.b) << "," << int(got.a) << "), want ("
                                         << int(want.r) << "," << int(want.g) << "," << int(want.b) << ","
                                         << int(want.a) << ")";
}

inline engine::AffineTransform scaleBy(float s) {
    engine::AffineTransform t;
    t.a = t.d = s;
    return t;
}

// A target `w` x `h` design points large, drawn at two pixels a point.
class Target {
public:
    Target(int w, int h) : canvas(w * 2, h * 2) {}
    // Visits the node as a root: its own transform, then the design scale.
    void draw(engine::Node* node) {
        engine::RenderContext ctx(&canvas, scaleBy(2));
        node->visit(ctx);
    }
    engine::Canvas canvas;
};

// The test world gives fixed metrics, scale 2, placeholders on, and takes
// the textures a test loaded.
class DrawingTest : public rendertest::DrainingTest {};

} // namespace labeltest
