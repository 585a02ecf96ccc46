/*
 * Exercises Texture2D, the size manifest and the placeholder textures built from it. A manifest
 * gives a size in points, PlaceholderFactory turns that into a pixel texture using the content
 * scale, and its cache hands the same texture out again for the same name. Content scale,
 * manifest, cache and byte budget are reached through static calls, so a change made in a test
 * affects every later step of it. Textures are reference counted: the cache tests first drain the
 * autorelease pool, then run a Director frame, and only then expect unheld entries to be gone.
 */
#include <gtest/gtest.h>

#include <vector>

#include "RenderTestSupport.h"
#include "engine/director/Director.h"
#include "engine/render/Canvas.h"
#include "engine/render/ImageSizeManifest.h"
#include "engine/render/PlaceholderFactory.h"
#include "engine/render/RenderConfig.h"
#include "engine/render/Texture2D.h"

using namespace engine;

namespace {

class Textures : public rendertest::DrainingTest {};

class Placeholders : public Textures {};

} // namespace

// Colour is multiplied by alpha on upload: 200 * 128 / 255 is about 100, and likewise 100 gives 50
// and 50 gives 25. Pixels never set stay fully clear. Content size is pixels divided by the
// current scale, so changing the scale also changes what an existing texture reports.
TEST_F(Textures, PremultipliesImagesAndMeasuresInPoints) {
    Image img;
    img.initWithSize(4, 6);
    img.setPixel(0, 0, {200, 100, 50, 128});
    img.setPixel(1, 0, {200, 100, 50, 255});
    Texture2D* t = Texture2D::createWithImage(img, "a.png");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->getName(), "a.png");
    EXPECT_FALSE(t->isOpaque());
    EXPECT_FALSE(t->isPlaceholder());
    EXPECT_EQ(t->getPixel(0, 0), Color4B(100, 50, 25, 128));
    EXPECT_EQ(t->getPixel(1, 0), Color4B(200, 100, 50, 255));
    EXPECT_EQ(t->getPixel(2, 0), Color4B(0, 0, 0, 0));
    EXPECT_EQ(t->getContentSizeInPixels(), Size(4, 6));
    EXPECT_EQ(t->getContentSize(), Size(2, 3));  // content scale 2
    RenderConfig::setContentScale(1.0f);
    EXPECT_EQ(t->getContentSize(), Size(4, 6));
    {
        rendertest::LogCapture logs;
        // Zero and negative scales are refused with one log line each, and the earlier value of 1
        // stays in force.
        RenderConfig::setContentScale(0.0f);
        RenderConfig::setContentScale(-3.0f);
        EXPECT_EQ(logs.lines().size(), 2u);
    }
    EXPECT_EQ(RenderConfig::contentScale(), 1.0f);

    // Back to straight alpha: opaque pixels exact, partial ones within rounding.
    Image back = t->toImage();
    EXPECT_EQ(back.getPixel(1, 0), Color4B(200, 100, 50, 255));
    // Undoing the multiplication cannot restore what rounding lost: 100 * 255 / 128 is about 199,
    // not 200. Alpha itself is stored unchanged.
    Color4B half = back.getPixel(0, 0);
    EXPECT_NEAR(half.r, 200, 2);
    EXPECT_NEAR(half.g, 100, 2);
    EXPECT_EQ(half.a, 128);
}

// The interior is a rectangle in which every texel is opaque, or an empty one where none is
// reported. It need not be the largest such rectangle, so an empty result does not mean that the
// texture has no opaque texels.
TEST_F(Textures, TheOpaqueInteriorHoldsOnlyOpaqueTexels) {
    // A 40 x 20 picture, opaque where `opaque` says, clear elsewhere.
    auto make = [](auto opaque) {
        std::vector<uint8_t> px(40 * 20 * 4, 0);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 40; ++x)
                if (opaque(x, y)) std::fill_n(px.begin() + (y * 40 + x) * 4, 4, uint8_t{255});
        return Texture2D::createWithData(std::move(px), 40, 20);
    };
    struct Case {
        const char* what;
        Texture2D* tex;
        Rect interior;
    };
    // In the frame, columns 8 to 32 and rows 2 to 17 give 24 x 15. Soft corners could give 40 x 14
    // (560 texels) or 24 x 20 (480), and the first is expected. The see-through row 10 leaves
    // fully opaque rows above and below it, yet the expected answer is empty.
    const Case cases[] = {
        {"all opaque", make([](int, int) { return true; }), Rect(0, 0, 40, 20)},
        {"all clear", make([](int, int) { return false; }), Rect()},
        // Opaque runs keep to groups of eight columns: 3..37 holds 8..32.
        {"a frame", make([](int x, int y) { return x >= 3 && x < 37 && y >= 2 && y < 17; }), Rect(8, 2, 24, 15)},
        {"soft corners",
         make([](int x, int y) { return (y >= 3 && y < 17) || (x >= 8 && x < 32); }), Rect(0, 3, 40, 14)},
        {"a see-through middle row", make([](int, int y) { return y != 10; }), Rect()},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        ASSERT_NE(k.tex, nullptr);
        EXPECT_EQ(k.tex->getOpaqueInterior(), k.interior);
    }
    std::vector<uint8_t> px(8 * 8 * 4, 0);
    EXPECT_EQ(Texture2D::createWithData(std::move(px), 8, 8, Texture2D::Alpha::Mixed)->getOpaqueInterior(), Rect());
}

