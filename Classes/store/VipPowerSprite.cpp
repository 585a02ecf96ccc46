/*
 * Builds a privilege card from one rank's record. The card is first stretched to fit the number of
 * lines, because the header and the texts are then placed downwards from that height.
 */
#include "store/VipPowerSprite.h"

#include "base/JsonRead.h"
#include "engine/labels/LabelTTF.h"
#include "engine/sprites/Sprite.h"
#include "store/DigitPicture.h"

VipPowerSprite* VipPowerSprite::create(const Json::Value& record) {
    auto* card = new VipPowerSprite();
    if (!card->initWithRecord(record)) {
        delete card;
        return nullptr;
    }
    card->autorelease();
    return card;
}

bool VipPowerSprite::initWithRecord(const Json::Value& record) {
    if (!initWithFile("MainView/0021_0002.png", engine::Rect(), engine::Rect())) return false;
    const Json::Value& lines = jsonArray(record, "vipDesc");
    // Four privileges give 17 * 4 + 10 = 78 points; an empty list leaves a card of 10.
    const float height = kLineHeight * static_cast<float>(lines.size()) + 10;
    setPreferredSize(engine::Size(getContentSize().width, height));

    if (engine::Sprite* header = engine::Sprite::createWithSpriteFrameName("0021_0003.png")) {
        // The header stands on the card's top edge and so lies outside its content size. Whoever
        // stacks cards has to leave room for it.
        header->setAnchorPoint(engine::Point(0, 0));
        header->setPosition(0, height);
        addChild(header);
        const std::vector<std::string> digits = DigitPicture::vipFrameNames(jsonInt(record, "vipLevel"));
        // Two digits overlap by 3 points from 21; one sits at 23.
        float x = digits.size() > 1 ? 21 : 23;
        for (const std::string& name : digits) {
            engine::Sprite* digit = engine::Sprite::createWithSpriteFrameName(name);
            // A missing digit picture is skipped without moving x, so the remaining digits close
            // up.
            if (!digit) continue;
            digit->setAnchorPoint(engine::Point(0, 0.5f));
            digit->setPosition(x, header->getContentSize().height / 2);
            header->addChild(digit);
            x += digit->getContentSize().width - 3;
        }
    }

    int i = 0;
    for (const Json::Value& line : lines) {
        const std::string text = std::to_string(i + 1) + ". " + jsonToString(line);
        if (engine::LabelTTF* label = engine::LabelTTF::create(text, "Thonburi", 11)) {
            label->setAnchorPoint(engine::Point(0, 1));
            // The label hangs from its top edge. At height 78 the first line starts at 70 and the
            // second at 53.
            label->setPosition(3, height - 8 - kLineHeight * static_cast<float>(i));
            addChild(label);
        }
        // Counts even when a label could not be created, so numbers and places stay tied to the
        // record's order.
        ++i;
    }
    return true;
}
