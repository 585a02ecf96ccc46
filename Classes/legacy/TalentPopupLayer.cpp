/*
 * Puts one wrapped label into a nine-patch box whose height follows the text. The box starts empty
 * and is filled by addInfo, while entering and leaving the scene add and remove its touch
 * registration as a pair.
 */
#include "legacy/TalentPopupLayer.h"

#include "engine/director/Director.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/labels/LabelTTF.h"
#include "ui/ScreenParts.h"

TalentPopupLayer* TalentPopupLayer::create() {
    auto* p = new TalentPopupLayer();
    // Not yet in the autorelease pool at this point, so a failed popup is deleted directly.
    if (!p->init()) {
        delete p;
        return nullptr;
    }
    p->autorelease();
    return p;
}

bool TalentPopupLayer::init() { return initWithFile(kImage, engine::Rect(), engine::Rect()); }

void TalentPopupLayer::addInfo(const std::string& text) {
    // A second call replaces the text instead of stacking labels.
    if (m_label) m_label->removeFromParentAndCleanup(true);
    m_label = engine::LabelTTF::create(text, ScreenParts::kFont, 14, engine::Size(kWrapWidth, 0),
                                       engine::TextHAlignment::Left);
    if (!m_label) return;
    // The centre of the box before the resize, in the popup's own space
    // (the label is its child).
    const engine::Point c(getContentSize().width / 2, getContentSize().height / 2);
    const engine::Size ls = m_label->getContentSize();
    setContentSize(engine::Size(kWrapWidth, ls.height + 5));
    // Half the label's size cancels out against its centre anchor, so its lower left corner lands
    // 14 points left of and below c, however long the text is.
    m_label->setPosition(c.x + ls.width / 2 - 14, c.y + ls.height / 2 - 14);
    addChild(m_label, 1);
}

void TalentPopupLayer::onEnter() {
    engine::Scale9Sprite::onEnter();
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority, true);
}

void TalentPopupLayer::onExit() {
    engine::Director::getInstance()->getTouchDispatcher()->removeDelegate(this);
    engine::Scale9Sprite::onExit();
}

bool TalentPopupLayer::onTouchBegan(engine::Touch*) {
    ScreenParts::removeHeld(this);
    return true;
}
