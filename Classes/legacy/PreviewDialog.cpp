/*
 * Builds a fixed window in init and then waits for its close button. The dimming layer is added
 * first so that it lies below the rest, and the outer frame comes next because title, button and
 * rows are placed from its box. Only that frame is required: without it init fails, while other
 * missing pictures are skipped. closeDialog takes the whole dialog down.
 */
#include "legacy/PreviewDialog.h"

#include "engine/director/Director.h"
#include "engine/nodes/LayerColor.h"
#include "engine/sprites/Scale9Sprite.h"
#include "engine/sprites/Sprite.h"
#include "ui/BaseButton.h"
#include "ui/ScreenParts.h"

using engine::Point;

namespace {
const engine::Color3B kRowText{250, 230, 192};
} // namespace

bool PreviewDialog::init() {
    if (!GameLayer::init()) return false;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const float cx = win.width / 2;
    const float cy = win.height / 2;
    if (engine::LayerColor* dim = engine::LayerColor::create(engine::Color4B{0, 0, 0, 125}, win.width, win.height))
        addChild(dim);

    engine::Scale9Sprite* outer = engine::Scale9Sprite::create("MainView/0017_0020.png");
    if (!outer) return false;
    outer->setPreferredSize(engine::Size(outer->getContentSize().width, 260));
    outer->setPosition(cx, cy + 75);
    addChild(outer);
    const engine::Rect box = outer->boundingBox();
    if (engine::Scale9Sprite* inner = engine::Scale9Sprite::create("MainView/0017_0012.png")) {
        inner->setPreferredSize(engine::Size(250, 223));
        inner->setPosition(outer->getPositionX() + 2, outer->getPositionY() - 12);
        addChild(inner);
        const Point corners[] = {Point(12.5f, 17), Point(17, 211), Point(238, 206), Point(232, 12)};
        // The points run clockwise from the lower left in the inner frame's own coordinates, so
        // one corner picture serves all four when turned by 0, 90, 180 and 270 degrees.
        for (int i = 0; i < 4; ++i) {
            if (engine::Sprite* corner = ScreenParts::fileSprite(inner, "MainView/0014_0051.png", corners[i]))
                corner->setRotation(90.0f * i);
        }
    }
    engine::Sprite* title = ScreenParts::frameSprite(this, "0020_0053.png", Point(cx, box.getMaxY() - 13), 1);
    const float titleY = title ? title->getPositionY() : box.getMaxY() - 13;
    m_close = ScreenParts::button(this, "0017_0014.png", "0017_0013.png", Point(box.getMaxX() - 10, box.getMaxY() - 20),
                                  this, event_selector(PreviewDialog::closeDialog), 0, std::string(), 12, 1);
    // The dialog claims every touch that begins, so the button is given the dialog's own priority.
    if (m_close) {
        m_close->setTouchPriority(kTouchPriority);
        m_close->expansionTouchRect(-20, -20, 40, 40);
    }
    for (int i = 0; i < kRowCount; ++i) {
        engine::Scale9Sprite* row = engine::Scale9Sprite::create("MainView/0020_0005.png");
        if (!row) continue;
        row->setPreferredSize(engine::Size(230, row->getContentSize().height));
        // Row 0 lies 45 below the title and row 4 lies 45 + 168 = 213 below it.
        row->setPosition(cx + 3, titleY - 45 - 42 * i);
        addChild(row, 1);
        const float h = row->getContentSize().height;
        ScreenParts::frameSprite(row, "0020_0054.png", Point(10, h - 7));
        // Only the level changes from row to row, running from 0 to 4.
        ScreenParts::label(row, ScreenParts::fill("%d转: 属性+%d 血量+%d 等级上限: %d",
                                                  {std::to_string(i), "20", "200", "120"}),
                           13, Point(8, h / 2), kRowText, Point(0, 0.5f));
    }
    setTouchPriority(kTouchPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    return true;
}

bool PreviewDialog::onTouchBegan(engine::Touch*) { return true; }

void PreviewDialog::closeDialog(engine::Ref*, unsigned int) { ScreenParts::removeHeld(this); }
