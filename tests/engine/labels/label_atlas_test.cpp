#include <gtest/gtest.h>

#include <string>

#include "LabelTestSupport.h"
#include "engine/labels/LabelAtlas.h"
#include "engine/render/Image.h"
#include "engine/render/PlaceholderFactory.h"
#include "engine/render/Texture2D.h"
#include "support/TempDir.h"

using namespace engine;
using labeltest::Box;

namespace {

// Digits '0'..'9' in cells of 7 x 9 points (14 x 18 pixels), five to a row,
// two rows; each cell one colour, framed by a clear pixel so that a cell
// read off by one shows.
Color4B digitColour(int d) {
    return Color4B(static_cast<uint8_t>(20 + d * 23), static_cast<uint8_t>(250 - d * 19),
                   static_cast<uint8_t>(d * 7 + 3), 255);
}

std::string writeDigitMap(const testsupport::TempDir& dir) {
    Image img;
    img.initWithSize(70, 36);
    for (int d = 0; d < 10; ++d) {
        int cx = (d % 5) * 14, cy = (d / 5) * 18;
        for (int y = 1; y < 17; ++y)
            for (int x = 1; x < 13; ++x) img.setPixel(cx + x, cy + y, digitColour(d));
    }
    std::string path = dir.file("digits.png");
    EXPECT_TRUE(img.saveToPng(path));
    return path;
}

class LabelAtlasTest : public labeltest::DrawingTest {
protected:
    testsupport::TempDir dir;
    std::string map = writeDigitMap(dir);
};

} // namespace

TEST_F(LabelAtlasTest, SizeIsOneItemPerCharacter) {
    LabelAtlas* label = LabelAtlas::create("3907", map, 7, 9, '0');
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getContentSize(), Size(28, 9));
    EXPECT_EQ(label->getAnchorPoint(), Point(0, 0));
    EXPECT_EQ(label->typeName(), "LabelAtlas");
    EXPECT_EQ(label->queryText(), "3907");
    label->setString("12345678");
    EXPECT_EQ(label->getContentSize(), Size(56, 9));
    label->setString("");
    EXPECT_EQ(label->getContentSize(), Size(0, 9));
    Rect cell;
    ASSERT_TRUE(label->cellFor('7', cell));
    EXPECT_EQ(cell, Rect(28, 18, 14, 18));
    EXPECT_FALSE(label->cellFor('/', cell));
    EXPECT_FALSE(label->cellFor(':', cell));  // one past the last cell
    EXPECT_FALSE(label->cellFor(0xFF, cell));
}

TEST_F(LabelAtlasTest, DigitsAreDrawnFromTheirCellsAndUnknownCharactersLeaveAGap) {
    LabelAtlas* label = LabelAtlas::create("39a7/", map, 7, 9, '0');
    ASSERT_NE(label, nullptr);
    label->setPosition(1, 2);
    labeltest::Target t(40, 12);
    t.draw(label);
    // Slot i covers x [2 + 14 i, 16 + 14 i) and y [4, 22) in pixels; its
    // inner part holds the digit's colour.
    const int slots[] = {3, 9, -1, 7, -1};
    for (int i = 0; i < 5; ++i) {
        int x0 = 2 + 14 * i;
        for (int x : {x0 + 1, x0 + 6, x0 + 12})
            for (int y : {5, 12, 20}) {
                Color4B want = slots[i] < 0 ? Color4B(0, 0, 0, 0) : digitColour(slots[i]);
                EXPECT_TRUE(labeltest::pixelIs(t.canvas, x, y, want)) << "slot " << i;
            }
        // The clear frame of the cell stays clear: no neighbour bleeds in.
        EXPECT_EQ(t.canvas.getPixel(x0, 12).a, 0) << "slot " << i;
        EXPECT_EQ(t.canvas.getPixel(x0 + 13, 12).a, 0) << "slot " << i;
    }
    EXPECT_EQ(labeltest::litBox(t.canvas), (Box{2 + 1, 4 + 1, 2 + 14 * 3 + 13, 4 + 17}));

    // Colour and opacity tint every glyph.
    label->setString("0");
    label->setColor(Color3B(255, 0, 0));
    label->setOpacity(51);
    labeltest::Target tinted(10, 12);
    tinted.draw(label);
    Color4B c = digitColour(0);
    EXPECT_TRUE(labeltest::pixelIs(tinted.canvas, 8, 12, Color4B(static_cast<uint8_t>(c.r / 5), 0, 0, 51)));
}

TEST_F(LabelAtlasTest, AMissingMapIsAPlaceholderOrAFailure) {
    LabelAtlas* placeholder = LabelAtlas::create("12", "MainView/no_such_map.png", 7, 9, '0');
    ASSERT_NE(placeholder, nullptr);
    ASSERT_NE(placeholder->getTexture(), nullptr);
    EXPECT_TRUE(placeholder->getTexture()->isPlaceholder());
    EXPECT_EQ(placeholder->getContentSize(), Size(14, 9));
    labeltest::Target t(20, 12);
    t.draw(placeholder);
    // Stretched over the label's box, nothing outside it.
    EXPECT_EQ(labeltest::litBox(t.canvas), (Box{0, 0, 28, 18}));

    rendertest::LogCapture log;
    PlaceholderFactory::setEnabled(false);
    EXPECT_EQ(LabelAtlas::create("12", "MainView/no_such_map.png", 7, 9, '0'), nullptr);
    EXPECT_TRUE(log.contains("no_such_map.png"));
    PlaceholderFactory::setEnabled(true);

    // Item sizes must be positive; a map smaller than one item draws nothing.
    EXPECT_EQ(LabelAtlas::create("1", map, 0, 9, '0'), nullptr);
    EXPECT_EQ(LabelAtlas::create("1", map, 7, -1, '0'), nullptr);
    LabelAtlas* huge = LabelAtlas::create("1", map, 100, 100, '0');
    ASSERT_NE(huge, nullptr);
    labeltest::Target empty(100, 100);
    empty.draw(huge);
    EXPECT_EQ(labeltest::litBox(empty.canvas), Box{});
}
