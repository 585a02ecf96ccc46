/*
 * Holds one leaderboard page at a time and swaps it by notification. Whoever wants another page
 * posts kPageNotice with a dictionary such as pageMessage builds; waitMsgChangePage then empties
 * the container and creates the page its id names. The layer listens from onEnter to onExit.
 */
#include "team/BestboardMainLayer.h"

#include "engine/base/RefPtr.h"
#include "engine/base/Values.h"
#include "engine/platform/NotificationCenter.h"
#include "socket/MessageRoutes.h"
#include "team/TopLayerInfoLayer.h"
#include "team/TopPlayerListLayer.h"
#include "team/TopThreeBoard.h"

bool BestboardMainLayer::init() {
    if (!engine::Layer::init()) return false;
    m_container = engine::Node::create();
    addChild(m_container);
    if (TopThreeBoard* podium = TopThreeBoard::create()) m_container->addChild(podium);
    return true;
}

const MessageRoutes& BestboardMainLayer::routes() {
    // The first list, for socket messages, is empty: this layer reacts only to the notification.
    static const MessageRoutes r{{},
                                 {{kPageNotice, callfuncO_selector(BestboardMainLayer::waitMsgChangePage)}}};
    return r;
}

void BestboardMainLayer::onEnter() {
    engine::Layer::onEnter();
    routes().enter(this);
}

void BestboardMainLayer::onExit() {
    routes().leave(this);
    engine::Layer::onExit();
}

engine::Dictionary* BestboardMainLayer::pageMessage(const char* pageId, engine::Ref* data) {
    engine::Dictionary* message = engine::Dictionary::create();
    message->setObject(engine::String::create(pageId), "pageID");
    // Null data is left out, so the dictionary then has no "data" key at all.
    if (data) message->setObject(data, "data");
    return message;
}

void BestboardMainLayer::waitMsgChangePage(engine::Ref* object) {
    auto* message = dynamic_cast<engine::Dictionary*>(object);
    // The page that posted goes with the others; the message stays ours until we are done.
    engine::RefPtr<engine::Dictionary> hold(message);
    // The container is emptied before the message is checked, so an object that isn't a
    // dictionary, or an unknown page id, leaves it blank.
    m_container->removeAllChildren();
    if (!message) return;
    const std::string page = message->valueForKey("pageID");
    if (page == "0") {
        if (TopThreeBoard* podium = TopThreeBoard::create()) m_container->addChild(podium);
    } else if (page == "1") {
        if (TopLayerInfoLayer* detail = TopLayerInfoLayer::create()) {
            // The data belongs to the message, which the hold above keeps alive even though the
            // page that sent it has been removed.
            detail->showPlayerInfo(message->objectFor<engine::Dictionary>("data"));
            m_container->addChild(detail);
        }
    } else if (page == "2") {
        if (TopPlayerListLayer* list = TopPlayerListLayer::create()) m_container->addChild(list);
    }
}
