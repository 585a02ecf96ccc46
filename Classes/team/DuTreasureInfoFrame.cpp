/*
 * Shows a treasure's details as three caption-and-value rows on a small panel in the middle of the
 * window. init sets up the touch handling, showData draws panel and rows from the record, and the
 * first touch removes the popup. showData adds children without clearing earlier ones, so a second
 * call would draw over the first.
 */
#include "team/DuTreasureInfoFrame.h"

#include "base/RecordDict.h"
#include "base/TouchPriority.h"
#include "engine/director/Director.h"
#include "engine/sprites/Scale9Sprite.h"
#include "ui/Quality.h"
#include "ui/ScreenParts.h"
#include "ui/VariableLabelTTF.h"

using engine::Point;

namespace {
const engine::Color3B kValueColor(113, 234, 181);

// Joins the pieces into one label, so the value starts right where the caption ends. The optional
// middle piece takes the value's colour: "+" with the value 12 reads as "+12".
void addRow(engine::Node* parent, const Point& at, const std::string& caption, const std::string& value,
            const engine::Color3B& color, const std::string& middle = std::string()) {
    VariableLabelTTF* row = VariableLabelTTF::create();
    if (!row) return;
    row->addTTF(caption, ScreenParts::kFont, 12, engine::colors::white);
    if (!middle.empty()) row->addTTF(middle, ScreenParts::kFont, 12, color);
    row->addTTF(value, ScreenParts::kFont, 12, color);
    row->setPosition(at);
    parent->addChild(row);
}
} // namespace

DuTreasureInfoFrame* DuTreasureInfoFrame::create() {
    auto* frame = new DuTreasureInfoFrame();
    if (frame->init()) {
        frame->autorelease();
        return frame;
    }
    delete frame;
    return nullptr;
}

bool DuTreasureInfoFrame::init() {
    if (!GameLayer::init()) return false;
    setTouchPriority(TouchPriority::kNotice);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    return true;
}

void DuTreasureInfoFrame::showData(const engine::Dictionary* record) {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const Point c(win.width / 2, win.height / 2);
    if (engine::Scale9Sprite* back = engine::Scale9Sprite::createWithSpriteFrameName("0016_0020.png")) {
        back->setPreferredSize(engine::Size(160, 80));
        back->setPosition(c);
        addChild(back);
    }
    const int quality = RecordDict::number(record, "quality");
    // Only qualities 2 to 7 ask qualityColor for a colour; 1 or 8 shows the name in white.
    const engine::Color3B nameColor = quality >= 2 && quality <= 7 ? qualityColor(quality) : engine::colors::white;
    // The panel is 80 high and reaches 40 above and below the centre, so rows at 15, -5 and -25
    // stay inside it, 20 apart.
    addRow(this, c + Point(-60, 15), ScreenParts::tr("宝物名称:"), RecordDict::text(record, "name"), nameColor);
    addRow(this, c + Point(-60, -5), RecordDict::text(record, "equipMainDesc"), RecordDict::text(record, "attribute"),
           kValueColor, "+");
    addRow(this, c + Point(-60, -25), ScreenParts::tr("强化加成:"), RecordDict::text(record, "upgrade"), kValueColor);
}

// Returning true claims the touch, and since init turned swallowing on, the touch that closes the
// popup doesn't also press what lies beneath.
bool DuTreasureInfoFrame::onTouchBegan(engine::Touch*) {
    ScreenParts::removeHeld(this);
    return true;
}
