/*
 * Builds the rich-text lines of the weaving screens and lays out one product's figures around its
 * picture. A template is first filled by format, then topLeft or line hangs the result on the
 * parent as a label. Only the server's text is escaped on the way, so the template's own font tags
 * keep working.
 */
#include "team/WeaveMarkup.h"

#include <cstdio>

#include "base/JsonRead.h"
#include "engine/base/Values.h"
#include "engine/director/Director.h"
#include "engine/sprites/Sprite.h"
#include "ui/GameLabelTTF.h"
#include "ui/ScreenParts.h"

namespace {

const char* const kFont = "Thonburi";

GameLabelTTF* topLeft(engine::Node* parent, const std::string& markup, float x, float top, float width = 0) {
    return ScreenParts::place(parent, GameLabelTTF::create(markup, kFont, 11, width), engine::Point(x, top),
                              engine::Point(0, 1));
}

} // namespace

// The markup must hold exactly one integer conversion; a second one would read an argument that is
// not passed.
std::string WeaveMarkup::format(const char* markup, int value) {
    return engine::String::createWithFormat(markup, value)->getString();
}

// The markup must hold exactly one %s, which receives the escaped text.
std::string WeaveMarkup::format(const char* markup, const std::string& serverText) {
    return engine::String::createWithFormat(markup, GameLabelTTF::escape(serverText).c_str())->getString();
}

GameLabelTTF* WeaveMarkup::line(engine::Node* parent, const std::string& markup, float size, float x, float y) {
    return ScreenParts::place(parent, GameLabelTTF::create(markup, kFont, size, 0), engine::Point(x, y),
                              engine::Point(0, 0.5f));
}

void WeaveMarkup::product(engine::Node* parent, const Json::Value& entry, const Place& place) {
    // An entry that is no object, such as a null value, draws nothing at all, not even the
    // caption.
    if (!entry.isObject()) return;
    char picture[48];
    std::snprintf(picture, sizeof picture, "SC/bp_%d.jpg", jsonInt(entry, "prodid"));
    engine::Sprite* product = ScreenParts::place(parent, engine::Sprite::create(picture),
                                                 engine::Point(place.pictureX, place.pictureY));
    // Without a picture the text column hangs from the height of the picture's centre instead of
    // its top edge.
    float pictureTop = place.pictureY;
    if (product) {
        const engine::Size size = product->getContentSize();
        ScreenParts::place(product, engine::Sprite::createWithSpriteFrameName("0002_0012.png"),
                           engine::Point(size.width / 2, size.height / 2));
        pictureTop += size.height / 2;
    }
    ScreenParts::label(parent, place.caption, 10, engine::Point(place.pictureX, place.pictureY - 30));

    const float left = place.pictureX + 35;
    const float right = engine::Director::getInstance()->getWinSize().width / 2 + 40;
    // Any negative firstLineTop counts as not given, while 0 is a real position. With a picture 60
    // high centred at 200 the top is 230, so the level goes at 226, the cost at 204 and the rate
    // at 182.
    const float levelTop = place.firstLineTop >= 0 ? place.firstLineTop : pictureTop - 4;
    const float costTop = levelTop - 22, rateTop = costTop - 22;
    topLeft(parent, format("等级: <font color=\"#00ff00\">%d级</font>", jsonInt(entry, "level")), left, levelTop);
    topLeft(parent, format("成本: <font color=\"#ff0000\">%d</font>", jsonInt(entry, "cost")), left, costTop);
    topLeft(parent, format("成功率: <font color=\"#ff0000\">%s</font>", jsonString(entry, "succrate")), left, rateTop);
    topLeft(parent, format("卖价: <font color=\"#ff0000\">%d</font>", jsonInt(entry, "price")), right, costTop);
    topLeft(parent, format("暴击率: <font color=\"#ff0000\">%s</font>", jsonString(entry, "baojirate")), right, rateTop);
    topLeft(parent, format("<font color=\"#00ff00\">布匹简介: </font>%s", jsonString(entry, "desc")),
            place.descriptionLeft, place.pictureY - 42, 270);
}
