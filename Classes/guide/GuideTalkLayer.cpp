/*
 * Shows a speaking figure and blocks touches outside one framed control. buildTalk makes the nodes
 * once; a derived class then starts the text and places the frame and the arrow for each step. The
 * typing tick opens m_passThrough when the text is complete, and onTouchBegan reads it for each
 * new touch. Only the frame is indispensable: the other nodes may be null, and the code that moves
 * or shows them allows for that.
 */
#include "guide/GuideTalkLayer.h"

#include "base/StrExt.h"
#include "engine/actions/Actions.h"
#include "engine/director/Director.h"
#include "engine/input/Touch.h"
#include "engine/labels/LabelTTF.h"
#include "engine/scheduler/Scheduler.h"
#include "engine/sprites/Scale9Sprite.h"
#include "engine/sprites/Sprite.h"

namespace {

const char* const kArrowImage = "MainView/0017_0002.png";
const char* const kFrameFrame = "0017_0003.png";
const char* const kPortraitImage = "MainView/0017_0000.png";
const char* const kSpeechBoxImage = "MainView/0017_0001.png";

void setShown(engine::Node* node, bool visible) {
    if (node) node->setVisible(visible);
}

} // namespace

bool GuideTalkLayer::buildTalk() {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const float W = win.width, H = win.height;

    m_frame = engine::Scale9Sprite::createWithSpriteFrameName(kFrameFrame);
    if (!m_frame) return false;
    m_frame->setAnchorPoint(engine::Point(0.5f, 0.5f));
    m_frame->setPosition(W / 2 - 40, H / 2 - 200);
    // The portrait is lowest at 1, speech box, frame and arrow share 2, and the text lies over
    // them at 3.
    addChild(m_frame, 2);

    if ((m_arrow = engine::Sprite::create(kArrowImage))) {
        m_arrow->setPosition(W / 2, H / 2);
        addChild(m_arrow, 2);
    }
    if ((m_portrait = engine::Sprite::create(kPortraitImage))) {
        m_portrait->setPosition(W / 2 - 70, H / 2);
        addChild(m_portrait, 1);
    }
    const engine::Point box(W / 2 + 50, H / 2 - 30);
    if ((m_speechBox = engine::Sprite::create(kSpeechBoxImage))) {
        m_speechBox->setPosition(box);
        addChild(m_speechBox, 2);
    }
    m_label = engine::LabelTTF::create("", "Thonburi", 12, engine::Size(200, 50), engine::TextHAlignment::Left);
    if (m_label) {
        m_label->setColor(engine::colors::black);
        m_label->setAnchorPoint(engine::Point(0.5f, 0.5f));
        m_label->setPosition(box.x + 2, box.y - 15);
        addChild(m_label, 3);
    }

    // One-by-one delivery asks onTouchBegan about each touch. With swallowing on, true keeps the
    // touch from the listeners asked later, and false hands it on to them.
    setTouchMode(engine::TouchMode::OneByOne);
    setTouchPriority(kTouchPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    return true;
}

// The tick appends to the label, so the caller must empty the label first. Null text counts as
// empty and finishes on the first tick.
void GuideTalkLayer::startTyping(const char* text, bool hideFrame) {
    m_passThrough = false;
    if (hideFrame) {
        setShown(m_frame, false);
        setShown(m_arrow, false);
    }
    m_text = text ? text : "";
    // A byte offset into m_text, not a count of characters.
    m_typingIndex = 0;
    schedule(schedule_selector(GuideTalkLayer::updataGuideTxt), kTypingSeconds);
}

bool GuideTalkLayer::isTyping() const {
    return engine::Director::getInstance()->getScheduler()->isScheduled(
        schedule_selector(GuideTalkLayer::updataGuideTxt), this);
}

void GuideTalkLayer::updataGuideTxt(float) {
    // A whole character is added at a time, since half of one would not be valid text. For a
    // three-byte character followed by "a", the index goes 0, 3, 4, and the second tick also ends
    // the typing.
    const std::size_t n = StrExt::charBytesAt(m_text, m_typingIndex);
    if (n > 0 && m_label) m_label->setString(m_label->getString() + m_text.substr(m_typingIndex, n));
    m_typingIndex += static_cast<unsigned int>(n);
    if (m_typingIndex < m_text.size()) return;

    unschedule(schedule_selector(GuideTalkLayer::updataGuideTxt));
    m_typingIndex = 0;
    // From here on a touch inside the frame gets through, even when m_showOnTyped keeps the frame
    // hidden.
    m_passThrough = true;
    if (m_showOnTyped) {
        setShown(m_frame, true);
        setShown(m_arrow, true);
    }
    m_showOnTyped = true;
}

// Without withLabel the label keeps its state: after hideAllNode, showing the talk this way brings
// back portrait and box but not the text.
void GuideTalkLayer::setTalkVisible(bool visible, bool withLabel) {
    setShown(m_portrait, visible);
    setShown(m_speechBox, visible);
    if (withLabel) setShown(m_label, visible);
}

void GuideTalkLayer::showAllNode(engine::Ref*) {
    // The members have different types; the casts give the braced list a single element type.
    for (engine::Node* n : {static_cast<engine::Node*>(m_portrait), static_cast<engine::Node*>(m_speechBox),
                            static_cast<engine::Node*>(m_label), static_cast<engine::Node*>(m_frame),
                            static_cast<engine::Node*>(m_arrow)})
        setShown(n, true);
}

void GuideTalkLayer::hideAllNode() {
    for (engine::Node* n : {static_cast<engine::Node*>(m_portrait), static_cast<engine::Node*>(m_speechBox),
                            static_cast<engine::Node*>(m_label), static_cast<engine::Node*>(m_frame),
                            static_cast<engine::Node*>(m_arrow)})
        setShown(n, false);
}

// The offsets run from the window's middle to the frame's centre: in a window of 320 by 480, (-40,
// -200) puts the centre at (120, 40).
void GuideTalkLayer::placeFrame(float dx, float dy, float width, float height) {
    if (!m_frame) return;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    m_frame->setPosition(win.width / 2 + dx, win.height / 2 + dy);
    m_frame->setContentSize(engine::Size(width, height));
}

// Call it after placeFrame, as it reads the frame's place and size. With the frame's centre at y
// 100, a frame 60 high and an arrow 40 high, Above with gap 3 gives 153, AboveFlat with gap 25
// gives 155, and Below with gap 3 gives 47.
void GuideTalkLayer::placeArrow(ArrowPlace place, float gap) {
    if (!m_arrow || !m_frame) return;
    const engine::Point f = m_frame->getPosition();
    const float half = m_frame->getContentSize().height / 2;
    const float arrowHalf = m_arrow->getContentSize().height / 2;
    float jump = kArrowJumpHeight;
    switch (place) {
    case ArrowPlace::Above:
        m_arrow->setRotation(0);
        m_arrow->setPosition(f.x, f.y + half + arrowHalf + gap);
        break;
    case ArrowPlace::AboveFlat:
        m_arrow->setRotation(0);
        m_arrow->setPosition(f.x, f.y + half + gap);
        break;
    case ArrowPlace::Below:
        m_arrow->setRotation(180);
        m_arrow->setPosition(f.x, f.y - half - arrowHalf - gap);
        jump = -kArrowJumpHeight;
        break;
    }
    // Without this, each placing would add one more endless jump to those already running. The
    // zero offset brings every jump back to its start.
    m_arrow->stopAllActions();
    m_arrow->runAction(engine::RepeatForever::create(
        engine::JumpBy::create(kArrowJumpSeconds, engine::Point(0, 0), jump, 1)));
}

void GuideTalkLayer::removeSelf() {
    // Released at the end of the frame: the caller may be this overlay.
    retain();
    // Balances the retain above once the pool drains; until then the object outlives its removal
    // from the parent.
    autorelease();
    removeFromParentAndCleanup(true);
}

// A frame with its corner at (50, 20) and a size of 100 by 60 leaves (54, 23) with 92 by 54 open.
engine::Rect GuideTalkLayer::openArea() const {
    if (!m_frame) return engine::Rect();
    const engine::Rect box = m_frame->boundingBox();
    return engine::Rect(box.origin.x + 4, box.origin.y + 3, box.size.width - 8, box.size.height - 6);
}

// True means the overlay keeps the touch, which is also the answer when there is no parent or no
// touch. The frame's visibility is not asked.
bool GuideTalkLayer::onTouchBegan(engine::Touch* touch) {
    engine::Node* parent = getParent();
    if (!parent || !touch) return true;
    // The point is in the parent's space and the frame's box in the overlay's own; they agree
    // while the overlay stands unscaled at its parent's origin.
    const engine::Point p = parent->convertToNodeSpace(touch->getLocation());
    return !(m_passThrough && openArea().containsPoint(p));
}

void GuideTalkLayer::onTouchEnded(engine::Touch*) {}
