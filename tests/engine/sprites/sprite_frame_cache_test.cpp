/*
 * Tests the two stores that sprites draw from: frames cut out of sheets, and whole textures. The
 * sheet tests write a plist and its picture, load them, and check the frames' geometry, refusals,
 * removal and drawing. The texture tests cover lookup by path, placeholders, the byte budget and
 * decoding on another thread. Lifetimes matter throughout: a texture counts as unused once only
 * the cache holds it, so tests drain the autorelease pool before they expect it to go. Trimming to
 * the budget and delivery of decoded images are driven by Director::mainLoop.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "SpriteTestSupport.h"
#include "engine/director/Director.h"
#include "engine/render/PlaceholderFactory.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteFrame.h"

using namespace engine;
using spritetest::pixelFromTop;

namespace {

std::string sheetXml(const std::string& frames, const std::string& metadata = "") {
    // The metadata goes beside the frames dictionary, not inside it. Left empty, the sheet names
    // no picture, and the loader has to work one out from the sheet's own name.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>\n<key>frames</key><dict>\n" +
           frames + "</dict>\n" + metadata + "</dict></plist>\n";
}

std::string frame2(const std::string& name, const std::string& rect, const std::string& offset, bool rotated,
                   const std::string& source) {
    // Numbers are in pixels. For a rotated frame the rectangle gives the corner in the sheet but
    // the upright width and height, so {{10,2},{6,4}} covers 4 x 6 texels.
    return "<key>" + name + "</key><dict><key>frame</key><string>" + rect + "</string><key>offset</key><string>" +
           offset + "</string><key>rotated</key>" + (rotated ? "<true/>" : "<false/>") +
           "<key>sourceSize</key><string>" + source + "</string></dict>\n";
}

// The texture name is taken relative to the sheet's folder: pics.png in ui/sheet.plist means
// ui/pics.png.
std::string metadata(const std::string& texture) {
    return "<key>metadata</key><dict><key>format</key><integer>2</integer><key>textureFileName</key><string>" +
           texture + "</string></dict>\n";
}

// The upright picture of the rotated frame: 6 x 4 pixels.
Color4B upright(int u, int v) {
    // Red grows with u up to 220 and green with v up to 190, so the 24 pixels all differ and a
    // wrong turn or mirror shows at once.
    return Color4B(static_cast<uint8_t>(20 + u * 40), static_cast<uint8_t>(10 + v * 60), 100, 255);
}

class SheetTest : public spritetest::SpriteTest {
protected:
    // A 32 x 16 picture; "rot.png" is stored at (10, 2) turned clockwise.
    void writeSheet(const std::string& plist, const std::string& png, const std::string& meta) {
        Image img = spritetest::patternImage(32, 16);
        // Upright (u, v) goes to (13 - v, 2 + u). The 6 x 4 picture therefore fills columns 10 to
        // 13 and rows 2 to 7, clear of up.png, which ends at column 7.
        for (int u = 0; u < 6; ++u)
            for (int v = 0; v < 4; ++v) img.setPixel(10 + (3 - v), 2 + u, upright(u, v));
        // Kept after the turned frame is painted in, so that tests compare with exactly what was
        // saved.
        sheetPicture = img;
        putPng(png, img);
        // Three of these entries load and three must be refused. out.png ends at column 38 of a
        // picture 32 wide, and bad.png has a letter where a number belongs. outrot.png would end
        // at 32 upright but ends at 34 when turned.
        std::string frames = frame2("up.png", "{{0,0},{8,6}}", "{1,-2}", false, "{12,12}") +
                             frame2("rot.png", "{{10,2},{6,4}}", "{0,0}", true, "{6,4}") +
                             // Format 0 keys.
                             "<key>old.png</key><dict><key>x</key><integer>16</integer><key>y</key><integer>0</integer>"
                             "<key>width</key><integer>8</integer><key>height</key><integer>8</integer>"
                             "<key>offsetX</key><real>0</real><key>offsetY</key><real>0</real>"
                             "<key>originalWidth</key><integer>-8</integer><key>originalHeight</key><integer>8</integer></dict>\n" +
                             frame2("out.png", "{{30,0},{8,8}}", "{0,0}", false, "{8,8}") +
                             // Fits upright, but rotated it covers 6 x 4 texels from x 28.
                             frame2("outrot.png", "{{28,10},{4,6}}", "{0,0}", true, "{4,6}") +
                             frame2("bad.png", "{{a,0},{8,8}}", "{0,0}", false, "{8,8}");
        put(plist, sheetXml(frames, meta));
    }
    Image sheetPicture;
};

TEST_F(SheetTest, LoadsFramesInPointsAndRefusesBadOnes) {
    writeSheet("ui/sheet.plist", "ui/pics.png", metadata("pics.png"));
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    ASSERT_TRUE(cache->addSpriteFramesWithFile("ui/sheet.plist"));
    EXPECT_TRUE(cache->isSheetLoaded("ui/sheet.plist"));
    // One bad entry does not spoil the sheet: up.png, rot.png and old.png are in, and the other
    // three are left out.
    EXPECT_EQ(cache->count(), 3u);

    SpriteFrame* up = cache->findSpriteFrame("up.png");
    ASSERT_NE(up, nullptr);
    // Pixels are halved into points: 8 x 6 becomes 4 x 3, the offset {1,-2} becomes (0.5, -1) and
    // the source size {12,12} becomes 6 x 6.
    EXPECT_EQ(up->getRect(), Rect(0, 0, 4, 3));
    EXPECT_EQ(up->getOffset(), Point(0.5f, -1));
    EXPECT_EQ(up->getOriginalSize(), Size(6, 6));
    EXPECT_FALSE(up->isRotated());
    EXPECT_EQ(up->getName(), "up.png");

    SpriteFrame* rot = cache->findSpriteFrame("rot.png");
    ASSERT_NE(rot, nullptr);
    EXPECT_TRUE(rot->isRotated());
    // The region in the texture has its sides swapped, 4 wide and 6 tall, because the frame lies
    // on its side there.
    EXPECT_EQ(rot->getTextureRegionInPixels(), Rect(10, 2, 4, 6));

    SpriteFrame* old = cache->findSpriteFrame("old.png");
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(old->getRect(), Rect(8, 0, 4, 4));
    // The sheet says -8 for the original width. The sign is dropped, giving 8 pixels or 4 points.
    EXPECT_EQ(old->getOriginalSize(), Size(4, 4));

    for (const char* refused : {"out.png", "outrot.png", "bad.png"}) {
        EXPECT_EQ(cache->findSpriteFrame(refused), nullptr) << refused;
        // A refused frame has to be named in the log, otherwise a missing picture on screen could
        // not be traced to its sheet.
        EXPECT_TRUE(log.contains(refused)) << refused;
    }
    EXPECT_TRUE(log.contains("frame out.png of ui/sheet.plist lies outside its 32x16 picture"));
    EXPECT_TRUE(log.contains("frame bad.png of ui/sheet.plist cannot be read"));
}

TEST_F(SheetTest, PictureDefaultsToTheSheetNameBesideIt) {
    writeSheet("ui/icons.plist", "ui/icons.png", "");
    ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("ui/icons.plist"));
    SpriteFrame* up = SpriteFrameCache::getInstance()->findSpriteFrame("up.png");
    ASSERT_NE(up, nullptr);
    // Textures are stored under their full path, so this finds the very object that the sheet
    // loaded.
    EXPECT_EQ(up->getTexture(), TextureCache::getInstance()->textureForKey(dir.file("ui/icons.png")));
}

TEST_F(SheetTest, MissingOrEscapingPictureAddsNothing) {
    writeSheet("ui/a.plist", "ui/a.png", metadata("../a.png"));
    // ui/a.png does exist, so the refusal comes from the name in the metadata, which climbs out of
    // the sheet's folder.
    EXPECT_FALSE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("ui/a.plist"));
    EXPECT_TRUE(log.contains("names picture ../a.png outside its folder"));

    writeSheet("ui/b.plist", "ui/b.png", metadata("nothere.png"));
    // Placeholders are still on here, yet the sheet is refused: neither a placeholder nor the
    // existing ui/b.png takes the place of the picture it names.
    EXPECT_FALSE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("ui/b.plist"));
    EXPECT_TRUE(log.contains("picture nothere.png of sheet ui/b.plist cannot be loaded"));

    PlaceholderFactory::setEnabled(false);
    EXPECT_FALSE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("ui/none.plist"));
    EXPECT_TRUE(log.contains("sheet ui/none.plist not found"));
    // The plist stops in the middle of the frames dictionary, so it cannot be parsed.
    put("ui/broken.plist", "<plist><dict><key>frames</key>");
    EXPECT_FALSE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("ui/broken.plist"));
    // After four failed loads no frame may be left behind, and a failed sheet must not count as
    // loaded, or a later attempt would be skipped.
    EXPECT_EQ(SpriteFrameCache::getInstance()->count(), 0u);
    EXPECT_FALSE(SpriteFrameCache::getInstance()->isSheetLoaded("ui/b.plist"));
}

TEST_F(SheetTest, RemovingASheetRemovesOnlyItsOwnFrames) {
    writeSheet("one.plist", "one.png", "");
    // up.png is in both sheets, with a different rectangle here, while two.png is only in this
    // one. With no metadata the picture is two.png beside the sheet.
    put("two.plist", sheetXml(frame2("up.png", "{{0,0},{2,2}}", "{0,0}", false, "{2,2}") +
                              frame2("two.png", "{{0,0},{2,2}}", "{0,0}", false, "{2,2}")));
    putPng("two.png", spritetest::solidImage(4, 4, Color4B(1, 2, 3, 255)));
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    ASSERT_TRUE(cache->addSpriteFramesWithFile("one.plist"));
    SpriteFrame* up = cache->findSpriteFrame("up.png");
    ASSERT_TRUE(cache->addSpriteFramesWithFile("two.plist"));
    EXPECT_EQ(cache->findSpriteFrame("up.png"), up);  // the first sheet keeps the name
    EXPECT_NE(cache->findSpriteFrame("two.png"), nullptr);

    // Loading again costs nothing and changes nothing.
    EXPECT_TRUE(cache->addSpriteFramesWithFile("one.plist"));
    EXPECT_EQ(cache->findSpriteFrame("up.png"), up);

    // up.png must survive although two.plist lists it too, because the cache took that frame from
    // one.plist.
    cache->removeSpriteFramesFromFile("two.plist");
    EXPECT_EQ(cache->findSpriteFrame("two.png"), nullptr);
    EXPECT_EQ(cache->findSpriteFrame("up.png"), up);
    EXPECT_FALSE(cache->isSheetLoaded("two.plist"));

    cache->removeSpriteFramesFromFile("one.plist");
    EXPECT_EQ(cache->count(), 0u);
    // Removal also clears the loaded mark. If it stayed, this call would return true without
    // bringing the frames back.
    EXPECT_TRUE(cache->addSpriteFramesWithFile("one.plist"));
    EXPECT_NE(cache->findSpriteFrame("rot.png"), nullptr);

    cache->removeSpriteFrameByName("rot.png");
    EXPECT_EQ(cache->findSpriteFrame("rot.png"), nullptr);
}

TEST_F(SheetTest, RotatedAndTrimmedFramesDrawUpright) {
    writeSheet("sheet.plist", "sheet.png", "");
    ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("sheet.plist"));

    Sprite* rot = Sprite::createWithSpriteFrameName("rot.png");
    ASSERT_NE(rot, nullptr);
    EXPECT_EQ(rot->getContentSize(), Size(3, 2));
    rot->setAnchorPoint(Point(0, 0));
    Canvas c = spritetest::drawTree(rot, 6, 4);
    // Each pixel is compared with its upright colour, so turning the frame the wrong way or by
    // half a turn fails.
    for (int v = 0; v < 4; ++v)
        for (int u = 0; u < 6; ++u) EXPECT_EQ(pixelFromTop(c, u, v), upright(u, v)) << u << "," << v;

    // Trimmed: the 8 x 6 texels sit in the 12 x 12 box at (3, 1) from the
    // bottom-left: half the spare room plus the offset (1, -2).
    Sprite* up = Sprite::createWithSpriteFrameName("up.png");
    ASSERT_NE(up, nullptr);
    EXPECT_EQ(up->getContentSize(), Size(6, 6));
    up->setAnchorPoint(Point(0, 0));
    Canvas t = spritetest::drawTree(up, 12, 12);
    // The box leaves 4 x 6 pixels spare, half of which is (2, 3), and the offset makes it (3, 1).
    // From the top that is row 12 - 1 - 6 = 5, so the picture fills columns 3 to 10 and rows 5 to
    // 10.
    EXPECT_EQ(pixelFromTop(t, 3, 5), sheetPicture.getPixel(0, 0));
    EXPECT_EQ(pixelFromTop(t, 10, 10), sheetPicture.getPixel(7, 5));
    // The pixels just outside each of the four edges must be clear, which shows that the frame is
    // neither shifted nor stretched to fill its box.
    EXPECT_EQ(pixelFromTop(t, 2, 5).a, 0);
    EXPECT_EQ(pixelFromTop(t, 11, 5).a, 0);
    EXPECT_EQ(pixelFromTop(t, 3, 4).a, 0);
    EXPECT_EQ(pixelFromTop(t, 3, 11).a, 0);
}

TEST_F(SheetTest, MissingFrameIsAPlaceholderOrNull) {
    ImageSizeManifest::shared().setSize("nosuch_frame.png", Size(13, 7));
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();

    // Unlike findSpriteFrame, which returns null for an unknown name, spriteFrameByName makes a
    // placeholder while the factory is enabled.
    SpriteFrame* ph = cache->spriteFrameByName("nosuch_frame.png");
    ASSERT_NE(ph, nullptr);
    EXPECT_TRUE(ph->isPlaceholder());
    EXPECT_EQ(ph->getOriginalSize(), Size(13, 7));
    EXPECT_EQ(cache->count(), 0u);  // not kept: a sheet loaded later brings the real one
    Sprite* s = Sprite::createWithSpriteFrameName("nosuch_frame.png");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getContentSize(), Size(13, 7));
    // The placeholder keeps the name that was asked for, so the sprite can still be found by it.
    EXPECT_EQ(s->queryText(), "image:nosuch_frame.png");

    PlaceholderFactory::setEnabled(false);
    EXPECT_EQ(cache->spriteFrameByName("nosuch_frame.png"), nullptr);
    EXPECT_TRUE(log.contains("SpriteFrameCache: frame nosuch_frame.png not found"));
    EXPECT_EQ(Sprite::createWithSpriteFrameName("nosuch_frame.png"), nullptr);
}

// --- texture cache ------------------------------------------------------------------------

class TextureCacheTest : public spritetest::SpriteTest {};

TEST_F(TextureCacheTest, CachesByFullPathAndNamesAfterTheFirstAsk) {
    putPng("pics/a.png", spritetest::patternImage(6, 4));
    TextureCache* cache = TextureCache::getInstance();
    Texture2D* a = cache->addImage("pics/a.png");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->getName(), "pics/a.png");
    EXPECT_EQ(a->getContentSize(), Size(3, 2));
    EXPECT_EQ(cache->addImage("pics/a.png"), a);
    // A relative name and the full path lead to the same entry, so the picture is held once.
    EXPECT_EQ(cache->addImage(dir.file("pics/a.png")), a);
    EXPECT_EQ(cache->textureForKey("pics/a.png"), a);
    EXPECT_EQ(cache->count(), 1u);
    // FileUtils refuses names that climb out of the search folders.
    EXPECT_EQ(cache->addImage("pics/../pics/a.png")->isPlaceholder(), true);
}

TEST_F(TextureCacheTest, MissingOrDamagedImages) {
    ImageSizeManifest::shared().setSize("pics/gone.png", Size(21, 9));
    // The eight bytes of the PNG signature followed by text: the file looks like a PNG from its
    // start, and the failure comes only when it is decoded. The length is 8 + 21 = 29.
    put("pics/damaged.png", std::string("\x89PNG\r\n\x1a\nthis is not a picture", 29));
    TextureCache* cache = TextureCache::getInstance();

    Texture2D* gone = cache->addImage("pics/gone.png");
    ASSERT_NE(gone, nullptr);
    EXPECT_TRUE(gone->isPlaceholder());
    EXPECT_EQ(gone->getName(), "pics/gone.png");
    EXPECT_EQ(gone->getContentSize(), Size(21, 9));
    Texture2D* damaged = cache->addImage("pics/damaged.png");
    ASSERT_NE(damaged, nullptr);
    EXPECT_TRUE(damaged->isPlaceholder());
    // The manifest has no size for this name, so the factory's default applies, whereas gone.png
    // took the 21 x 9 set above.
    EXPECT_EQ(damaged->getContentSize(), Size(PlaceholderFactory::kDefaultWidth, PlaceholderFactory::kDefaultHeight));
    // Placeholders are not counted among the cached textures.
    EXPECT_EQ(cache->count(), 0u);
    Sprite* s = Sprite::create("pics/gone.png");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getContentSize(), Size(21, 9));

    PlaceholderFactory::setEnabled(false);
    // Emptied so that the checks below see only messages written with placeholders off.
    log.clear();
    EXPECT_EQ(cache->addImage("pics/gone.png"), nullptr);
    EXPECT_TRUE(log.contains("TextureCache: image pics/gone.png not found"));
    EXPECT_EQ(cache->addImage("pics/damaged.png"), nullptr);
    EXPECT_TRUE(log.contains("damaged.png"));
    EXPECT_EQ(Sprite::create("pics/gone.png"), nullptr);
    EXPECT_EQ(cache->addImage(""), nullptr);
}

TEST_F(TextureCacheTest, RawTexturesAndRemoval) {
    TextureCache* cache = TextureCache::getInstance();
    // Two pixels of four bytes each, red, green, blue and alpha: one solid red, one fully clear.
    const uint8_t px[8] = {255, 0, 0, 255, 0, 0, 0, 0};
    Texture2D* raw = cache->addRawData(px, 2, 1, "raw:red");
    ASSERT_NE(raw, nullptr);
    EXPECT_EQ(cache->textureForKey("raw:red"), raw);
    Texture2D* img = cache->addImage(spritetest::patternImage(2, 2), "made");
    ASSERT_NE(img, nullptr);
    putPng("kept.png", spritetest::patternImage(2, 2));
    Texture2D* kept = cache->addImage("kept.png");
    // This reference has to be taken before the pool is drained. Afterwards raw and img are held
    // by the cache alone and must not be used again, while kept has a second holder.
    kept->retain();
    AutoreleasePool::getInstance()->drain();

    cache->removeUnusedTextures();
    EXPECT_EQ(cache->count(), 1u);
    EXPECT_EQ(cache->textureForKey("kept.png"), kept);
    cache->removeTexture(kept);
    EXPECT_EQ(cache->count(), 0u);
    // The cache gave up its reference, and the one left is the test's own, released next.
    EXPECT_EQ(kept->retainCount(), 1u);
    kept->release();

    cache->addRawData(px, 2, 1, "again");
    cache->removeTextureForKey("again");
    EXPECT_EQ(cache->textureForKey("again"), nullptr);
}

TEST_F(TextureCacheTest, KeepsToItsByteBudgetWithoutDroppingWhatIsShown) {
    TextureCache* cache = TextureCache::getInstance();
    auto name = [](int i) { return "pics/t" + std::to_string(i) + ".png"; };
    for (int i = 0; i < 6; ++i) putPng(name(i), spritetest::patternImage(32, 32));
    Texture2D* shown = cache->addImage(name(0));
    ASSERT_NE(shown, nullptr);
    shown->retain();
    // Room for three of the six pictures, all of which have the same size.
    cache->setByteBudget(3 * shown->memoryBytes());
    for (int i = 1; i < 6; ++i) ASSERT_NE(cache->addImage(name(i)), nullptr);
    Texture2D* again = cache->addImage(name(1));  // asked for again: the newest
    // Nothing goes under the caller that was handed it.
    EXPECT_EQ(cache->count(), 6u);

    // The frame that asked for them ends, the next starts.
    AutoreleasePool::getInstance()->drain();
    // Trimming happens here, oldest first, passing over what is held elsewhere. The order of use
    // is t0, t2, t3, t4, t5, t1. t0 is retained, so t2, t3 and t4 go, and three are left.
    Director::getInstance()->mainLoop(1.0f / 60);
    EXPECT_EQ(cache->count(), 3u);
    EXPECT_LE(cache->byteSize(), cache->getByteBudget());
    EXPECT_EQ(cache->textureForKey(name(0)), shown);
    EXPECT_EQ(cache->textureForKey(name(1)), again);
    EXPECT_NE(cache->textureForKey(name(5)), nullptr);

    // Asked for more than the budget: what is shown stays and draws.
    cache->setByteBudget(1);
    // A budget of one byte pushes out t1 and t5, but t0 stays, as the test still retains it. The
    // budget gives way to textures in use.
    Director::getInstance()->mainLoop(1.0f / 60);
    EXPECT_EQ(cache->count(), 1u);
    Sprite* sprite = Sprite::createWithTexture(shown);
    ASSERT_NE(sprite, nullptr);
    sprite->setAnchorPoint(Point(0, 0));
    Canvas frame = spritetest::drawTree(sprite, 32, 32);
    EXPECT_EQ(pixelFromTop(frame, 5, 7), shown->getPixel(5, 7));
    shown->release();
    AutoreleasePool::getInstance()->drain();
    // The test's reference and the pool's are both gone by now, so this step can drop the last
    // texture and bring the byte count to zero.
    Director::getInstance()->mainLoop(1.0f / 60);
    EXPECT_EQ(cache->count(), 0u);
    EXPECT_EQ(cache->byteSize(), 0u);
}

TEST_F(TextureCacheTest, AtTheNextFrameDropsWhatNobodyHolds) {
    // What a screen that just left showed goes at the start of the next frame,
    // placeholders with it; what is still shown stays.
    TextureCache* cache = TextureCache::getInstance();
    putPng("pics/gone.png", spritetest::patternImage(4, 4));
    putPng("pics/kept.png", spritetest::patternImage(4, 4));
    ASSERT_NE(cache->addImage("pics/gone.png"), nullptr);
    Sprite* kept = Sprite::create("pics/kept.png");
    ASSERT_NE(kept, nullptr);
    // Retaining the sprite is enough to protect its picture: the sprite holds the texture, so the
    // cache is not its only holder.
    kept->retain();
    ASSERT_NE(Sprite::create("pics/missing.png"), nullptr);
    // The placeholder sits in the factory's own store, which is why the texture cache below counts
    // two and not three.
    EXPECT_EQ(PlaceholderFactory::cacheSize(), 1u);
    AutoreleasePool::getInstance()->drain();

    cache->removeUnusedTexturesNextFrame();
    // The request only marks the work. Nothing is dropped until mainLoop starts the next frame.
    EXPECT_EQ(cache->count(), 2u);
    Director::getInstance()->mainLoop(1.0f / 60);
    EXPECT_EQ(cache->textureForKey("pics/gone.png"), nullptr);
    EXPECT_NE(cache->textureForKey("pics/kept.png"), nullptr);
    EXPECT_EQ(PlaceholderFactory::cacheSize(), 0u);
    kept->release();
}

TEST_F(TextureCacheTest, DecodesAheadOnItsLoadingThread) {
    TextureCache* cache = TextureCache::getInstance();
    const Image picture = spritetest::patternImage(40, 30);
    putPng("pics/ahead.png", picture);
    std::vector<Texture2D*> arrived;
    // Both requests come before the picture is ready. Each callback must run, and both must get
    // the same texture.
    cache->addImageAsync("pics/ahead.png", [&](Texture2D* t) { arrived.push_back(t); });
    cache->addImageAsync("pics/ahead.png", [&](Texture2D* t) { arrived.push_back(t); });
    // It joins the cache at the start of a frame step, never in between.
    EXPECT_EQ(cache->count(), 0u);
    // Frames have to be stepped while waiting, because delivery happens inside mainLoop. The limit
    // of 3000 rounds, each sleeping a millisecond, makes a lost callback fail the test instead of
    // hanging it.
    for (int frame = 0; frame < 3000 && arrived.empty(); ++frame) {
        Director::getInstance()->mainLoop(1.0f / 60);
        if (arrived.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Has to stop the test on failure, since the lines below index into the vector.
    ASSERT_EQ(arrived.size(), 2u);
    ASSERT_NE(arrived[0], nullptr);
    EXPECT_EQ(arrived[1], arrived[0]);
    EXPECT_EQ(cache->textureForKey("pics/ahead.png"), arrived[0]);
    EXPECT_EQ(cache->addImage("pics/ahead.png"), arrived[0]);
    EXPECT_EQ(arrived[0]->getName(), "pics/ahead.png");
    EXPECT_EQ(arrived[0]->getPixel(7, 5), Color4B(63, 65, 188, 255));

    // Asked for at once: decoded once, the callback told then.
    putPng("pics/now.png", picture);
    Texture2D* early = nullptr;
    int told = 0;
    cache->addImageAsync("pics/now.png", [&](Texture2D* t) {
        early = t;
        ++told;
    });
    // A direct request overtakes the pending one: it returns the real picture and runs the waiting
    // callback before it returns, so told is already 1.
    Texture2D* now = cache->addImage("pics/now.png");
    ASSERT_NE(now, nullptr);
    EXPECT_FALSE(now->isPlaceholder());
    EXPECT_EQ(told, 1);
    EXPECT_EQ(early, now);
    // The earlier request must not be delivered a second time when the next frame starts.
    Director::getInstance()->mainLoop(1.0f / 60);
    EXPECT_EQ(told, 1);

    // Missing at once; damaged once decoded: null, and a later ask gets the placeholder.
    put("pics/damaged.png", std::string("\x89PNG\r\n\x1a\nthis is not a picture", 29));
    std::vector<Texture2D*> failed;
    cache->addImageAsync("pics/none.png", [&](Texture2D* t) { failed.push_back(t); });
    // With no file to decode, the callback runs within the call itself and gets null, although
    // addImage would hand out a placeholder for the same name.
    EXPECT_EQ(failed, std::vector<Texture2D*>{nullptr});
    cache->addImageAsync("pics/damaged.png", [&](Texture2D* t) { failed.push_back(t); });
    // The damaged file is found out only after decoding, so its callback needs frame steps like a
    // good picture.
    for (int frame = 0; frame < 3000 && failed.size() < 2; ++frame) {
        Director::getInstance()->mainLoop(1.0f / 60);
        if (failed.size() < 2) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(failed, (std::vector<Texture2D*>{nullptr, nullptr}));
    EXPECT_TRUE(cache->addImage("pics/damaged.png")->isPlaceholder());
}

} // namespace
