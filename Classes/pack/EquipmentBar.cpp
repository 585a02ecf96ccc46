/*
 * Fills one list row and answers its two buttons. The row dictionary supplies what is drawn, while
 * the JSON record is kept for the popup. Both buttons report to pressBtn, which tells them apart
 * by id: the strengthen button posts the item's id as a notification, and the picture opens an
 * EquipmentInfo on the running scene.
 */
#include "pack/EquipmentBar.h"

#include "base/JsonRead.h"
#include "engine/base/Log.h"
#include "engine/base/Values.h"
#include "engine/director/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/labels/LabelTTF.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/sprites/Sprite.h"
#include "base/EquipRecords.h"
#include "base/RecordDict.h"
#include "pack/EquipmentInfo.h"
#include "ui/BaseButton.h"
#include "ui/ScreenParts.h"

using engine::Point;

namespace {
constexpr engine::Color3B kValueYellow{241, 255, 0};
constexpr engine::Color3B kNextValue{255, 0, 255};
} // namespace

EquipmentBar* EquipmentBar::create() { return createRow<EquipmentBar>(1.4f); }

void EquipmentBar::showInfo(const engine::Dictionary* row, const Json::Value& record) {
    m_itemId = RecordDict::number(row, "id");
    // m_itemId must be set before this comparison. A record of another item, or one that is not an
    // object, is replaced by a null value, so the popup cannot show the wrong item.
    m_hasRecord = record.isObject() && jsonInt(record, "id") == m_itemId;
    m_record = m_hasRecord ? record : Json::Value();
    const float rx = m_centre.x;
    const float ry = m_centre.y;

    m_picture = addPicture(EquipRecords::equipButtonImage(RecordDict::text(row, "pic")),
                           RecordDict::number(row, "quality"), Point(-115, 5));
    if (m_picture) {
        m_picture->setID(kPictureId);
        m_picture->setTouchEvent(this, event_selector(EquipmentBar::pressBtn));
    }
    addItemMarks(m_picture, row);
    addNameLine(row);

    const int attribute = RecordDict::number(row, "attribute");
    ScreenParts::label(this, EquipRecords::listAttributeName(RecordDict::number(row, "equiptype")), 12,
                       Point(rx - 85, ry), engine::colors::white, Point(0, 0.5f));
    ScreenParts::label(this, "+" + std::to_string(attribute), 10, Point(rx + 5, ry), kValueYellow, Point(1, 0.5f));
    if (engine::Sprite* arrow = ScreenParts::frameSprite(this, "0033_0006.png", Point(rx + 15, ry)))
        arrow->setRotation(90);
    // With attribute 40 and upgrade 5 the row reads "+40", arrow, "+45". The first number ends at
    // rx + 5 and the second starts at rx + 25, so longer numbers grow away from the arrow at rx +
    // 15.
    ScreenParts::label(this, "+" + std::to_string(attribute + RecordDict::number(row, "upgrade")), 10,
                       Point(rx + 25, ry), kNextValue, Point(0, 0.5f));

    ScreenParts::label(this, ScreenParts::tr("强化费用:"), 12, Point(rx - 85, ry - 20), engine::colors::white,
                       Point(0, 0.5f));
    ScreenParts::frameSprite(this, "0000_0114.png", Point(rx - 20, ry - 22));
    ScreenParts::label(this, RecordDict::text(row, "coppercost"), 12, Point(rx - 10, ry - 20), engine::colors::white,
                       Point(0, 0.5f));

    const engine::Size win = engine::Director::getInstance()->getWinSize();
    m_upgrade = ScreenParts::button(this, "0014_0042.png", "0014_0041.png", Point(rx + 105, ry), this,
                                    event_selector(EquipmentBar::pressBtn), kUpgradeId);
    if (m_upgrade) {
        m_upgrade->setXYTouch(25, 25);
        // Measured from the window's middle, not from the row: a 320 x 480 window gives origin
        // (20, 110).
        m_upgrade->setTouchRect(engine::Rect(win.width / 2 - 140, win.height / 2 - 130, 299, 275));
    }
}

void EquipmentBar::pressBtn(engine::Ref* sender, unsigned int) {
    auto* button = dynamic_cast<BaseButton*>(sender);
    if (!button) return;
    // Handled before the record check, since strengthening needs just the id from the row.
    if (button->getID() == kUpgradeId) {
        engine::NotificationCenter::getInstance()->postNotification(
            kUpgradeMsg, engine::String::create(std::to_string(m_itemId)));
        return;
    }
    if (!m_hasRecord) {
        engine::log("EquipmentBar: item %d is not in the list", m_itemId);
        return;
    }
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    // Kind 1 keeps the popup from requesting the list itself when it closes; that is done for kind
    // 0.
    EquipmentInfo* info = EquipmentInfo::create(1);
    if (!info || !scene) return;
    info->setViewValue(m_record);
    info->setTag(EquipmentInfo::kTag);
    scene->addChild(info);
}
