/*
 * Keeps the members of a group in step through notifications instead of pointers to each other. A
 * press calls the owner, shows the selected look and posts the group name; each member in the
 * scene, the pressed one included, then stores the sender's id and the others drop their selected
 * look. Selection from code takes the "_Plus" path, which only restyles. The group name must be
 * set before the button enters the scene, as onEnter subscribes with it.
 */
#include "ui/RadioButton.h"

#include "engine/base/RetainScope.h"
#include "engine/base/Values.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/sprites/Sprite.h"

RadioButton* RadioButton::create(const char* normal, const char* selected, bool frameFlag, const std::string& group) {
    auto* b = new RadioButton();
    if (b->initWithTarget(normal, selected, frameFlag)) {
        b->m_group = group;
        b->autorelease();
        return b;
    }
    delete b;
    return nullptr;
}

RadioButton* RadioButton::create(const char* normal, const char* top, bool frameFlag, const std::string& group,
                                 bool topImageMode) {
    if (!topImageMode) return create(normal, top, frameFlag, group);
    auto* b = new RadioButton();
    // Only the normal image is given to the base here; the overlay is kept by name and made when
    // the button is selected.
    if (b->initWithTarget(normal, frameFlag)) {
        b->m_group = group;
        b->m_topImageMode = true;
        // A null name becomes an empty one, for which showSelected adds no overlay.
        b->m_topImageName = top ? top : "";
        b->autorelease();
        return b;
    }
    delete b;
    return nullptr;
}

void RadioButton::setTouchPriority(int priority) { m_touchPriority = priority; }

// The argument is ignored: a radio button stays on the tap way.
void RadioButton::setBtnTouchWay(_ButtonTouchWay) { m_touchWay = kButtonTouchTap; }

bool RadioButton::setRePressEnabled(bool on) {
    if (m_topImageMode) return false;
    m_rePress = on;
    return true;
}

void RadioButton::showSelected() {
    if (m_topImageMode) {
        if (m_topImageName.empty()) return;
        engine::Sprite* top = m_frameFlag ? engine::Sprite::createWithSpriteFrameName(m_topImageName)
                                          : engine::Sprite::create(m_topImageName);
        if (top) setTopImg(top);
    } else {
        showImage(m_pressedName);
    }
}

void RadioButton::showUnselected() {
    if (m_topImageMode) {
        setTopImg(nullptr);
    } else {
        showImage(m_normalName);
    }
}

void RadioButton::runTouchEvent() {
    // Without a target and selector a press does not change the selection either, since the look
    // and the post come further down.
    if (!m_target || !m_selector) return;
    // The callback may take this button off the screen, and the lines after it still use its
    // members.
    engine::RetainScope keep(this);
    setOpacity(255);
    bool go = true;
    // m_selectedId is not written here; this button learns of its own selection from the post
    // below, through changeBtnDisFrame.
    if (getID() == m_selectedId) {
        go = m_rePress;
        if (go) {
            callBack();
            showSelected();
        }
    } else {
        callBack();
        showSelected();
    }
    // Posted after the callback and the new look. A press on the selected member without re-press
    // stays silent: no callback, sound or post.
    if (go) {
        postSoundEffect();
        engine::NotificationCenter::getInstance()->postNotification(m_group, this);
    }
}

void RadioButton::beganTouchEvent() { m_pressed = true; }

void RadioButton::endTouchEvent() { m_pressed = false; }

void RadioButton::changeBtnDisFrame(engine::Ref* sender) {
    auto* button = dynamic_cast<BaseButton*>(sender);
    if (!button) return;
    m_selectedId = button->getID();
    // The sender itself is left alone, because runTouchEvent has already given it the selected
    // look.
    if (m_selectedId != getID()) showUnselected();
}

void RadioButton::recoverBtnDisFrame() {
    showSelected();
    m_selectedId = getID();
}

void RadioButton::recoverBtnDisFramePlus(engine::Ref* idString) {
    auto* text = dynamic_cast<engine::String*>(idString);
    if (!text) return;
    // With the text "3", the member with id 3 shows selected and the others unselected.
    m_selectedId = text->intValue();
    if (m_selectedId == getID()) {
        showSelected();
    } else {
        showUnselected();
    }
}

void RadioButton::onEnter() {
    BaseButton::onEnter();
    auto* nc = engine::NotificationCenter::getInstance();
    nc->addObserver(this, callfuncO_selector(RadioButton::changeBtnDisFrame), m_group);
    nc->addObserver(this, callfuncO_selector(RadioButton::recoverBtnDisFramePlus), RadioGroup::plus(m_group));
}

void RadioButton::onExit() {
    // Removes the same two names that onEnter added, so the centre does not call a button that has
    // left the scene.
    auto* nc = engine::NotificationCenter::getInstance();
    nc->removeObserver(this, m_group);
    nc->removeObserver(this, RadioGroup::plus(m_group));
    BaseButton::onExit();
}
