/*
 * Fills one row of the equipment list from a record: picture, choice button, name, level,
 * attribute and level limit. create makes only the empty bar, and addEquipmentListInfo then adds
 * the children, so it is meant to run once per row. A press on the choice button goes straight to
 * the caller's target with the equipment's id on the button.
 */
#include "general/EquipmentListBar.h"

#include "base/EquipRecords.h"
#include "base/RecordDict.h"
#include "engine/base/Values.h"
#include "engine/director/Director.h"
#include "engine/labels/LabelTTF.h"
#include "ui/BaseButton.h"
#include "ui/Quality.h"
#include "ui/RadioButton.h"
#include "ui/RadioGroup.h"
#include "ui/ScreenParts.h"
#include "ui/VariableLabelTTF.h"

using engine::Point;

namespace {
const Point kLeftMiddle(0, 0.5f);
const engine::Color3B kLimitColour{127, 214, 255};
} // namespace

EquipmentListBar* EquipmentListBar::create() {
    auto* row = new EquipmentListBar();
    if (!row->initWithFile(kImage)) {
        delete row;
        return nullptr;
    }
    row->autorelease();
    return row;
}

void EquipmentListBar::addEquipmentListInfo(int selectedId, const engine::Dictionary* row, engine::Ref* target,
                                            engine::SEL_EventHandler member) {
    // Without a record the bar stays empty.
    if (!row) return;
    const engine::Size size = getContentSize();
    // Children are placed from the bar's centre in its own coordinates, while the touch area below
    // is worked out from the window size.
    const Point c(size.width / 2, size.height / 2);
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    // The list's area: rows scrolled out of it take no touch.
    const engine::Rect listArea(win.width / 2 - 155.375f, win.height / 2 - 160, 299, 310);
    const int quality = RecordDict::number(row, "quality");

    m_picture = ScreenParts::qualityButton(this, EquipRecords::equipButtonImage(RecordDict::text(row, "pic")), quality,
                                           Point(c.x - 115, c.y));
    if (m_picture) {
        // The picture carries the quality as its id, not the equipment's; that one is on the
        // choice button.
        m_picture->setID(quality);
        m_picture->setXYTouch(25, 25);
        m_picture->setTouchRect(listArea);
    }

    const int id = RecordDict::number(row, "equipId");
    m_choice = RadioButton::create("0008_0002.png", "0008_0001.png", true, RadioGroup::kEquipmentListLayer);
    if (m_choice) {
        m_choice->setID(id);
        m_choice->setXYTouch(25, 25);
        m_choice->setTouchRect(listArea);
        m_choice->expansionTouchRect(-150, -25, 150, 40);
        m_choice->setTouchEvent(target, member);
        m_choice->setPosition(c.x + 120, c.y);
        // Marks the row that was already chosen, so a rebuilt list shows the same selection.
        if (id == selectedId) m_choice->recoverBtnDisFrame();
        addChild(m_choice);
    }

    std::string name = RecordDict::text(row, "equipname");
    const std::string wearer = RecordDict::text(row, "generalName");
    // Worn equipment gets its wearer's name in brackets; with no wearer the name stands alone.
    if (!wearer.empty()) name += "(" + wearer + ")";
    ScreenParts::label(this, name, 13, Point(c.x - 85, c.y + 18), qualityColor(quality), kLeftMiddle);
    engine::LabelTTF* lv = ScreenParts::label(this, "LV:", 13, Point(c.x + 65, c.y + 18), engine::colors::white,
                                              kLeftMiddle);
    // Placed after the width of "LV:", so the number follows it directly.
    ScreenParts::label(this, RecordDict::text(row, "equiplevel"), 13,
                       Point(c.x + 65 + (lv ? lv->getContentSize().width : 0), c.y + 18),
                       engine::Color3B{255, 222, 0}, kLeftMiddle);
    ScreenParts::label(this, RecordDict::text(row, "equipAttribute"), 13, Point(c.x - 85, c.y),
                       engine::colors::white, kLeftMiddle);
    // Three pieces form one line, so the limit's digits may vary in width without a position being
    // worked out here.
    if (VariableLabelTTF* limit = VariableLabelTTF::create()) {
        limit->addTTF(ScreenParts::tr("武将"), ScreenParts::kFont, 13, kLimitColour);
        limit->addTTF(RecordDict::text(row, "limitLv"), ScreenParts::kFont, 13, kLimitColour);
        limit->addTTF(ScreenParts::tr("级可穿戴"), ScreenParts::kFont, 13, kLimitColour);
        // Its left end, on the line's middle.
        limit->setPosition(c.x - 85, c.y - 26 - 13 / 2.0f);
        addChild(limit);
    }
}
