/*
 * Implements a text field in which at most one box at a time takes typed input, tracked by the
 * static s_editing. A tap that ends inside the box calls openKeyboard(), which claims s_editing,
 * installs the TextInput handler and tells the delegate; typed text then arrives in insertText().
 * Keyboard notifications go to running boxes, but only the editing one lifts the scene, keeping
 * the lift in m_adjustHeight and the resting place in m_viewRestY so that it can be undone.
 * onEnter() and onExit() pair the touch and keyboard registrations, so an override has to call
 * them.
 */
#include "engine/views/EditBox.h"

#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/base/RetainScope.h"
#include "engine/director/Director.h"
#include "engine/host/TextInput.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/nodes/Scene.h"
#include "engine/views/EditBoxDelegate.h"
#include "engine/views/IMEDispatcher.h"

namespace engine {

// Not an owning pointer: closeKeyboard(), onExit() and the destructor clear it, so it does not
// outlive its box.
EditBox* EditBox::s_editing = nullptr;

namespace {
bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// The world rectangle of a node's content.
Rect worldRect(const Node* n) {
    const Size& s = n->getContentSize();
    return n->nodeToWorldTransform().applyRect(Rect(0, 0, s.width, s.height));
}
} // namespace

// "a" followed by a three-byte Chinese character is 4 bytes and counts 2. The first byte always
// counts, even a stray continuation byte, and utf8Prefix() follows the same rule so that the two
// agree.
std::size_t EditBox::utf8Length(const std::string& text) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!isContinuation(static_cast<unsigned char>(text[i])) || i == 0) ++n;
    }
    return n;
}

std::string EditBox::utf8Prefix(const std::string& text, std::size_t count) {
    std::size_t chars = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (i == 0 || !isContinuation(static_cast<unsigned char>(text[i]))) {
            // This is where character number count + 1 starts, so the cut never splits a sequence.
            // A count of 0 gives an empty string; a text with no more than count characters is
            // returned whole.
            if (chars == count) return text.substr(0, i);
            ++chars;
        }
    }
    return text;
}

EditBox* EditBox::create(const Size& size, Node* background) {
    auto* box = new EditBox();
    if (box->initWithSizeAndBackground(size, background)) {
        box->autorelease();
        return box;
    }
    delete box;
    return nullptr;
}

EditBox::EditBox() { m_anchorPoint = Point(0.5f, 0.5f); }

EditBox::~EditBox() {
    if (s_editing == this) s_editing = nullptr;
    // The handler's lambda captures a bare this, so it must not stay installed after the box is
    // gone.
    TextInput::removeHandler(this);
    safeRelease(m_background);
}

bool EditBox::initWithSizeAndBackground(const Size& size, Node* background) {
    if (!Node::init()) return false;
    // Written as negations so that NaN is refused along with negative sizes; zero is accepted.
    if (!(size.width >= 0) || !(size.height >= 0)) {
        log("EditBox: bad size %gx%g", static_cast<double>(size.width), static_cast<double>(size.height));
        return false;
    }
    m_fontName = m_placeholderFontName = "Thonburi";
    m_fontSize = m_placeholderFontSize = size.height * 2.0f / 3.0f;
    setBackground(background);
    setContentSize(size);
    return true;
}

void EditBox::setContentSize(const Size& size) {
    Node::setContentSize(size);
    if (m_background) {
        m_background->setAnchorPoint(Point(0, 0));
        m_background->setPosition(Point(0, 0));
        m_background->setContentSize(size);
    }
}

void EditBox::setBackground(Node* background) {
    if (background == m_background) return;
    // Checked before the old background is touched, so a refused call leaves the box as it was.
    if (background && background->getParent()) {
        log("EditBox::setBackground: the node already has a parent; ignored");
        return;
    }
    if (m_background) {
        removeChild(m_background, true);
        m_background->release();
        m_background = nullptr;
    }
    if (!background) return;
    m_background = background;
    // A reference of the box's own, besides the child list's, keeps m_background valid even if the
    // node is removed as a child; the release above and the destructor balance it.
    m_background->retain();
    addChild(m_background, -1);
    // Applies the present size again, which stretches the new background to fit.
    setContentSize(getContentSize());
}

// --- text ------------------------------------------------------------------------------------

void EditBox::setText(const std::string& text) {
    // Unlike typing, this neither checks the maximum length nor tells the delegate.
    m_text = text;
    onDisplayTextChanged();
}

void EditBox::setPlaceHolder(const std::string& text) {
    m_placeHolder = text;
    onDisplayTextChanged();
}

