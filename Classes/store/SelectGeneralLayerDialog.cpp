/*
 * Builds a modal confirmation out of a dimmed window, a frame, the caller's text and two buttons.
 * The layout runs downwards, from the frame's box to the plate and from the plate's lower edge to
 * the buttons, with computed values where a picture does not load. Going back is handled here by
 * removing the dialog, while confirming is passed on to the stored target, which has to outlive
 * the dialog.
 */
#include "store/SelectGeneralLayerDialog.h"

#include "base/TouchPriority.h"
#include "engine/base/RetainScope.h"
#include "engine/director/Director.h"
#include "engine/nodes/LayerColor.h"
#include "engine/sprites/Scale9Sprite.h"
#include "engine/sprites/Sprite.h"
#include "ui/GameLabelTTF.h"

SelectGeneralLayerDialog* SelectGeneralLayerDialog::create(engine::Ref* target, engine::SEL_EventHandler selector,
                                                           const std::string& text) {
    auto* d = new SelectGeneralLayerDialog();
    if (!d->initWithText(target, selector, text)) {
        delete d;
        return nullptr;
    }
    d->autorelease();
    return d;
}

bool SelectGeneralLayerDialog::initWithText(engine::Ref* target, engine::SEL_EventHandler selector,
                                            const std::string& text) {
    if (!GameLayer::init()) return false;
    m_target = target;
    m_selector = selector;
    setTouchPriority(TouchPriority::kDialog);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const engine::Point c(win.width / 2, win.height / 2);
    if (engine::LayerColor* dim = engine::LayerColor::create(engine::Color4B(0, 0, 0, 125))) addChild(dim);

    // The box the frame would have, used if its picture fails: for a window centre of (240, 160)
    // it starts at (95, 82) and measures 290 by 160.
    engine::Rect frameBox(c.x - 145, c.y + 2 - 80, 290, 160);
    if (engine::Scale9Sprite* frame = engine::Scale9Sprite::create("Login/0019_0009.png")) {
        frame->setPreferredSize(engine::Size(290, 160));
        frame->setPosition(c.x, c.y + 2);
        addChild(frame);
        frameBox = frame->boundingBox();
    }
    if (engine::Sprite* title = engine::Sprite::createWithSpriteFrameName("0019_0001.png")) {
        title->setAnchorPoint(engine::Point(0.5f, 1));
        title->setPosition(c.x, frameBox.getMaxY() - 2);
        addChild(title, 1);
    }
    const float plateY = frameBox.getMidY() - 7;
    // Half the plate's height of 120, for when the plate does not load.
    float plateBottom = plateY - 60;
    if (engine::Scale9Sprite* plate = engine::Scale9Sprite::create("MainView/0019_0010.png")) {
        plate->setPreferredSize(engine::Size(250, 120));
        plate->setPosition(c.x, plateY);
        addChild(plate);
        plateBottom = plate->boundingBox().getMinY();
    }
    if (GameLabelTTF* label = GameLabelTTF::create(text, "Thonburi", 11, 240)) {
        // Raised above the plate's middle to leave room for the buttons, whose centres lie 25
        // below it.
        label->setPosition(c.x, plateY + 20);
        addChild(label, 1);
    }
    m_back = addButton("返 回", c.x - 70, plateBottom + 35, event_selector(SelectGeneralLayerDialog::pressBack));
    m_sure = addButton("确 定", c.x + 70, plateBottom + 35, event_selector(SelectGeneralLayerDialog::pressSure));
    return true;
}

BaseButton* SelectGeneralLayerDialog::addButton(const char* caption, float x, float y,
                                                engine::SEL_EventHandler handler) {
    BaseButton* button = BaseButton::create("0008_0061.png", "0008_0060.png", true);
    if (!button) return nullptr;
    button->setBtnName(caption, "Thonburi", 12);
    // The dialog claims touches at this band, so its buttons have to take part at the same one.
    button->setTouchPriority(TouchPriority::kDialog);
    button->expansionTouchRect(0, -15, 0, 30);
    button->setPosition(x, y);
    button->setTouchEvent(this, handler);
    addChild(button, 2);
    return button;
}

void SelectGeneralLayerDialog::onEnter() { GameLayer::onEnter(); }

void SelectGeneralLayerDialog::onExit() { GameLayer::onExit(); }

// Claiming the touch, with swallowing switched on in initWithText(), keeps it from handlers at
// lower priority.
bool SelectGeneralLayerDialog::onTouchBegan(engine::Touch*) { return true; }

void SelectGeneralLayerDialog::pressBack(engine::Ref*, unsigned int) {
    // Removal can drop the last reference while this method is still running; the scope holds the
    // dialog until it returns.
    engine::RetainScope keep(this);
    removeFromParentAndCleanup(true);
}

void SelectGeneralLayerDialog::pressSure(engine::Ref* sender, unsigned int event) {
    // The button's own sender and event are passed on, so the target sees the button and not the
    // dialog.
    if (m_target && m_selector) (m_target->*m_selector)(sender, event);
}
