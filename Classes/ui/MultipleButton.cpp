/*
 * Toggles a tick on each accepted press and keeps the boxes of a list in step through
 * notifications. A press enters runTouchEvent(), which checks the limit, changes the tick and
 * calls the owner; the owner can pass the box to updateTicked(), which edits its id list and posts
 * the new count. The boxes in the scene store that count and compare it with their own maximum at
 * the next press. They observe only between onEnter() and onExit(), so a box outside the scene has
 * to be told directly.
 */
#include "ui/MultipleButton.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/base/RetainScope.h"
#include "engine/base/Values.h"
#include "engine/labels/LabelTTF.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/render/Texture2D.h"
#include "engine/sprites/Sprite.h"
#include "ui/SpriteRecolour.h"

MultipleButton* MultipleButton::create(const char* image, bool frameFlag) {
    auto* b = new MultipleButton();
    if (b->initWithTarget(image, frameFlag)) {
        b->autorelease();
        return b;
    }
    delete b;
    return nullptr;
}

MultipleButton* MultipleButton::createRowBox(int id, const std::vector<int>& ticked, int maxCount,
                                            const engine::Rect& clip) {
    MultipleButton* box = create("0008_0002.png", true);
    if (!box) return nullptr;
    box->setTopImgName("0027_0013.png", true);
    box->setID(id);
    box->setMaxCount(maxCount);
    box->setXYTouch(25, 25);
    box->setTouchRect(clip);
    // Builds the overlay from the name stored above, so setTopImgName() has to come first.
    box->setBtnStatus(std::find(ticked.begin(), ticked.end(), id) != ticked.end());
    box->setCurrentCount(static_cast<int>(ticked.size()));
    return box;
}

int MultipleButton::updateTicked(MultipleButton* box, std::vector<int>& ticked) {
    updateTicked(ticked, box);
    const int count = static_cast<int>(ticked.size());
    // Set directly as well, so that the box has the count even while it is outside the scene and
    // not observing.
    if (box) box->setCurrentCount(count);
    engine::NotificationCenter::getInstance()->postNotification(kCountMsg, engine::String::create(std::to_string(count)));
    return count;
}

int MultipleButton::tickAll(const std::vector<int>& candidates, std::vector<int>& ticked, int maxCount) {
    engine::NotificationCenter* notices = engine::NotificationCenter::getInstance();
    // With ticked {3}, candidates {3, 5, 7} and a maximum of 2, id 3 is skipped, 5 joins and 7
    // ends the loop.
    for (int id : candidates) {
        if (std::find(ticked.begin(), ticked.end(), id) != ticked.end()) continue;
        if (static_cast<int>(ticked.size()) >= maxCount) break;
        ticked.push_back(id);
        notices->postNotification(kSelectPushMsg, engine::String::create(std::to_string(id)));
    }
    // The null box skips the edit of the list and leaves only the count to be posted.
    return updateTicked(nullptr, ticked);
}

void MultipleButton::setTopImgName(const char* name, bool frameFlag) {
    m_topImageName = name ? name : "";
    m_topFrameFlag = frameFlag;
}

void MultipleButton::updateTicked(std::vector<int>& ticked, const MultipleButton* box) {
    if (!box) return;
    const int id = box->getID();
    if (box->getBtnStatus()) {
        if (std::find(ticked.begin(), ticked.end(), id) == ticked.end()) ticked.push_back(id);
    } else {
        ticked.erase(std::remove(ticked.begin(), ticked.end(), id), ticked.end());
    }
}

void MultipleButton::setBtnStatus(bool ticked) {
    // The state is set before the overlay is looked at, so a box without an overlay name still
    // counts as ticked.
    m_selected = ticked;
    if (!ticked || m_topImageName.empty()) {
        setTopImg(nullptr);
        return;
    }
    engine::Sprite* tick = m_topFrameFlag ? engine::Sprite::createWithSpriteFrameName(m_topImageName)
                                          : engine::Sprite::create(m_topImageName);
    setTopImg(tick);
}

// The argument is ignored: the touch way stays kButtonTouchTap whatever is asked.
void MultipleButton::setBtnTouchWay(_ButtonTouchWay) { m_touchWay = kButtonTouchTap; }

void MultipleButton::runTouchEvent() {
    // Without a target and a selector a press changes nothing, not even the tick.
    if (!m_target || !m_selector) return;
    // The owner's callback may remove this box, and the sound is still played after it.
    engine::RetainScope keep(this);
    bool go = true;
    // Clearing comes before the limit check, so a full list can still be reduced. With a maximum
    // of 3 and a count of 3 a new tick is refused and "3" is posted; with the defaults -1 >= 0 is
    // false, so the tick goes through.
    if (m_selected) {
        setBtnStatus(false);
    } else if (m_currentCount >= m_maxCount) {
        engine::NotificationCenter::getInstance()->postNotification(
            kWarnMsg, engine::String::createWithFormat("%d", m_maxCount));
        go = false;
    } else {
        setBtnStatus(true);
    }
    if (go) {
        // The tick has already changed here, so the owner reads the new state from getBtnStatus().
        callBack();
        postSoundEffect();
    }
}

void MultipleButton::resetTouch() {
    // Touches are dropped in either state; the disabled path only changes the picture and does not
    // register again.
    unregisterTouch();
    if (m_enabled) {
        showEnabled();
        return;
    }
    showGreyCopy();
}

void MultipleButton::showGreyCopy() {
    engine::Sprite* source = m_frameFlag ? engine::Sprite::createWithSpriteFrameName(m_normalName)
                                         : engine::Sprite::create(m_normalName);
    engine::Texture2D* grey = SpriteRecolour::texture(source, SpriteRecolour::kGrey, "grey copy of " + m_normalName);
    // Without a grey texture the picture shown so far stays.
    if (!grey) return;
    setTexture(grey);
    const engine::Size size = grey->getContentSize();
    // The rect has to follow the new texture, since the one in use may belong to a frame inside a
    // larger sheet.
    setTextureRect(engine::Rect(0, 0, size.width, size.height));
}

void MultipleButton::waitChangeCurrentCountMsg(engine::Ref* countString) {
    // An object that is not a string leaves the count as it was.
    if (auto* s = dynamic_cast<engine::String*>(countString)) m_currentCount = s->intValue();
}

void MultipleButton::waitPushMsg(engine::Ref* valueString) {
    auto* s = dynamic_cast<engine::String*>(valueString);
    setBtnStatus(s && s->intValue() == 1);
}

void MultipleButton::waitSelectPushMsg(engine::Ref* idString) {
    auto* s = dynamic_cast<engine::String*>(idString);
    if (s && s->intValue() == getID()) setBtnStatus(true);
}

void MultipleButton::onEnter() {
    BaseButton::onEnter();
    auto* nc = engine::NotificationCenter::getInstance();
    nc->addObserver(this, callfuncO_selector(MultipleButton::waitChangeCurrentCountMsg), kCountMsg);
    nc->addObserver(this, callfuncO_selector(MultipleButton::waitPushMsg), kPushMsg);
    nc->addObserver(this, callfuncO_selector(MultipleButton::waitSelectPushMsg), kSelectPushMsg);
}

void MultipleButton::onExit() {
    // Undoes each registration of onEnter(), or a box that has left the scene would still be
    // called.
    auto* nc = engine::NotificationCenter::getInstance();
    nc->removeObserver(this, kCountMsg);
    nc->removeObserver(this, kPushMsg);
    nc->removeObserver(this, kSelectPushMsg);
    BaseButton::onExit();
}