void EditBox::setFont(const std::string& name, float size) {
    m_fontName = name;
    m_fontSize = size;
    onDisplayTextChanged();
}
void EditBox::setFontName(const std::string& name) { setFont(name, m_fontSize); }
void EditBox::setFontSize(float size) { setFont(m_fontName, size); }
void EditBox::setFontColor(const Color3B& color) {
    m_fontColor = color;
    onDisplayTextChanged();
}

void EditBox::setPlaceholderFont(const std::string& name, float size) {
    m_placeholderFontName = name;
    m_placeholderFontSize = size;
    onDisplayTextChanged();
}
void EditBox::setPlaceholderFontName(const std::string& name) { setPlaceholderFont(name, m_placeholderFontSize); }
void EditBox::setPlaceholderFontSize(float size) { setPlaceholderFont(m_placeholderFontName, size); }
void EditBox::setPlaceholderFontColor(const Color3B& color) {
    m_placeholderFontColor = color;
    onDisplayTextChanged();
}

void EditBox::setInputFlag(EditBoxInputFlag flag) {
    m_inputFlag = flag;
    onDisplayTextChanged();
}

std::string EditBox::getDisplayText() const {
    // Tested before the password flag, so a placeholder is shown unmasked.
    if (m_text.empty()) return m_placeHolder;
    if (!isPassword()) return m_text;
    std::string masked;
    std::size_t n = utf8Length(m_text);
    for (std::size_t i = 0; i < n; ++i) masked += kPasswordMask;
    return masked;
}

void EditBox::setTouchPriority(int priority) {
    if (priority == m_touchPriority) return;
    m_touchPriority = priority;
    // A box that is not running only stores the value; onEnter() registers with it.
    if (m_running) Director::getInstance()->getTouchDispatcher()->setPriority(priority, this);
}

// --- editing ---------------------------------------------------------------------------------

template <class F>
void EditBox::callDelegate(F&& f) {
    if (!m_delegate) return;
    // The callback may replace m_delegate or drop the last reference to either object, so both are
    // held for the call. The cast gives null for a delegate that is not a Ref, whose owner must
    // keep it alive.
    EditBoxDelegate* d = m_delegate;
    RetainScope keepDelegate(dynamic_cast<Ref*>(d));
    RetainScope keepSelf(this);
    f(d);
}

void EditBox::openKeyboard() {
    if (s_editing == this) return;
    if (!m_running) {
        log("EditBox::openKeyboard: the box is not in the running scene");
        return;
    }
    // The other box's "ended" callback runs inside this call and could release this box.
    RetainScope keep(this);
    if (s_editing) s_editing->closeKeyboard();
    s_editing = this;
    // What the device's keyboard types comes here while this box edits.
    TextInput::setHandler(this, [this](const std::string& text) { insertText(text); });
    // Comes last, so a delegate that inserts text or closes the keyboard from here finds the box
    // already editing.
    callDelegate([this](EditBoxDelegate* d) { d->editBoxEditingDidBegin(this); });
}

void EditBox::closeKeyboard() {
    if (s_editing != this) return;
    // Cleared before the delegate is told: a nested closeKeyboard() then returns at once, and the
    // delegate is free to open another box.
    s_editing = nullptr;
    TextInput::removeHandler(this);
    callDelegate([this](EditBoxDelegate* d) { d->editBoxEditingDidEnd(this); });
}

void EditBox::textChangedByKeyboard() {
    // The display is updated first, so the delegate finds it current.
    onDisplayTextChanged();
    callDelegate([this](EditBoxDelegate* d) { d->editBoxTextChanged(this, m_text); });
}

bool EditBox::insertText(const std::string& utf8) {
    if (s_editing != this || utf8.empty()) return false;
    std::string add = utf8;
    if (m_maxLength > 0) {
        std::size_t have = utf8Length(m_text);
        std::size_t max = static_cast<std::size_t>(m_maxLength);
        // Text set by code can already exceed the limit, and the unsigned subtraction below would
        // then wrap. With a limit of 5 and 3 characters present, the first 2 of 4 typed ones are
        // kept.
        if (have >= max) return false;
        add = utf8Prefix(add, max - have);
    }
    if (add.empty()) return false;
    m_text += add;
    textChangedByKeyboard();
    return true;
}

bool EditBox::deleteBackward() {
    if (s_editing != this || m_text.empty()) return false;
    // Steps back to the last character's lead byte: for "a" plus a three-byte character, i goes
    // from 3 to 1 and "a" remains.
    std::size_t i = m_text.size() - 1;
    while (i > 0 && isContinuation(static_cast<unsigned char>(m_text[i]))) --i;
    m_text.erase(i);
    textChangedByKeyboard();
    return true;
}