TEST_F(Textures, RawDataOfTheWrongSizeIsRefused) {
    rendertest::LogCapture logs;
    std::vector<uint8_t> px(4 * 4 * 4, 255);
    // The vector holds 64 bytes while 4 x 3 needs 48, so too much data is refused as well. A copy
    // is passed because px is used again below.
    EXPECT_EQ(Texture2D::createWithData(std::vector<uint8_t>(px), 4, 3), nullptr);
    EXPECT_EQ(Texture2D::createWithData(px.data(), -1, 4), nullptr);
    EXPECT_EQ(Texture2D::createWithData(nullptr, 4, 4), nullptr);
    EXPECT_EQ(Texture2D::createWithImage(Image()), nullptr);
    EXPECT_EQ(logs.lines().size(), 4u);
    Texture2D* ok = Texture2D::createWithData(px.data(), 4, 4);
    ASSERT_NE(ok, nullptr);
    EXPECT_TRUE(ok->isOpaque());
    // A null pointer is accepted when there are no pixels to read; with a 4 x 4 size it was
    // refused above.
    Texture2D* empty = Texture2D::createWithData(nullptr, 0, 0);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getContentSize(), Size(0, 0));
}

// Loading succeeds even when single entries are bad: three are kept and four are skipped, namely a
// value that is no array, a negative size, an unknown mark and a mark that is not a string. A
// missing mark is allowed and reads back as Unknown.
TEST_F(Placeholders, SizeComesFromTheManifestOrTheDefault) {
    rendertest::LogCapture logs;
    ImageSizeManifest& m = ImageSizeManifest::shared();
    ASSERT_TRUE(m.loadFromString(R"({"MainView/a.png": [30, 20], "b.png": [12.5, 7, "stated"], "c.png": [5, 6, "fitted"],
                                     "bad": "x", "neg": [-1, 4], "unmarked": [3, 4, "guessed"], "nomark": [3, 4, 5]})"));
    EXPECT_EQ(m.size(), 3u);
    EXPECT_EQ(logs.lines().size(), 4u);  // one per skipped entry
    EXPECT_EQ(PlaceholderFactory::sizeFor("MainView/a.png"), Size(30, 20));
    EXPECT_EQ(PlaceholderFactory::sizeFor("b.png"), Size(12.5f, 7));
    EXPECT_EQ(PlaceholderFactory::sizeFor("a.png"), Size(40, 40));  // names match exactly
    EXPECT_EQ(m.entries().at("MainView/a.png").source, ImageSizeManifest::Source::Unknown);
    EXPECT_EQ(m.entries().at("b.png").source, ImageSizeManifest::Source::Stated);
    EXPECT_EQ(m.entries().at("c.png").source, ImageSizeManifest::Source::Fitted);
    // The top level must be an object. A failed load also discards the entries of the previous
    // one, so the size drops to zero.
    EXPECT_FALSE(m.loadFromString("[1, 2]"));
    EXPECT_EQ(m.size(), 0u);
    // Nested far past the parser's limit: refused like any other bad text.
    EXPECT_FALSE(m.loadFromString("{\"a\": " + std::string(100000, '[') + std::string(100000, ']') + "}"));
    EXPECT_EQ(m.size(), 0u);
}

