/*
 * Draws one reward band by nesting: the background picture holds the band picture and the reward
 * digits, and the band holds the rank range. The background comes first because its size becomes
 * the row's size and every later position is a fraction of it. Without that picture the row stays
 * empty.
 */
#include "team/TopPlayerListBar1.h"

#include <algorithm>
#include <vector>

#include "base/RecordDict.h"
#include "base/ServerImage.h"
#include "engine/base/Values.h"
#include "engine/labels/LabelAtlas.h"
#include "engine/sprites/Sprite.h"
#include "ui/ScreenParts.h"

namespace {

engine::LabelAtlas* smallDigits(const std::string& text) {
    return engine::LabelAtlas::create(text, "MainView/0026_0031.png", 7, 9, '0');
}

} // namespace

bool TopPlayerListBar1::init() { return initRow(nullptr, nullptr); }

// Lines the pieces up from left to right. Ranks 4 to 10 give five pieces: opening picture, "4",
// joining picture, "10", closing picture. With minRank and maxRank both 1 the middle two drop out
// and three remain.
engine::Node* TopPlayerListBar1::rankRange(engine::Dictionary* record) {
    std::vector<engine::Node*> pieces{engine::Sprite::createWithSpriteFrameName("0026_0033.png"),
                                      smallDigits(RecordDict::text(record, "minRank"))};
    if (RecordDict::number(record, "minRank") != RecordDict::number(record, "maxRank")) {
        pieces.push_back(engine::Sprite::createWithSpriteFrameName("0026_0034.png"));
        pieces.push_back(smallDigits(RecordDict::text(record, "maxRank")));
    }
    pieces.push_back(engine::Sprite::createWithSpriteFrameName("0026_0032.png"));

    engine::Node* row = engine::Node::create();
    float x = 0, height = 0;
    for (engine::Node* piece : pieces) {
        // A picture that could not be made is skipped and takes no width, so the rest close up.
        if (!piece) continue;
        const engine::Size size = piece->getContentSize();
        ScreenParts::place(row, piece, engine::Point(x, 0), engine::Point(0, 0));
        x += size.width;
        height = std::max(height, size.height);
    }
    // A plain node has no size of its own; the caller centres the row by its anchor, which works
    // only once the size is set.
    row->setContentSize(engine::Size(x, height));
    return row;
}

void TopPlayerListBar1::showInfo(engine::Dictionary* record) {
    if (!record || record->count() == 0) return;
    engine::Sprite* back = ScreenParts::place(this, engine::Sprite::create("MainView/0026_0029.png"),
                                              engine::Point(0, 0), engine::Point(0, 0));
    if (!back) return;
    const engine::Size size = back->getContentSize();
    setContentSize(size);
    const float w = size.width, h = size.height;

    engine::Sprite* band = ServerImage::sprite("MainView/%s.png", RecordDict::text(record, "backImage"));
    // The range is a child of the band, so it is built only when the band was placed.
    if (ScreenParts::place(back, band, engine::Point(0.2f * w, h / 2), engine::Point(0, 0.5f))) {
        ScreenParts::place(band, rankRange(record), engine::Point(band->getContentSize().width / 2, 5),
                           engine::Point(0.5f, 0));
    }
    engine::LabelAtlas* reward = ScreenParts::place(
        back, engine::LabelAtlas::create(RecordDict::text(record, "copper"), "MainView/0026_0030.png", 21, 26, '0'),
        engine::Point(w / 2, h / 2), engine::Point(0, 0.5f));
    // The closing picture follows the digits, however many there are: at 21 points each, "50"
    // moves it 42 points right of the middle. With no digits it starts at the middle.
    const float afterReward = w / 2 + (reward ? reward->getContentSize().width : 0);
    ScreenParts::place(back, engine::Sprite::create("MainView/0026_0040.png"), engine::Point(afterReward, h / 2),
                       engine::Point(0, 0.5f));
}
