/*
 * Keeps the saved accounts in numbered UserDefault slots and shows the used ones as rows. The
 * static methods read, write and delete slots, and the drop-down builds its rows from them in
 * refleshList. A row's id doubles as its slot number, which relies on the used slots running from
 * 0 without gaps; deleteUserAndPwd closes the gap it makes. A picked row is posted as kSelectMsg.
 */
#include "login/MoreAccountLayer.h"

#include <cstdio>
#include <vector>

#include "engine/base/Values.h"
#include "engine/director/Director.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/platform/UserDefault.h"
#include "login/AccountSite.h"
#include "login/MoreAccountBar.h"

namespace {

struct Slot {
    std::string user;
    std::string password;
};

Slot readSlot(int i) {
    Slot slot;
    slot.user = engine::UserDefault::getInstance()->getStringForKey(MoreAccountLayer::userKey(i), "");
    if (!slot.user.empty()) slot.password = AccountSite::readPassword(MoreAccountLayer::passwordKey(i));
    return slot;
}

// A slot counts only with both parts present; a name without a readable password is not listed.
bool inUse(const Slot& slot) { return !slot.user.empty() && !slot.password.empty(); }

void writeSlot(int i, const std::string& user, const std::string& password) {
    engine::UserDefault::getInstance()->setStringForKey(MoreAccountLayer::userKey(i), user);
    // When the password is empty or cannot be written, the stored one is cleared, so that a new
    // name never stands beside the previous account's password. Flushing is left to the caller.
    if (password.empty() || !AccountSite::writePassword(MoreAccountLayer::passwordKey(i), password))
        AccountSite::clearPassword(MoreAccountLayer::passwordKey(i));
}

} // namespace

std::string MoreAccountLayer::userKey(int i) {
    // Sixteen bytes hold the longest result: 4 letters, up to 11 characters for an int and the
    // closing zero.
    char key[16];
    std::snprintf(key, sizeof key, "%s%d", "user", i);
    return key;
}

std::string MoreAccountLayer::passwordKey(int i) {
    char key[16];
    std::snprintf(key, sizeof key, "%s%d", "key", i);
    return key;
}

// Returns an empty dictionary, not null, for an index out of range or an unused slot, so callers
// test count().
engine::Dictionary* MoreAccountLayer::readUserAndPwd(int i) {
    engine::Dictionary* dict = engine::Dictionary::create();
    if (i < 0 || i >= kSlotCount) return dict;
    const Slot slot = readSlot(i);
    if (!inUse(slot)) return dict;
    dict->setObject(engine::String::create(slot.user), "user");
    dict->setObject(engine::String::create(slot.password), "pwd");
    dict->setObject(engine::String::create(userKey(i)), "userkey");
    dict->setObject(engine::String::create(passwordKey(i)), "pwdkey");
    return dict;
}

engine::Array* MoreAccountLayer::readAllUserAndPwd() {
    engine::Array* all = engine::Array::create();
    for (int i = 0; i < kSlotCount; ++i) {
        engine::Dictionary* slot = readUserAndPwd(i);
        if (slot->count() > 0) all->addObject(slot);
    }
    return all;
}

void MoreAccountLayer::writeUserAndPwd(const std::string& user, const std::string& password) {
    engine::UserDefault* defaults = engine::UserDefault::getInstance();
    // Slot 0 is overwritten when no slot matches and none is empty.
    int target = 0;
    for (int i = 0; i < kSlotCount; ++i) {
        const std::string saved = defaults->getStringForKey(userKey(i), "");
        const bool empty = saved.empty() && defaults->getStringForKey(passwordKey(i), "").empty();
        // The first slot with the same name or with nothing in it wins. With A and B saved, B
        // again goes to slot 1 and C to slot 2. An empty slot ahead of the account's own would be
        // taken first and save the name twice, so gaps must not arise.
        if (saved == user || empty) {
            target = i;
            break;
        }
    }
    writeSlot(target, user, password);
    defaults->flush();
}

