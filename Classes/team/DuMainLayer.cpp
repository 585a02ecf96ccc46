/*
 * Keeps one content node and switches what the player sees in it between the boss list, a boss's
 * team list and the shop. Going forward hides the boss list and adds a layer over it; going back
 * arrives as a notice that shows the list again, or as waitBossPastDueMsg, which throws the
 * content away and starts afresh. Other classes reach the screen through s_instance, set near the
 * end of init and cleared by the destructor.
 */
#include "team/DuMainLayer.h"

#include "GameHeadLayer.h"
#include "base/GlobalData.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/sprites/Scale9Sprite.h"
#include "engine/sprites/Sprite.h"
#include "socket/MessageRoutes.h"
#include "team/DuListLayer.h"
#include "team/DuTeamLayer.h"
#include "team/TeamNotices.h"

DuMainLayer* DuMainLayer::s_instance = nullptr;

DuMainLayer* DuMainLayer::create() {
    auto* layer = new DuMainLayer();
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

// Set in the constructor, so the flag is already true while init creates the boss list.
DuMainLayer::DuMainLayer() { GlobalData::Instance()->setisBossListOrTeam(true); }

DuMainLayer::~DuMainLayer() {
    // A second screen made before this one went keeps its own pointer.
    if (s_instance == this) s_instance = nullptr;
    GlobalData::Instance()->setisBossListOrTeam(false);
}

bool DuMainLayer::init() {
    if (!PartVisibleLayer::init()) return false;
    const float w = m_winSize.width;
    const float h = m_winSize.height;
    if (GameHeadLayer* head = GameHeadLayer::m_instance)
        head->setInfoFontSprite(engine::Sprite::createWithSpriteFrameName("0029_0007.png"));
    if (engine::Scale9Sprite* back = engine::Scale9Sprite::create("MainView/0008_0041.png")) {
        const engine::Size o = back->getOriginalSize();
        // The height is cut to 87 percent of the picture's own: 400 would become 348. The width is
        // kept.
        back->setPreferredSize(engine::Size(o.width, o.height * 0.87f));
        back->setPosition(w / 2, h / 2 - 20);
        addChild(back);
    }
    // The content node must exist before addBossList, which adds to it without a check.
    m_content = engine::Node::create();
    addChild(m_content);
    addBossList();
    s_instance = this;
    setClipHeight(h / 2 + 130);
    return true;
}

const MessageRoutes& DuMainLayer::routes() {
    // The first list is empty because this screen handles notices only, no server messages.
    static const MessageRoutes r{{},
                                 {{TeamNotices::kDuMain, callfuncO_selector(DuMainLayer::waitDuMainLayerMsg)},
                                  {TeamNotices::kRoomDestroyed, callfuncO_selector(DuMainLayer::waitRoomDestroyedMsg)},
                                  {TeamNotices::kBackToBossList, callfuncO_selector(DuMainLayer::waitBossPastDueMsg)}}};
    return r;
}

void DuMainLayer::onEnter() {
    PartVisibleLayer::onEnter();
    routes().enter(this);
}

void DuMainLayer::onExit() {
    routes().leave(this);
    PartVisibleLayer::onExit();
}

void DuMainLayer::addBossList() {
    if (DuListLayer* list = DuListLayer::create()) m_content->addChild(list, 0, kListTag);
}

void DuMainLayer::addLayer(engine::Node* node) {
    if (node && m_content) m_content->addChild(node, 1);
}

void DuMainLayer::openTeamList(int bossId, int mode) {
    // This notice comes back to waitDuMainLayerMsg of this screen, where "0" hides the boss list.
    TeamNotices::post(TeamNotices::kDuMain, "0");
    if (DuTeamLayer* teams = DuTeamLayer::create()) {
        teams->setTag(kTeamTag);
        teams->showInfo(bossId, mode);
        addLayer(teams);
    }
    // Posted after the team list has been added, so a guide that goes on finds it in place.
    TeamNotices::post(TeamNotices::kGuide);
}

DuListLayer* DuMainLayer::getBossList() const {
    return m_content ? dynamic_cast<DuListLayer*>(m_content->getChildByTag(kListTag)) : nullptr;
}

void DuMainLayer::waitBossPastDueMsg(engine::Ref*) {
    if (!m_content) return;
    // This removes the team list or the shop too. A caller that is itself a child of the content
    // node, such as DuTeamLayer, must return right after the call and not touch its members.
    m_content->removeAllChildrenWithCleanup(true);
    addBossList();
}

void DuMainLayer::waitDuMainLayerMsg(engine::Ref* value) {
    DuListLayer* list = getBossList();
    if (!list) return;
    // The "1" branch asks for the bosses again, as the hidden list may be out of date.
    if (TeamNotices::text(value) == "1") {
        list->setVisible(true);
        list->refleshDuBossListMsg();
    } else {
        list->setVisible(false);
    }
}

void DuMainLayer::waitRoomDestroyedMsg(engine::Ref*) { GlobalData::Instance()->setisBossListOrTeam(true); }
