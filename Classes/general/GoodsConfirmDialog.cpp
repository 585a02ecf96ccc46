/*
 * Assembles a dialog from the base frame, a picture, a title, one text and a row of buttons. A
 * derived dialog calls initWithText first and then addButton for its choices.
 */
#include "general/GoodsConfirmDialog.h"

#include "base/GameLanguageString.h"
#include "engine/base/RetainScope.h"
#include "engine/base/Values.h"
#include "engine/director/Director.h"
#include "engine/labels/LabelTTF.h"
#include "engine/sprites/Sprite.h"
#include "ui/BaseButton.h"

bool GoodsConfirmDialog::initWithText(const char* titleFrame, const std::string& text) {
    if (!BaseDialogLayer::init()) return false;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    float pictureWidth = 0;
    if (engine::Sprite* picture = engine::Sprite::create("MainView/0019_0010.png")) {
        picture->setPosition(frameX(), frameY());
        addChild(picture);
        pictureWidth = picture->getContentSize().width;
    }
    setTitleName(titleFrame);
    // Height 0 leaves the number of lines open while the picture's width sets the wrapping;
    // without the picture the width passed is 0.
    m_text = engine::LabelTTF::create(text, "Thonburi", 13, engine::Size(pictureWidth, 0),
                                      engine::TextHAlignment::Center);
    if (!m_text) return false;
    m_text->setAnchorPoint(engine::Point(0.5f, 1));
    m_text->setPosition(win.width / 2, frameY() + 30);
    addChild(m_text);
    return true;
}

BaseButton* GoodsConfirmDialog::addButton(const char* caption, float x, engine::Ref* target,
                                          engine::SEL_EventHandler selector) {
    BaseButton* button = BaseButton::create("0008_0060.png", "0008_0061.png", true);
    if (!button) return nullptr;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    button->setBtnName(tr(caption), "Thonburi", 13);
    button->setTouchPriority(kTouchPriority);
    button->setTouchEvent(target, selector);
    // The button's lower edge lies 15 points above the frame's: with a window 480 high, a frame
    // 200 high and a button 30 high, its centre is at 240 - 100 + 15 + 15 = 170.
    button->setPosition(x, win.height / 2 - frameHeight() / 2 + button->getContentSize().height / 2 + 15);
    addChild(button);
    return button;
}

std::string GoodsConfirmDialog::tr(const char* text) {
    engine::String* s = GameLanguageString::localization(text);
    // A text with no translation is shown as written in the code.
    return s ? s->getString() : std::string(text);
}

void GoodsConfirmDialog::cancel(engine::Ref*, unsigned int) {
    // Removal can drop the last reference, so the scope keeps the dialog alive until this method
    // has returned.
    engine::RetainScope keep(this);
    removeFromParentAndCleanup(true);
}
