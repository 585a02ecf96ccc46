/*
 * Asks for confirmation over a dimmed page and reports a yes through the stored target and
 * callback. The frame's bounding box, or a fixed rectangle in its place, positions the title,
 * question and both buttons. Confirming does not remove the dialog: closeDialog does, called by
 * the cancel button or by the page.
 */
#include "activity/SecondSureDialog.h"

#include "engine/director/Director.h"
#include "engine/labels/LabelTTF.h"
#include "engine/nodes/LayerColor.h"
#include "engine/sprites/Scale9Sprite.h"
#include "engine/sprites/Sprite.h"
#include "ui/BaseButton.h"
#include "ui/ScreenParts.h"

using engine::Point;

SecondSureDialog* SecondSureDialog::create(engine::Ref* target, engine::SEL_CallFunc callback) {
    auto* dialog = new SecondSureDialog();
    if (!dialog->initWithTarget(target, callback)) {
        delete dialog;
        return nullptr;
    }
    dialog->autorelease();
    return dialog;
}

bool SecondSureDialog::initWithTarget(engine::Ref* target, engine::SEL_CallFunc callback) {
    if (!GameLayer::init()) return false;
    m_target = target;
    m_callback = callback;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    if (engine::LayerColor* dim = engine::LayerColor::create(engine::Color4B(0, 0, 0, 100))) addChild(dim);
    // Stands in for the frame when its picture is missing, so the rest still has edges to align
    // to. In a 320 by 480 window it runs from x 15 to 305 and from y 190 to 350.
    engine::Rect f(win.width / 2 - 145, win.height / 2 + 30 - 80, 290, 160);
    if (engine::Scale9Sprite* frame = engine::Scale9Sprite::create("Login/0019_0009.png")) {
        frame->setPosition(win.width / 2, win.height / 2 + 30);
        addChild(frame);
        f = frame->boundingBox();
    }
    ScreenParts::frameSprite(this, "0019_0001.png", Point(win.width / 2, f.getMaxY()));
    if (engine::LabelTTF* question = engine::LabelTTF::create("你确定拥有她吗?", "Thonburi", 12,
                                                              engine::Size(200, 0), engine::TextHAlignment::Center)) {
        question->setAnchorPoint(Point(0.5f, 1));
        question->setPosition(win.width / 2, f.getMaxY() - 50);
        addChild(question);
    }
    const struct {
        const char* caption;
        float dx;
        engine::SEL_EventHandler handler;
    } buttons[] = {{"确  定", 60, event_selector(SecondSureDialog::pressSure)},
                   {"取  消", -60, event_selector(SecondSureDialog::closeDialog)}};
    for (const auto& b : buttons) {
        BaseButton* button = ScreenParts::button(this, "0008_0060.png", "0008_0061.png", Point(win.width / 2 + b.dx, 0),
                                                 this, b.handler, 0, b.caption, 13);
        if (!button) continue;
        button->setTouchPriority(kTouchPriority);
        // The height is known only once the button exists, so it is made at y 0 and then raised
        // until its bottom is 20 points above the frame's.
        button->setPositionY(f.getMinY() + 20 + button->getContentSize().height / 2);
    }
    setTouchPriority(kTouchPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    return true;
}

// Claiming the touch, together with swallowing, keeps it from the page underneath.
bool SecondSureDialog::onTouchBegan(engine::Touch*) { return true; }

void SecondSureDialog::pressSure(engine::Ref*, unsigned int) {
    // After clearTarget the press does nothing, so a page that has gone is not called.
    if (m_target && m_callback) (m_target->*m_callback)();
}

void SecondSureDialog::closeDialog(engine::Ref*, unsigned int) { ScreenParts::removeHeld(this); }
