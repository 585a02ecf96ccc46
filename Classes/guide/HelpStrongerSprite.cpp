/*
 * Builds one block of tips between two dividers, from the bottom up. setUp sets the lower divider
 * at 0, stacks the tips from last to first at a fixed step, puts the block's name over the topmost
 * one and closes with the upper divider. That divider's y becomes the block's height, by which the
 * list stacks the blocks.
 */
#include "guide/HelpStrongerSprite.h"

#include "base/JsonRead.h"
#include "engine/labels/LabelTTF.h"
#include "engine/sprites/Scale9Sprite.h"
#include "engine/sprites/Sprite.h"
#include "ui/ScreenParts.h"

namespace {

const char* const kDivider = "MainView/0020_0047.png";
const char* const kItem = "MainView/0023_0002.png";
constexpr float kItemStep = 51;
const engine::Color3B kTitleColour(255, 127, 0);

// The anchor is the middle of the top edge and the turn goes round it. Unturned, the strip hangs
// below y; turned, it stands above y. So both dividers lie inside the block.
engine::Scale9Sprite* divider(engine::Node* parent, float y, bool turned) {
    engine::Scale9Sprite* d = engine::Scale9Sprite::create(kDivider);
    if (!d) return nullptr;
    const engine::Size full = d->getOriginalSize();
    d->setContentSize(engine::Size(full.width, full.height / 2));
    d->setAnchorPoint(engine::Point(0.5f, 1));
    if (turned) d->setRotation(180);
    d->setPosition(full.width / 2, y);
    parent->addChild(d);
    return d;
}

} // namespace

HelpStrongerSprite* HelpStrongerSprite::create(const Json::Value& entry) {
    auto* row = new HelpStrongerSprite();
    if (!row->setUp(entry)) {
        delete row;
        return nullptr;
    }
    row->autorelease();
    return row;
}

bool HelpStrongerSprite::setUp(const Json::Value& entry) {
    if (!GameLayer::init()) return false;
    engine::Scale9Sprite* bottom = divider(this, 0, true);
    const float itemX = bottom ? bottom->getPositionX() : 0;

    engine::Size itemSize;
    // Never added to a parent: it only gives the block's width, which is needed even when there
    // are no tips.
    if (engine::Sprite* measure = engine::Sprite::create(kItem)) itemSize = measure->getContentSize();
    const Json::Value& clients = jsonArray(entry, "clients");
    float y = 5;
    float topItemY = -1;
    // y grows in the loop's header, so a tip whose picture is missing still leaves its place free.
    // Three tips stand at 5, 56 and 107.
    for (Json::ArrayIndex i = clients.size(); i-- > 0; y += kItemStep) {
        const Json::Value& client = jsonItem(clients, i);
        engine::Sprite* item = ScreenParts::fileSprite(this, kItem, engine::Point(itemX, y), 1);
        if (!item) continue;
        // The loop climbs, so the last value kept is the highest tip; -1 means there was none.
        topItemY = y;
        item->setAnchorPoint(engine::Point(0.5f, 0));
        const engine::Size size = item->getContentSize();
        engine::LabelTTF* title = ScreenParts::label(item, jsonString(client, "title"), 13,
                                                     engine::Point(20, size.height - 10), kTitleColour,
                                                     engine::Point(0, 1));
        // The title hangs from its top edge, so its height and 2 more are taken off. Without a
        // title, the content starts where it would under one of no height.
        const float contentY =
            title ? title->getPositionY() - title->getContentSize().height - 2 : size.height - 12;
        ScreenParts::label(item, jsonString(client, "content"), 11, engine::Point(20, contentY),
                           engine::colors::white, engine::Point(0, 1));
        if (jsonInt(client, "recommend") == 1) {
            // The mark's right edge meets the tip's right edge, 12 below its top. It is a child of
            // the block, above the tips in z-order.
            if (engine::Sprite* mark = ScreenParts::frameSprite(
                    this, "0023_0007.png", engine::Point(itemX + size.width / 2, y + size.height - 12), 2))
                mark->setAnchorPoint(engine::Point(1, 0.5f));
        }
    }
    // Without tips the name keeps to the block's bottom.
    const float nameY = topItemY >= 0 ? topItemY + 52 : 5;
    engine::LabelTTF* name = ScreenParts::label(this, jsonString(entry, "modelName"), 12, engine::Point(25, nameY),
                                                engine::colors::white, engine::Point(0, 0), 2);
    // With the highest tip at 107 the name starts at 159; if it is 14 high, the block ends at 159
    // + 14 + 7 = 180.
    const float topY = nameY + (name ? name->getContentSize().height : 0) + 7;
    divider(this, topY, false);
    setContentSize(engine::Size(itemSize.width, topY));
    return true;
}
