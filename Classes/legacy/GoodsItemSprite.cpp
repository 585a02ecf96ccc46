/*
 * Builds one row of the bag from a JSON record and turns a press on its button into a use request.
 * initRow places each element from the one before it: the quality frame fixes the text column, the
 * name fixes the count and the count fixes the description. The prop's type travels as the
 * button's id, which btnCallback reads back to choose the message. The row keeps a plain pointer
 * to its owner, so the owner has to outlive it.
 */
#include "legacy/GoodsItemSprite.h"

#include "base/EquipRecords.h"
#include "base/JsonRead.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/labels/LabelTTF.h"
#include "engine/sprites/Sprite.h"
#include "legacy/PackageLayer.h"
#include "socket/GameCommand.h"
#include "ui/BaseButton.h"
#include "ui/Quality.h"
#include "ui/ScreenParts.h"

using engine::Point;

namespace {
const Point kTopLeft(0, 1);
const Point kLeftMiddle(0, 0.5f);
} // namespace

GoodsItemSprite* GoodsItemSprite::create(PackageLayer* owner, const Json::Value& record) {
    auto* row = new GoodsItemSprite();
    if (!row->initRow(owner, record)) {
        delete row;
        return nullptr;
    }
    row->autorelease();
    return row;
}

bool GoodsItemSprite::initRow(PackageLayer* owner, const Json::Value& record) {
    if (!initWithFile(kImage, engine::Rect(), engine::Rect())) return false;
    engine::log("load goods");
    // The size must be set before w and h are read, since the whole layout is measured from them.
    setPreferredSize(engine::Size(280, 90));
    m_owner = owner;
    m_propId = jsonInt(record, "propId");
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const float w = getContentSize().width;
    const float h = getContentSize().height;

    // Stands in when the quality frame is missing. With h = 90 it spans x 10 to 50 and y 40 to 80,
    // so the text starts at x 57, with the name at y 75, the count at 60 and the top of the
    // description at 37.
    engine::Rect frameBox(10, h - 10 - 40, 40, 40);
    if (engine::Sprite* frame = ScreenParts::frameSprite(this, qualityFrameName(jsonInt(record, "qualityType")),
                                                         Point(10, h - 10), 1)) {
        frame->setAnchorPoint(kTopLeft);
        // Read after the anchor is set, because the anchor moves the box.
        frameBox = frame->boundingBox();
    }
    m_picture = EquipRecords::propSprite(jsonString(record, "image"));
    if (m_picture) {
        m_picture->setAnchorPoint(kTopLeft);
        m_picture->setPosition(10, h - 10);
        addChild(m_picture, 0);
    }
    const float textX = frameBox.getMaxX() + 7;
    engine::LabelTTF* name = ScreenParts::label(this, jsonString(record, "propName"), 12,
                                                Point(textX, frameBox.getMidY() + 15), engine::colors::yellow, kLeftMiddle);
    const float countY = (name ? name->getPositionY() : frameBox.getMidY() + 15) - 15;
    m_countLabel = ScreenParts::label(this, ScreenParts::fill("当前拥有: %d", {std::to_string(jsonInt(record, "count"))}),
                                      12, Point(textX, countY), engine::colors::white, kLeftMiddle);
    // Height 0 lets the description wrap to as many lines as it needs within the width.
    if (engine::LabelTTF* intro = engine::LabelTTF::create(jsonString(record, "intro"), ScreenParts::kFont, 11,
                                                           engine::Size(w - 20, 0), engine::TextHAlignment::Left)) {
        intro->setAnchorPoint(kTopLeft);
        intro->setPosition(10, countY - 23);
        addChild(intro, 1);
    }

    m_useBtn = ScreenParts::button(this, "0008_0060.png", "0008_0061.png", Point(w / 2 + 75, h / 2 + 25), this,
                                   event_selector(GoodsItemSprite::btnCallback), jsonInt(record, "propType"),
                                   ScreenParts::tr("使用"), 13, 1);
    if (m_useBtn) {
        ScreenParts::squeezeX(m_useBtn, 0.7f);
        // Computed from the window and not from the row, so every row gets the same rectangle. In
        // a window 480 high it runs from y 80 to 410.
        m_useBtn->setTouchRect(engine::Rect(0, win.height / 2 - 160, 300, 330));
        m_useBtn->expansionTouchRect(-10, -20, 20, 30);
        if (jsonInt(record, "useable") == 0) m_useBtn->setIsTouch(false);
    }
    return true;
}

void GoodsItemSprite::btnCallback(engine::Ref* sender, unsigned int) {
    auto* button = dynamic_cast<BaseButton*>(sender);
    if (!button) return;
    engine::log("点击使用");
    // The owner learns the prop id before the request leaves, so it is already set when the reply
    // is handled.
    if (m_owner) m_owner->setLastPropId(m_propId);
    const int id = button->getID() == PackageLayer::kBonusPropType ? PackageLayer::kUseBonusMsg : PackageLayer::kUseMsg;
    GameCommand::send(id, {GameCommand::unsignedArg(m_propId)});
}
