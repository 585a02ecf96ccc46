/*
 * Lays out one package row from its JSON record and gives access to its buy button. The pieces are
 * placed from left to right, each from the box of the one before, so a missing picture lets the
 * next one move up instead of leaving a hole. The row does no buying itself: the button carries
 * the package id and the row number and calls the given target.
 */
#include "store/RechargeSprite.h"

#include "base/JsonRead.h"
#include "engine/director/Director.h"
#include "engine/labels/LabelTTF.h"
#include "engine/sprites/Sprite.h"
#include "store/DigitPicture.h"
#include "store/RechargeLayer.h"

RechargeSprite* RechargeSprite::create(const Json::Value& record, engine::Ref* target,
                                       engine::SEL_EventHandler callback, int row) {
    auto* sprite = new RechargeSprite();
    if (!sprite->initWithRecord(record, target, callback, row)) {
        delete sprite;
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

bool RechargeSprite::initWithRecord(const Json::Value& record, engine::Ref* target, engine::SEL_EventHandler callback,
                                    int row) {
    if (!engine::Layer::init()) return false;
    engine::Sprite* background = engine::Sprite::create("MainView/0020_0021.png");
    // The background's size becomes the row's size and places the icon and the button, so the row
    // cannot be laid out without it.
    if (!background) return false;
    const engine::Size size = background->getContentSize();
    setContentSize(size);
    background->setAnchorPoint(engine::Point(0, 0));
    addChild(background);
    const engine::Size win = engine::Director::getInstance()->getWinSize();

    // An empty box at the icon's position keeps the later pieces in place when the icon does not
    // load.
    engine::Rect icon(50, size.height / 2 + 7, 0, 0);
    if (engine::Sprite* gold = engine::Sprite::createWithSpriteFrameName("0020_0044.png")) {
        gold->setPosition(50, size.height / 2 + 7);
        addChild(gold);
        icon = gold->boundingBox();
    }
    const float iconY = icon.getMidY();

    if (BaseButton* buy = BaseButton::create("0020_0042.png", "0020_0043.png", true)) {
        buy->setPosition(size.width - 65, size.height / 2);
        buy->setID(jsonInt(record, "id"));
        // The same lower edge and height as the table in RechargeLayer, so the two have to change
        // together.
        buy->setTouchRect(engine::Rect(0, win.height / 2 - 160, win.width, 220));
        buy->setXYTouch(buy->getContentSize().width, 25);
        buy->setTouchEvent(target, callback);
        addChild(buy, 1, RechargeLayer::kButtonTagBase + row);
    }

    float x = icon.getMaxX() + 1;
    const float baseline = iconY - 7;
    if (engine::Sprite* plate = engine::Sprite::createWithSpriteFrameName("0020_0048.png")) {
        plate->setAnchorPoint(engine::Point(0, 0));
        plate->setPosition(x, baseline);
        addChild(plate);
        x = plate->boundingBox().getMaxX();
    }
    x = addDigits(jsonInt(record, "gold"), x, baseline);
    if (engine::Sprite* unit = engine::Sprite::createWithSpriteFrameName("0020_0045.png")) {
        unit->setAnchorPoint(engine::Point(0, 0));
        unit->setPosition(x + 2, baseline);
        addChild(unit);
        // The price is placed from the unit's box, so without the unit picture it is left out as
        // well.
        const engine::Rect box = unit->boundingBox();
        if (engine::LabelTTF* price =
                engine::LabelTTF::create(std::to_string(jsonInt(record, "rmb")) + "元", "Thonburi", 13)) {
            price->setAnchorPoint(engine::Point(0, 0.5f));
            price->setPosition(box.getMaxX() + 2, box.getMidY());
            addChild(price);
        }
    }
    const int present = jsonInt(record, "present");
    // A package with no extra gold gets no second line.
    if (present != 0) {
        if (engine::LabelTTF* extra =
                engine::LabelTTF::create("（额外赠送" + std::to_string(present) + " )", "Thonburi", 10)) {
            extra->setColor(engine::Color3B(255, 255, 112));
            extra->setAnchorPoint(engine::Point(0, 1));
            extra->setPosition(icon.getMaxX() - 10, icon.getMinY());
            addChild(extra);
        }
    }
    return true;
}

// Neighbouring digits overlap by 2. From x 100 with pictures 12 wide, three digits start at 98,
// 108 and 118, and the result is 130; with no digit drawn it is x itself.
float RechargeSprite::addDigits(int gold, float x, float baseline) {
    const float start = x - 2;
    float end = x;
    int i = 0;
    for (const std::string& name : DigitPicture::frameNames(gold)) {
        engine::Sprite* digit = engine::Sprite::createWithSpriteFrameName(name);
        // A digit that does not load leaves the counter alone, so the following one takes its
        // position.
        if (!digit) continue;
        digit->setAnchorPoint(engine::Point(0, 0));
        digit->setPosition(start + static_cast<float>(i) * (digit->getContentSize().width - 2), baseline);
        addChild(digit);
        end = digit->boundingBox().getMaxX();
        ++i;
    }
    return end;
}

BaseButton* RechargeSprite::getBuyButton() const {
    for (engine::Node* child : getChildren()) {
        // Found by type, because the tag differs from row to row.
        if (auto* button = dynamic_cast<BaseButton*>(child)) return button;
    }
    return nullptr;
}
