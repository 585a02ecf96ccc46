/*
 * Lays out one titled text on a panel, measured from the bottom up: the wrapped content's height
 * decides where the title stands and how high the panel becomes. The content size set at the end
 * of setUp is what the help screen's list uses to stack the rows.
 */
#include "guide/HelpPlayGeneralSprite.h"

#include "base/JsonRead.h"
#include "base/StrExt.h"
#include "engine/labels/LabelTTF.h"
#include "engine/sprites/Scale9Sprite.h"
#include "ui/ScreenParts.h"

namespace {
constexpr float kTextWidth = 260;
const engine::Color3B kTitleColour(255, 127, 0);
} // namespace

HelpPlayGeneralSprite* HelpPlayGeneralSprite::create(const Json::Value& entry) {
    auto* row = new HelpPlayGeneralSprite();
    if (!row->setUp(entry)) {
        delete row;
        return nullptr;
    }
    row->autorelease();
    return row;
}

// "a\n\nb" becomes "a\n   \nb". Of three breaks in a row only the first two are padded, because
// the third has no partner left.
std::string HelpPlayGeneralSprite::padEmptyLines(std::string content) {
    StrExt::replace_all_distinct(content, "\n\n", "\n   \n");
    return content;
}

bool HelpPlayGeneralSprite::setUp(const Json::Value& entry) {
    if (!GameLayer::init()) return false;
    engine::Scale9Sprite* panel = engine::Scale9Sprite::create("MainView/0021_0002.png");
    // Added before the labels, so it is drawn beneath them.
    if (panel) {
        panel->setAnchorPoint(engine::Point(0, 0));
        addChild(panel);
    }
    engine::LabelTTF* content =
        engine::LabelTTF::create(padEmptyLines(jsonString(entry, "content")), ScreenParts::kFont, 11,
                                 engine::Size(kTextWidth, 0), engine::TextHAlignment::Left);
    // The bottom margin, and the content's top when there is no label.
    float contentTop = 5;
    if (content) {
        content->setAnchorPoint(engine::Point(0, 1));
        contentTop = content->getContentSize().height + 5;
        content->setPosition(10, contentTop);
        addChild(content);
    }
    engine::LabelTTF* title = ScreenParts::label(this, jsonString(entry, "title"), 13, engine::Point(10, contentTop + 3),
                                                 kTitleColour, engine::Point(0, 0));
    // With content 40 high and a title 16 high, contentTop is 45, the title starts at 48 and the
    // panel is 69 high.
    const float height = contentTop + 3 + (title ? title->getContentSize().height : 0) + 5;
    engine::Size size(panel ? panel->getContentSize().width : kTextWidth + 20, height);
    if (panel) panel->setContentSize(size);
    setContentSize(size);
    return true;
}
