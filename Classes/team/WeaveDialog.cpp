/*
 * Builds the common body of a dialog and turns its two kinds of button press into closing or into
 * a call on the opener. The panel helpers and addMessage measure from m_panel, so initFrame has to
 * run before them; setAction supplies what pressConfirm calls. The opener is held from setAction
 * until onExit, after which a confirm press does nothing.
 */
#include "team/WeaveDialog.h"

#include "engine/director/Director.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/nodes/LayerColor.h"
#include "engine/sprites/Scale9Sprite.h"
#include "engine/sprites/Sprite.h"
#include "ui/BaseButton.h"
#include "ui/GameLabelTTF.h"
#include "ui/ScreenParts.h"

bool WeaveDialog::initFrame(float frameHeight, float frameOffset, float panelHeight) {
    if (!GameLayer::init()) return false;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    if (engine::LayerColor* dim = engine::LayerColor::create(engine::Color4B(0, 0, 0, 125))) addChild(dim);
    const float frameY = win.height / 2 + frameOffset;
    m_frame = engine::Scale9Sprite::create("Login/0019_0009.png");
    if (m_frame) {
        m_frame->setContentSize(engine::Size(kFrameWidth, frameHeight));
        ScreenParts::place(this, m_frame, engine::Point(win.width / 2, frameY));
    }
    // The title hangs by its top edge, 2 points under the frame's top: a frame 200 high puts that
    // edge 98 above the frame's centre.
    ScreenParts::place(this, engine::Sprite::createWithSpriteFrameName("0019_0001.png"),
                       engine::Point(win.width / 2, frameY + frameHeight / 2 - 2), engine::Point(0.5f, 1));
    m_panel = engine::Scale9Sprite::create("MainView/0019_0010.png");
    if (m_panel) {
        m_panel->setContentSize(engine::Size(kPanelWidth, panelHeight));
        ScreenParts::place(this, m_panel, engine::Point(win.width / 2, frameY - 7));
    }
    setTouchEnabled(true);
    return true;
}

// If the panel image could not be made, the window centre stands in and the half sizes below count
// as 0, so top and bottom fall together.
float WeaveDialog::panelCentreY() const {
    return m_panel ? m_panel->getPositionY() : engine::Director::getInstance()->getWinSize().height / 2;
}
float WeaveDialog::panelBottom() const { return panelCentreY() - (m_panel ? m_panel->getContentSize().height / 2 : 0); }
float WeaveDialog::panelTop() const { return panelCentreY() + (m_panel ? m_panel->getContentSize().height / 2 : 0); }
float WeaveDialog::panelLeft() const {
    return engine::Director::getInstance()->getWinSize().width / 2 - (m_panel ? m_panel->getContentSize().width / 2 : 0);
}

BaseButton* WeaveDialog::addButton(const char* text, bool confirm, const char* normal, const char* pressed,
                                   float fontSize, float x, float y) {
    BaseButton* button = BaseButton::create(normal, pressed, true);
    if (!button) return nullptr;
    button->setBtnName(text, "Thonburi", fontSize);
    button->setTouchPriority(kTouchPriority);
    button->expansionTouchRect(0, -15, 0, 30);
    // One flag picks both the handler and the member that remembers the button; a second button of
    // the same kind would replace the first in that member.
    button->setTouchEvent(this, confirm ? event_selector(WeaveDialog::pressConfirm) : event_selector(WeaveDialog::pressBack));
    ScreenParts::place(this, button, engine::Point(x, y));
    (confirm ? m_confirm : m_back) = button;
    return button;
}

void WeaveDialog::setAction(engine::Ref* target, engine::SEL_CallFunc action) {
    m_target = target;
    m_action = action;
}

void WeaveDialog::addMessage(const std::string& markup) {
    const float cx = engine::Director::getInstance()->getWinSize().width / 2;
    ScreenParts::place(this, GameLabelTTF::create(markup, "Thonburi", 11, 240), engine::Point(cx, panelCentreY() + 20));
}

void WeaveDialog::registerWithTouchDispatcher() {
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority, true);
}

// Claiming the touch is what lets the swallowing asked for at registration take effect.
bool WeaveDialog::onTouchBegan(engine::Touch*) { return true; }

void WeaveDialog::onExit() {
    // Gone from the screen for good: let go of the opener.
    m_target = nullptr;
    GameLayer::onExit();
}

void WeaveDialog::closeDialog() { removeFromParentAndCleanup(true); }

void WeaveDialog::pressBack(engine::Ref*, unsigned int) { closeDialog(); }

void WeaveDialog::pressConfirm(engine::Ref*, unsigned int) {
    // The local reference keeps the opener alive during the call, because the action may remove
    // this dialog and onExit then clears m_target.
    engine::RefPtr<engine::Ref> target = m_target;
    if (target && m_action) (target.get()->*m_action)();
}
