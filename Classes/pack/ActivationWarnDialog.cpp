/*
 * Builds a modal panel from a dimming layer, two nested frames, a rich-text message and two
 * buttons, all placed relative to the window's centre. The caller hands over a target and a member
 * function, which init stores and getPressed later calls. Closing and confirming are separate
 * paths: closeDialog removes the panel, while getPressed only runs the action.
 */
#include "pack/ActivationWarnDialog.h"

#include "base/TouchPriority.h"
#include "engine/base/RetainScope.h"
#include "engine/director/Director.h"
#include "engine/nodes/LayerColor.h"
#include "engine/sprites/Scale9Sprite.h"
#include "engine/sprites/Sprite.h"
#include "ui/BaseButton.h"
#include "ui/GameLabelTTF.h"
#include "ui/ScreenParts.h"

using engine::Point;

// Until autorelease is called the new object belongs to this function alone, so a failed init
// deletes it directly and the caller gets null.
ActivationWarnDialog* ActivationWarnDialog::create(engine::Ref* target, engine::SEL_CallFunc action,
                                                   const std::string& text) {
    auto* d = new ActivationWarnDialog();
    if (!d->init(target, action, text)) {
        delete d;
        return nullptr;
    }
    d->autorelease();
    return d;
}

bool ActivationWarnDialog::init(engine::Ref* target, engine::SEL_CallFunc action, const std::string& text) {
    if (!GameLayer::init()) return false;
    // Stored as a plain pointer without a retain; the panel relies on the target being the screen
    // that holds it.
    m_target = target;
    m_action = action;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const float cx = win.width / 2;
    if (engine::LayerColor* dim = engine::LayerColor::create(engine::Color4B(0, 0, 0, 125))) addChild(dim);

    // The outer frame is the one picture the panel cannot do without: init fails if it does not
    // load. The title, inner frame, label and buttons are each skipped when missing.
    engine::Scale9Sprite* frame = engine::Scale9Sprite::create("Login/0019_0009.png");
    if (!frame) return false;
    frame->setPreferredSize(engine::Size(290, 160));
    frame->setPosition(cx, win.height / 2 + 2);
    addChild(frame);
    // 80 is half of the frame's preferred height of 160, so a change to that height must be made
    // here too.
    const float frameTop = frame->getPositionY() + 80;
    if (engine::Sprite* title = ScreenParts::frameSprite(this, "0019_0001.png", Point(cx, frameTop)))
        title->setPositionY(frameTop - 2 - title->getContentSize().height / 2);

    engine::Scale9Sprite* inner = engine::Scale9Sprite::create("MainView/0019_0010.png");
    const float innerY = frame->getPositionY() - 7;
    if (inner) {
        inner->setPreferredSize(engine::Size(250, 120));
        inner->setPosition(cx, innerY);
        addChild(inner);
    }
    if (GameLabelTTF* label = GameLabelTTF::create(text, ScreenParts::kFont, 11, 240)) {
        label->setPosition(cx, innerY + 20);
        addChild(label);
    }
    // Measured from the inner frame's lower edge: half of its 120 height down, then 35 up, which
    // puts the buttons 25 below innerY.
    const float buttonsY = innerY - 120.0f / 2 + 35;
    m_close = ScreenParts::button(this, "0008_0061.png", "0008_0060.png", Point(cx - 70, buttonsY), this,
                                  event_selector(ActivationWarnDialog::closeDialog), 0, ScreenParts::tr("关 闭"), 12);
    m_get = ScreenParts::button(this, "0008_0061.png", "0008_0060.png", Point(cx + 70, buttonsY), this,
                                event_selector(ActivationWarnDialog::getPressed), 1, ScreenParts::tr("获 得"), 12);
    for (BaseButton* b : {m_close, m_get}) {
        if (!b) continue;
        b->setTouchPriority(TouchPriority::kDialog);
        b->expansionTouchRect(0, -15, 0, 30);
    }
    setTouchPriority(TouchPriority::kDialog);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    return true;
}

// Claims each touch, which together with setSwallowsTouches keeps it from the layers below.
bool ActivationWarnDialog::onTouchBegan(engine::Touch*) { return true; }

void ActivationWarnDialog::closeDialog(engine::Ref*, unsigned int) { ScreenParts::removeHeld(this); }

// Does nothing unless both target and action were given. No member is read after the call, since
// the action may already have removed this panel.
void ActivationWarnDialog::getPressed(engine::Ref*, unsigned int) {
    if (!m_target || !m_action) return;
    // The action may close the screen that owns this panel.
    engine::RetainScope keepTarget(m_target);
    (m_target->*m_action)();
}