// A name may hold one star, which matches one or more characters within a single path segment.
// That is why *.png sizes 0001_0012.png but not the same file under MainView, which falls back to
// the default of 40 x 40.
TEST_F(Placeholders, PatternsSizePicturesTheServerNames) {
    rendertest::LogCapture logs;
    ImageSizeManifest& m = ImageSizeManifest::shared();
    ASSERT_TRUE(m.loadFromString(R"({"WJ/*.jpg": [9, 9, "fitted"], "WJ/TX/s_*.jpg": [50, 50, "fitted"],
                                     "WJ/TX/s_liubei.jpg": [60, 60, "stated"], "*.png": [7, 7, "fitted"],
                                     "a*b*.png": [1, 1, "fitted"]})"));
    EXPECT_EQ(logs.lines().size(), 1u);  // two stars
    const struct {
        const char* name;
        Size size;
    } cases[] = {
        {"WJ/TX/s_guanyu.jpg", Size(50, 50)},  // the longer pattern wins
        {"WJ/TX/s_liubei.jpg", Size(60, 60)},  // the exact name wins
        {"WJ/b.jpg", Size(9, 9)},
        {"WJ/TX/b_guanyu.jpg", Size(40, 40)},  // a star never stands for a "/"
        {"WJ/TX/s_.jpg", Size(40, 40)},        // nor for nothing
        {"0001_0012.png", Size(7, 7)},
        {"MainView/0001_0012.png", Size(40, 40)},
    };
    for (const auto& c : cases) EXPECT_EQ(PlaceholderFactory::sizeFor(c.name), c.size) << c.name;
    // A name with a star passed to setSize is handled as a pattern too, and the next lookup
    // already sees the new size.
    m.setSize("WJ/TX/s_*.jpg", Size(30, 30));  // replaces the pattern
    EXPECT_EQ(PlaceholderFactory::sizeFor("WJ/TX/s_guanyu.jpg"), Size(30, 30));
}

TEST_F(Placeholders, ThePackagedSizesAreAllMarked) {
    rendertest::LogCapture logs;
    ImageSizeManifest& m = ImageSizeManifest::shared();
    ASSERT_TRUE(m.loadFromFile(ImageSizeManifest::defaultPath()));
    // front() is evaluated only when the expectation fails, and then the list is not empty.
    EXPECT_TRUE(logs.lines().empty()) << logs.lines().front();
    for (const auto& [name, entry] : m.entries())
        EXPECT_NE(entry.source, ImageSizeManifest::Source::Unknown) << name;
    // These sizes are fixed by the packaged manifest, so editing those entries there means
    // updating them here.
    EXPECT_EQ(PlaceholderFactory::sizeFor("MainView/0008_0041.png"), Size(300, 302));
    EXPECT_EQ(PlaceholderFactory::sizeFor("Login/loginBG.jpg"), Size(320, 480));
}

TEST_F(Placeholders, AnOutlineWithALightTranslucentInsideAndTheName) {
    ImageSizeManifest::shared().loadFromString(R"({"MainView/a.png": [30, 20], "MainView/b.jpg": [30, 20]})");
    Texture2D* t = PlaceholderFactory::textureFor("MainView/a.png");
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->isPlaceholder());
    EXPECT_EQ(t->getName(), "MainView/a.png");
    // 30 x 20 points at content scale 2 make 60 x 40 pixels.
    EXPECT_EQ(t->getPixelsWide(), 60);
    EXPECT_EQ(t->getPixelsHigh(), 40);
    EXPECT_EQ(t->getContentSize(), Size(30, 20));
    EXPECT_FALSE(t->isOpaque());

    // The outline is two pixels (one point) of the tint; inside, a faint wash of it.
    const Color3B tint = PlaceholderFactory::tintFor("MainView/a.png");
    const Color4B line(tint.r, tint.g, tint.b, 255);
    for (auto [x, y] : {std::pair{0, 0}, {1, 1}, {59, 39}, {58, 20}, {30, 0}, {0, 20}}) EXPECT_EQ(t->getPixel(x, y), line);
    const uint8_t a = PlaceholderFactory::kFillAlpha;
    // Texture pixels are premultiplied, so the wash is the tint times its alpha; adding 127 rounds
    // to the nearest value. With an alpha of 32, a channel of 200 would give (6400 + 127) / 255 =
    // 25. The checks below allow a difference of one for another way of rounding.
    auto washed = [&](uint8_t v) { return static_cast<uint8_t>((v * a + 127) / 255); };
    const Color4B inside(washed(tint.r), washed(tint.g), washed(tint.b), a);
    const Color4B corner = t->getPixel(2, 2);
    EXPECT_EQ(corner.a, a);
    EXPECT_NEAR(corner.r, inside.r, 1);
    EXPECT_NEAR(corner.g, inside.g, 1);
    EXPECT_NEAR(corner.b, inside.b, 1);
    EXPECT_LT(a, 64);  // light enough to read what lies under it
    // The name is written inside (fixed metrics draw boxes): pixels that are
    // neither wash nor outline.
    int ink = 0;
    // Scans the 56 x 36 pixels inside the outline. The pixel at (2, 2) serves as the plain wash,
    // so the name must not be drawn over it.
    for (int y = 2; y < 38; ++y)
        for (int x = 2; x < 58; ++x) ink += !(t->getPixel(x, y) == corner);
    EXPECT_GT(ink, 50);

    // A JPEG has no transparency: opaque, and darker inside than its outline.
    Texture2D* jpeg = PlaceholderFactory::textureFor("MainView/b.jpg");
    ASSERT_NE(jpeg, nullptr);
    EXPECT_TRUE(jpeg->isOpaque());
    const Color3B jt = PlaceholderFactory::tintFor("MainView/b.jpg");
    EXPECT_EQ(jpeg->getPixel(0, 0), Color4B(jt.r, jt.g, jt.b, 255));
    const Color4B deep = jpeg->getPixel(2, 2);
    EXPECT_EQ(deep.a, 255);
    // The channels are promoted to int before adding, so the sums cannot wrap at 255.
    EXPECT_LT(deep.r + deep.g + deep.b, (jt.r + jt.g + jt.b) / 2);

    // Cached per name; neighbours differ; another name gets the default size.
    EXPECT_EQ(PlaceholderFactory::textureFor("MainView/a.png"), t);
    EXPECT_FALSE(PlaceholderFactory::tintFor("MainView/a.png") == PlaceholderFactory::tintFor("MainView/c.png"));
    Texture2D* other = PlaceholderFactory::textureFor("MainView/c.png");
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->getContentSize(), Size(40, 40));
    // One entry each for a.png, b.jpg and c.png; the repeated request added none.
    EXPECT_EQ(PlaceholderFactory::cacheSize(), 3u);

    AutoreleasePool::getInstance()->drain();  // only the cache holds them now
    // Counted after the drain, so that the purge releases the last reference to each of the three
    // textures. The pointers t, jpeg and other must not be used from here on.
    long live = Ref::liveCount();
    PlaceholderFactory::purgeCache();
    EXPECT_EQ(Ref::liveCount(), live - 3);

    PlaceholderFactory::setEnabled(false);
    EXPECT_EQ(PlaceholderFactory::textureFor("MainView/a.png"), nullptr);
}

TEST_F(Placeholders, TheCacheKeepsToItsByteBudgetBetweenFrames) {
    // Eight large placeholders against a budget of three: those nobody holds
    // go at the next frame, least recently asked for first; none goes under
    // the caller that was handed it.
    auto name = [](int i) { return "big/" + std::to_string(i) + ".png"; };
    for (int i = 0; i < 8; ++i) ImageSizeManifest::shared().setSize(name(i), Size(100, 100));
    Texture2D* shown = PlaceholderFactory::textureFor(name(0));
    ASSERT_NE(shown, nullptr);
    // This extra reference is what keeps name(0) alive through the trims below, although it is the
    // least recently requested at first.
    shown->retain();
    PlaceholderFactory::setByteBudget(3 * shown->memoryBytes());
    std::vector<Texture2D*> handed;
    // handed[i - 1] belongs to name(i), so handed[0] is number 1 and handed[6] is number 7.
    for (int i = 1; i < 8; ++i) handed.push_back(PlaceholderFactory::textureFor(name(i)));
    EXPECT_EQ(PlaceholderFactory::textureFor(name(1)), handed[0]);  // asked for again: the newest
    EXPECT_EQ(PlaceholderFactory::cacheSize(), 8u);
    EXPECT_GT(PlaceholderFactory::cacheBytes(), PlaceholderFactory::getByteBudget());

    // The frame that asked for them ends (the release pool drains), the next starts.
    AutoreleasePool::getInstance()->drain();
    // The trim happens here, not inside textureFor. From oldest to newest the order is 0, 2, 3, 4,
    // 5, 6, 7, 1; number 0 is held and passed over, so 2 to 6 go and 0, 7 and 1 remain. The
    // pointers handed[1] to handed[5] now dangle.
    Director::getInstance()->mainLoop(1.0f / 60);
    EXPECT_EQ(PlaceholderFactory::cacheSize(), 3u);
    EXPECT_LE(PlaceholderFactory::cacheBytes(), PlaceholderFactory::getByteBudget());
    EXPECT_EQ(PlaceholderFactory::textureFor(name(0)), shown);
    EXPECT_EQ(PlaceholderFactory::textureFor(name(1)), handed[0]);
    EXPECT_EQ(PlaceholderFactory::textureFor(name(7)), handed[6]);

    // A budget smaller than what is shown: what is shown stays and draws.
    PlaceholderFactory::setByteBudget(1);
    Director::getInstance()->mainLoop(1.0f / 60);
    EXPECT_EQ(PlaceholderFactory::cacheSize(), 1u);
    // At scale 2 the placeholder is 200 x 200 pixels and fills this canvas; 199 is its last row.
    Canvas c(200, 200);
    c.drawTexture(shown, AffineTransform::identity());
    EXPECT_EQ(c.getPixel(0, 0), shown->getPixel(0, 199));
    // Gives back the reference taken at the start. Only the cache may still hold the texture, so
    // the next frame can drop it, and the byte count must return to exactly zero.
    shown->release();
    Director::getInstance()->mainLoop(1.0f / 60);
    EXPECT_EQ(PlaceholderFactory::cacheSize(), 0u);
    EXPECT_EQ(PlaceholderFactory::cacheBytes(), 0u);
}
