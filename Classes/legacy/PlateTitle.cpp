/*
 * Creates a title sprite from a named frame and hangs it on a screen just above its plate.
 */
#include "legacy/PlateTitle.h"

#include "engine/director/Director.h"
#include "engine/sprites/Sprite.h"

engine::Sprite* PlateTitle::add(engine::Node* screen, const engine::Node* plate, const char* frameName) {
    engine::Sprite* title = engine::Sprite::createWithSpriteFrameName(frameName);
    if (!title || !screen) return nullptr;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    // Without a plate the title's lower edge ends up 203 + 5 = 208 above the window's middle.
    const float base = plate ? plate->boundingBox().getMinY() : win.height / 2 + 203;
    title->setAnchorPoint(engine::Point(0.5f, 0));
    title->setPosition(win.width / 2, base + 5);
    screen->addChild(title, 1);
    return title;
}
