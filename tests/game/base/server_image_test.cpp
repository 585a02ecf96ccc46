// Names from the server put into a picture path: one rule for every screen
// that does it, bare names only.
#include <gtest/gtest.h>

#include <string>

#include <json/json.h>

#include "engine/sprites/Sprite.h"
#include "login/GeneralSprite.h"
#include "base/ServerImage.h"
#include "store/MoneyNoticeLayer.h"
#include "support/Harness.h"

namespace {

// One server name and the expected verdict. `bare` drives the four EXPECT lines of the test, so a
// new row covers the rule and both screens at once.
struct NameCase {
    std::string name;
    bool bare;
};

// One dot passes, two dots in a row fail wherever they stand. The row with the embedded NUL gives
// its length, since a plain literal would end there and become "a".
const NameCase kNames[] = {
    {"gl_001", true},
    {"张飞", true},
    {"a.b", true},
    {".", true},
    {"", false},
    {"..", false},
    {"a..b", false},
    {"../x", false},
    {"a/b", false},
    {"/etc/passwd", false},
    {"a\\b", false},
    {std::string("a\0b", 3), false},
    {"a\nb", false},
    {"a\x1f", false},
    {"a\x7f", false},
};

} // namespace

TEST(ServerImageTest, OnlyBareNamesReachAPathAndEveryScreenUsesTheSameRule) {
    testsupport::Harness harness;
    for (const NameCase& c : kNames) {
        SCOPED_TRACE("name \"" + c.name + "\"");
        EXPECT_EQ(ServerImage::isBareName(c.name), c.bare);
        // A rejected name gives an empty path, not a partly filled one.
        EXPECT_EQ(ServerImage::path("SC/%s.jpg", c.name), c.bare ? "SC/" + c.name + ".jpg" : std::string());

        Json::Value record;
        record["bigPic"] = c.name;
        GeneralSprite* card = GeneralSprite::create(record);
        // A bad name still yields a card; just its portrait is missing.
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->getPortrait() != nullptr, c.bare);

        Json::Value gift;
        gift["pic"] = c.name;
        EXPECT_EQ(MoneyNoticeLayer::createGiftSprite(gift) != nullptr, c.bare);
    }
}
