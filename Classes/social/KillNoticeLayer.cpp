/*
 * Shows kill announcements as banners that scroll on the running scene, one after another.
 * getKillMsg turns a server message into a dictionary of strings and queues it; if m_idle says
 * nothing is showing, it starts killAction. killAction takes the oldest entry, builds the banner
 * and runs a timed sequence that calls hideBg and then removeBg, which starts the next entry or
 * leaves the layer idle. While m_idle is false, messages are only queued, so banners do not
 * overlap.
 */
#include "social/KillNoticeLayer.h"

#include <cstdio>

#include "base/JsonRead.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/base/Values.h"
#include "engine/director/Director.h"
#include "engine/labels/LabelAtlas.h"
#include "engine/labels/LabelTTF.h"
#include "engine/nodes/Scene.h"
#include "engine/sprites/Sprite.h"
#include "socket/InputMessage.h"
#include "socket/MessageRoutes.h"
#include "socket/SocketDataAndLoad.h"

namespace {

const engine::Color3B kNameColour(0, 255, 126);

// Adds node at x (anchor left-middle, centred on y) and returns the x after it.
float place(engine::Node* content, engine::Node* node, float x, float y) {
    // A node that could not be created takes no room, so the next one closes the gap. Otherwise
    // the scaled width is added: a node 40 wide at scale 1, placed at 100, returns 140.
    if (!node) return x;
    node->setAnchorPoint(engine::Point(0, 0.5f));
    node->setPosition(x, y);
    content->addChild(node);
    return x + node->getContentSize().width * node->getScaleX();
}

engine::Node* nameLabel(const std::string& name) {
    engine::LabelTTF* label = engine::LabelTTF::create(name, "Thonburi", 16);
    if (label) label->setColor(kNameColour);
    return label;
}

} // namespace

