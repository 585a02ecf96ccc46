/*
 * Gives the chat dialogs their veil, touch handling, frame and buttons, and runs the emoticon
 * picker of those with a text field. A derived dialog calls initDialog first, then places its
 * parts with the add helpers, and must set m_field before it enters the scene, because onEnter
 * decides by it whether to listen for the close message. Touches go on to the field, while the
 * picker works on the field's label but hangs on the scene, so it has to be taken down separately.
 */
#include "social/ChatDialogBase.h"

#include "base/BaseDialogLayer.h"
#include "engine/actions/Actions.h"
#include "engine/director/Director.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/sprites/Scale9Sprite.h"
#include "social/ExpressionLayer.h"
#include "social/TapEditField.h"
#include "socket/MessageRoutes.h"
#include "ui/BaseButton.h"
#include "ui/ScreenParts.h"

// The picker is a child of the scene, not of the dialog, so destroying the dialog would otherwise
// leave it on screen.
ChatDialogBase::~ChatDialogBase() { removeExpression(); }

bool ChatDialogBase::initDialog() {
    if (!GameLayer::init()) return false;
    setTouchEnabled(true);
    if (engine::LayerColor* veil = engine::LayerColor::create(engine::Color4B(0, 0, 0, 100))) addChild(veil);
    return true;
}

const MessageRoutes& ChatDialogBase::routes() {
    static const MessageRoutes r{{},
                                 {{BaseDialogLayer::kCloseAllMsg, callfuncO_selector(ChatDialogBase::closeExpression)}}};
    return r;
}

void ChatDialogBase::onEnter() {
    GameLayer::onEnter();
    // Only a dialog with a text field has the picker and the box to close.
    if (m_field) routes().enter(this);
}

void ChatDialogBase::onExit() {
    routes().leave(this);
    removeExpression();
    GameLayer::onExit();
}

void ChatDialogBase::registerWithTouchDispatcher() {
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority, true);
}

bool ChatDialogBase::onTouchBegan(engine::Touch* touch) {
    if (m_field) m_field->touchBegan(touch);
    // Claimed even where no control lies, which is what makes the dialog modal.
    return true;
}

void ChatDialogBase::onTouchEnded(engine::Touch* touch) {
    if (m_field) m_field->touchEnded(touch);
}

std::string ChatDialogBase::getInputTxt() const { return m_field ? m_field->getText() : std::string(); }

void ChatDialogBase::setInputTxt(const std::string& text) {
    if (m_field) m_field->setText(text);
}

void ChatDialogBase::closeDialog() { removeFromParent(); }

void ChatDialogBase::closeExpression(engine::Ref*) {
    removeExpression();
    if (m_field) m_field->closeBox();
}

// Can be called repeatedly: clearing the pointer turns the later calls from onExit and the
// destructor into no-ops.
void ChatDialogBase::removeExpression() {
    if (!m_expression) return;
    m_expression->removeFromParent();
    m_expression = nullptr;
}

void ChatDialogBase::pressExpressionBtn(engine::Ref*, unsigned int) {
    if (m_expression) {
        removeExpression();
        return;
    }
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!m_field || !scene) return;
    m_expression = ExpressionLayer::create(m_field->getLabel());
    if (!m_expression) return;
    // Starts 180 points below its resting place and hops up to the origin in half a second.
    m_expression->setPosition(0, -180);
    scene->addChild(m_expression);
    m_expression->runAction(engine::JumpTo::create(0.5f, engine::Point(0, 0), 60, 1));
}

BaseButton* ChatDialogBase::addButton(const std::string& caption, float fontSize, const engine::Point& position,
                                      engine::Ref* target, engine::SEL_EventHandler callback, const char* normal,
                                      const char* pressed) {
    BaseButton* button = BaseButton::create(normal, pressed, true);
    if (!button) return nullptr;
    // An empty caption leaves a button with its pictures alone.
    if (!caption.empty()) button->setBtnName(ScreenParts::tr(caption.c_str()), "Thonburi", fontSize);
    button->setTouchPriority(kTouchPriority);
    button->setTouchEvent(target, callback);
    button->setPosition(position);
    addChild(button, 2);
    return button;
}

engine::Node* ChatDialogBase::addFrame() {
    engine::Scale9Sprite* frame = engine::Scale9Sprite::create(BaseDialogLayer::kFrameImage);
    if (!frame) return nullptr;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    frame->setPosition(win.width / 2, win.height / 2 + 30);
    addChild(frame);
    return frame;
}

void ChatDialogBase::addCloseButton(const engine::Node* frame, engine::Ref* target, engine::SEL_EventHandler callback) {
    BaseButton* close = frame ? ScreenParts::closeButton(target, callback) : nullptr;
    if (!close) return;
    const engine::Size fs = frame->getContentSize();
    const engine::Size cs = close->getContentSize();
    close->setTouchPriority(kTouchPriority);
    close->expansionTouchRect(-10, -5, 20, 20);
    // Nodes are placed by their centre here, hence the half sizes. With a frame 300 wide at x 160
    // and a button 30 wide, x is 160 + 150 - 13 - 15 = 282, so the button ends at 297, 13 short of
    // the frame's edge at 310.
    close->setPosition(frame->getPositionX() + fs.width / 2 - 13 - cs.width / 2,
                       frame->getPositionY() + fs.height / 2 - 15 - cs.height / 2);
    addChild(close, 2);
}

void ChatDialogBase::addExpressionButton(const BaseButton* sendButton) {
    // The position is derived from the send button, so without one there is nothing to place the
    // face beside.
    if (!sendButton) return;
    BaseButton* face = BaseButton::create("0007_0034.png", true);
    if (!face) return;
    face->setTouchPriority(kTouchPriority);
    face->expansionTouchRect(-10, -10, 20, 20);
    face->setTouchEvent(this, event_selector(ChatDialogBase::pressExpressionBtn));
    face->setPosition(sendButton->getPositionX() + 75, sendButton->getPositionY());
    addChild(face, 2);
}
