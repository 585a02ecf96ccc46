/*
 * Runs the role screen: a title, a tab bar and one content node below them. A tab press empties
 * the content and either sends a request or, for the encyclopedia, builds a page directly. Replies
 * are routed here between onEnter and onExit, and each builds a fresh page that addLayer puts on
 * show. The screen is a single shared instance that forgets itself when destroyed.
 */
#include "user/GameRoleInfoLayer.h"

#include "engine/base/Values.h"
#include "engine/director/Director.h"
#include "engine/labels/LabelTTF.h"
#include "socket/GameCommand.h"
#include "socket/MessageRoutes.h"
#include "socket/SocketDataAndLoad.h"
#include "ui/RadioViewLayer.h"
#include "ui/ScreenParts.h"
#include "user/GameDictLayer.h"
#include "user/RoleStatisticsLayer.h"
#include "user/UserInfoLayer.h"

// Holds no reference of its own: the scene keeps the page alive, and the destructor resets this
// pointer.
GameRoleInfoLayer* GameRoleInfoLayer::s_instance = nullptr;

GameRoleInfoLayer* GameRoleInfoLayer::getInstance() {
    if (s_instance) return s_instance;
    auto* page = new GameRoleInfoLayer();
    if (!page->init()) {
        delete page;
        return nullptr;
    }
    // The page is autoreleased, so the caller must add it to a parent or retain it promptly;
    // otherwise it is destroyed and the next call builds another one.
    page->autorelease();
    // Set only after init has succeeded, so a page that failed is never handed out.
    s_instance = page;
    return page;
}

GameRoleInfoLayer::~GameRoleInfoLayer() {
    // The comparison keeps the destruction of a page that was never published from clearing the
    // pointer to another one.
    if (s_instance == this) s_instance = nullptr;
}

bool GameRoleInfoLayer::init() {
    if (!GameBackLayer::init()) return false;
    m_content = nullptr;
    addUI();
    // Asks for the card at once, without waiting for a tab press; the handler for the reply is
    // registered in onEnter.
    sendRoleMsg(nullptr);
    return true;
}

void GameRoleInfoLayer::addUI() {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    if (engine::Sprite* title = engine::Sprite::createWithSpriteFrameName("0001_0000.png")) {
        title->setPosition(win.width / 2, win.height / 2 + 200 + title->getContentSize().height / 2 + 6);
        addChild(title, 5);
    }
    // The pictures and captions run in parallel, one entry per tab, so another tab needs an entry
    // in each array and a new count in the call below.
    engine::Array* normals = engine::Array::create();
    normals->addObject(engine::String::create("0001_0016.png"));
    engine::Array* selecteds = engine::Array::create();
    selecteds->addObject(engine::String::create("0001_0017.png"));
    engine::Array* labels = engine::Array::create();
    if (engine::LabelTTF* l = engine::LabelTTF::create(ScreenParts::tr("角色信息"), ScreenParts::kFont, 15))
        labels->addObject(l);
    m_tabBar = RadioViewLayer::create(engine::Point(win.width / 2, win.height / 2 + 155), engine::Size(315, 69), 105,
                                      1, normals, selecteds, true, labels, this,
                                      event_selector(GameRoleInfoLayer::radioUIBtnCallBack), false, kRadioGroup, 0,
                                      engine::Rect(0, 0, BaseButton::kNoLimit, BaseButton::kNoLimit));
    if (m_tabBar) addChild(m_tabBar);
}

const MessageRoutes& GameRoleInfoLayer::routes() {
    static const MessageRoutes r{{{kRoleMsg, msg_selector(GameRoleInfoLayer::getRoleMsg)},
                                  {kStatisticsMsg, msg_selector(GameRoleInfoLayer::getStatisticsMsg)}}};
    return r;
}

void GameRoleInfoLayer::onEnter() {
    routes().enter(this);
    GameBackLayer::onEnter();
}

void GameRoleInfoLayer::onExit() {
    routes().leave(this);
    GameBackLayer::onExit();
}

// The single place that changes m_content, which keeps the pointer and the child on show in step.
void GameRoleInfoLayer::addLayer(engine::Node* layer) {
    if (m_content) {
        removeChild(m_content, true);
        m_content = nullptr;
    }
    if (!layer) return;
    addChild(layer);
    m_content = layer;
}

void GameRoleInfoLayer::sendRoleMsg(engine::Ref*) { GameCommand::send(kRoleMsg); }

void GameRoleInfoLayer::sendStatisticsMsg(engine::Ref*) { GameCommand::send(kStatisticsMsg); }

void GameRoleInfoLayer::getRoleMsg(InputMessage* message) {
    UserInfoLayer* card = UserInfoLayer::create(message);
    // A card that cannot be built leaves the present content in place.
    if (!card) return;
    card->initUserInfo(message);
    addLayer(card);
}

void GameRoleInfoLayer::getStatisticsMsg(InputMessage* message) {
    RoleStatisticsLayer* page = RoleStatisticsLayer::create();
    if (!page) return;
    addLayer(page);
    page->getStatisticsMsg(message);
}

void GameRoleInfoLayer::radioUIBtnCallBack(engine::Ref* sender, unsigned int) {
    auto* tab = dynamic_cast<BaseButton*>(sender);
    if (!tab) return;
    // Emptied before the switch, so the previous tab's content does not stay visible while the
    // reply is awaited.
    addLayer(nullptr);
    switch (tab->getID()) {
    case 0: sendRoleMsg(sender); break;
    case 1: sendStatisticsMsg(sender); break;
    case 2: addLayer(GameDictLayer::create()); break;
    default: break;
    }
}
