/*
 * Builds a list row as a sprite and turns a tap on it into a callback followed by a notification.
 * Registration for touches is tried both by a timer set in init and on entering the scene; both go
 * through registerTouch, which turns away headers, closed rows and rows not running. showInfo
 * keeps a copy of the server's fields, and that copy is what a tap sends to SelectServerLayer.
 */
#include "login/ServerListBar.h"

#include <cmath>

#include "base/GameLanguageString.h"
#include "engine/base/RetainScope.h"
#include "engine/base/Values.h"
#include "engine/director/Director.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/labels/LabelTTF.h"
#include "engine/platform/NotificationCenter.h"
#include "login/SelectServerLayer.h"

namespace {

const char* imageFor(int type) {
    switch (type) {
    case ServerListBar::kRecent: return "MainView/0014_0304.png";
    case ServerListBar::kServer: return "MainView/0014_0303.png";
    default: return "MainView/0014_0302.png";
    }
}

std::string text(const char* s) {
    engine::String* localized = GameLanguageString::localization(s);
    return localized ? localized->getString() : std::string(s);
}

engine::TouchDispatcher* dispatcher() { return engine::Director::getInstance()->getTouchDispatcher(); }

} // namespace

ServerListBar* ServerListBar::create(int type) {
    auto* bar = new ServerListBar();
    // A failed bar is deleted directly, because it has not yet been handed to the autorelease
    // pool.
    if (!bar->init(type)) {
        delete bar;
        return nullptr;
    }
    bar->autorelease();
    return bar;
}

bool ServerListBar::init(int type) {
    if (!initWithFile(imageFor(type))) return false;
    m_type = type;
    m_record = engine::Dictionary::create();
    if (m_type != kHeader) scheduleOnce(schedule_selector(ServerListBar::registerTouch), 0);
    return true;
}

ServerListBar::~ServerListBar() = default;

void ServerListBar::setEvent(engine::Ref* target, engine::SEL_CallFuncO callback) {
    m_target = target;
    m_callback = callback;
}

void ServerListBar::showText(const std::string& label) {
    engine::LabelTTF* l = engine::LabelTTF::create(label, "Thonburi", 13);
    if (!l) return;
    const engine::Size size = getContentSize();
    l->setPosition(engine::Point(size.width / 2, size.height / 2));
    l->setColor(engine::Color3B(113, 234, 181));
    addChild(l);
}

void ServerListBar::showInfo(engine::Dictionary* record) {
    if (!record) return;
    const engine::Size size = getContentSize();
    const engine::Point centre(size.width / 2, size.height / 2);
    if (engine::LabelTTF* name = engine::LabelTTF::create(record->valueForKey("name"), "Thonburi", 13)) {
        name->setColor(engine::Color3B(255, 222, 0));
        name->setAnchorPoint(engine::Point(0, 0.5f));
        name->setPosition(engine::Point(centre.x - 115, centre.y));
        addChild(name);
    }
    // Copies the fields into the row's own dictionary, so the row does not depend on the caller's
    // record. These are the keys SelectServerLayer::waitBarMsg reads, so a new one needed there
    // must be added here.
    for (const char* key : {"name", "id", "ip", "port", "url", "status"})
        m_record->setObject(engine::String::create(record->valueForKey(key)), key);

    const std::string status = record->valueForKey("status");
    // Any other status, such as the -1 stored for an unknown one, gets no label, and the row stays
    // open to touches.
    const char* statusText = status == "0"   ? "流畅"
                             : status == "1" ? "爆满"
                             : status == "2" ? "已满"
                             : status == "3" ? "维护"
                                             : nullptr;
    if (statusText) {
        if (engine::LabelTTF* l = engine::LabelTTF::create(text(statusText), "Thonburi", 13)) {
            l->setColor(engine::Color3B(255, 0, 0));
            l->setAnchorPoint(engine::Point(0, 0.5f));
            l->setPosition(engine::Point(centre.x + 80, centre.y));
            addChild(l);
        }
    }
    // m_closed stops later registrations, including the one on re-entering the scene, while the
    // timer removes one that may already have been made.
    if (status == "2" || status == "3") {
        m_closed = true;
        setOpacity(100);
        scheduleOnce(schedule_selector(ServerListBar::removeTouch), 0);
    }
}

bool ServerListBar::isTakingTouches() const { return dispatcher()->isRegistered(this); }

void ServerListBar::registerTouch(float) {
    if (m_type == kHeader || m_closed || !isRunning()) return;
    dispatcher()->addTargetedDelegate(this, kTouchPriority, false);
}

void ServerListBar::removeTouch(float) { dispatcher()->removeDelegate(this); }

void ServerListBar::onEnter() {
    engine::Sprite::onEnter();
    // Must follow the base call, since registerTouch gives up while the node is not running.
    registerTouch(0);
}

void ServerListBar::onExit() {
    dispatcher()->removeDelegate(this);
    engine::Sprite::onExit();
}

// The bounding box is in the parent's coordinates, so the touch is converted through the parent; a
// row without one cannot be hit.
bool ServerListBar::inBox(engine::Touch* touch) const {
    engine::Node* parent = getParent();
    if (!parent) return false;
    return boundingBox().containsPoint(parent->convertTouchToNodeSpace(touch));
}

// Claims the touch even outside the row; m_pressed alone records whether it began inside. As the
// row registers without swallowing, other delegates can still receive the same touch.
bool ServerListBar::onTouchBegan(engine::Touch* touch) {
    m_beganAt = touch->getLocation();
    if (inBox(touch)) {
        m_pressed = true;
        setColor(engine::Color3B(200, 200, 200));
    }
    return true;
}

void ServerListBar::onTouchEnded(engine::Touch* touch) {
    setColor(engine::Color3B(255, 255, 255));
    const engine::Point end = touch->getLocation();
    // Each axis is tested by itself and the limit is excluded: from (100, 50), ending at (109, 59)
    // is still a tap, but (110, 50) is not. This keeps a drag of the list from choosing a server.
    const bool tap = m_pressed && inBox(touch) && std::fabs(end.x - m_beganAt.x) < kTapTolerance &&
                     std::fabs(end.y - m_beganAt.y) < kTapTolerance;
    m_pressed = false;
    if (!tap) return;
    // The callback closes the list that holds this bar.
    engine::RetainScope keep(this);
    engine::Dictionary* record = m_record;
    engine::RetainScope keepRecord(record);
    if (m_target && m_callback) {
        engine::Ref* target = m_target;
        engine::RetainScope keepTarget(target);
        (target->*m_callback)(this);
    }
    engine::NotificationCenter::getInstance()->postNotification(SelectServerLayer::kBarMsg, record);
}

// Clears the press without testing for a tap, so a cancelled touch chooses nothing.
void ServerListBar::onTouchCancelled(engine::Touch*) {
    setColor(engine::Color3B(255, 255, 255));
    m_pressed = false;
}
