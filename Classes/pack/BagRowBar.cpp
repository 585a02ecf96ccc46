/*
 * Provides the frame and the shared parts from which bag rows are assembled. A row class goes
 * through createRow, which calls initRow to size the frame and fix m_centre; the add methods then
 * place their parts from that point. They must therefore run after initRow has succeeded.
 */
#include "pack/BagRowBar.h"

#include <cstdio>

#include "base/RecordDict.h"
#include "engine/base/Log.h"
#include "engine/base/Values.h"
#include "engine/director/Director.h"
#include "engine/labels/LabelTTF.h"
#include "engine/sprites/Sprite.h"
#include "ui/BaseButton.h"
#include "ui/Quality.h"
#include "ui/ScreenParts.h"

using engine::Point;

namespace {
// Only qualities 2 to 7 have a colour of their own here; 1 or 8, for instance, gives white.
engine::Color3B nameColor(int quality) {
    return quality >= 2 && quality <= 7 ? qualityColor(quality) : engine::colors::white;
}
} // namespace

bool BagRowBar::initRow(float heightScale) {
    if (!initWithFile(kImage, engine::Rect(), engine::Rect())) return false;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    setPreferredSize(engine::Size(0.88f * win.width, heightScale * getOriginalSize().height));
    setAnchorPoint(Point(0, 0));
    // Taken after setPreferredSize, since the content size follows the stretched frame and not the
    // picture's original size.
    m_centre = Point(getContentSize().width / 2, getContentSize().height / 2);
    return true;
}

BaseButton* BagRowBar::addPicture(const std::string& file, int quality, const Point& offset) {
    return ScreenParts::qualityButton(this, file, quality, Point(m_centre.x + offset.x, m_centre.y + offset.y));
}

// A null picture skips only the two labels attached to it; the badge belongs to the row and is
// still added.
void BagRowBar::addItemMarks(BaseButton* picture, const engine::Dictionary* row) {
    if (picture) {
        const engine::Size ps = picture->getContentSize();
        if (RecordDict::number(row, "chip") == 1) {
            // Two ints of up to 11 characters, the slash and the terminator need 24 bytes, so 32
            // is enough. A "goodsnum" of 3 and "fnum" of 10 read "3/10".
            char count[32];
            std::snprintf(count, sizeof count, "%d/%d", RecordDict::number(row, "goodsnum"),
                          RecordDict::number(row, "fnum"));
            ScreenParts::label(picture, count, 12, Point(ps.width / 2, 0), engine::colors::white, Point(0.5f, 0), 2);
        }
        // Same point as the count, but anchored by its top edge, so the two texts meet at the
        // picture's bottom without overlapping.
        ScreenParts::label(picture, RecordDict::text(row, "generalName"), 10, Point(ps.width / 2, 0),
                           engine::colors::yellow, Point(0.5f, 1), 2);
    }
    if (RecordDict::number(row, "formal") == 0) {
        if (engine::Sprite* badge = ScreenParts::frameSprite(this, "0002_0020.png", Point(0, getContentSize().height)))
            badge->setAnchorPoint(Point(0, 1));
    }
}

// Each label is anchored at its left edge, so names and levels line up from row to row whatever
// their length. The name has 105 units before "LV:" begins.
void BagRowBar::addNameLine(const engine::Dictionary* row) {
    const float y = m_centre.y + 20;
    ScreenParts::label(this, RecordDict::text(row, "name"), 12, Point(m_centre.x - 85, y),
                       nameColor(RecordDict::number(row, "quality")), Point(0, 0.5f));
    ScreenParts::label(this, "LV:", 12, Point(m_centre.x + 20, y), engine::Color3B{0, 255, 255}, Point(0, 0.5f));
    ScreenParts::label(this, RecordDict::text(row, "level"), 12, Point(m_centre.x + 40, y),
                       engine::Color3B{241, 255, 0}, Point(0, 0.5f));
}
