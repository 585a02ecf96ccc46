/*
 * Shows a message in the middle of the window that fades in, stays, fades out and then removes
 * itself, or goes at once when its background is touched. All ways of creating it end in
 * initWithLabel, which builds the parts and starts the show. The fades run on the background and
 * the label, while a separate timer on the layer does the removal, so their lengths must be
 * changed together. restart plays the show again on a box that is still up.
 */
#include "ui/GameMessBox.h"

#include "engine/actions/Actions.h"
#include "engine/director/Director.h"
#include "engine/input/Touch.h"
#include "engine/labels/LabelTTF.h"
#include "engine/sprites/Sprite.h"

GameMessBox* GameMessBox::create(const std::string& text, const std::string& fontName, int fontSize) {
    return create(text, fontName, fontSize, kDefaultStay);
}

GameMessBox* GameMessBox::create(const std::string& text, const std::string& fontName, int fontSize, float stay) {
    auto* box = new GameMessBox();
    // Set before init, because init already starts the show and reads the stay time; a negative
    // time counts as 0.
    box->m_stay = stay >= 0 ? stay : 0;
    if (box->init(text, fontName, fontSize)) {
        box->autorelease();
        return box;
    }
    delete box;
    return nullptr;
}

GameMessBox* GameMessBox::create(engine::LabelTTF* label) {
    auto* box = new GameMessBox();
    if (box->initWithLabel(label)) {
        box->autorelease();
        return box;
    }
    delete box;
    return nullptr;
}

GameMessBox::~GameMessBox() {
    // These are the box's own references from assignRetained, apart from those it holds on its
    // children.
    engine::safeRelease(m_background);
    engine::safeRelease(m_label);
}

bool GameMessBox::init(const std::string& text, const std::string& fontName, int fontSize) {
    engine::LabelTTF* label = engine::LabelTTF::create(text, fontName, static_cast<float>(fontSize),
                                                       engine::Size(kTextWidth, 0), engine::TextHAlignment::Center);
    return initWithLabel(label);
}

bool GameMessBox::initWithLabel(engine::LabelTTF* label) {
    // This also catches a label that the text form of init failed to create.
    if (!label || !engine::Layer::init()) return false;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const engine::Point centre(win.width / 2, win.height / 2);

    // A full-window layer centred on the window, so moving it by its height
    // takes it off the screen.
    ignoreAnchorPointForPosition(false);
    setAnchorPoint(engine::Point(0.5f, 0.5f));
    setPosition(centre);

    engine::Sprite* bg = engine::Sprite::create(kBackground);
    // The box works without its picture, but a touch then cannot close it early.
    if (bg) {
        bg->setAnchorPoint(engine::Point(0.5f, 0.5f));
        bg->setPosition(centre);
        addChild(bg);
        engine::assignRetained(m_background, bg);
    }

    // The old parent may hold the only reference, so the label is retained over the move and
    // released once this box holds it.
    label->retain();
    if (label->getParent()) label->removeFromParentAndCleanup(false);
    // The size is set before the height is read below, since the background's stretch depends on
    // it.
    label->setFontSize(kFontSize);
    label->setPosition(centre);
    addChild(label);
    engine::assignRetained(m_label, label);
    label->release();

    const float textHeight = label->getContentSize().height;
    // Only a text taller than the picture stretches it. A text 100 high on a picture of 80 gives
    // 120 / 80 = 1.5, which leaves 10 above and below.
    if (bg && bg->getContentSize().height > 0 && textHeight > bg->getContentSize().height)
        bg->setScaleY((textHeight + 20) / bg->getContentSize().height);

    // Both parts start invisible, so nothing flashes up before the fade-in takes its first step.
    if (m_background) m_background->setOpacity(0);
    m_label->setOpacity(0);
    runShow();

    setTouchPriority(kTouchPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    return true;
}

void GameMessBox::runShow() {
    for (engine::Node* part : {static_cast<engine::Node*>(m_background), static_cast<engine::Node*>(m_label)}) {
        if (!part) continue;
        // Ends a show still in progress; otherwise two sequences would fight over the opacity
        // after a restart.
        part->stopAllActions();
        // Each part needs a sequence of its own, as a running action has a single target.
        part->runAction(engine::Sequence::create(
            {engine::FadeIn::create(0.5f), engine::DelayTime::create(m_stay), engine::FadeOut::create(1.0f)}));
    }
    // The old timer is dropped first, or it would cut a restarted show short.
    unschedule(schedule_selector(GameMessBox::removeLater));
    // The 1.5 is the 0.5 s fade-in plus the 1 s fade-out: with a stay of 2 s the box goes after
    // 3.5 s.
    scheduleOnce(schedule_selector(GameMessBox::removeLater), m_stay + 1.5f);
}

void GameMessBox::restart() {
    // Stops actions run on the layer itself, such as a move, and the lines below put it back in
    // the centre.
    stopAllActions();
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    setPosition(engine::Point(win.width / 2, win.height / 2));
    runShow();
}

bool GameMessBox::onTouchBegan(engine::Touch* touch) {
    // The background's box is in this layer's space only while it is a direct child, hence the
    // parent test.
    if (touch && m_background && m_background->getParent() == this &&
        m_background->boundingBox().containsPoint(convertTouchToNodeSpace(touch))) {
        remove();
    }
    // Every touch is claimed, also beside the background, so layers below get none while the box
    // is up.
    return true;
}

void GameMessBox::removeLater(float) { remove(); }

void GameMessBox::remove() {
    // Removal may drop the last outside reference, so the box holds itself until that is done. The
    // release can destroy it, so nothing may use the object afterwards.
    retain();
    removeFromParentAndCleanup(true);
    release();
}