KillNoticeLayer* KillNoticeLayer::create() {
    auto* layer = new KillNoticeLayer();
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool KillNoticeLayer::init() {
    if (!engine::Layer::init()) return false;
    m_queue = engine::Array::create();
    // The array is created autoreleased and m_queue is a plain pointer, so the layer retains it
    // here and the destructor releases it.
    m_queue->retain();
    m_idle = true;
    return true;
}

KillNoticeLayer::~KillNoticeLayer() {
    if (m_queue) m_queue->release();
}

const MessageRoutes& KillNoticeLayer::routes() {
    static const MessageRoutes r{{{kMsgKill, msg_selector(KillNoticeLayer::getKillMsg)}}};
    return r;
}

void KillNoticeLayer::onEnter() {
    engine::Layer::onEnter();
    routes().enter(this);
}

void KillNoticeLayer::onExit() {
    routes().leave(this);
    engine::Layer::onExit();
}

std::size_t KillNoticeLayer::queuedCount() const { return m_queue ? m_queue->count() : 0; }

void KillNoticeLayer::getKillMsg(InputMessage* msg) {
    if (!msg) return;
    const Json::Value& m = jsonObject(msg->value, "m");
    const int type = jsonInt(m, "type");
    engine::Dictionary* entry = engine::Dictionary::create();
    if (type == 1) {
        entry->setObject(engine::String::create(jsonString(m, "attackName")), "attackName");
        entry->setObject(engine::String::createWithFormat("%d", jsonInt(m, "count")), "count");
        entry->setObject(engine::String::create("1"), "type");
    } else if (type == 2) {
        entry->setObject(engine::String::create(jsonString(m, "attackName")), "attackName");
        entry->setObject(engine::String::createWithFormat("%d", jsonInt(m, "rank")), "rank");
        entry->setObject(engine::String::create(jsonString(m, "targetName")), "targetName");
        entry->setObject(engine::String::create("2"), "type");
    } else {
        // An unknown type returns before the queue is touched, so it neither pushes out a waiting
        // entry nor starts a banner.
        return;
    }
    while (m_queue->count() >= kQueueLimit) m_queue->removeObjectAtIndex(0);
    m_queue->addObject(entry);
    if (m_idle && m_queue->count() > 0) {
        m_idle = false;
        killAction();
    }
}

// Only the exact counts listed have a picture of their own; 11 or 49 falls back to the default
// one.
std::string KillNoticeLayer::streakImage(int count) {
    switch (count) {
    case 9: return "MainView/0028_0047.png";
    case 10: return "MainView/0028_0036.png";
    case 30: return "MainView/0028_0037.png";
    case 50: return "MainView/0028_0044.png";
    case 100: return "MainView/0028_0045.png";
    default: return "MainView/0028_0033.png";
    }
}

// Rank 1 takes the default branch, and so does any number other than 2 and 3. rankClosingImage
// splits the ranks the same way, so the two pictures of a row belong together.
std::string KillNoticeLayer::rankImage(int rank) {
    switch (rank) {
    case 2: return "MainView/0028_0042.png";
    case 3: return "MainView/0028_0041.png";
    default: return "MainView/0028_0043.png";
    }
}

std::string KillNoticeLayer::rankClosingImage(int rank) {
    switch (rank) {
    case 2: return "MainView/0028_0038.png";
    case 3: return "MainView/0028_0040.png";
    default: return "MainView/0028_0039.png";
    }
}

void KillNoticeLayer::layoutStreak(engine::Node* content, engine::Dictionary* entry, float x, float y) {
    x = place(content, nameLabel(entry->valueForKey("attackName")), x, y);
    x = place(content, engine::Sprite::create("MainView/0028_0034.png"), x, y);
    const std::string count = entry->valueForKey("count");
    // Each digit is 13 wide, the same 13 used for afterDigits below: a count of 100 puts the
    // streak picture 39 to the right of digitsStart.
    engine::LabelAtlas* digits = engine::LabelAtlas::create(count, "MainView/0028_0046.png", 13, 18, '0');
    const float digitsStart = x;
    place(content, digits, x, y);
    // The streak picture follows the digits whether or not the map loaded.
    const float afterDigits = digitsStart + static_cast<float>(count.size()) * 13;
    const int n = engine::String::create(count)->intValue();
    place(content, engine::Sprite::create(streakImage(n)), afterDigits, y);
}

void KillNoticeLayer::layoutRank(engine::Node* content, engine::Dictionary* entry, float x, float y) {
    const int rank = engine::String::create(entry->valueForKey("rank"))->intValue();
    x = place(content, nameLabel(entry->valueForKey("attackName")), x, y);
    x = place(content, engine::Sprite::create("MainView/0028_0035.png"), x, y);
    x = place(content, engine::Sprite::create(rankImage(rank)), x, y);
    x = place(content, nameLabel(entry->valueForKey("targetName")), x, y);
    place(content, engine::Sprite::create(rankClosingImage(rank)), x, y);
}

void KillNoticeLayer::killAction() {
    if (!m_queue || m_queue->count() == 0) return;
    engine::Dictionary* entry = m_queue->objectAt<engine::Dictionary>(0);
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    engine::Sprite* bg = engine::Sprite::create("MainView/0028_0032.png");
    if (!entry || !scene || !bg) {
        // Nothing can be shown: drop the entry and stay ready for the next.
        m_queue->removeObjectAtIndex(0);
        // The callers have already set m_idle to false; without this reset no later message could
        // start a banner.
        m_idle = true;
        engine::log("KillNoticeLayer: banner not shown");
        return;
    }
    // The queue may hold the last reference, so the entry is kept alive until the layout has read
    // its strings, and released after that.
    entry->retain();
    m_queue->removeObjectAtIndex(0);

    const engine::Size win = engine::Director::getInstance()->getWinSize();
    bg->setPosition(win.width / 2, win.height / 2 + 182);
    scene->addChild(bg, kBannerZ);

    const engine::Size bgSize = bg->getContentSize();
    engine::Node* content = engine::Node::create();
    content->setContentSize(bgSize);
    bg->addChild(content);
    if (entry->valueForKey("type") == "1")
        layoutStreak(content, entry, bgSize.width, bgSize.height / 2);
    else
        layoutRank(content, entry, bgSize.width, bgSize.height / 2);
    entry->release();

    // The row starts at x = width, the banner's right edge, and content moves left by 2.5 widths,
    // so the start of the row ends up 1.5 widths left of the banner. Rows up to 1.5 widths long
    // have then left it completely.
    content->runAction(engine::MoveTo::create(kMoveSeconds, engine::Point(-2.5f * bgSize.width, 0)));
    // The first delay equals the scroll time, so the banner disappears when the scroll ends.
    // m_idle stays false during the hidden time as well, which puts a pause between two
    // announcements.
    bg->runAction(engine::Sequence::create(std::vector<engine::FiniteTimeAction*>{
        engine::DelayTime::create(kMoveSeconds),
        engine::CallFuncN::create(this, callfuncN_selector(KillNoticeLayer::hideBg)),
        engine::DelayTime::create(kHiddenSeconds),
        engine::CallFuncN::create(this, callfuncN_selector(KillNoticeLayer::removeBg)),
    }));
}

void KillNoticeLayer::hideBg(engine::Node* banner) {
    // Only hidden here, because removing the banner would stop its own sequence and removeBg would
    // not be called.
    if (banner) banner->setVisible(false);
}

void KillNoticeLayer::removeBg(engine::Node* banner) {
    if (banner) banner->removeFromParent();
    // Set before the queue is checked, so that an empty queue leaves the layer ready for the next
    // message.
    m_idle = true;
    if (m_queue && m_queue->count() > 0) {
        m_idle = false;
        killAction();
    }
}
