/*
 * Draws one leaderboard record as four labels in the colour of its rank, with a mark added for
 * month-card holders. Every position is an offset from the row's own centre, so init has to run
 * before showInfo reads the content size.
 */
#include "team/TopPlayerListBar.h"

#include "base/RecordDict.h"
#include "engine/labels/LabelTTF.h"
#include "engine/sprites/Sprite.h"
#include "ui/ScreenParts.h"

namespace {

engine::Color3B rankColour(int rank) {
    switch (rank) {
    case 1: return engine::Color3B(255, 0, 0);
    case 2: return engine::Color3B(255, 255, 0);
    case 3: return engine::Color3B(255, 127, 0);
    default: return engine::Color3B(0, 255, 0);
    }
}

} // namespace

bool TopPlayerListBar::init() { return initRow("MainView/0019_0000.png", "0019_0007.png"); }

void TopPlayerListBar::showInfo(engine::Dictionary* record) {
    if (!record) return;
    const float cx = getContentSize().width / 2, cy = getContentSize().height / 2;
    const engine::Color3B colour = rankColour(RecordDict::number(record, "rank"));
    const struct {
        const char* key;
        float dx;
    } columns[] = {{"rank", -107}, {"playerName", -36}, {"playerLevel", 45}, {"score", 116}};
    // The offsets stay within a few points of the column heads in TopPlayerListLayer (-107 under
    // -110, 45 under 41.25), so a column and its head have to be moved together.
    for (const auto& c : columns) {
        if (engine::LabelTTF* l = ScreenParts::label(this, RecordDict::text(record, c.key), 12,
                                                     engine::Point(cx + c.dx, cy)))
            l->setColor(colour);
    }
    if (RecordDict::number(record, "monthCardId") > 0)
        ScreenParts::place(this, engine::Sprite::createWithSpriteFrameName("0028_0016.png"),
                           engine::Point(cx + 73, cy + 3));
}
