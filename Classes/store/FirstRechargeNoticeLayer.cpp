/*
 * Builds a dimmed overlay that takes every touch, and closes it through finish() whichever button
 * is pressed. The gift sprites are made and arranged by MoneyNoticeLayer's helpers; they are
 * children of the overlay and also stay in m_gifts. setTouchEvent may follow create() at any time
 * before a press; without a stored pair the overlay simply goes.
 */
#include "store/FirstRechargeNoticeLayer.h"

#include "engine/base/RetainScope.h"
#include "engine/base/Values.h"
#include "engine/director/Director.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/sprites/Sprite.h"
#include "store/MoneyNoticeLayer.h"
#include "store/RechargeLayer.h"
#include "MainMenuLayer.h"
#include "ui/BaseButton.h"

FirstRechargeNoticeLayer* FirstRechargeNoticeLayer::create() {
    auto* layer = new FirstRechargeNoticeLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

FirstRechargeNoticeLayer::~FirstRechargeNoticeLayer() = default;

bool FirstRechargeNoticeLayer::init() {
    if (!engine::LayerColor::initWithColor(engine::Color4B(50, 50, 50, 180))) return false;
    m_winSize = engine::Director::getInstance()->getWinSize();
    const float w = m_winSize.width;
    const float h = m_winSize.height;
    setTouchPriority(kTouchPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);

    if (engine::Sprite* picture = engine::Sprite::create("MainView/0020_0041.png")) {
        picture->setPosition(w / 2, h / 2 + 30);
        addChild(picture);
    }
    // The array must exist before the helper fills it, and m_gifts holds a reference that keeps it
    // beyond this call.
    m_gifts = engine::Array::create();
    MoneyNoticeLayer::createGiftSprites(m_gifts);
    for (std::size_t i = 0; i < m_gifts->count(); ++i) addChild(m_gifts->objectAt<engine::Sprite>(i));
    MoneyNoticeLayer::layOutGifts(m_gifts, w / 2, 200, h / 2 + 25);

    if (BaseButton* exit = BaseButton::create("0002_0017.png", "0002_0018.png", true)) {
        // The same priority as the overlay: at a later one the overlay, which claims and swallows
        // every touch, would take the button's touches first.
        exit->setTouchPriority(kTouchPriority);
        exit->setTouchEvent(this, event_selector(FirstRechargeNoticeLayer::pressExitBtn));
        exit->setPosition(w / 2 + 135, h / 2 + 70);
        addChild(exit);
    }
    if (BaseButton* recharge = BaseButton::create("0020_0050.png", "0020_0049.png", true)) {
        recharge->setTouchPriority(kTouchPriority);
        recharge->setTouchEvent(this, event_selector(FirstRechargeNoticeLayer::pressRechargeBtn));
        recharge->setPosition(w / 2, h / 2 - 100);
        addChild(recharge);
    }
    return true;
}

bool FirstRechargeNoticeLayer::onTouchBegan(engine::Touch* touch) { return true; }

void FirstRechargeNoticeLayer::registerWithTouchDispatcher() {
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority, true);
}

void FirstRechargeNoticeLayer::setTouchEvent(engine::Ref* target, engine::SEL_EventHandler callback) {
    m_target = target;
    m_callback = callback;
}

// The order matters: the pair is copied, the overlay is removed, the recharge screen is added if
// asked for, and the callback runs last. The callback therefore finds the overlay already out of
// the scene, though the object itself is still alive as its sender.
void FirstRechargeNoticeLayer::finish(bool recharge) {
    engine::Ref* target = m_target;
    engine::SEL_EventHandler callback = m_callback;
    // The overlay may hold the last reference to itself through its parent.
    engine::RetainScope keep(this);
    // The target is held as well, because the removal, the notification or the new screen could
    // otherwise release it before the callback.
    engine::RetainScope keepTarget(target);
    removeFromParentAndCleanup(true);
    if (recharge) {
        engine::NotificationCenter::getInstance()->postNotification("FirstRechargeNoticeLayerMsg");
        MainMenuLayer::addLayer(RechargeLayer::create(), true);
    }
    if (target && callback) (target->*callback)(this, kCallbackEvent);
}

// Closes with the same callback as the recharge button, but without the notification and the
// recharge screen.
void FirstRechargeNoticeLayer::pressExitBtn(engine::Ref* sender, unsigned int event) { finish(false); }

void FirstRechargeNoticeLayer::pressRechargeBtn(engine::Ref* sender, unsigned int event) { finish(true); }
