/*
 * Builds one row of the guidebook list: for each record a card with an inner frame, a frame chosen
 * by type, a portrait button and the name below. The row takes a slice of the full record list and
 * stops at its end. A pressed portrait sends its general's id; the reply is not handled here but
 * by the page that owns the list.
 */
#include "user/GeneralDicSprite.h"

#include "base/JsonRead.h"
#include "base/ServerImage.h"
#include "engine/director/Director.h"
#include "engine/labels/LabelTTF.h"
#include "socket/GameCommand.h"
#include "user/DicBtn.h"

using engine::Point;

namespace {
// The record's "pic" value takes the place of %s.
constexpr const char* kPictureFormat = "WJ/ZD/zs_%s.jpg";
}

const char* GeneralDicSprite::kindFrame(int type) {
    switch (type) {
    case 2: return "0022_0017.png";
    case 3: return "0022_0019.png";
    case 4: return "0022_0018.png";
    // Type 1 and unknown types share this frame.
    default: return "0022_0020.png";
    }
}

GeneralDicSprite* GeneralDicSprite::create(const Json::Value& records, int first, int count) {
    auto* row = new GeneralDicSprite();
    if (!row->initWithRecords(records, first, count)) {
        delete row;
        return nullptr;
    }
    row->autorelease();
    return row;
}

bool GeneralDicSprite::initWithRecords(const Json::Value& records, int first, int count) {
    if (!engine::Sprite::init()) return false;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const int n = records.isArray() ? static_cast<int>(records.size()) : 0;
    // Both limits count: with first 8, count 4 and 9 records, only record 8 is drawn.
    for (int i = 0; i < count && first + i < n; ++i) {
        const Json::Value& r = jsonItem(records, static_cast<Json::ArrayIndex>(first + i));
        m_card = engine::Sprite::create("MainView/0022_0014.png");
        // The position depends on i, so a card that fails leaves a gap and the others keep their
        // places. The node members are overwritten in each round and end up describing the last
        // card built.
        if (!m_card) continue;
        m_card->setAnchorPoint(Point(0, 0));
        m_card->setPosition(kCardPitch * static_cast<float>(i) + 2, 15);
        addChild(m_card);
        const engine::Size cs = m_card->getContentSize();
        m_innerFrame = engine::Sprite::createWithSpriteFrameName("0022_0015.png");
        if (m_innerFrame) {
            m_innerFrame->setAnchorPoint(Point(0, 0));
            m_innerFrame->setPosition(-3, 0);
            m_card->addChild(m_innerFrame, 1);
        }
        m_kindFrame = engine::Sprite::createWithSpriteFrameName(kindFrame(jsonInt(r, "type")));
        if (m_kindFrame) {
            m_kindFrame->setAnchorPoint(Point(0, 0));
            m_kindFrame->setPosition(-3, 0);
            m_card->addChild(m_kindFrame, 1);
        }
        // A missing or unsafe portrait leaves the card without a button.
        const std::string picture = ServerImage::path(kPictureFormat, jsonString(r, "pic"));
        m_portrait = picture.empty() ? nullptr : DicBtn::create(picture.c_str(), false, jsonInt(r, "light"));
        if (m_portrait) {
            m_portrait->setPosition(cs.width / 2, cs.height / 2);
            // The button carries the general's id, which clickBtn reads back; one handler thus
            // serves every card.
            m_portrait->setID(jsonInt(r, "gmId"));
            m_portrait->setTouchEvent(this, event_selector(GeneralDicSprite::clickBtn));
            // Starts at the list's lower left corner and has its height of 270, so presses are
            // confined to the visible part of the list. It must follow if the list in
            // GeneralDicLayer is moved.
            m_portrait->setTouchRect(engine::Rect(win.width / 2 - 125, win.height / 2 - 142, 299, 270));
            m_card->addChild(m_portrait);
        }
        engine::LabelTTF* name = engine::LabelTTF::create(jsonString(r, "name"), "Helvetica-Bold", 14);
        if (name) {
            name->setColor(engine::Color3B(0, 0, 0));
            // The name is a child of the row, not of the card, so the card's position is added in;
            // its centre lies at y 15 - 7 = 8.
            name->setPosition(m_card->getPositionX() + cs.width / 2, m_card->getPositionY() - 7);
            addChild(name);
        }
        m_name = name;
    }
    return true;
}

void GeneralDicSprite::clickBtn(engine::Ref* sender, unsigned int) {
    auto* button = dynamic_cast<BaseButton*>(sender);
    if (!button) return;
    // The id travels as text, so 57 is sent as "57".
    GameCommand::send(kGeneralMsg, {std::to_string(button->getID())});
}
