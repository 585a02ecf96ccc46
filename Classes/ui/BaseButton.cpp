/*
 * A sprite that acts as a button: while enabled and on the scene it is registered with the touch
 * dispatcher, tests touches against its hit box, clip rect and visibility, and calls the target's
 * selector on press, tap or release. Changes of priority or enabled state go through
 * scheduleReset, which renews registration and look together a little later. Firing may start a
 * cooling window that disables the button until a timer enables it again. Where buttons of one
 * screen overlap at equal priority, yieldsTouch picks the topmost.
 */
#include "ui/BaseButton.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/GameLayer.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/labels/LabelTTF.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/render/Texture2D.h"
#include "engine/scheduler/Scheduler.h"
#include "engine/sprites/SpriteFrame.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/sprites/TextureCache.h"

using engine::Point;
using engine::Rect;

namespace {
const engine::Color3B kPressedTint(166, 166, 166);
constexpr uint8_t kDimmedLabel = 150;

// A std::string must not be built from a null pointer, so a missing name becomes an empty one.
std::string nameOf(const char* s) { return s ? std::string(s) : std::string(); }

// The screen a button belongs to: its nearest GameLayer, else the root.
engine::Node* screenOf(engine::Node* node) {
    engine::Node* root = node;
    // The search starts at the parent, so the node itself is not considered as its own screen.
    for (engine::Node* n = node->getParent(); n; n = n->getParent()) {
        if (dynamic_cast<GameLayer*>(n)) return n;
        root = n;
    }
    return root;
}

// The buttons of a screen, leaving out the screens inside it.
void collectButtons(engine::Node* node, const engine::Node* screen, std::vector<BaseButton*>& out) {
    for (engine::Node* child : node->getChildren()) {
        if (child != screen && dynamic_cast<GameLayer*>(child)) continue;
        if (auto* b = dynamic_cast<BaseButton*>(child)) out.push_back(b);
        collectButtons(child, screen, out);
    }
}

// The path runs from the root down to the node, so two nodes of one tree share a prefix that ends
// at their closest common ancestor.
std::vector<const engine::Node*> pathFromRoot(const engine::Node* node) {
    std::vector<const engine::Node*> path;
    for (; node; node = node->getParent()) path.push_back(node);
    return {path.rbegin(), path.rend()};
}

// Whether a is drawn after b: children below z 0 before their parent, the
// others after it, siblings in child order.
bool drawnAbove(const engine::Node* a, const engine::Node* b) {
    const std::vector<const engine::Node*> pa = pathFromRoot(a);
    const std::vector<const engine::Node*> pb = pathFromRoot(b);
    // Nodes of different trees have no drawing order between them. Equal roots also guarantee that
    // i is at least 1 further down, which pa[i - 1] relies on.
    if (pa.empty() || pb.empty() || pa.front() != pb.front()) return false;
    std::size_t i = 0;
    while (i < pa.size() && i < pb.size() && pa[i] == pb[i]) ++i;
    // Here a is an ancestor of b or b itself. It is above b only when the branch leading to b has
    // a negative z; for the same node the answer is false.
    if (i == pa.size()) return i < pb.size() && pb[i]->getZOrder() < 0;
    if (i == pb.size()) return pa[i]->getZOrder() >= 0;
    const std::vector<engine::Node*>& siblings = pa[i - 1]->getChildren();
    // The paths part below a common parent, so the place in its child list decides. This needs
    // that list to be in drawing order.
    return std::find(siblings.begin(), siblings.end(), pa[i]) > std::find(siblings.begin(), siblings.end(), pb[i]);
}
} // namespace

BaseButton* BaseButton::create(const char* normal, const char* pressed, const char* disabled, bool frameFlag) {
    auto* b = new BaseButton();
    if (b->initWithTarget(normal, pressed, disabled, frameFlag)) {
        b->autorelease();
        return b;
    }
    delete b;
    return nullptr;
}

