/*
 * Draws a hint bubble and an unseen button over a control, and moves on one step per press. setUp
 * builds the nodes; ClickNext counts, and a subclass follows it with showCatalogueStep, which
 * places bubble and button from a script or, past its last step, runs the script's finish. A
 * reported guide stays up until the 12007 reply reaches GuideEnd. Touches are blocked only in a
 * thin ring around the button. GlobalData carries the flags that tell other code a guide is
 * running; onExit clears them.
 */
#include "guide/UnForceBaseGuideLayer.h"

#include "GameMainLayer.h"
#include "base/GlobalData.h"
#include "base/SharedTags.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/input/Touch.h"
#include "engine/sprites/Scale9Sprite.h"
#include "engine/sprites/Sprite.h"
#include "guide/SoftGuideScript.h"
#include "socket/GameCommand.h"
#include "socket/MessageRoutes.h"
#include "ui/BaseButton.h"
#include "ui/GameLabelTTF.h"
#include "ui/TableViewLayer.h"

namespace {

// The anchor is the point of the arrow picture that arrowPlace's result pins to the bubble.
struct ArrowLook {
    const char* image;
    engine::Point anchor;
};

// By direction 1 to 4: the top edge, under the bottom edge, out of the
// left, out of the right.
const ArrowLook kArrows[] = {
    {"MainView/0017_0007.png", engine::Point(0, 0)},
    {"MainView/0017_0006.png", engine::Point(0, 1)},
    {"MainView/0017_0005.png", engine::Point(1, 0)},
    {"MainView/0017_0008.png", engine::Point(0, 0)},
};

// Gives a place in the bubble's own coordinates, from its bottom-left corner. Directions 1 and 2
// use only the x offset: in a bubble of 150 by 40, direction 1 with offset 35 gives (44, 36), and
// direction 2 with offset 0 gives (30, 5).
engine::Point arrowPlace(int direction, const engine::Size& bubble, const engine::Point& offset) {
    switch (direction) {
    case 1: return engine::Point(offset.x + 9, bubble.height - 4);
    case 2: return engine::Point(offset.x + 30, 5);
    case 3: return engine::Point(7, bubble.height - 25 + offset.y);
    default: return engine::Point(bubble.width - 7 + offset.y, bubble.height - 25);
    }
}

engine::Point middle() {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    return engine::Point(win.width / 2, win.height / 2);
}

} // namespace

