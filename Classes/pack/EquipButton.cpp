/*
 * Turns an equipment record into the labels, frame and badges of a picture button. create loads
 * just the picture; setEquipInfo adds the rest and may be called again for another record, because
 * it first removes the name, wearer and mark node of the call before. The two labels hang below
 * the button's bottom edge, at negative y, while the marks lie within its content size.
 */
#include "pack/EquipButton.h"

#include <cstdio>

#include "base/JsonRead.h"
#include "engine/labels/LabelTTF.h"
#include "engine/sprites/Sprite.h"
#include "ui/Quality.h"
#include "ui/ScreenParts.h"

using engine::Point;

EquipButton* EquipButton::create(const char* image, bool frameFlag) {
    auto* b = new EquipButton();
    if (!b->initWithTarget(image, frameFlag)) {
        delete b;
        return nullptr;
    }
    b->autorelease();
    return b;
}

EquipButton::~EquipButton() = default;

void EquipButton::setEquipInfo(const Json::Value& record) {
    m_record = record;
    const engine::Size s = getContentSize();
    // On the first call the pointers are null and nothing is removed. Later the old children must
    // go before the pointers are overwritten, or they would stay drawn under the new ones.
    for (engine::Node* old : {static_cast<engine::Node*>(m_name), static_cast<engine::Node*>(m_wearer), m_marks}) {
        if (old) removeChild(old, true);
    }
    const int quality = jsonInt(record, "quality");
    const engine::Color3B color = quality >= 2 && quality <= 7 ? qualityColor(quality) : engine::colors::white;

    m_name = engine::LabelTTF::create(jsonString(record, "name"), "Helvetica", 10, engine::Size(s.width + 12, 10),
                                      engine::TextHAlignment::Center);
    if (m_name) {
        m_name->setColor(color);
        m_name->setAnchorPoint(Point(0.5f, 1));
        m_name->setPosition(s.width / 2, -2);
        addChild(m_name, 2);
    }
    m_wearer = engine::LabelTTF::create(jsonString(record, "generalName"), "Helvetica", 11);
    if (m_wearer) {
        m_wearer->setAnchorPoint(Point(0.5f, 1));
        // Below a name label 10 high the wearer's top is at -2 - 10 = -12, which is also where the
        // fallback puts it without a name label.
        m_wearer->setPosition(s.width / 2, -2 - (m_name ? m_name->getContentSize().height : 10));
        addChild(m_wearer, 2);
    }
    if (engine::Sprite* frame = engine::Sprite::createWithSpriteFrameName(qualityFrameName(quality))) setTopImg(frame);

    // The count and badges share this parent, so removing one node clears them on the next call.
    m_marks = engine::Node::create();
    addChild(m_marks, 2);
    if (jsonInt(record, "chip") == 1) {
        char count[32];
        std::snprintf(count, sizeof count, "%u/%u", static_cast<unsigned>(jsonInt(record, "goodsnum")),
                      static_cast<unsigned>(jsonInt(record, "fnum")));
        ScreenParts::label(m_marks, count, 11, Point(s.width / 2, 2), engine::colors::white, Point(0.5f, 0));
        if (engine::Sprite* badge = ScreenParts::frameSprite(m_marks, "0002_0019.png", Point(s.width, s.height)))
            badge->setAnchorPoint(Point(1, 1));
    }
    if (jsonInt(record, "formal") == 0) {
        if (engine::Sprite* badge = ScreenParts::frameSprite(m_marks, "0002_0020.png", Point(0, s.height)))
            badge->setAnchorPoint(Point(0, 1));
    }
}
