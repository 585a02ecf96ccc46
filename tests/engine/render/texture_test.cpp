#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "engine/render/ImageSizeManifest.h"
#include "engine/render/PlaceholderFactory.h"
#include "engine/render/RenderConfig.h"
#include "engine/render/Texture2D.h"

using namespace engine;

namespace {

class Textures : public rendertest::DrainingTest {};

class Placeholders : public Textures {};

} // namespace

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
        RenderConfig::setContentScale(0.0f);
        RenderConfig::setContentScale(-3.0f);
        EXPECT_EQ(logs.lines().size(), 2u);
    }
    EXPECT_EQ(RenderConfig::contentScale(), 1.0f);

    // Back to straight alpha: opaque pixels exact, partial ones within rounding.
    Image back = t->toImage();
    EXPECT_EQ(back.getPixel(1, 0), Color4B(200, 100, 50, 255));
    Color4B half = back.getPixel(0, 0);
    EXPECT_NEAR(half.r, 200, 2);
    EXPECT_NEAR(half.g, 100, 2);
    EXPECT_EQ(half.a, 128);
}

TEST_F(Textures, RawDataOfTheWrongSizeIsRefused) {
    rendertest::LogCapture logs;
    std::vector<uint8_t> px(4 * 4 * 4, 255);
    EXPECT_EQ(Texture2D::createWithData(std::vector<uint8_t>(px), 4, 3), nullptr);
    EXPECT_EQ(Texture2D::createWithData(px.data(), -1, 4), nullptr);
    EXPECT_EQ(Texture2D::createWithData(nullptr, 4, 4), nullptr);
    EXPECT_EQ(Texture2D::createWithImage(Image()), nullptr);
    EXPECT_EQ(logs.lines().size(), 4u);
    Texture2D* ok = Texture2D::createWithData(px.data(), 4, 4);
    ASSERT_NE(ok, nullptr);
    EXPECT_TRUE(ok->isOpaque());
    Texture2D* empty = Texture2D::createWithData(nullptr, 0, 0);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getContentSize(), Size(0, 0));
}

TEST_F(Placeholders, SizeComesFromTheManifestOrTheDefault) {
    rendertest::LogCapture logs;
    ImageSizeManifest& m = ImageSizeManifest::shared();
    ASSERT_TRUE(m.loadFromString(R"({"MainView/a.png": [30, 20], "b.png": [12.5, 7], "bad": "x", "neg": [-1, 4]})"));
    EXPECT_EQ(m.size(), 2u);
    EXPECT_EQ(logs.lines().size(), 2u);  // one per skipped entry
    EXPECT_EQ(PlaceholderFactory::sizeFor("MainView/a.png"), Size(30, 20));
    EXPECT_EQ(PlaceholderFactory::sizeFor("a.png"), Size(40, 40));  // names match exactly
    EXPECT_FALSE(m.loadFromString("[1, 2]"));
    EXPECT_EQ(m.size(), 0u);
    // Nested far past the parser's limit: refused like any other bad text.
    EXPECT_FALSE(m.loadFromString("{\"a\": " + std::string(100000, '[') + std::string(100000, ']') + "}"));
    EXPECT_EQ(m.size(), 0u);

    ASSERT_TRUE(m.loadFromFile(ImageSizeManifest::defaultPath()));
    EXPECT_EQ(PlaceholderFactory::sizeFor("MainView/0008_0041.png"), Size(300, 302));
    EXPECT_EQ(PlaceholderFactory::sizeFor("Login/loginBG.jpg"), Size(320, 480));
}

TEST_F(Placeholders, DrawATintedBoxWithABorderAndTheName) {
    ImageSizeManifest::shared().loadFromString(R"({"MainView/a.png": [30, 20]})");
    Texture2D* t = PlaceholderFactory::textureFor("MainView/a.png");
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->isPlaceholder());
    EXPECT_EQ(t->getName(), "MainView/a.png");
    EXPECT_EQ(t->getPixelsWide(), 60);
    EXPECT_EQ(t->getPixelsHigh(), 40);
    EXPECT_EQ(t->getContentSize(), Size(30, 20));
    EXPECT_TRUE(t->isOpaque());

    Color3B tint = PlaceholderFactory::tintFor("MainView/a.png");
    Color4B inside(tint.r, tint.g, tint.b, 255);
    Color4B border(static_cast<uint8_t>(tint.r / 2), static_cast<uint8_t>(tint.g / 2),
                   static_cast<uint8_t>(tint.b / 2), 255);
    EXPECT_EQ(t->getPixel(0, 0), border);
    EXPECT_EQ(t->getPixel(59, 39), border);
    EXPECT_EQ(t->getPixel(2, 2), inside);
    // The name is written in the box (fixed metrics draw boxes): some pixels
    // in the middle band are neither tint nor border.
    int ink = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 2; x < 58; ++x) ink += !(t->getPixel(x, y) == inside) && !(t->getPixel(x, y) == border);
    EXPECT_GT(ink, 50);

    // Cached per name; neighbours differ; another name gets the default size.
    EXPECT_EQ(PlaceholderFactory::textureFor("MainView/a.png"), t);
    EXPECT_FALSE(PlaceholderFactory::tintFor("MainView/a.png") == PlaceholderFactory::tintFor("MainView/b.png"));
    Texture2D* other = PlaceholderFactory::textureFor("MainView/b.png");
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->getContentSize(), Size(40, 40));
    EXPECT_EQ(PlaceholderFactory::cacheSize(), 2u);

    AutoreleasePool::getInstance()->drain();  // only the cache holds them now
    long live = Ref::liveCount();
    PlaceholderFactory::purgeCache();
    EXPECT_EQ(Ref::liveCount(), live - 2);

    PlaceholderFactory::setEnabled(false);
    EXPECT_EQ(PlaceholderFactory::textureFor("MainView/a.png"), nullptr);
}

TEST_F(Placeholders, TheCacheStaysBounded) {
    for (std::size_t i = 0; i < PlaceholderFactory::kMaxCached + 3; ++i)
        ASSERT_NE(PlaceholderFactory::textureFor("p" + std::to_string(i)), nullptr);
    EXPECT_LE(PlaceholderFactory::cacheSize(), PlaceholderFactory::kMaxCached);
}
