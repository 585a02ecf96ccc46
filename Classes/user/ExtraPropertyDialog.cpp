/*
 * Puts the title and a panel picture into the base dialog's frame; a missing picture just leaves
 * the frame empty.
 */
#include "user/ExtraPropertyDialog.h"

#include "engine/sprites/Sprite.h"

bool ExtraPropertyDialog::init() {
    if (!BaseDialogLayer::init()) return false;
    setTitleName("0019_0001.png");
    if (engine::Sprite* panel = engine::Sprite::create("MainView/0019_0010.png")) {
        panel->setPosition(frameX(), frameY());
        addChild(panel);
    }
    return true;
}
