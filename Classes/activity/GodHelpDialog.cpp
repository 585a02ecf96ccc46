/*
 * Puts a yes-or-no question over the page: a dimmed backdrop, a frame, one line with the price and
 * the count, and two buttons. The pieces are siblings placed from the frame's bounding box, not
 * children of the frame. Confirming only runs the stored callback and leaves the dialog standing,
 * while closing detaches it from its parent.
 */
#include "activity/GodHelpDialog.h"

#include <string>

#include "engine/director/Director.h"
#include "engine/nodes/LayerColor.h"
#include "engine/sprites/Scale9Sprite.h"
#include "engine/sprites/Sprite.h"
#include "ui/BaseButton.h"
#include "ui/ScreenParts.h"
#include "ui/VariableLabelTTF.h"

GodHelpDialog* GodHelpDialog::create(engine::Ref* target, engine::SEL_CallFunc callback, int totalGold, int count) {
    auto* d = new GodHelpDialog();
    if (!d->init(target, callback, totalGold, count)) {
        delete d;
        return nullptr;
    }
    d->autorelease();
    return d;
}

bool GodHelpDialog::init(engine::Ref* target, engine::SEL_CallFunc callback, int totalGold, int count) {
    if (!GameLayer::init()) return false;
    // Kept as a plain pointer and not retained, so the target has to outlive the dialog.
    m_target = target;
    m_callback = callback;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    if (engine::LayerColor* dim = engine::LayerColor::create(engine::Color4B(0, 0, 0, 127)))
        addChild(dim);

    engine::Scale9Sprite* frame = engine::Scale9Sprite::create("Login/0019_0009.png");
    // The frame is required because everything below is placed from its box; the backdrop, inner
    // panel and title may be missing.
    if (!frame) return false;
    frame->setPosition(win.width / 2, win.height / 2 + 30);
    addChild(frame);
    const engine::Rect fb = frame->boundingBox();

    engine::Scale9Sprite* inner = engine::Scale9Sprite::create("MainView/0019_0010.png");
    // Worked out outside the check because the text row and the confirm button use it even without
    // the panel.
    engine::Point innerCentre(fb.getMidX(), fb.getMidY() - 7);
    if (inner) {
        inner->setPreferredSize(engine::Size(inner->getOriginalSize().width, 125));
        inner->setPosition(innerCentre);
        addChild(inner);
    }
    if (engine::Sprite* title = engine::Sprite::createWithSpriteFrameName("0019_0001.png")) {
        title->setPosition(fb.getMidX(), fb.getMaxY());
        addChild(title);
    }

    const engine::Color3B yellow(255, 255, 0);
    if (VariableLabelTTF* row = VariableLabelTTF::create()) {
        row->addTTF("确定花费", "Thonburi", 13);
        row->addTTF(std::to_string(totalGold), "Thonburi", 13, yellow);
        row->addTTF("元宝进行", "Thonburi", 13);
        row->addTTF(std::to_string(count), "Thonburi", 13, yellow);
        row->addTTF("次仙人相助吗？", "Thonburi", 13);
        // The row is placed by its left end, so it is measured after the last piece is added: a
        // width of 200 starts 100 left of the centre.
        row->setPosition(innerCentre.x - row->getTotalWidth() / 2, innerCentre.y);
        addChild(row);
    }

    m_sure = BaseButton::create("0008_0060.png", "0008_0061.png", true);
    if (!m_sure) return false;
    m_sure->setBtnName("确  定", "Thonburi", 13);
    m_sure->setPosition(innerCentre.x, innerCentre.y - 40);
    m_sure->setTouchPriority(kButtonPriority);
    m_sure->setTouchEvent(this, event_selector(GodHelpDialog::sureCallback));
    addChild(m_sure);

    m_close = ScreenParts::closeButton(this, event_selector(GodHelpDialog::closeDialog));
    if (m_close) {
        m_close->setPosition(fb.getMaxX() - 13, fb.getMaxY() - 15);
        m_close->setTouchPriority(kButtonPriority);
        // 10 beyond each side, 5 below and 15 above.
        m_close->expansionTouchRect(-10, -5, 20, 20);
        addChild(m_close);
    }

    // The dialog takes touches at its own priority and swallows them; the buttons have a separate
    // one so that they still get theirs.
    setTouchPriority(kTouchPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    return true;
}

bool GodHelpDialog::onTouchBegan(engine::Touch*) { return true; }

void GodHelpDialog::sureCallback(engine::Ref*, unsigned int) {
    if (m_target && m_callback) (m_target->*m_callback)();
}

void GodHelpDialog::closeDialog(engine::Ref*, unsigned int) { closeDialog(); }

// The parent's reference goes here and may be the last, so don't touch the dialog after this call.
void GodHelpDialog::closeDialog() { removeFromParentAndCleanup(true); }
