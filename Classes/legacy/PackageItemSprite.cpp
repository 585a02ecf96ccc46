/*
 * Builds one row of the equipment list and answers its taps. create runs initRow, which stores the
 * record, adds the two buttons and the picture, and then lets addTexts fill in the labels from the
 * stored copy. The buttons and the picture all report to equipInfoLayer, which tells them apart by
 * button id alone. A tap either opens the equipment popup on the owning PackageLayer or starts a
 * sale; the reply to a sale goes to that owner, not to the row.
 */
#include "legacy/PackageItemSprite.h"

#include <cstdio>

#include "MainMenuLayer.h"
#include "base/EquipRecords.h"
#include "base/GuideNotices.h"
#include "base/JsonRead.h"
#include "engine/base/Values.h"
#include "engine/director/Director.h"
#include "engine/labels/LabelTTF.h"
#include "engine/sprites/Sprite.h"
#include "legacy/PackageLayer.h"
#include "pack/EquipmentInfo.h"
#include "pack/MsgButton.h"
#include "pack/SellWarnDialog.h"
#include "socket/GameCommand.h"
#include "ui/ScreenParts.h"

using engine::Point;

namespace {
constexpr float kSqueeze = 0.7f;
constexpr int kAskAboveQuality = 4;
const Point kLeftMiddle(0, 0.5f);

// A row button: the green frames squeezed, its caption kept, clipped to the list.
void asRowButton(BaseButton* b, const engine::Size& win) {
    if (!b) return;
    ScreenParts::squeezeX(b, kSqueeze);
    b->setTouchPriority(BaseButton::kDefaultTouchPriority);
    // The rectangle shares its 299 by 295 size and its lower edge, 160 below the window's middle,
    // with the equipment table in PackageLayer, so a change to one needs the other.
    b->setTouchRect(engine::Rect(win.width / 2 - 143, win.height / 2 - 160, 299, 295));
    b->setXYTouch(25, 25);
}
} // namespace

PackageItemSprite* PackageItemSprite::create(const Json::Value& record, PackageLayer* owner) {
    auto* row = new PackageItemSprite();
    // initRow can fail only before children are added, so the row is deleted directly. A finished
    // row goes to the autorelease pool, and the caller must add it to a parent to keep it.
    if (!row->initRow(record, owner)) {
        delete row;
        return nullptr;
    }
    row->autorelease();
    return row;
}

std::string PackageItemSprite::attributeText(int type, int value) {
    if (type < 1 || type > 7) return std::string();
    return EquipRecords::listAttributeName(type) + "+" + std::to_string(value);
}

bool PackageItemSprite::initRow(const Json::Value& record, PackageLayer* owner) {
    if (!initWithFile(kImage, engine::Rect(), engine::Rect())) return false;
    setPreferredSize(engine::Size(280, 65));
    // addTexts and later taps read m_record, so it is filled before either. The owner is a plain
    // pointer and must outlive the row.
    m_record = record;
    m_owner = owner;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const float w = getContentSize().width;
    const float h = getContentSize().height;

    m_infoBtn = ScreenParts::button(nullptr, "0008_0060.png", "0008_0061.png", Point(), this,
                                    event_selector(PackageItemSprite::equipInfoLayer), kInfoId, ScreenParts::tr("强化"), 13);
    asRowButton(m_infoBtn, win);
    if (m_infoBtn) {
        // The box is taken after the squeeze: with a centred anchor and a box 60 wide, x is 280 -
        // 30 + 3 = 253, so the right edge overhangs the row by 3.
        const engine::Rect box = m_infoBtn->boundingBox();
        m_infoBtn->setPosition(w - box.size.width / 2 + 3, h - box.size.height / 2 - 7);
        addChild(m_infoBtn, 1);
    }
    m_sellBtn = MsgButton::create("0008_0060.png", "0008_0061.png", true, record);
    if (m_sellBtn) {
        m_sellBtn->setID(kSellId);
        m_sellBtn->setBtnName(ScreenParts::tr("出售"), ScreenParts::kFont, 13);
        m_sellBtn->setTouchEvent(this, event_selector(PackageItemSprite::equipInfoLayer));
        asRowButton(m_sellBtn, win);
        // The sell button lines up under the info button; without that one it falls back to 30
        // points from the right edge.
        const float infoX = m_infoBtn ? m_infoBtn->getPositionX() : w - 30;
        const float infoH = m_infoBtn ? m_infoBtn->boundingBox().size.height : 0;
        m_sellBtn->setPosition(infoX, infoH / 2 + 4);
        // A piece worn by a general keeps its sell button in view, but the button takes no touch.
        if (!jsonString(record, "generalName").empty()) m_sellBtn->setIsTouch(false);
        addChild(m_sellBtn, 1);
    }

    m_picture = ScreenParts::qualityButton(nullptr, EquipRecords::equipButtonImage(jsonString(record, "pic")),
                                           jsonInt(record, "quality"), Point());
    if (m_picture) {
        const engine::Size s = m_picture->getContentSize();
        m_picture->setID(kInfoId);
        m_picture->setXYTouch(25, 25);
        m_picture->setTouchEvent(this, event_selector(PackageItemSprite::equipInfoLayer));
        m_picture->setPosition(s.width / 2 + 15, h / 2);
        addChild(m_picture, 1);
        // Only a record with chip 1 gets the count: goodsnum 3 and fnum 10 read "3/10".
        if (jsonInt(record, "chip") == 1) {
            char count[32];
            std::snprintf(count, sizeof count, "%u/%u", static_cast<unsigned>(jsonInt(record, "goodsnum")),
                          static_cast<unsigned>(jsonInt(record, "fnum")));
            if (engine::LabelTTF* l = engine::LabelTTF::create(count, "Helvetica", 11)) {
                l->setAnchorPoint(Point(0.5f, 0));
                l->setPosition(s.width / 2, 2);
                m_picture->addChild(l, 2);
            }
        }
        if (jsonInt(record, "formal") == 0) {
            if (engine::Sprite* badge = ScreenParts::frameSprite(this, "0002_0020.png", Point(0, s.height), 2))
                badge->setAnchorPoint(Point(0, 1));
        }
    }
    addTexts();
    return true;
}

