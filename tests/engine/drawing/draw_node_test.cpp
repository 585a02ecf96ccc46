#include <gtest/gtest.h>

#include <cmath>

#include "../labels/LabelTestSupport.h"
#include "engine/drawing/DrawNode.h"
#include "engine/drawing/DrawPrimitives.h"

using namespace engine;
using labeltest::Box;

namespace {

class DrawNodeTest : public labeltest::DrawingTest {};

const Color4B kRed(255, 0, 0, 255);

} // namespace

TEST_F(DrawNodeTest, RecordedShapesDrawEveryFrameInTheNodesSpace) {
    DrawNode* n = DrawNode::create();
    n->setPosition(2, 3);
    // A one-pixel underline from (1, 1) to (9, 1): its centre line lies at
    // y = 2 * (3 + 1) = 8 on the target, so it covers the pixel row 7.
    n->drawLine(Point(1, 1), Point(9, 1), kRed);
    labeltest::Target t(20, 10);
    t.draw(n);
    EXPECT_EQ(labeltest::litBox(t.canvas), (Box{6, 7, 22, 8}));
    EXPECT_TRUE(labeltest::pixelIs(t.canvas, 10, 7, kRed));
    // The next frame draws it again.
    labeltest::Target again(20, 10);
    again.draw(n);
    EXPECT_EQ(labeltest::litBox(again.canvas), (Box{6, 7, 22, 8}));

    n->clear();
    EXPECT_EQ(n->getShapeCount(), 0u);
    n->drawSegment(Point(0, 1), Point(5, 1), 1, kRed);   // 2 points wide, scales with the node
    n->drawDot(Point(8, 5), 1, Color4B(0, 255, 0, 255));
    n->drawPolygon({{0, 0}, {1, 0}}, kRed);                 // too few points: ignored
    EXPECT_EQ(n->getShapeCount(), 2u);
    n->setPosition(0, 0);
    labeltest::Target shapes(20, 10);
    shapes.draw(n);
    EXPECT_TRUE(labeltest::pixelIs(shapes.canvas, 5, 0, kRed));
    EXPECT_TRUE(labeltest::pixelIs(shapes.canvas, 5, 3, kRed));
    EXPECT_EQ(shapes.canvas.getPixel(5, 4).a, 0);
    EXPECT_EQ(shapes.canvas.getPixel(10, 2).a, 0);
    EXPECT_TRUE(labeltest::pixelIs(shapes.canvas, 16, 10, Color4B(0, 255, 0, 255)));
    EXPECT_EQ(shapes.canvas.getPixel(16, 13).a, 0);  // the dot's radius is 2 pixels
    EXPECT_EQ(shapes.canvas.getPixel(13, 10).a, 0);
}

TEST_F(DrawNodeTest, OpacityAndTheDrawHookComeAfterTheShapes) {
    DrawNode* n = DrawNode::create();
    n->drawPolygon({{0, 0}, {4, 0}, {4, 4}, {0, 4}}, Color4B(255, 0, 0, 255));
    n->setOpacity(51);
    int calls = 0;
    n->setDrawHook([&calls](RenderContext& ctx) {
        ++calls;
        // Drawn over the shapes, in the node's space.
        DrawPrimitives::drawSolidRect(ctx, Rect(2, 2, 2, 2), Color4B(0, 0, 255, 255));
    });
    labeltest::Target t(10, 10);
    t.draw(n);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(labeltest::pixelIs(t.canvas, 1, 1, Color4B(51, 0, 0, 51)));
    EXPECT_TRUE(labeltest::pixelIs(t.canvas, 6, 6, Color4B(0, 0, 255, 255)));
    EXPECT_EQ(labeltest::litBox(t.canvas), (Box{0, 0, 8, 8}));

    n->setDrawHook(nullptr);
    labeltest::Target t2(10, 10);
    t2.draw(n);
    EXPECT_EQ(calls, 1);

    // Broken input draws nothing and never faults.
    n->clear();
    n->drawLine(Point(NAN, 0), Point(1, 1), Color4B(255, 0, 0, 255));
    n->drawSegment(Point(0, 0), Point(0, 0), 1, Color4B(255, 0, 0, 255));
    n->drawDot(Point(1, 1), -1, Color4B(255, 0, 0, 255));
    n->setOpacity(255);
    labeltest::Target t3(10, 10);
    t3.draw(n);
    EXPECT_EQ(labeltest::litBox(t3.canvas), Box{});
}