void MoreAccountLayer::deleteUserAndPwd(int i) {
    if (i < 0 || i >= kSlotCount) return;
    engine::UserDefault* defaults = engine::UserDefault::getInstance();
    writeSlot(i, "", "");
    // The remaining accounts are copied out before all slots are wiped, then written back from
    // slot 0. Deleting 1 from A, B, C leaves A in 0 and C in 1. Slots that lack a name or a
    // password are dropped on the way.
    std::vector<Slot> kept;
    for (int s = 0; s < kSlotCount; ++s) {
        Slot slot = readSlot(s);
        if (inUse(slot)) kept.push_back(std::move(slot));
    }
    for (int s = 0; s < kSlotCount; ++s) writeSlot(s, "", "");
    for (std::size_t s = 0; s < kept.size(); ++s) writeSlot(static_cast<int>(s), kept[s].user, kept[s].password);
    defaults->flush();
}

// ---- the drop-down --------------------------------------------------------------------------

MoreAccountLayer* MoreAccountLayer::create() {
    auto* layer = new MoreAccountLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool MoreAccountLayer::init() {
    if (!initWithFile(kImage)) return false;
    // The rows have a node of their own, so that refleshList can remove them all at once and
    // number new ones by its child count.
    m_rows = engine::Node::create();
    addChild(m_rows);
    refleshList();
    return true;
}

void MoreAccountLayer::onEnter() {
    engine::Sprite::onEnter();
    // The last argument makes the list swallow the touches it claims, so that they do not reach
    // the dialog below. onExit must remove the delegate again.
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority, true);
}

void MoreAccountLayer::onExit() {
    engine::Director::getInstance()->getTouchDispatcher()->removeDelegate(this);
    engine::Sprite::onExit();
}

bool MoreAccountLayer::onTouchBegan(engine::Touch* touch) {
    if (!touch || !isVisible()) return false;
    const engine::Point p = convertTouchToNodeSpace(touch);
    const engine::Size size = getContentSize();
    // A touch outside the image is not claimed and passes on to other delegates.
    return engine::Rect(0, 0, size.width, size.height).containsPoint(p);
}

void MoreAccountLayer::refleshList() {
    m_rows->removeAllChildrenWithCleanup(true);
    const engine::Size size = getContentSize();
    for (int i = 0; i < kSlotCount; ++i) {
        engine::Dictionary* slot = readUserAndPwd(i);
        if (slot->count() == 0) continue;
        const int row = static_cast<int>(m_rows->getChildrenCount());
        MoreAccountBar* bar = MoreAccountBar::create();
        if (!bar) continue;
        bar->setID(row);
        bar->setAccountName(slot->valueForKey("user"));
        bar->setTouchEvent(this, event_selector(MoreAccountLayer::pressBarBtn));
        bar->setDelTouchEvent(this, event_selector(MoreAccountLayer::pressDelBtn), row);
        // Rows go down in steps of 23 from 46 above the middle: row 0 at +46, row 1 at +23, row 2
        // at the middle.
        bar->setPosition(size.width / 2, size.height / 2 + 46 - 23 * static_cast<float>(row));
        m_rows->addChild(bar);
    }
}

void MoreAccountLayer::pressBarBtn(engine::Ref* sender, unsigned int) {
    auto* bar = dynamic_cast<BaseButton*>(sender);
    if (!bar) return;
    // LoginLayer's handler removes this drop-down in answer, so nothing may touch its members
    // after the post.
    engine::NotificationCenter::getInstance()->postNotification(kSelectMsg, readUserAndPwd(bar->getID()));
}

void MoreAccountLayer::pressDelBtn(engine::Ref* sender, unsigned int) {
    auto* button = dynamic_cast<BaseButton*>(sender);
    if (!button) return;
    // The id is read before refleshList, which removes every row, the pressed button included. The
    // rebuilt rows get new ids that match the moved slots.
    deleteUserAndPwd(button->getID());
    refleshList();
}