BaseButton* BaseButton::create(const char* normal, const char* pressed, bool frameFlag) {
    return create(normal, pressed, nullptr, frameFlag);
}

BaseButton* BaseButton::create(const char* normal, bool frameFlag) {
    return create(normal, nullptr, nullptr, frameFlag);
}

BaseButton* BaseButton::create() {
    auto* b = new BaseButton();
    if (b->init()) {
        b->autorelease();
        return b;
    }
    delete b;
    return nullptr;
}

BaseButton::BaseButton() = default;

BaseButton::~BaseButton() {
    m_target = nullptr;
    m_selector = nullptr;
    engine::safeRelease(m_label);
    engine::safeRelease(m_topImg);
}

bool BaseButton::init() { return engine::Sprite::init(); }

bool BaseButton::initWithTarget(const char* normal, bool frameFlag) {
    return initWithTarget(normal, nullptr, nullptr, frameFlag);
}

bool BaseButton::initWithTarget(const char* normal, const char* pressed, bool frameFlag) {
    return initWithTarget(normal, pressed, nullptr, frameFlag);
}

bool BaseButton::initWithTarget(const char* normal, const char* pressed, const char* disabled, bool frameFlag) {
    m_normalName = nameOf(normal);
    m_pressedName = nameOf(pressed);
    m_disabledName = nameOf(disabled);
    m_frameFlag = frameFlag;
    // Only the normal name is required. For the other two states the tint stands in when
    // hasPressedImage or hasDisabledImage says there is no picture.
    if (m_normalName.empty()) return false;
    return frameFlag ? engine::Sprite::initWithSpriteFrameName(m_normalName)
                     : engine::Sprite::initWithFile(m_normalName);
}

void BaseButton::setBtnTouchWay(_ButtonTouchWay way) { m_touchWay = way; }

void BaseButton::setTouchEvent(engine::Ref* target, engine::SEL_EventHandler selector) {
    m_target = target;
    m_selector = selector;
}

// --- registration -------------------------------------------------------------------

void BaseButton::registerTouch() {
    // The false lets a touch travel on to other delegates, which is why overlapping buttons need
    // yieldsTouch to settle on one of them.
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, m_touchPriority, false);
}

void BaseButton::unregisterTouch() { engine::Director::getInstance()->getTouchDispatcher()->removeDelegate(this); }

void BaseButton::onEnter() {
    engine::Sprite::onEnter();
    // A button that is disabled or cooling stays off the dispatcher.
    if (m_enabled) registerTouch();
    // Timers can survive an exit without clean-up, so only a missing one is scheduled again;
    // rescheduling a surviving one would restart a cooling window that is already half over.
    engine::Scheduler* s = getScheduler();
    if (m_resetPending && !s->isScheduled(schedule_selector(BaseButton::onResetDue), this))
        scheduleOnce(schedule_selector(BaseButton::onResetDue), 0);
    // A window whose timer went with a clean-up opens again in full.
    if (m_cooling && !s->isScheduled(schedule_selector(BaseButton::onCoolingDone), this))
        scheduleOnce(schedule_selector(BaseButton::onCoolingDone), m_coolingWindow);
}

void BaseButton::onExit() {
    unregisterTouch();
    engine::Sprite::onExit();
}

void BaseButton::scheduleReset() {
    m_resetPending = true;
    // Off the scene the change waits for the first frame in it, so the
    // scheduler never holds a button that is not in the tree.
    if (!isRunning()) return;
    // Replacing the pending timer merges several changes into one reset: setTouchPriority followed
    // by setIsTouch(false) is applied once, with both values.
    unschedule(schedule_selector(BaseButton::onResetDue));
    scheduleOnce(schedule_selector(BaseButton::onResetDue), 0);
}

void BaseButton::onResetDue(float) {
    m_resetPending = false;
    resetTouch();
}

void BaseButton::setTouchPriority(int priority) {
    m_touchPriority = priority;
    scheduleReset();
}