// Only the button is essential; without the bubble the steps still advance, just with no text.
bool UnForceBaseGuideLayer::setUp() {
    if (!GameLayer::init()) return false;
    GlobalData* data = GlobalData::Instance();
    data->setIsUnForceGuide(true);

    m_clickButton = BaseButton::create("error.png", false);
    if (!m_clickButton) {
        // Taken back here because onExit, which normally clears it, does not run for an overlay
        // that never entered a scene.
        data->setIsUnForceGuide(false);
        return false;
    }
    m_clickButton->setTouchEvent(this, event_selector(UnForceBaseGuideLayer::onClick));
    const engine::Point c = middle();
    m_clickButton->setPosition(c.x + 50, c.y);
    m_clickButton->setTouchPriority(kTouchPriority);
    m_clickButton->expansionTouchRect(1, 0, -1, -2);
    // Kept because setClickArea works out each scale from this unscaled size.
    m_baseSize = m_clickButton->getContentSize();
    addChild(m_clickButton);
    m_clickButton->setOpacity(0);

    m_bubble = engine::Scale9Sprite::create("MainView/0017_0021.png");
    if (m_bubble) {
        m_bubble->setAnchorPoint(engine::Point(0, 1));
        addChild(m_bubble);
        m_label = GameLabelTTF::create("", "Thonburi", 11, 140);
        if (m_label) {
            m_label->setAnchorPoint(engine::Point(0, 1));
            m_bubble->addChild(m_label);
        }
        m_arrow = engine::Sprite::create("MainView/0017_0008.png");
        if (m_arrow) m_bubble->addChild(m_arrow);
        // Hidden until setText has given it a text and a place.
        m_bubble->setVisible(false);
    }

    setTouchMode(engine::TouchMode::OneByOne);
    setTouchPriority(kTouchPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    return true;
}

// Only counts. SoftGuide overrides it to show the step as well, and calls it once from setUp so
// that a guide starts on step 1.
void UnForceBaseGuideLayer::ClickNext() {
    engine::log("base指引下一步");
    ++m_step;
}

void UnForceBaseGuideLayer::onClick(engine::Ref*, unsigned int) { ClickNext(); }

// The label is filled first because the bubble is sized from it: a label of 140 by 30 gives a
// bubble of 150 by 40 with the label's top-left corner at (5, 35), a margin of 5 all round.
void UnForceBaseGuideLayer::setText(const char* text, int arrowDirection, const engine::Point& bubblePosition,
                                    const engine::Point& arrowOffset, bool visible) {
    if (!m_bubble) return;
    engine::Size labelSize;
    if (m_label) {
        m_label->setText(text ? text : "");
        labelSize = m_label->getContentSize();
    }
    const engine::Size bubble(labelSize.width + 10, labelSize.height + 10);
    m_bubble->setContentSize(bubble);
    if (m_label) m_label->setPosition(5, bubble.height - 5);
    m_bubble->setPosition(bubblePosition);

    // Any other direction leaves the arrow as the previous step had it.
    if (m_arrow && arrowDirection >= 1 && arrowDirection <= 4) {
        const ArrowLook& look = kArrows[arrowDirection - 1];
        // A temporary sprite loads the picture. Its rectangle is copied with the texture, since
        // the arrow would otherwise keep the previous picture's size.
        if (engine::Sprite* picture = engine::Sprite::create(look.image)) {
            m_arrow->setTexture(picture->getTexture());
            m_arrow->setTextureRect(picture->getTextureRect());
        }
        m_arrow->setAnchorPoint(look.anchor);
        m_arrow->setPosition(arrowPlace(arrowDirection, bubble, arrowOffset));
    }

    m_bubble->setVisible(visible);
    // Without this each step would stack another endless jump on the bubble. The jump has no net
    // movement, so the bubble always lands back on the place set above.
    m_bubble->stopAllActions();
    m_bubble->runAction(engine::RepeatForever::create(engine::JumpBy::create(1, engine::Point(0, 0), 10, 1)));
}

// Stretches the button to the wanted area: a base size of 40 by 20 and an area of 80 by 50 give
// scales of 2 and 2.5. A zero base side is skipped to avoid dividing by it.
void UnForceBaseGuideLayer::setClickArea(const engine::Point& centre, const engine::Size& area) {
    if (!m_clickButton) return;
    m_clickButton->setPosition(centre);
    if (m_baseSize.width > 0) m_clickButton->setScaleX(area.width / m_baseSize.width);
    if (m_baseSize.height > 0) m_clickButton->setScaleY(area.height / m_baseSize.height);
}

// Step numbers start at firstStep and the array at 0. With firstStep 1 and three steps, m_step 1
// to 3 shows entries 0 to 2, and 4 goes to the finish.
void UnForceBaseGuideLayer::showCatalogueStep(const SoftGuideScript& script) {
    // Moves the counter itself, so the next click goes on from step 2.
    if (script.skipsFirstStep && m_step == 1) ++m_step;
    if (m_step < script.firstStep) return;
    if (m_step < script.firstStep + script.stepCount) {
        const SoftGuideStep& s = script.steps[m_step - script.firstStep];
        const engine::Point c = middle();
        // Number of seats past the first: flag 1 shifts nothing, flag 3 shifts by twice the
        // per-seat distance. Steps without a seat distance don't read the flag.
        const float seat = s.seatBubbleX != 0 || s.seatClickX != 0
                               ? static_cast<float>(GlobalData::Instance()->getPlaceGuideFlag() - 1)
                               : 0;
        const std::string text = std::string("<font color=\"#000000\">") + s.text + "</font>";
        setText(text.c_str(), s.arrow, engine::Point(c.x + s.bubbleX + seat * s.seatBubbleX, c.y + s.bubbleY),
                engine::Point(s.arrowX, s.arrowY), true);
        setClickArea(engine::Point(c.x + s.clickX + seat * s.seatClickX, c.y + s.clickY),
                     engine::Size(s.clickWidth, s.clickHeight));
        if (m_step == script.reportWhenShown) reportDone(script.report);
        return;
    }
    switch (script.finish) {
    // Does not remove the overlay; GuideEnd does that when the reply comes, and until then a
    // further click reports again.
    case SoftGuideFinish::Report:
        reportDone(script.report);
        break;
    case SoftGuideFinish::RemoveSelf:
        // The click button's callback holds this overlay until it returns.
        removeFromParentAndCleanup(true);
        break;
    case SoftGuideFinish::Nothing:
        break;
    }
}

void UnForceBaseGuideLayer::reportDone(const char* number) { GameCommand::send(kEndMsg, {number}); }

// Calls the setter through a member pointer, so each script can name its own flag; a script
// without one is skipped.
void UnForceBaseGuideLayer::setGuideFlag(const SoftGuideScript& script, bool on) {
    if (script.flag) (GlobalData::Instance()->*script.flag)(on);
}

// Freezing and releasing must come in pairs; SoftGuide does them in onEnter and onExit.
void UnForceBaseGuideLayer::freezeFeatureBar(bool freeze) {
    // Only the home screen that exists: at logout it may be gone already.
    GameMainLayer* home = GameMainLayer::m_instance;
    TableViewLayer* bar = home ? home->getFeatureBar() : nullptr;
    if (!bar) return;
    if (freeze) {
        bar->setNotScroll();
    } else {
        bar->setScroll();
    }
}

// An overlay with this tag outlives the reply and has to be removed by other means. The reply's
// content is not read.
void UnForceBaseGuideLayer::GuideEnd(InputMessage*) {
    if (getTag() == SharedTags::kWideGuideOverlay) return;
    // The link holds this overlay while it handles the reply.
    removeFromParentAndCleanup(true);
}

const MessageRoutes& UnForceBaseGuideLayer::routes() {
    static const MessageRoutes r{{{kEndMsg, msg_selector(UnForceBaseGuideLayer::GuideEnd)}}};
    return r;
}

void UnForceBaseGuideLayer::onEnter() {
    routes().enter(this);
    GameLayer::onEnter();
}

// Resets the shared state however the overlay leaves, by reply, by its own finish or with its
// parent.
void UnForceBaseGuideLayer::onExit() {
    routes().leave(this);
    GlobalData* data = GlobalData::Instance();
    data->setIsUnForceGuide(false);
    data->setguideStep(0);
    GameLayer::onExit();
}

// Claims, and so swallows, only touches on the ring; those inside the button's box or farther out
// return false and go on to other listeners. Every touch that gets this far also records whether
// it fell inside the box.
bool UnForceBaseGuideLayer::onTouchBegan(engine::Touch* touch) {
    if (!touch || !m_clickButton) return false;
    engine::Node* parent = getParent();
    const engine::Point p = parent ? parent->convertToNodeSpace(touch->getLocation()) : touch->getLocation();
    const engine::Rect box = m_clickButton->boundingBox();
    const float x = box.origin.x, y = box.origin.y, w = box.size.width, h = box.size.height;
    GlobalData::Instance()->setIsbowGuide(box.containsPoint(p));
    // Top, bottom, left and right. The side strips are longer by kRing at both ends to cover the
    // corners. The top strip reaches half a point into the box and the left one a full point,
    // which leaves no gap at those edges.
    const engine::Rect strips[] = {
        engine::Rect(x, y + h - 0.5f, w, kRing),
        engine::Rect(x, y - kRing - 0.5f, w, kRing),
        engine::Rect(x - kRing, y - kRing, kRing + 1, h + 2 * kRing),
        engine::Rect(x + w, y - kRing, kRing, h + 2 * kRing),
    };
    for (const engine::Rect& strip : strips) {
        if (strip.containsPoint(p)) {
            engine::log("按钮区域边缘，不可触摸区域");
            return true;
        }
    }
    engine::log("可触摸区域");
    return false;
}
