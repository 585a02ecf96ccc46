/*
 * Runs the three-tab arena screen. init builds the tab and help buttons once and puts an opponent
 * list in the content node; after that a tab press goes through pressButton to showTab, which
 * drops the current content and creates the chosen tab's layer from scratch, so a tab keeps no
 * state between visits. The help button sends a request, and its reply comes back through the
 * route table to getAssaultInfoMsg. That route is held from onEnter to onExit.
 */
#include "team/AssaultMainLayer.h"

#include "GameHeadLayer.h"
#include "base/GameLayer.h"
#include "base/JsonRead.h"
#include "base/SharedTags.h"
#include "base/TouchPriority.h"
#include "engine/base/Values.h"
#include "engine/director/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/NotificationCenter.h"
#include "service/ServiceShowFAQInfoDialog.h"
#include "socket/InputMessage.h"
#include "socket/MessageRoutes.h"
#include "socket/SocketDataAndLoad.h"
#include "team/AssaultLayer.h"
#include "team/AwardRankingLayer.h"
#include "team/BestboardMainLayer.h"
#include "socket/GameCommand.h"
#include "ui/BaseButton.h"

namespace {

const char* const kTitleFrame = "0049_0000.png";

// The overlay is looked up on each call, and nothing happens while the main layer or the overlay
// itself is absent.
void showGuideOverlay(bool visible) {
    engine::Node* main = GameLayer::getMainLayer();
    if (engine::Node* overlay = main ? main->getChildByTag(SharedTags::kGuideOverlay) : nullptr)
        overlay->setVisible(visible);
}

} // namespace

bool AssaultMainLayer::init() {
    if (!PartVisibleLayer::init()) return false;
    const float w = m_winSize.width, h = m_winSize.height;
    if (GameHeadLayer* head = GameHeadLayer::m_instance)
        head->setInfoFontSprite(engine::Sprite::createWithSpriteFrameName(kTitleFrame));

    addTab(kRewardsTab, "0026_0026.png", "0026_0027.png", 0.2f * w, 1.1f);
    addTab(kOpponentsTab, "0026_0008.png", "0026_0007.png", 0.48f * w, 1);
    addTab(kLeaderboardTab, "0026_0006.png", "0026_0005.png", 0.75f * w, 1);

    m_help = BaseButton::create("0008_0072.png", "0008_0073.png", true);
    if (m_help) {
        m_help->setTopImg(engine::Sprite::createWithSpriteFrameName("0026_0012.png"));
        m_help->setBtnTouchWay(kButtonTouchRelease);
        m_help->expansionTouchRect(-15, -20, 20, 40);
        m_help->setTouchPriority(TouchPriority::kDialog);
        m_help->setTouchEvent(this, event_selector(AssaultMainLayer::pressExplainBtn));
        m_help->setPosition(w / 2 + 135, h / 2 + 105);
        addChild(m_help, 2);
    }

    m_content = engine::Node::create();
    addChild(m_content, 1);
    // Added directly and not through showTab, so the guide overlay is left as it is. The default
    // of m_tab already names this tab.
    if (AssaultLayer* opponents = AssaultLayer::create()) m_content->addChild(opponents);
    setClipHeight(h / 2 + kClipAboveCentre);
    return true;
}

// Builds a tab from two buttons at one point: a frame at z 2 with no callback, and above it at z 3
// the captioned button that carries the id and the callback. If the frame can't be created, the
// tab still works with its own hit box.
void AssaultMainLayer::addTab(int id, const char* normal, const char* selected, float x, float frameStretch) {
    const float y = m_winSize.height / 2 + 105;
    BaseButton* frame = BaseButton::create("0026_0009.png", "0026_0010.png", true);
    if (frame) {
        frame->setScaleX(frameStretch);
        frame->setTouchPriority(TouchPriority::kDialog);
        frame->setPosition(x, y);
        addChild(frame, 2);
    }
    BaseButton* tab = BaseButton::create(normal, selected, true);
    if (!tab) return;
    tab->setID(id);
    tab->setTouchPriority(TouchPriority::kDialog);
    tab->setTouchEvent(this, event_selector(AssaultMainLayer::pressButton));
    tab->setPosition(x, y);
    if (frame) {
        // The hit box is the frame's.
        const engine::Rect f = frame->boundingBox();
        // Both boxes are read after setPosition and the scaling, so they share one coordinate
        // space and include the frame's stretch. A tab at x 100, 60 wide, in a frame at x 80, 100
        // wide, is expanded by -20 in x and 40 in width.
        const engine::Rect t = tab->boundingBox();
        tab->expansionTouchRect(f.origin.x - t.origin.x, f.origin.y - t.origin.y, f.size.width - t.size.width,
                                f.size.height - t.size.height);
    }
    addChild(tab, 3);
    // The ids 0, 1 and 3 don't follow the screen order, so they are mapped to slots from left to
    // right: 3 to 0, 0 to 1, and 1 to 2. getTabButton holds the same mapping and must change with
    // it.
    const int slot = id == kRewardsTab ? 0 : id == kOpponentsTab ? 1 : 2;
    m_tabs[slot] = tab;
}

BaseButton* AssaultMainLayer::getTabButton(int id) const {
    switch (id) {
    case kRewardsTab: return m_tabs[0];
    case kOpponentsTab: return m_tabs[1];
    case kLeaderboardTab: return m_tabs[2];
    default: return nullptr;
    }
}

const MessageRoutes& AssaultMainLayer::routes() {
    static const MessageRoutes r{{{kInfoMsg, msg_selector(AssaultMainLayer::getAssaultInfoMsg)}}};
    return r;
}

void AssaultMainLayer::onEnter() {
    PartVisibleLayer::onEnter();
    routes().enter(this);
}

void AssaultMainLayer::onExit() {
    routes().leave(this);
    PartVisibleLayer::onExit();
}

void AssaultMainLayer::pressButton(engine::Ref* sender, unsigned int) {
    if (auto* button = dynamic_cast<BaseButton*>(sender)) showTab(button->getID());
}

void AssaultMainLayer::showTab(int id) {
    m_tab = id;
    // The old tab goes before the new one is created, so when the same tab is pressed again the
    // two layers of one class never sit in the content together. An id without a case leaves the
    // content empty.
    m_content->removeAllChildren();
    engine::Node* tab = nullptr;
    switch (id) {
    case kOpponentsTab:
        showGuideOverlay(true);
        tab = AssaultLayer::create();
        break;
    case kLeaderboardTab:
        showGuideOverlay(false);
        tab = BestboardMainLayer::create();
        break;
    case kRewardsTab:
        showGuideOverlay(false);
        tab = AwardRankingLayer::create();
        break;
    default:
        break;
    }
    if (tab) m_content->addChild(tab);
}

void AssaultMainLayer::pressExplainBtn(engine::Ref*, unsigned int) {
    engine::NotificationCenter::getInstance()->postNotification("ShowDuGuideMsg");
    GameCommand::send(kInfoMsg);
}

void AssaultMainLayer::getAssaultInfoMsg(InputMessage* msg) {
    if (!msg) return;
    ServiceShowFAQInfoDialog* help = ServiceShowFAQInfoDialog::create();
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!help || !scene) return;
    help->showFAQInfo(engine::String::create(jsonString(msg->value, {"m", "content"})));
    // The popup hangs on the running scene and not on this layer, so it is outside this layer's
    // clip height and isn't removed by a change of tab.
    scene->addChild(help);
}
