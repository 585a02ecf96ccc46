#include <gtest/gtest.h>

#include "../labels/LabelTestSupport.h"
#include "engine/drawing/ClippingNode.h"
#include "engine/drawing/DrawNode.h"
#include "engine/drawing/ScissorScope.h"

using namespace engine;
using labeltest::Box;

namespace {

class ClippingTest : public labeltest::DrawingTest {};

const Color4B kRed(255, 0, 0, 255);
const Color4B kBlue(0, 0, 255, 255);

// A child that fills a large square around its origin.
DrawNode* bigSquare(const Color4B& c) {
    DrawNode* n = DrawNode::create();
    n->drawPolygon({{-100, -100}, {100, -100}, {100, 100}, {-100, 100}}, c);
    return n;
}

// A node that clips itself from a visit() override, as clipped screens do.
class ClippedLayer : public Node {
public:
    static ClippedLayer* create() {
        auto* n = new ClippedLayer();
        n->init();
        n->autorelease();
        return n;
    }
    void visit(RenderContext& ctx) override {
        ScissorScope clip(ctx, *this, Rect(0, 0, 10, 5));
        Node::visit(ctx);
    }
};

} // namespace

TEST_F(ClippingTest, TheSubtreeIsClippedToTheRectangleInTheNodesSpace) {
    ClippingNode* clip = ClippingNode::create(Rect(2, 3, 10, 5));
    clip->setPosition(4, 1);
    clip->addChild(bigSquare(kRed));
    labeltest::Target t(30, 20);
    t.draw(clip);
    // (4 + 2, 1 + 3) to (16, 9) in points.
    EXPECT_EQ(labeltest::litBox(t.canvas), (Box{12, 8, 32, 18}));
    EXPECT_TRUE(labeltest::pixelIs(t.canvas, 12, 8, kRed));
    EXPECT_TRUE(labeltest::pixelIs(t.canvas, 31, 17, kRed));
    EXPECT_EQ(t.canvas.getScissorDepth(), 0u);

    // Scaled: the rectangle scales with the node (about its anchor (0, 0)).
    clip->setScale(2);
    labeltest::Target scaled(40, 30);
    scaled.draw(clip);
    EXPECT_EQ(labeltest::litBox(scaled.canvas), (Box{16, 14, 56, 34}));

    // Off: the children draw everywhere.
    clip->setScale(1);
    clip->setClippingEnabled(false);
    labeltest::Target open(30, 20);
    open.draw(clip);
    EXPECT_EQ(labeltest::litBox(open.canvas), (Box{0, 0, 60, 40}));
}

TEST_F(ClippingTest, NestedClipsIntersectAndTheContentBoxIsTheDefault) {
    ClippingNode* outer = ClippingNode::create();
    outer->setContentSize(Size(10, 10));
    EXPECT_EQ(outer->getClipRect(), Rect(0, 0, 10, 10));
    ClippingNode* inner = ClippingNode::create(Rect(5, 5, 20, 20));
    inner->addChild(bigSquare(kBlue));
    outer->addChild(inner);
    labeltest::Target t(30, 30);
    t.draw(outer);
    EXPECT_EQ(labeltest::litBox(t.canvas), (Box{10, 10, 20, 20}));
    EXPECT_EQ(t.canvas.getScissorDepth(), 0u);

    // An invisible clipping node draws nothing and leaves the stack alone.
    outer->setVisible(false);
    labeltest::Target hidden(30, 30);
    hidden.draw(outer);
    EXPECT_EQ(labeltest::litBox(hidden.canvas), Box{});
    EXPECT_EQ(hidden.canvas.getScissorDepth(), 0u);
}

TEST_F(ClippingTest, ScissorScopeClipsFromVisitOrDrawAndPopsAtTheEnd) {
    // From a visit() override: the rectangle is in the node's own space.
    ClippedLayer* layer = ClippedLayer::create();
    layer->setPosition(3, 3);
    layer->addChild(bigSquare(kRed));
    labeltest::Target t(30, 20);
    t.draw(layer);
    EXPECT_EQ(labeltest::litBox(t.canvas), (Box{6, 6, 26, 16}));
    EXPECT_EQ(t.canvas.getScissorDepth(), 0u);

    // From a draw hook, where ctx.transform() is the node's own.
    DrawNode* n = DrawNode::create();
    n->setPosition(1, 1);
    n->setDrawHook([](RenderContext& ctx) {
        ScissorScope clip(ctx, Rect(0, 0, 4, 2));
        EXPECT_EQ(ctx.canvas()->getScissorDepth(), 1u);
        ctx.canvas()->fillRect(Rect(0, 0, 1000, 1000), kBlue);
    });
    labeltest::Target d(30, 20);
    d.draw(n);
    EXPECT_EQ(labeltest::litBox(d.canvas), (Box{2, 2, 10, 6}));
    EXPECT_EQ(d.canvas.getScissorDepth(), 0u);

    // A rotated rectangle clips to its bounding box on the target.
    AffineTransform quarter;  // 90 degrees
    quarter.a = 0;
    quarter.b = 1;
    quarter.c = -1;
    quarter.d = 0;
    EXPECT_EQ(ScissorScope::targetRect(quarter, Rect(0, 0, 4, 2)), Rect(-2, 0, 2, 4));
}