// The flag takes effect at once for the touch handlers, which test it themselves; the dispatcher
// entry and the look follow with the reset.
void BaseButton::setIsTouch(bool enabled) {
    m_enabled = enabled;
    scheduleReset();
}

void BaseButton::resetTouch() {
    // Taken off even when the button stays enabled, because a changed priority only counts with a
    // new registration.
    unregisterTouch();
    if (m_enabled) {
        showEnabled();
    } else {
        if (hasDisabledImage()) {
            showImage(m_disabledName);
        } else {
            setColor(kPressedTint);
        }
        if (m_label) m_label->setOpacity(kDimmedLabel);
    }
}

void BaseButton::showEnabled() {
    // Off the scene there is nothing to register; onEnter does it later. The button must be off
    // the dispatcher when this runs, as resetTouch leaves it.
    if (isRunning()) registerTouch();
    setColor(engine::colors::white);
    showImage(m_normalName);
    if (m_label) m_label->setOpacity(255);
}

// --- cooling ---------------------------------------------------------------------------

bool BaseButton::setCoolingTime(float seconds) {
    // Written as a negation so that NaN is refused along with negative values. A time of 0 is
    // accepted and means no cooling.
    if (!(seconds >= 0)) return false;
    m_coolingTime = seconds;
    return true;
}

void BaseButton::startCooling(float seconds) {
    setIsTouch(false);
    m_cooling = true;
    // The length is kept so that onEnter can start the timer when cooling begins off the scene or
    // a clean-up removes it.
    m_coolingWindow = seconds;
    unschedule(schedule_selector(BaseButton::onCoolingDone));
    if (isRunning()) scheduleOnce(schedule_selector(BaseButton::onCoolingDone), seconds);
}

void BaseButton::onCoolingDone(float) {
    m_cooling = false;
    setIsTouch(true);
}

void BaseButton::setBtnCooling(float seconds) {
    if (!(seconds > 0)) {
        engine::log("BaseButton::setBtnCooling: ignoring %f s", static_cast<double>(seconds));
        return;
    }
    m_coolingTime = seconds;
    startCooling(seconds);
    // Back to 0 so that the window applies once. When a handler calls setBtnCooling(3),
    // runTouchEvent then finds 0 and does not start a second window. A time given earlier to
    // setCoolingTime is dropped as well.
    m_coolingTime = 0;
}

// --- hit test and touches ----------------------------------------------------------------

void BaseButton::expansionTouchRect(float dx, float dy, float dw, float dh) {
    m_hitDx = dx;
    m_hitDy = dy;
    m_hitDw = dw;
    m_hitDh = dh;
}

