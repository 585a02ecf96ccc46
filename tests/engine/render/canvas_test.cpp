/*
 * Draws textures, fills, polygons and lines on the canvas and compares the pixels with known
 * values, or with the same drawing done another way. The helpers build straight-alpha pictures and
 * turn them into textures, while canvas pixels are premultiplied. Canvas rows count from the
 * bottom and picture rows from the top, so many checks flip the row. The thread count is a setting
 * shared by all canvases: tests that change it save it and put it back. With threads, calls are
 * recorded and run when pixels are read, and the result must equal drawing call by call.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "RenderTestSupport.h"
#include "engine/render/Canvas.h"
#include "engine/render/Texture2D.h"
#include "engine/text/TextLayout.h"
#include "support/GoldenImage.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

using namespace engine;

class CanvasDrawing : public rendertest::DrainingTest {};

namespace {

// Straight-alpha picture with varied colours and alphas (0, partial, 255).
Image pattern(int w, int h, bool opaque = false) {
    Image img;
    img.initWithSize(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // About a quarter of the pixels are fully clear: at (0, 0) the test value 0 % 4 is 0.
            // At (1, 0) it is 53 % 4 = 1, so the alpha is 31.
            uint8_t a = opaque ? 255 : static_cast<uint8_t>((x * 53 + y * 97) % 4 == 0 ? 0 : (x * 31 + y * 17) % 256);
            // The casts keep the low eight bits, so the colours wrap: at x = 7, 7 * 37 + 11 = 270
            // becomes 14.
            img.setPixel(x, y, Color4B(static_cast<uint8_t>(x * 37 + 11), static_cast<uint8_t>(y * 29 + 3),
                                       static_cast<uint8_t>((x ^ y) * 19), a));
        }
    return img;
}

// The texture belongs to the autorelease pool, so callers do not release it, and it stays valid
// until the pool is drained. It does not need the image afterwards: callers pass temporaries.
Texture2D* textureOf(const Image& img) {
    Texture2D* t = Texture2D::createWithImage(img, "pattern");
    EXPECT_NE(t, nullptr);
    return t;
}

// The colour is given straight and premultiplied in the texture: {200, 100, 50, 128} is drawn as
// {100, 50, 25, 128}.
Texture2D* solid(int w, int h, Color4B straight) {
    Image img;
    img.initWithSize(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img.setPixel(x, y, straight);
    return textureOf(img);
}

// Canvas pixel in texture orientation: column x, row from the top.
Color4B topDown(const Canvas& c, int x, int row) { return c.getPixel(x, c.getHeight() - 1 - row); }

AffineTransform translate(float x, float y) {
    AffineTransform t;
    t.tx = x;
    t.ty = y;
    return t;
}

::testing::AssertionResult samePixel(Color4B a, Color4B b) {
    if (a == b) return ::testing::AssertionSuccess();
    // The casts to int matter, since a uint8_t would be printed as a character.
    return ::testing::AssertionFailure() << "(" << int(a.r) << "," << int(a.g) << "," << int(a.b) << ","
                                         << int(a.a) << ") vs (" << int(b.r) << "," << int(b.g) << ","
                                         << int(b.b) << "," << int(b.a) << ")";
}

} // namespace

TEST_F(CanvasDrawing, IdentityAndWholePixelMovesReproduceTheTextureExactly) {
    Texture2D* tex = textureOf(pattern(13, 9));
    // After a move by whole pixels each pixel centre falls on a texel centre, so linear sampling
    // has nothing to mix and must agree with nearest.
    for (Sampling s : {Sampling::Nearest, Sampling::Linear}) {
        Paint paint;
        paint.sampling = s;
        Canvas same(13, 9);
        same.drawTexture(tex, AffineTransform::identity(), paint);
        ASSERT_EQ(same.getDataLength(), 13u * 9u * 4u);
        // The raw buffers can be compared directly because both keep their rows in the same order,
        // although getPixel() counts y from the bottom on the canvas.
        EXPECT_EQ(std::memcmp(same.getData(), tex->getData(), same.getDataLength()), 0);

        Canvas big(40, 30);
        big.drawTexture(tex, translate(5, 7), paint);
        // The picture fills y 7 to 15, so its top row 0 is found at 7 + 8 = 15 and its last row 8
        // at 7.
        for (int row = 0; row < 9; ++row)
            for (int x = 0; x < 13; ++x)
                ASSERT_TRUE(samePixel(big.getPixel(5 + x, 7 + 8 - row), tex->getPixel(x, row)));
        // Columns 4 and 18 lie just outside the picture, which fills 5 to 17.
        EXPECT_TRUE(samePixel(big.getPixel(4, 7), {0, 0, 0, 0}));
        EXPECT_TRUE(samePixel(big.getPixel(18, 7), {0, 0, 0, 0}));
    }
    // An opaque texture takes the copying path; same result.
    Texture2D* opaque = textureOf(pattern(8, 8, true));
    ASSERT_TRUE(opaque->isOpaque());
    Canvas c(8, 8);
    // Any pixel the copy leaves out would stay red.
    c.clear({255, 0, 0, 255});
    c.drawTexture(opaque, AffineTransform::identity());
    EXPECT_EQ(std::memcmp(c.getData(), opaque->getData(), c.getDataLength()), 0);
}

TEST_F(CanvasDrawing, BlendingTintOpacityAndGreyOnKnownPixels) {
    struct Case {
        const char* name;
        Color4B dst;  // straight
        Color4B src;  // straight
        Paint paint;
        Color4B expected;  // premultiplied
    };
    Paint plain;
    Paint tinted;
    // Each channel is scaled by its tint over 255: 100 * 128 / 255 is about 50, and 50 * 0 is 0.
    tinted.color = {255, 128, 0};
    Paint faded;
    faded.opacity = 128;
    Paint grey;
    // All three channels become one brightness. {200, 100, 50} gives 124 where a plain average
    // would give 117, so the channels are weighted.
    grey.grey = true;
    // Grey is applied before the tint: 124 under {255, 0, 255} gives {124, 0, 124}. In the other
    // order all three channels would come out equal.
    Paint greyTinted = grey;
    greyTinted.color = {255, 0, 255};
    greyTinted.opacity = 255;
    // Source over destination on premultiplied values: half red is {128, 0, 0, 128} and leaves 255
    // - 128 = 127 of the blue, together {128, 0, 127, 255}. In "opacity over blue" the blue
    // channel is 25 + 127 = 152.
    const Case cases[] = {
        {"half red over blue", {0, 0, 255, 255}, {255, 0, 0, 128}, plain, {128, 0, 127, 255}},
        {"opaque replaces", {0, 0, 255, 255}, {10, 20, 30, 255}, plain, {10, 20, 30, 255}},
        {"clear leaves", {0, 0, 255, 255}, {10, 20, 30, 0}, plain, {0, 0, 255, 255}},
        {"half over clear", {0, 0, 0, 0}, {200, 100, 50, 128}, plain, {100, 50, 25, 128}},
        {"tint multiplies", {0, 0, 0, 0}, {200, 100, 50, 255}, tinted, {200, 50, 0, 255}},
        {"opacity scales all", {0, 0, 0, 0}, {200, 100, 50, 255}, faded, {100, 50, 25, 128}},
        {"opacity over blue", {0, 0, 255, 255}, {200, 100, 50, 255}, faded, {100, 50, 152, 255}},
        {"grey", {0, 0, 0, 0}, {200, 100, 50, 255}, grey, {124, 124, 124, 255}},
        {"grey keeps alpha", {0, 0, 0, 0}, {200, 100, 50, 128}, grey, {62, 62, 62, 128}},
        {"grey then tint", {0, 0, 0, 0}, {200, 100, 50, 255}, greyTinted, {124, 0, 124, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // 4 x 3 so that both the 4-pixel and the single-pixel loops run.
        for (int w : {1, 4, 5}) {
            Canvas canvas(w, 3);
            canvas.clear(c.dst);
            canvas.drawTexture(solid(w, 3, c.src), AffineTransform::identity(), c.paint);
            for (int x = 0; x < w; ++x) ASSERT_TRUE(samePixel(canvas.getPixel(x, 1), c.expected)) << "x " << x;
        }
        // The general (transformed) path agrees.
        Canvas scaled(8, 6);
        scaled.clear(c.dst);
        AffineTransform t;
        // The source is a single colour, so scaling cannot change the expected value; a difference
        // would come from the blending on this path.
        t.a = t.d = 2;
        scaled.drawTexture(solid(4, 3, c.src), t, c.paint);
        EXPECT_TRUE(samePixel(scaled.getPixel(3, 3), c.expected));
    }
}

TEST_F(CanvasDrawing, ScissorsIntersectAndPopBack) {
    Canvas c(10, 10);
    c.pushScissor(Rect(2, 2, 6, 6));
    // A new scissor is cut down to the one below it: x from max(2, 4) to min(8, 14) and y from
    // max(2, 0) to min(8, 5), which gives (4, 2, 4, 3).
    c.pushScissor(Rect(4, 0, 10, 5));
    EXPECT_EQ(c.getScissorDepth(), 2u);
    EXPECT_EQ(c.getClipRect(), Rect(4, 2, 4, 3));
    c.fillRect(Rect(0, 0, 10, 10), {255, 0, 0, 255});
    c.drawTexture(solid(10, 10, {0, 255, 0, 255}), AffineTransform::identity());
    int painted = 0;
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
            bool inside = x >= 4 && x < 8 && y >= 2 && y < 5;
            Color4B p = c.getPixel(x, y);
            EXPECT_EQ(p.a != 0, inside) << x << "," << y;
            painted += p.a != 0;
        }
    EXPECT_EQ(painted, 12);
    c.popScissor();
    EXPECT_EQ(c.getClipRect(), Rect(2, 2, 6, 6));
    c.popScissor();
    c.popScissor();  // nothing left: ignored
    EXPECT_EQ(c.getClipRect(), Rect(0, 0, 10, 10));
    c.fillRect(Rect(0, 0, 1, 1), {0, 0, 255, 255});
    EXPECT_TRUE(samePixel(c.getPixel(0, 0), {0, 0, 255, 255}));
    // Half-pixel edges round to the nearest pixel.
    c.pushScissor(Rect(0.4f, 0.6f, 1.2f, 1.0f));
    // The edges are rounded, not the size: x 0.4 and 1.6 become 0 and 2, y 0.6 and 1.6 become 1
    // and 2. The width is therefore 2, although 1.2 alone would round to 1.
    EXPECT_EQ(c.getClipRect(), Rect(0, 1, 2, 1));
}

TEST_F(CanvasDrawing, RotatedSheetFrameShowsUpright) {
    // The picture, 3 wide and 2 high.
    Image pic = pattern(3, 2, true);
    // A 6 x 5 sheet holding it turned clockwise in the region (1, 1, 2, 3).
    Image sheet;
    sheet.initWithSize(6, 5);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x) sheet.setPixel(x, y, {255, 0, 255, 255});  // must never show
    // The picture's top left pixel (0, 0) goes to sx = 1, sy = 0, the top right of the region, as
    // a clockwise quarter turn requires.
    for (int sy = 0; sy < 3; ++sy)
        for (int sx = 0; sx < 2; ++sx) sheet.setPixel(1 + sx, 1 + sy, pic.getPixel(sy, 1 - sx));
    Texture2D* tex = textureOf(sheet);
    for (Sampling s : {Sampling::Nearest, Sampling::Linear}) {
        Paint paint;
        paint.sampling = s;
        Canvas c(3, 2);
        // The region is given as it lies in the sheet, 2 wide and 3 high. The true turns it back
        // upright, and with an empty Size the picture is drawn at its own 3 x 2.
        c.drawTexture(tex, Rect(1, 1, 2, 3), true, Size(), AffineTransform::identity(), paint);
        for (int row = 0; row < 2; ++row)
            for (int x = 0; x < 3; ++x) EXPECT_TRUE(samePixel(topDown(c, x, row), pic.getPixel(x, row)));

        // Drawn at twice the size in points: each pixel a 2 x 2 block, still no magenta.
        Canvas big(6, 4);
        c.clear();
        AffineTransform t;
        t.a = t.d = 2;
        paint.sampling = Sampling::Nearest;
        // Size(3, 2) is the upright size before the transform; doubled, it fills the 6 x 4 canvas.
        big.drawTexture(tex, Rect(1, 1, 2, 3), true, Size(3, 2), t, paint);
        for (int row = 0; row < 4; ++row)
            for (int x = 0; x < 6; ++x) EXPECT_TRUE(samePixel(topDown(big, x, row), pic.getPixel(x / 2, row / 2)));
    }
}

TEST_F(CanvasDrawing, TransformsScaleRotateAndStayInsideTheSourceRegion) {
    Image pic = pattern(2, 2, true);
    Texture2D* tex = textureOf(pic);
    Paint nearest;
    nearest.sampling = Sampling::Nearest;

    // Quarter turn anticlockwise about the origin, then moved right by 2.
    AffineTransform quarter;
    // Maps (x, y) to (2 - y, x). The top left corner (0, 2) goes to (0, 0); without tx = 2 the
    // picture would end up left of the canvas.
    quarter.a = 0;
    quarter.b = 1;
    quarter.c = -1;
    quarter.d = 0;
    quarter.tx = 2;
    Canvas r(2, 2);
    r.drawTexture(tex, quarter, nearest);
    // The picture's top row ends up as the left column, read bottom to top.
    EXPECT_TRUE(samePixel(topDown(r, 0, 1), pic.getPixel(0, 0)));
    EXPECT_TRUE(samePixel(topDown(r, 0, 0), pic.getPixel(1, 0)));
    EXPECT_TRUE(samePixel(topDown(r, 1, 1), pic.getPixel(0, 1)));
    EXPECT_TRUE(samePixel(topDown(r, 1, 0), pic.getPixel(1, 1)));

    // Horizontal flip through the transform.
    AffineTransform flip;
    // Maps x to 2 - x. The mirroring alone would put the picture at negative x, so tx moves it
    // back by its width.
    flip.a = -1;
    flip.tx = 2;
    Canvas f(2, 2);
    f.drawTexture(tex, flip, nearest);
    EXPECT_TRUE(samePixel(topDown(f, 0, 0), pic.getPixel(1, 0)));
    EXPECT_TRUE(samePixel(topDown(f, 1, 1), pic.getPixel(0, 1)));

    // A red frame next to a blue one in a sheet: stretching the red one with
    // bilinear sampling never reads blue.
    Image sheet;
    sheet.initWithSize(4, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) sheet.setPixel(x, y, x < 2 ? Color4B(255, 0, 0, 255) : Color4B(0, 0, 255, 255));
    Canvas s(14, 14);
    AffineTransform rotScale;
    rotScale.a = 2.5f;
    rotScale.b = 1.5f;
    rotScale.c = -1.5f;
    rotScale.d = 2.5f;
    rotScale.tx = 6.3f;
    rotScale.ty = 0.7f;
    // The region ends at x = 2, right where blue begins. Linear samples near that edge have to be
    // held inside the region, or blue would be mixed in.
    s.drawTexture(textureOf(sheet), Rect(0, 0, 2, 2), false, Size(), rotScale);
    int red = 0;
    for (int y = 0; y < 14; ++y)
        for (int x = 0; x < 14; ++x) {
            Color4B p = s.getPixel(x, y);
            EXPECT_EQ(p.b, 0);
            red += p.r == 255;
        }
    // The 2 x 2 region covers about 4 * (2.5 * 2.5 + 1.5 * 1.5) = 34 pixels. Without this count an
    // empty canvas would pass the check for blue.
    EXPECT_GT(red, 20);
}

TEST_F(CanvasDrawing, AFractionOfAPixelAcrossMixesNeighbouringTexels) {
    // At scale 1 and x + 0.25, pixel i shows texels i - 4 and i - 3 (clamped
    // to the picture) weighed 32 : 96 of 128; whole rows read one row.
    Texture2D* tex = textureOf(pattern(38, 3));
    Canvas c(50, 5);
    c.drawTexture(tex, translate(3.25f, 1));
    for (int row = 0; row < 3; ++row)
        for (int i = 0; i < 50; ++i) {
            SCOPED_TRACE(::testing::Message() << "row " << row << " column " << i);
            Color4B want{0, 0, 0, 0};
            // The picture spans x from 3.25 to 41.25. A pixel is painted if its centre i + 0.5
            // lies inside, so the first is 3 and the last 40.
            if (i >= 3 && i < 41) {
                // At i = 3 the left texel would be -1 and is held at 0, so that column shows texel
                // 0 unmixed.
                const Color4B a = tex->getPixel(std::clamp(i - 4, 0, 37), row), b = tex->getPixel(std::min(i - 3, 37), row);
                // The weights across add up to 128 and the single row weighs another 128, so the
                // sum is divided by 128 * 128, a shift by 14; 8192 is half of that, for rounding.
                // From l = 0 and r = 100 comes 75.
                auto mix = [](unsigned l, unsigned r) { return static_cast<uint8_t>(((l * 32 + r * 96) * 128 + 8192) >> 14); };
                want = {mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b), mix(a.a, b.a)};
            }
            // The picture fills y 1 to 3 of a canvas 5 high, so its top row is row 1 counted from
            // the top.
            EXPECT_TRUE(samePixel(topDown(c, i, row + 1), want));
        }
}

TEST_F(CanvasDrawing, PolygonsLinesAndTexturedSectors) {
    Canvas c(10, 10);
    c.fillPolygon({{0, 0}, {10, 0}, {0, 10}}, {255, 255, 255, 255});
    int count = 0;
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) count += c.getPixel(x, y).a != 0;
    // Row y has 9 - y such pixels, and 9 + 8 + ... + 0 is 45. The ten centres lying exactly on the
    // slanted edge stay unpainted.
    EXPECT_EQ(count, 45);  // pixel centres strictly inside x + y < 10

    // Two triangles sharing an edge paint each pixel once: a half-alpha fill
    // of the square is uniform.
    Canvas sq(6, 6);
    sq.fillPolygon({{0, 0}, {6, 0}, {6, 6}}, {255, 255, 255, 128});
    sq.fillPolygon({{0, 0}, {6, 6}, {0, 6}}, {255, 255, 255, 128});
    // A pixel on the shared diagonal painted twice would have an alpha of about 192, and one that
    // both triangles missed would have 0.
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x) ASSERT_EQ(sq.getPixel(x, y).a, 128) << x << "," << y;

    Canvas l(12, 4);
    // A line of width 1 along y = 2 reaches from 1.5 to 2.5, exactly through the pixel centres of
    // rows 1 and 2. Just one of them may be painted, and it is the lower row.
    l.drawLine({1, 2}, {11, 2}, {0, 255, 0, 255}, 1);
    for (int x = 0; x < 12; ++x) {
        EXPECT_EQ(l.getPixel(x, 1).g != 0, x >= 1 && x < 11) << x;
        EXPECT_EQ(l.getPixel(x, 2).a, 0);
        EXPECT_EQ(l.getPixel(x, 0).a, 0);
    }

    // A textured sector: only the polygon's pixels, with the texture's colours.
    Texture2D* tex = solid(8, 8, {10, 200, 30, 255});
    Canvas p(8, 8);
    const Point leftHalf[] = {{0, 0}, {4, 0}, {4, 8}, {0, 8}};
    p.drawTexturePolygon(tex, Rect(0, 0, 8, 8), false, Size(), AffineTransform::identity(), Paint(), leftHalf, 4);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_TRUE(samePixel(p.getPixel(x, y), x < 4 ? Color4B(10, 200, 30, 255) : Color4B(0, 0, 0, 0)));
}

TEST_F(CanvasDrawing, BadInputDrawsNothingAndNeverFaults) {
    Canvas c(4, 4);
    Texture2D* tex = solid(2, 2, {255, 255, 255, 255});
    AffineTransform degenerate;
    // With b and c at 0 as well, the whole picture shrinks to a point and the matrix has no
    // inverse to sample through.
    degenerate.a = 0;
    degenerate.d = 0;
    c.drawTexture(tex, degenerate);
    AffineTransform huge;
    // Corners near 1e30 do not fit an int, and converting such a float is undefined in C++, so
    // this input tests how the edges are limited.
    huge.a = huge.d = 1e30f;
    huge.tx = -1e30f;
    c.drawTexture(tex, huge);
    AffineTransform nan;
    // Comparisons with NaN are false, so a test for "outside the canvas" alone does not catch it.
    nan.tx = std::nanf("");
    c.drawTexture(tex, nan);
    c.drawTexture(nullptr, AffineTransform::identity());
    c.drawTexture(tex, Rect(5, 5, 2, 2), false, Size(), AffineTransform::identity());  // outside the texture
    c.fillPolygon({{0, 0}, {std::nanf(""), 1}, {1, 1}}, {255, 0, 0, 255});
    // A line without length, then one of negative width: neither has an area to paint.
    c.drawLine({1, 1}, {1, 1}, {255, 0, 0, 255});
    c.drawLine({0, 0}, {4, 4}, {255, 0, 0, 255}, -1);
    int painted = 0;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) painted += c.getPixel(x, y).a != 0;
    // Only the huge transform may paint (it covers everything).
    EXPECT_TRUE(painted == 0 || painted == 16);
    // The capture starts only here, so the one line counted below belongs to the refused size.
    rendertest::LogCapture logs;
    Canvas bad(-1, 5);
    EXPECT_EQ(bad.getWidth(), 0);
    EXPECT_EQ(logs.lines().size(), 1u);
    // A canvas of refused size can still be called: fills have no effect and saving reports
    // failure.
    bad.fillRect(Rect(0, 0, 5, 5), {1, 1, 1, 255});
    EXPECT_FALSE(bad.saveToPng("/nonexistent/x.png"));
}

namespace {

// A small scene that goes through every drawing path.
void drawScene(Canvas& c) {
    // Clearing first makes the result independent of what the canvas held. The positions below are
    // laid out for the 144 x 72 canvas that both callers use.
    c.clear({40, 44, 56, 255});
    c.fillRect(Rect(4, 4, 40, 24), {200, 60, 60, 255});
    // Lies partly over the opaque rectangle and partly over the background, so the blend is seen
    // on two colours.
    c.fillRect(Rect(30, 14, 30, 20), {60, 200, 90, 140});

    Image img = pattern(16, 12);
    Texture2D* tex = textureOf(img);
    c.drawTexture(tex, translate(64, 40));  // 1:1
    Paint tinted;
    tinted.color = {255, 200, 60};
    tinted.opacity = 180;
    c.drawTexture(tex, translate(64, 8), tinted);
    Paint grey;
    grey.grey = true;
    c.drawTexture(tex, translate(84, 8), grey);

    AffineTransform spin;  // rotated 30 degrees, scaled 1.5, bilinear
    // 0.5236 is pi / 6. Scaled by 1.5 the cosine gives about 1.30 and the sine about 0.75.
    float cs = std::cos(0.5236f) * 1.5f, sn = std::sin(0.5236f) * 1.5f;
    spin.a = cs;
    spin.b = sn;
    spin.c = -sn;
    spin.d = cs;
    spin.tx = 30;
    spin.ty = 34;
    c.drawTexture(tex, spin);
    AffineTransform big;  // axis-aligned, scaled, nearest
    big.a = 2.25f;
    big.d = 1.75f;
    big.tx = 100.5f;
    big.ty = 30.25f;
    Paint nearest;
    nearest.sampling = Sampling::Nearest;
    // 8 x 8 texels grow to 18 x 14 pixels, and the fractional offsets put the edges between pixel
    // borders.
    c.drawTexture(tex, Rect(2, 2, 8, 8), false, Size(), big, nearest);

    c.pushScissor(Rect(8, 40, 24, 20));
    // Reaches beyond the scissor on several sides, so the clipping of polygons is part of the
    // scene.
    c.fillPolygon({{0, 36}, {40, 64}, {10, 70}}, {90, 120, 255, 200});
    c.popScissor();
    c.drawLine({2, 62}, {60, 50}, {255, 255, 255, 255}, 1.5f);

    const Point sector[] = {{8, 8}, {8, 16}, {16, 8}, {8, 0}};
    // The region is 16 x 12 texels but drawn 16 x 16, so the sector is also stretched by a third
    // in height.
    c.drawTexturePolygon(tex, Rect(0, 0, 16, 12), false, Size(16, 16), translate(122, 4), Paint(), sector, 4);

    TextStyle style;
    style.size = 10;
    TextLayout label = TextLayout::make("Ab 中", style);
    Paint yellow;
    yellow.color = {255, 222, 0};
    c.drawTexture(label.createTexture(1.0f), translate(88, 58), yellow);
}

} // namespace

TEST_F(CanvasDrawing, ThreadedDrawingMatchesCallByCallDrawing) {
    int saved = Canvas::getThreadCount();
    std::vector<std::vector<uint8_t>> results;
    // The run with 0 threads is the reference; the other two are compared with it.
    for (int threads : {0, 1, 4}) {
        Canvas::setThreadCount(threads);
        Canvas c(144, 72);
        drawScene(c);
        // Enough calls to be split into bands on several threads.
        Texture2D* dot = solid(3, 3, {250, 250, 250, 100});
        // The dots move one pixel per call and are 3 x 3 and translucent, so neighbours overlap. A
        // dot left out or painted twice at the edge of a band would change the result.
        for (int k = 0; k < 300; ++k) c.drawTexture(dot, translate(static_cast<float>(k % 140), static_cast<float>(k % 70)));
        results.emplace_back(c.getData(), c.getData() + c.getDataLength());
    }
    Canvas::setThreadCount(saved);
    EXPECT_TRUE(results[0] == results[1]);
    EXPECT_TRUE(results[0] == results[2]);
}

TEST_F(CanvasDrawing, CallsPaintedOverInPartMatchCallByCallDrawing) {
    // Layers of opaque covers (some under a scissor, tinted, grey, stretched)
    // and see-through calls of every kind, on a canvas whose size is no
    // multiple of anything: what a later opaque call hides may be skipped,
    // nothing else.
    Texture2D* opaque = textureOf(pattern(40, 28, true));
    Texture2D* clear = textureOf(pattern(30, 20));
    Image body = pattern(48, 30, true);  // opaque inside a see-through frame
    // Only columns 9 to 39 and rows 4 to 25 stay opaque. The frame's alpha is a remainder of 255,
    // at most 254, so no frame pixel is fully opaque.
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 48; ++x)
            if (x < 9 || x >= 40 || y < 4 || y >= 26) body.setPixel(x, y, Color4B(90, 30, 200, (x * 7 + y) % 255));
    Texture2D* framed = textureOf(body);
    const int saved = Canvas::getThreadCount();
    std::vector<std::vector<uint8_t>> results;
    for (int threads : {0, 1, 4}) {
        Canvas::setThreadCount(threads);
        Canvas c(151, 93);
        c.clear({10, 20, 30, 255});
        // The seed starts over for each thread count, so all three runs make the same 240 calls.
        uint32_t seed = 7;
        auto next = [&seed](int n) {
            // Unsigned arithmetic wraps at 2 to the 32nd by definition. The low eight bits are
            // dropped below because they repeat after short periods in a generator of this kind.
            seed = seed * 1664525u + 1013904223u;
            return static_cast<float>((seed >> 8) % static_cast<uint32_t>(n));
        };
        for (int k = 0; k < 240; ++k) {
            // x runs from -20 to 129 and y from -14 to 75, so pictures also hang over the edges of
            // the canvas.
            const AffineTransform at = translate(next(150) - 20, next(90) - 14);
            Paint p;
            p.color = k % 3 == 0 ? Color3B(200, 120, 250) : colors::white;
            // The steps 3, 7 and 8 share no factor and their pattern repeats after 168 calls.
            // Within 240 calls each branch of the switch thus meets every mix of tint and grey.
            p.grey = k % 7 == 0;
            switch (k % 8) {
            case 0: c.drawTexture(k % 16 ? opaque : framed, at, p); break;
            case 1: {
                AffineTransform s = at;
                s.a = 1.4f;
                // A negative d turns the picture upside down; at k = 9 this is the framed one.
                s.d = k % 3 ? 0.8f : -0.8f;
                s.tx += 0.3f;
                if (k % 5 == 0) c.drawTexture(framed, Rect(6, 2, 38, 25), false, Size(30, 31), s, p);
                else c.drawTexture(k % 3 ? opaque : framed, s, p);
                break;
            }
            // Width and height can come out as 0, so empty rectangles are among the calls.
            case 2: c.fillRect(Rect(at.tx, at.ty, next(60), next(40)), {250, 90, 20, 255}); break;
            case 3:
                c.pushScissor(Rect(at.tx + 5, at.ty + 3, 23, 17));
                c.drawTexture(opaque, at, p);
                c.popScissor();
                break;
            case 4: c.drawTexture(clear, at, p); break;
            case 5: c.fillRect(Rect(at.tx, at.ty, 30, 30), {20, 250, 90, 120}); break;
            case 6: {
                AffineTransform r = at;
                // The slight turn leaves the corners of the bounding box unpainted, so what lies
                // under them must still show although the picture is opaque.
                r.b = 0.2f;
                r.c = -0.2f;
                c.drawTexture(opaque, r, p);
                break;
            }
            default: c.drawLine({at.tx, at.ty}, {at.tx + 40, at.ty + 25}, {255, 255, 255, 200}, 2.5f); break;
            }
        }
        // Earlier calls stay visible above and below these rows, and the translucent picture that
        // follows has to blend with this colour.
        c.fillRect(Rect(0, 40, 151, 30), {1, 2, 3, 255});  // whole rows, not the whole canvas
        c.drawTexture(clear, translate(60, 50));
        results.emplace_back(c.getData(), c.getData() + c.getDataLength());
    }
    Canvas::setThreadCount(saved);
    EXPECT_TRUE(results[0] == results[1]);
    EXPECT_TRUE(results[0] == results[2]);
}

TEST_F(CanvasDrawing, RecordedCallsKeepTheirTexturesAndClearDropsThem) {
    int saved = Canvas::getThreadCount();
    Canvas::setThreadCount(4);
    Canvas c(8, 8);
    Texture2D* tex = solid(8, 8, {1, 2, 3, 255});
    // Counted while the texture exists, so an unchanged number after the drain means that the
    // recorded call kept it alive.
    long before = Ref::liveCount();
    c.drawTexture(tex, AffineTransform::identity());
    AutoreleasePool::getInstance()->drain();  // only the canvas holds it now
    EXPECT_EQ(Ref::liveCount(), before);
    EXPECT_TRUE(samePixel(c.getPixel(3, 3), {1, 2, 3, 255}));  // drawn on reading
    // Running the call gave up the last reference, and the texture is gone.
    EXPECT_EQ(Ref::liveCount(), before - 1);

    Texture2D* other = solid(8, 8, {9, 9, 9, 255});
    const unsigned held = other->retainCount();
    c.drawTexture(other, AffineTransform::identity());
    // A pending call holds one reference of its own, which clear() below gives back without
    // drawing.
    EXPECT_EQ(other->retainCount(), held + 1);
    c.clear({0, 0, 0, 255});  // paints over what was pending
    EXPECT_EQ(other->retainCount(), held);
    EXPECT_TRUE(samePixel(c.getPixel(3, 3), {0, 0, 0, 255}));
    Canvas::setThreadCount(saved);
}

TEST_F(CanvasDrawing, AnOpaqueCallOverTheWholeCanvasDropsWhatIsPendingUnderIt) {
    // Each case: a translucent picture pending, then the covering call. Only
    // an opaque call that paints every pixel drops what is under it; the
    // pixels are those of drawing call by call either way.
    Texture2D* under = solid(4, 4, {200, 10, 10, 128});
    Texture2D* opaque = textureOf(pattern(16, 8, true));
    Texture2D* clear = textureOf(pattern(16, 8));
    AffineTransform stretch;  // 16 x 8 texels over 32 x 24 pixels
    stretch.a = 2;
    stretch.d = 3;
    struct Case {
        const char* what;
        std::function<void(Canvas&)> cover;
        // Whether the covering call makes the canvas let go of the texture pending under it, seen
        // by its retain count.
        bool drops;
    };
    // The near misses in numbers: the scissor stops at y = 23 of 24, a width of 15.7 reaches x =
    // 31.4 and misses the last pixel centre at 31.5, opacity 254 lets a trace through, and b =
    // 0.01 slants the edges.
    const Case cases[] = {
        {"opaque picture, stretched", [&](Canvas& c) { c.drawTexture(opaque, stretch); }, true},
        {"opaque colour", [](Canvas& c) { c.fillRect(Rect(-1, -1, 40, 40), {1, 2, 3, 255}); }, true},
        {"opaque picture, tinted and grey",
         [&](Canvas& c) {
             Paint p;
             // Tint and grey change the colours but not the alpha, so the picture still hides
             // everything under it.
             p.color = {90, 200, 30};
             p.grey = true;
             c.drawTexture(opaque, stretch, p);
         },
         true},
        {"a translucent picture", [&](Canvas& c) { c.drawTexture(clear, stretch); }, false},
        {"faded", [&](Canvas& c) { Paint p; p.opacity = 254; c.drawTexture(opaque, stretch, p); }, false},
        {"under a scissor",
         [&](Canvas& c) {
             c.pushScissor(Rect(0, 0, 32, 23));
             c.drawTexture(opaque, stretch);
             c.popScissor();
         },
         false},
        {"a pixel short", [&](Canvas& c) { c.drawTexture(opaque, Rect(0, 0, 16, 8), false, Size(15.7f, 8), stretch); }, false},
        {"a region past the picture",
         [&](Canvas& c) { c.drawTexture(opaque, Rect(0, 0, 17, 8), false, Size(16, 8), stretch); }, false},
        {"turned", [&](Canvas& c) {
             AffineTransform t = stretch;
             t.b = 0.01f;
             c.drawTexture(opaque, t);
         },
         false},
    };
    const int saved = Canvas::getThreadCount();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        std::vector<std::vector<uint8_t>> results;
        for (int threads : {0, 4}) {
            Canvas::setThreadCount(threads);
            Canvas c(32, 24);
            c.clear({0, 0, 40, 255});
            // Taken before the picture is drawn: held + 1 afterwards means its call is still
            // pending, held means it was dropped.
            const unsigned held = under->retainCount();
            c.drawTexture(under, translate(3, 3));
            k.cover(c);
            // Without threads the count is not checked; that run supplies the reference pixels.
            if (threads > 0) {
                EXPECT_EQ(under->retainCount(), k.drops ? held : held + 1);
            }
            results.emplace_back(c.getData(), c.getData() + c.getDataLength());
        }
        EXPECT_TRUE(results[0] == results[1]);
    }
    Canvas::setThreadCount(saved);
}

TEST_F(CanvasDrawing, GoldenSceneStaysTheSame) {
    Canvas c(144, 72);
    drawScene(c);
    // Compares with a stored picture, which also catches a change that alters the threaded and the
    // call-by-call drawing alike.
    testsupport::expectMatchesGolden(c, "engine/render/golden/canvas_scene.png", 10);
}