bool EditBox::returnKeyPressed() {
    if (s_editing != this) return false;
    // Needed beyond callDelegate()'s own hold, because closeKeyboard() uses the box afterwards. If
    // the delegate has already ended editing, that call does nothing and "ended" is not sent
    // twice.
    RetainScope keep(this);
    callDelegate([this](EditBoxDelegate* d) { d->editBoxReturn(this); });
    closeKeyboard();
    return true;
}

// --- keyboard ----------------------------------------------------------------------------------

void EditBox::keyboardWillShow(IMEKeyboardNotificationInfo& info) {
    if (s_editing != this) return;
    Scene* scene = Director::getInstance()->getRunningScene();
    if (!scene) return;
    // Taken only while the scene is not lifted; a second notification would otherwise record the
    // raised position as the resting one.
    if (m_adjustHeight == 0) m_viewRestY = scene->getPositionY();
    // The box where it would be with the scene at rest.
    Rect box = worldRect(this);
    // With a resting y of 0, a scene lifted by 80 and a box bottom now at 100, the bottom at rest
    // is 20. A keyboard top at 100 then gives 80 again, and no new move starts.
    box.origin.y -= scene->getPositionY() - m_viewRestY;
    float height = 0;
    // Without an overlap the height stays 0, which brings a lifted scene back down.
    if (box.intersectsRect(info.end)) height = info.end.getMaxY() - box.getMinY();
    if (height < 0) height = 0;
    if (height == m_adjustHeight) return;
    m_adjustHeight = height;
    moveViewForKeyboard(height, info.duration);
}

void EditBox::keyboardWillHide(IMEKeyboardNotificationInfo& info) {
    // Does not look at s_editing, since closeKeyboard() may have cleared it already; a non-zero
    // height is what shows that this box moved the scene.
    if (m_adjustHeight == 0) return;
    m_adjustHeight = 0;
    moveViewForKeyboard(0, info.duration);
}

void EditBox::moveViewForKeyboard(float height, float duration) {
    Scene* scene = Director::getInstance()->getRunningScene();
    if (!scene) return;
    // Ends an unfinished move, which would otherwise compete with the new one. The target is
    // counted from the resting y, so an interrupted move does not shift the final position.
    scene->stopActionByTag(kKeyboardMoveActionTag);
    Point target(scene->getPositionX(), m_viewRestY + height);
    if (!(duration > 0)) {
        scene->setPosition(target);
        return;
    }
    MoveTo* move = MoveTo::create(duration, target);
    if (!move) {
        scene->setPosition(target);
        return;
    }
    // The tag is how later calls and putViewBack() find this action to stop it.
    move->setTag(kKeyboardMoveActionTag);
    scene->runAction(move);
}

void EditBox::putViewBack() {
    if (m_adjustHeight == 0) return;
    m_adjustHeight = 0;
    Scene* scene = Director::getInstance()->getRunningScene();
    if (!scene) return;
    scene->stopActionByTag(kKeyboardMoveActionTag);
    scene->setPosition(Point(scene->getPositionX(), m_viewRestY));
}

// --- node --------------------------------------------------------------------------------------

void EditBox::onEnter() {
    Node::onEnter();
    Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, m_touchPriority, true);
    IMEDispatcher::getInstance()->addDelegate(this);
}

void EditBox::onExit() {
    // Leaving the scene closes the keyboard; the owner may be leaving too,
    // so nobody is called.
    if (s_editing == this) s_editing = nullptr;
    TextInput::removeHandler(this);
    // Once the box is removed from the dispatcher below, no hide notification will reach it, so
    // the lift is undone now.
    putViewBack();
    Director::getInstance()->getTouchDispatcher()->removeDelegate(this);
    IMEDispatcher::getInstance()->removeDelegate(this);
    Node::onExit();
}

bool EditBox::isVisibleInTree() const {
    // A hidden ancestor hides the box as well while its own flag stays set, so the whole parent
    // chain is checked.
    for (const Node* n = this; n; n = n->getParent()) {
        if (!n->isVisible()) return false;
    }
    return true;
}

bool EditBox::containsTouch(const Touch* touch) const {
    Point p = convertTouchToNodeSpace(touch);
    return Rect(0, 0, m_contentSize.width, m_contentSize.height).containsPoint(p);
}

bool EditBox::onTouchBegan(Touch* touch) { return touch && isVisibleInTree() && containsTouch(touch); }

void EditBox::onTouchEnded(Touch* touch) {
    // Checked again because the finger may have slid off, or the box been hidden, since the touch
    // began.
    if (touch && isVisibleInTree() && containsTouch(touch)) openKeyboard();
}

} // namespace engine
