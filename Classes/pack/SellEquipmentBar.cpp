/*
 * Lays out one row of the sale list around the row centre: picture and marks, name line,
 * attribute, then a price or a refusal, and last the check box. Whether the item is worn is
 * decided once and steers both the text and the box. The box receives the ids ticked so far, so a
 * row built again while scrolling can show its tick.
 */
#include "pack/SellEquipmentBar.h"

#include "base/EquipRecords.h"
#include "base/RecordDict.h"
#include "engine/base/Values.h"
#include "engine/director/Director.h"
#include "engine/platform/NotificationCenter.h"
#include "ui/BaseButton.h"
#include "ui/MultipleButton.h"
#include "ui/ScreenParts.h"

using engine::Point;

SellEquipmentBar* SellEquipmentBar::create() { return createRow<SellEquipmentBar>(1.4f); }

void SellEquipmentBar::showInfo(const engine::Dictionary* row, const std::vector<int>& selection, engine::Ref* target,
                                engine::SEL_EventHandler callback) {
    const float rx = m_centre.x;
    const float ry = m_centre.y;
    BaseButton* picture = addPicture(EquipRecords::equipButtonImage(RecordDict::text(row, "pic")),
                                     RecordDict::number(row, "quality"), Point(-115, 0));
    if (picture) picture->setTouchPriority(0);
    addItemMarks(picture, row);
    addNameLine(row);
    ScreenParts::label(this, EquipRecords::listAttributeName(RecordDict::number(row, "equiptype")), 12,
                       Point(rx - 85, ry), engine::colors::white, Point(0, 0.5f));
    ScreenParts::label(this, "+" + RecordDict::text(row, "attribute"), 12, Point(rx + 10, ry),
                       engine::Color3B{241, 255, 0}, Point(1, 0.5f));

    // A non-empty generalName is what marks an item as worn.
    const bool worn = !RecordDict::text(row, "generalName").empty();
    if (worn) {
        ScreenParts::label(this, ScreenParts::tr("已装备物品不可以出售"), 12, Point(rx - 85, ry - 20), engine::colors::red,
                           Point(0, 0.5f));
    } else {
        ScreenParts::label(this, ScreenParts::tr("出售费用:"), 12, Point(rx - 85, ry - 20), engine::colors::white,
                           Point(0, 0.5f));
        ScreenParts::frameSprite(this, "0000_0114.png", Point(rx - 20, ry - 22));
        ScreenParts::label(this, RecordDict::text(row, "salePrice"), 12, Point(rx - 10, ry - 20), engine::colors::white,
                           Point(0, 0.5f));
    }

    const engine::Size win = engine::Director::getInstance()->getWinSize();
    // The rectangle has the place and size of the sale layer's table: 299 by 285, starting 140
    // left of and 140 below the window centre. The two must be changed together.
    m_box = MultipleButton::createRowBox(RecordDict::number(row, "id"), selection, kMaxTicks,
                                         engine::Rect(win.width / 2 - 140, win.height / 2 - 140, 299, 285));
    // Without a box the row keeps its texts but cannot be ticked, and no count is posted.
    if (!m_box) return;
    // Most of the row ticks it.
    m_box->expansionTouchRect(-150, -25, 160, 40);
    m_box->setPosition(rx + 120, ry);
    const int count = static_cast<int>(selection.size());
    m_box->setTouchEvent(target, callback);
    if (worn) m_box->setIsTouch(false);
    addChild(m_box);
    // Building a row changes no tick; it repeats the current number as text, so three selected ids
    // post "3".
    engine::NotificationCenter::getInstance()->postNotification(MultipleButton::kCountMsg,
                                                                engine::String::create(std::to_string(count)));
}