void PackageItemSprite::addTexts() {
    const float w = getContentSize().width;
    const float h = getContentSize().height;
    engine::LabelTTF* attribute = ScreenParts::label(
        this, attributeText(jsonInt(m_record, "equiptype"), jsonInt(m_record, "attribute")), 13, Point(60, h / 2),
        engine::colors::white, kLeftMiddle);
    const float attributeH = attribute ? attribute->getContentSize().height : 13;
    engine::LabelTTF* name = ScreenParts::label(this, jsonString(m_record, "name"), 12, Point(60, h / 2),
                                                engine::colors::white, kLeftMiddle);
    // Half the sum of both heights makes the labels meet without overlapping: in the 65 high row,
    // an attribute 15 high and a name 14 high put the name at 32.5 + 14.5 = 47.
    if (name) name->setPositionY(h / 2 + (name->getContentSize().height + attributeH) / 2);
    const float nameY = name ? name->getPositionY() : h / 2 + attributeH;
    engine::LabelTTF* lv = ScreenParts::label(this, "LV:", 13, Point(w / 2 + 25, nameY), engine::colors::white, kLeftMiddle);
    ScreenParts::label(this, std::to_string(jsonInt(m_record, "level")), 13,
                       Point(lv ? lv->boundingBox().getMaxX() : w / 2 + 40, nameY), engine::colors::yellow, kLeftMiddle);

    const std::string wearer = jsonString(m_record, "generalName");
    const int price = jsonInt(m_record, "salePrice");
    // The line below the attribute has one use at a time: the wearer wins over the price, and a
    // price of 0 leaves it empty.
    if (!wearer.empty()) {
        engine::LabelTTF* worn = ScreenParts::label(this, ScreenParts::tr("装备于") + wearer, 12, Point(60, 0),
                                                    engine::colors::blue, kLeftMiddle);
        if (worn) worn->setPositionY(h / 2 - (attributeH + worn->getContentSize().height) / 2);
    } else if (price != 0) {
        engine::Sprite* coin = ScreenParts::frameSprite(this, "0000_0114.png", Point(60, 0));
        // The price is placed from the coin's right edge, so without the coin it is left out too.
        if (!coin) return;
        coin->setAnchorPoint(kLeftMiddle);
        coin->setPositionY(h / 2 - (attributeH + coin->getContentSize().height) / 2 - 3);
        ScreenParts::label(this, ":" + std::to_string(price), 13,
                           Point(coin->boundingBox().getMaxX(), coin->getPositionY()), engine::colors::white, kLeftMiddle);
    }
}

void PackageItemSprite::equipInfoLayer(engine::Ref* sender, unsigned int) {
    auto* button = dynamic_cast<BaseButton*>(sender);
    if (!button || !m_owner) return;
    GuideNotices::postWhileGuiding();
    if (button->getID() == kInfoId) {
        EquipmentInfo* popup = EquipmentInfo::create(0);
        if (!popup) return;
        popup->setViewValue(m_record);
        popup->setEquipType(m_owner->getType());
        m_owner->addChild(popup, 1, PackageLayer::kPopupTag);
        return;
    }
    const std::string id = GameCommand::unsignedArg(jsonInt(m_record, "id"));
    // The test is strict: a quality 4 piece is sold at once, while a quality 5 piece goes to the
    // dialog with its id and no sale is sent from here.
    if (jsonInt(m_record, "quality") > kAskAboveQuality) {
        engine::Array* ids = engine::Array::create();
        ids->addObject(engine::String::create(id));
        if (SellWarnDialog* dialog = SellWarnDialog::create(ids)) MainMenuLayer::addLayer(dialog, false);
        return;
    }
    GameCommand::send(PackageLayer::kSellMsg, {id});
}