// The rect holds changes and not a box: (-5, -5, 10, 10) enlarges the hit area by 5 on each side.
void BaseButton::expansionTouchRect(const Rect& rect) {
    expansionTouchRect(rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
}

// Takes the wanted box in the parent's space and stores its difference from the present one. For a
// button at (10, 20) sized 40 x 40 and a box at (0, 10) sized 60 x 60 that is -10, -10, 20, 20.
// The area then moves with the button.
void BaseButton::expansionTouchRectTo(const Rect& box) {
    const Rect bb = boundingBox();
    expansionTouchRect(box.origin.x - bb.origin.x, box.origin.y - bb.origin.y, box.size.width - bb.size.width,
                       box.size.height - bb.size.height);
}

void BaseButton::setXYTouch(float tx, float ty) {
    m_tolX = tx;
    m_tolY = ty;
}

Rect BaseButton::hitBox() const {
    Rect bb = boundingBox();
    return Rect(bb.origin.x + m_hitDx, bb.origin.y + m_hitDy, bb.size.width + m_hitDw, bb.size.height + m_hitDh);
}

bool BaseButton::checkVisible() {
    // A hidden ancestor hides the button without touching its own flag, so the whole chain is
    // checked.
    for (const engine::Node* n = this; n; n = n->getParent()) {
        if (!n->isVisible()) return false;
    }
    return true;
}

bool BaseButton::isHit(engine::Touch* touch) {
    engine::Node* parent = getParent();
    if (!parent || !touch) return false;
    const Point world = touch->getLocation();
    // The hit box lies in the parent's space, so the point is converted for it; the clip rect is
    // compared with the unconverted world point.
    if (!hitBox().containsPoint(parent->convertToNodeSpace(world))) return false;
    if (!m_clipRect.containsPoint(world)) return false;
    return checkVisible();
}

bool BaseButton::yieldsTouch(engine::Touch* touch) {
    // An earlier button in the dispatch already settled this touch and marked this one as a loser.
    if (m_yieldedTouch.get() == touch) return true;
    if (!acts()) return false;
    engine::TouchDispatcher* dispatcher = engine::Director::getInstance()->getTouchDispatcher();
    const auto mine = dispatcher->registrationOf(this);
    if (!mine) return false;
    engine::Node* screen = screenOf(this);
    std::vector<BaseButton*> buttons;
    collectButtons(screen, screen, buttons);
    std::vector<BaseButton*> rivals;
    for (BaseButton* b : buttons) {
        const auto theirs = dispatcher->registrationOf(b);
        // Only a button that could itself act on this touch competes, so a disabled or clipped one
        // lying on top does not block those below. Buttons of other priorities are left out.
        if (theirs && theirs->priority == mine->priority && b->m_enabled && b->acts() && b->isHit(touch))
            rivals.push_back(b);
    }
    BaseButton* top = this;
    for (BaseButton* b : rivals) {
        if (drawnAbove(b, top)) top = b;
    }
    for (BaseButton* b : rivals) {
        // Marking the losers now fixes the result for the whole touch. Otherwise a winner whose
        // press handler hides or moves it would let the button below act as well.
        if (b != top) b->m_yieldedTouch = touch;
    }
    return top != this;
}

bool BaseButton::onTouchBegan(engine::Touch* touch) {
    if (!touch) return false;
    // A press handler may remove the button from the tree; the extra reference keeps it alive
    // until the last member is used.
    retain();
    m_pressPoint = touch->getLocation();
    m_seenAtPress = checkVisible();
    if (m_enabled && isHit(touch) && !yieldsTouch(touch)) {
        // The handler runs before the pressed look is shown, and it may disable the button; the
        // pending reset then replaces that look.
        if (m_touchWay == kButtonTouchPress) runTouchEvent();
        beganTouchEvent();
    }
    release();
    // Claimed even on a miss; registered without swallowing.
    return true;
}

void BaseButton::onTouchEnded(engine::Touch* touch) {
    if (!touch) return;
    retain();
    const bool yielded = m_yieldedTouch.get() == touch;
    // Cleared with the touch, so the mark does not carry over to a later one; the line above has
    // kept the answer.
    m_yieldedTouch = nullptr;
    if (m_enabled && !yielded && isHit(touch)) {
        if (m_touchWay == kButtonTouchTap) {
            const Point p = touch->getLocation();
            // A tap must have begun on this button and ended near its start. With a tolerance of
            // 10 a move of 9 points fires and one of 10 does not. The release way below asks only
            // that the button was visible at the press, so a finger may slide onto it.
            if (m_pressed && std::fabs(p.x - m_pressPoint.x) < m_tolX && std::fabs(p.y - m_pressPoint.y) < m_tolY)
                runTouchEvent();
        } else if (m_touchWay == kButtonTouchRelease && m_seenAtPress) {
            runTouchEvent();
        }
    }
    endTouchEvent();
    release();
}

// --- firing --------------------------------------------------------------------------------

bool BaseButton::callBack() {
    if (!m_target || !m_selector) return false;
    // The handler may set another target or drop the last reference to either object. The copies
    // make sure that the object retained is also the one released.
    engine::Ref* target = m_target;
    engine::SEL_EventHandler selector = m_selector;
    target->retain();
    retain();
    (target->*selector)(this, kButtonEvent);
    release();
    target->release();
    return true;
}

void BaseButton::postSoundEffect() {
    if (m_playEffect) engine::NotificationCenter::getInstance()->postNotification(kSoundEffectMsg);
}

void BaseButton::runTouchEvent() {
    if (!m_target || !m_selector) return;
    retain();
    callBack();
    postSoundEffect();
    // Read after the callback, so a cooling time the handler has just set already applies to this
    // firing.
    if (m_coolingTime != 0) startCooling(m_coolingTime);
    release();
}

// --- looks -------------------------------------------------------------------------------------

void BaseButton::showImage(const std::string& name) {
    // An empty name, an unknown frame or a texture that fails to load leaves the present picture
    // in place.
    if (name.empty()) return;
    if (m_frameFlag) {
        if (engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance()->spriteFrameByName(name))
            setDisplayFrame(frame);
        return;
    }
    engine::Texture2D* tex = engine::TextureCache::getInstance()->addImage(name);
    if (!tex) return;
    setTexture(tex);
    engine::Size s = tex->getContentSize();
    // The new image may differ in size, so the texture rect has to follow, or the old cut-out
    // would be shown.
    setTextureRect(Rect(0, 0, s.width, s.height));
    setImageName(name);
}

void BaseButton::beganTouchEvent() {
    m_pressed = true;
    if (hasPressedImage()) {
        showImage(m_pressedName);
    } else {
        setColor(kPressedTint);
    }
    if (m_label) m_label->setOpacity(kDimmedLabel);
}

void BaseButton::endTouchEvent() {
    m_pressed = false;
    // The look of a disabled button belongs to resetTouch; restoring it here would make a cooling
    // button appear ready.
    if (!m_enabled) return;
    if (hasPressedImage()) {
        showImage(m_normalName);
    } else {
        setColor(engine::colors::white);
    }
    if (m_label) m_label->setOpacity(255);
}

// --- label and overlays ---------------------------------------------------------------------------

void BaseButton::placeCentred(engine::Node* node) {
    // Leaving the old parent may drop the node's last reference before addChild takes a new one.
    node->retain();
    if (node->getParent() && node->getParent() != this) node->removeFromParentAndCleanup(false);
    // Centred on the content box, so a scaled button keeps its caption in the middle.
    node->setPosition(getContentSize().width / 2, getContentSize().height / 2);
    if (!node->getParent()) addChild(node);
    node->release();
}

void BaseButton::setBtnName(const std::string& text, const std::string& font, float size) {
    setBtnName(engine::LabelTTF::create(text, font, size));
}

void BaseButton::setBtnName(engine::LabelTTF* label) {
    // Setting the present label again only recentres it, which helps after the button's size has
    // changed.
    if (label && label == m_label) {
        placeCentred(label);
        return;
    }
    if (m_label) {
        // Another button may have taken it since.
        if (m_label->getParent() == this) removeChild(m_label, true);
        engine::safeRelease(m_label);
    }
    if (!label) return;
    placeCentred(label);
    // The button's own reference keeps the pointer valid even after another button has taken the
    // label into its tree.
    engine::assignRetained(m_label, label);
}

// Works like the caption but in a slot of its own, so replacing one leaves the other alone. Null
// only removes the present image.
void BaseButton::setTopImg(engine::Node* node) {
    if (node && node == m_topImg) {
        placeCentred(node);
        return;
    }
    if (m_topImg) {
        if (m_topImg->getParent() == this) removeChild(m_topImg, true);
        engine::safeRelease(m_topImg);
    }
    if (!node) return;
    placeCentred(node);
    engine::assignRetained(m_topImg, node);
}

// The node is not remembered, so several can pile up and a later setTopImg does not remove them.
void BaseButton::addTopImg(engine::Node* node) {
    if (node) placeCentred(node);
}
