/*
 * Builds one row of a list of sellable flowers from a JSON record. The factory hands back a row
 * only if its background loads; the picture, frame, texts and button are then added one by one,
 * and one that can't be created is left out without failing the row. A press goes straight from
 * the button to the target given at creation, so the row keeps no record data itself and the
 * button carries the id and index.
 */
#include "social/FlowerPackSprite.h"

#include "base/JsonRead.h"
#include "base/ServerImage.h"
#include "engine/labels/LabelTTF.h"
#include "engine/sprites/Sprite.h"
#include "ui/BaseButton.h"
#include "ui/GameLabelTTF.h"
#include "ui/ScreenParts.h"

// The row is autoreleased, so the caller has to add it to a parent or retain it. When the
// background fails the result is null.
FlowerPackSprite* FlowerPackSprite::create(engine::Ref* target, engine::SEL_EventHandler callback,
                                           const Json::Value& record, const engine::Rect& listRect) {
    auto* row = new FlowerPackSprite();
    if (row->initWithRecord(target, callback, record, listRect)) {
        row->autorelease();
        return row;
    }
    delete row;
    return nullptr;
}

bool FlowerPackSprite::initWithRecord(engine::Ref* target, engine::SEL_EventHandler callback,
                                      const Json::Value& record, const engine::Rect& listRect) {
    if (!initWithFile("MainView/0000_0016.png", engine::Rect(), engine::Rect())) return false;
    setPreferredSize(engine::Size(kWidth, kHeight));
    const float h = kHeight;

    // The frame is a child of the flower, so its position is counted from the flower's corner:
    // half the flower's size centres it whatever the picture measures.
    if (engine::Sprite* flower = ServerImage::sprite("Flower/%s.jpg", jsonString(record, "image"))) {
        flower->setPosition(40, h / 2);
        addChild(flower, 1);
        if (engine::Sprite* frame = engine::Sprite::createWithSpriteFrameName("0002_0012.png")) {
            const engine::Size fs = flower->getContentSize();
            frame->setPosition(fs.width / 2, fs.height / 2);
            flower->addChild(frame);
        }
    }
    const float nameY = h - 15;
    if (engine::LabelTTF* name = engine::LabelTTF::create(
            ScreenParts::tr("姓名：") + jsonString(record, "name"), "Thonburi", 10)) {
        name->setAnchorPoint(engine::Point(0, 0.5f));
        name->setPosition(65, nameY);
        addChild(name, 1);
    }
    // The two captions are translated separately, with the amount between them in red font markup.
    const std::string price = ScreenParts::tr("卖出可获得") + "<font color=\"#ff0000\">" +
                              std::to_string(jsonInt(record, "copper")) + "</font>" + ScreenParts::tr("银币");
    if (GameLabelTTF* income = GameLabelTTF::create(price, "Thonburi", 10, 0)) {
        income->setAnchorPoint(engine::Point(0, 0.5f));
        income->setPosition(65, nameY - 20);
        addChild(income, 1);
    }
    // If creation fails, m_sell stays null and so does getSellButton().
    m_sell = BaseButton::create("0008_0061.png", "0008_0060.png", true);
    if (m_sell) {
        m_sell->setBtnName(ScreenParts::tr("卖  出"), "Thonburi", 12);
        m_sell->setID(jsonInt(record, "id"));
        m_sell->setTag(jsonInt(record, "index"));
        m_sell->setTouchRect(listRect);
        m_sell->setXYTouch(50, 25);
        m_sell->setTouchEvent(target, callback);
        m_sell->setPosition(kWidth - 50, h / 2);
        addChild(m_sell, 2);
    }
    return true;
}
