/*
 * Builds one row of a reward list: a description, a claim button and a grid of items. init first
 * works out the height from the number of items and resizes the background, because everything
 * inside is placed from the top edge down. addItem then places each item by its index. Presses on
 * the claim button go straight to the target and callback given to create.
 */
#include "activity/AwardListSprite.h"

#include <cstdio>

#include "activity/RewardIcon.h"
#include "activity/RewardTierSprite.h"
#include "base/JsonRead.h"
#include "engine/director/Director.h"
#include "engine/labels/LabelTTF.h"
#include "engine/sprites/Sprite.h"
#include "ui/BaseButton.h"
#include "ui/GameLabelTTF.h"
#include "ui/Quality.h"

AwardListSprite* AwardListSprite::create(engine::Ref* target, engine::SEL_EventHandler callback,
                                         const Json::Value& record) {
    auto* row = new AwardListSprite();
    if (!row->init(target, callback, record)) {
        delete row;
        return nullptr;
    }
    row->autorelease();
    return row;
}

float AwardListSprite::rowHeight(int itemCount) {
    // The line count truncates towards 0, so no items is one base height.
    return static_cast<float>((itemCount - 1) / kPerLine) * kLineHeight + kBaseHeight;
}

bool AwardListSprite::init(engine::Ref* target, engine::SEL_EventHandler callback, const Json::Value& record) {
    if (!initWithFile("MainView/0008_0047.png", engine::Rect(), engine::Rect())) return false;
    const Json::Value& items = jsonArray(record, "items");
    const float height = rowHeight(static_cast<int>(items.size()));
    // The width stays that of the picture and only the height grows. The size is read back after
    // this, so the positions below use the new height.
    setPreferredSize(engine::Size(getOriginalSize().width, height));
    const engine::Size size = getContentSize();
    const engine::Size win = engine::Director::getInstance()->getWinSize();

    m_claim = BaseButton::create("0008_0061.png", "0008_0060.png", true);
    if (m_claim) {
        const engine::Size bs = m_claim->getContentSize();
        m_claim->setPosition(size.width - 3 - bs.width / 2, size.height - 7 - bs.height / 2);
        // The id tells the callback which row was pressed, as all rows may share one handler.
        m_claim->setID(jsonInt(record, "topItemId"));
        m_claim->setTouchEvent(target, callback);
        // This area depends on the window, not on the row: in a window 480 high it runs from y 110
        // to 330.
        m_claim->setTouchRect(engine::Rect(0, win.height / 2 - 130, 320, 220));
        m_claim->setXYTouch(bs.width, 25);
        m_claim->expansionTouchRect(0, -20, 0, 30);
        const int state = jsonInt(record, "button");
        m_claim->setBtnName(RewardTierSprite::captionOf(state), "Thonburi", 14);
        // The same state picks the caption and decides whether the button reacts: only kClaimable
        // can be pressed.
        m_claim->setIsTouch(state == kClaimable);
        addChild(m_claim);
    }

    const float descY = size.height - 15;
    if (GameLabelTTF* desc = GameLabelTTF::create(jsonString(record, "desc"), "Thonburi", 15, 0)) {
        desc->setAnchorPoint(engine::Point(0, 0.5f));
        desc->setPosition(15, descY);
        addChild(desc);
    }
    for (Json::ArrayIndex i = 0; i < items.size(); ++i) addItem(items[i], static_cast<int>(i), descY);
    return true;
}

void AwardListSprite::addItem(const Json::Value& item, int index, float descY) {
    // The remainder picks the column and the quotient the line. Columns are 67 apart, with centres
    // at x 40, 107, 174 and so on; the first line starts 18 below the description's centre.
    const engine::Point at(static_cast<float>(index % kPerLine) * 67 + 40,
                           descY - 18 - static_cast<float>(index / kPerLine) * kLineHeight);
    const engine::Point topCentre(0.5f, 1);
    engine::Sprite* picture =
        RewardIcon::sprite(RewardIcon::kRanking, jsonInt(item, "itemType"), jsonString(item, "itemImage"));
    if (picture) {
        picture->setAnchorPoint(topCentre);
        picture->setPosition(at);
        addChild(picture);
    }
    // Added after the picture at the same top centre, so the quality frame is drawn over it. It
    // shows even when the picture is missing.
    if (engine::Sprite* frame = engine::Sprite::createWithSpriteFrameName(qualityFrameName(jsonInt(item, "quailty")))) {
        frame->setAnchorPoint(topCentre);
        frame->setPosition(at);
        addChild(frame);
    }
    // The name is a child of the picture, so without a picture there is nothing to hang it on.
    if (!picture) return;
    char text[256];
    // Text beyond 255 bytes is cut from the end, so the count would be lost before the name.
    std::snprintf(text, sizeof text, "%sx%d", jsonString(item, "itemName").c_str(), jsonInt(item, "itemCount"));
    engine::LabelTTF* name =
        engine::LabelTTF::create(text, "Thonburi", 11, engine::Size(50, 0), engine::TextHAlignment::Center);
    if (!name) return;
    name->setAnchorPoint(topCentre);
    // The top of the text sits 3 points below the picture's lower edge, centred, and wraps at a
    // width of 50.
    name->setPosition(picture->getContentSize().width / 2, -3);
    picture->addChild(name);
}
