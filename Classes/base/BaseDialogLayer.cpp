/*
 * Builds a modal dialog around a frame picture whose position and size drive the layout. init()
 * adds the dim layer, the frame and the close button in that order, because the button is placed
 * from the frame's measurements. onEnter() and onExit() pair up the observer for the close-all
 * message. Both that message and the button end in the virtual closeCallback(), so one override
 * covers both.
 */
#include "base/BaseDialogLayer.h"

#include "base/GlobalData.h"
#include "engine/director/Director.h"
#include "engine/nodes/LayerColor.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/sprites/Scale9Sprite.h"
#include "engine/sprites/Sprite.h"
#include "ui/BaseButton.h"
#include "ui/ScreenParts.h"

using engine::Point;
using engine::Size;

namespace {
Size winSize() { return engine::Director::getInstance()->getWinSize(); }
} // namespace

BaseDialogLayer* BaseDialogLayer::create() {
    auto* d = new BaseDialogLayer();
    if (d->init()) {
        d->autorelease();
        return d;
    }
    delete d;
    return nullptr;
}

BaseDialogLayer::~BaseDialogLayer() = default;

float BaseDialogLayer::frameX() const { return m_frame ? m_frame->getPositionX() : winSize().width / 2; }
float BaseDialogLayer::frameY() const { return m_frame ? m_frame->getPositionY() : winSize().height / 2; }
// The frame is measured anew on each call, so a title or button placed before a subclass resizes
// the frame stays where it was.
float BaseDialogLayer::frameWidth() const { return m_frame ? m_frame->boundingBox().size.width : 0; }
float BaseDialogLayer::frameHeight() const { return m_frame ? m_frame->boundingBox().size.height : 0; }

bool BaseDialogLayer::init() {
    if (!GameLayer::init()) return false;
    const Size win = winSize();
    setTouchPriority(kTouchPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);

    engine::LayerColor* dim = engine::LayerColor::create(engine::Color4B(0, 0, 0, 100));
    if (!dim) return false;
    addChild(dim, 0, kDimLayerTag);
    m_dimLayer = dim;

    engine::Scale9Sprite* frame = engine::Scale9Sprite::create(kFrameImage);
    if (!frame) return false;
    frame->setPosition(win.width / 2, win.height / 2);
    addChild(frame, 0);
    m_frame = frame;

    BaseButton* close = ScreenParts::closeButton(this, event_selector(BaseDialogLayer::closeCallback));
    if (!close) return false;
    const float w = close->getContentSize().width;
    const float h = close->getContentSize().height;
    close->setTouchPriority(kTouchPriority);
    close->setBtnTouchWay(kButtonTouchPress);
    close->expansionTouchRect(-w / 2, -h / 2, 1.5f * w, 1.5f * h);
    close->setPosition(win.width / 2 + frameWidth() / 2 - w / 2 - 1, frameY() + frameHeight() / 2 - h / 2 - 5);
    close->expansionTouchRect(-15, -5, 30, 30);
    addChild(close, 0);
    m_closeBtn = close;
    return true;
}

bool BaseDialogLayer::onTouchBegan(engine::Touch*) { return true; }

void BaseDialogLayer::onEnter() {
    GameLayer::onEnter();
    engine::NotificationCenter::getInstance()->addObserver(
        this, callfuncO_selector(BaseDialogLayer::waitCloseDialogMsg), kCloseAllMsg);
}

void BaseDialogLayer::onExit() {
    engine::NotificationCenter::getInstance()->removeObserver(this, kCloseAllMsg);
    removeGuideOverlays(GlobalData::Instance()->getIsbowGuide(), false);
    GameLayer::onExit();
}

void BaseDialogLayer::closeCallback(engine::Ref*, unsigned int) {
    // Removal may drop the last reference to the dialog; this extra one keeps it alive until the
    // call has returned.
    retain();
    removeFromParentAndCleanup(true);
    release();
}

// Overrides of closeCallback() get a null sender and event 0 on this route.
void BaseDialogLayer::waitCloseDialogMsg(engine::Ref*) { closeCallback(nullptr, 0); }

void BaseDialogLayer::setTitleName(const char* frameName) {
    if (m_title) {
        // A title that now has another parent is left there; only the holder lets go of it.
        if (m_title->getParent() == this) removeChild(m_title, true);
        m_title = nullptr;
    }
    // Null just clears the old title; a sprite that cannot be made has the same result.
    if (!frameName) return;
    engine::Sprite* title = engine::Sprite::createWithSpriteFrameName(frameName);
    if (!title) return;
    const float th = title->boundingBox().size.height;
    // With a frame 400 high centred at 284 and a title 30 high, y is 284 + 200 - 15 - 1 = 468.
    title->setPosition(winSize().width / 2, frameY() + frameHeight() / 2 - th / 2 - 1);
    addChild(title, 0);
    m_title = title;
}

void BaseDialogLayer::setTopNode(engine::Node* node) {
    if (!node) return;
    const Size win = winSize();
    const float nh = node->boundingBox().size.height;
    node->setPosition(win.width / 2, win.height / 2 + frameHeight() / 2 - nh / 2 - 5);
    // A node that already has a parent is only moved, and the position then counts in that
    // parent's space.
    if (!node->getParent()) addChild(node, 0);
}
