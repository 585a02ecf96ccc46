/*
 * Fills one row of the sale list from a general's record. The pictures and texts are placed around
 * m_centre, and the check box comes last, set up from the ids already ticked so that a rebuilt row
 * shows the current selection. Presses on the box go to the target given by the caller, which owns
 * the list of ticks.
 */
#include "general/GeneralSellBar.h"

#include "base/GeneralRecords.h"
#include "base/RecordDict.h"
#include "engine/base/Values.h"
#include "engine/director/Director.h"
#include "engine/platform/NotificationCenter.h"
#include "ui/BaseButton.h"
#include "ui/MultipleButton.h"
#include "ui/Quality.h"
#include "ui/ScreenParts.h"

using engine::Point;

namespace {
const Point kLeftMiddle(0, 0.5f);
}

GeneralSellBar* GeneralSellBar::create() { return createRow<GeneralSellBar>(1.2f); }

void GeneralSellBar::showInfo(const engine::Dictionary* row, const std::vector<int>& ticked, engine::Ref* target,
                              engine::SEL_EventHandler member) {
    const Point c = m_centre;
    const int quality = RecordDict::number(row, "quality");
    BaseButton* portrait = addPicture(GeneralRecords::portraitButtonImage(RecordDict::text(row, "pic")), quality,
                                      Point(-110, 0));
    if (portrait) portrait->setTouchPriority(0);
    // Only qualities 2 to 7 have a colour here: 3 gets qualityColor(3), while 1 or 8 is written in
    // white.
    ScreenParts::label(this, RecordDict::text(row, "generalname"), 12, Point(c.x - 85, c.y + 14),
                       quality >= 2 && quality <= 7 ? qualityColor(quality) : engine::colors::white, kLeftMiddle);
    ScreenParts::frameSprite(this, "0000_0106.png", Point(c.x + 5, c.y + 14));
    ScreenParts::label(this, ":" + RecordDict::text(row, "generallevel"), 12, Point(c.x + 15, c.y + 14),
                       engine::Color3B{247, 224, 122}, kLeftMiddle);
    ScreenParts::label(this, ScreenParts::tr("售价:"), 14, Point(c.x - 85, c.y - 12), engine::colors::white,
                       kLeftMiddle);
    ScreenParts::frameSprite(this, "0000_0114.png", Point(c.x - 43, c.y - 12));
    ScreenParts::label(this, RecordDict::text(row, "coin"), 12, Point(c.x - 28, c.y - 12), engine::colors::yellow,
                       kLeftMiddle);

    const engine::Size win = engine::Director::getInstance()->getWinSize();
    // The rectangle has the same origin and size as the table in GeneralSellLayer, 299 by 300 from
    // (-140, -135) off the window's centre. Moving or resizing that table means changing it here
    // too.
    m_box = MultipleButton::createRowBox(RecordDict::number(row, "generalid"), ticked, kMaxTicks,
                                         engine::Rect(win.width / 2 - 140, win.height / 2 - 135, 299, 300));
    // Without a box the row still shows the general and the price, but it cannot be ticked and
    // posts no count.
    if (!m_box) return;
    // Most of the row ticks it.
    m_box->expansionTouchRect(-150, -25, 160, 40);
    m_box->setPosition(c.x + 100, c.y);
    m_box->setTouchEvent(target, member);
    addChild(m_box);
    // Posted for each row built with a box, with the number of ticks as text: three ticked ids
    // give "3".
    engine::NotificationCenter::getInstance()->postNotification(
        MultipleButton::kCountMsg, engine::String::create(std::to_string(ticked.size())));
}
