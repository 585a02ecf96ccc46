/*
 * Sets up the screen around the rankings: panel, title, one radio tab and a container for the list
 * layer. init puts a list in the container at once, and pressing the tab swaps it for a new one.
 * The container holds at most that one child, which is what getList relies on.
 */
#include "user/LeaderboardMainLayer.h"

#include "engine/director/Director.h"
#include "engine/sprites/Scale9Sprite.h"
#include "login/SettingLayer.h"
#include "ui/RadioButton.h"
#include "ui/ScreenParts.h"
#include "user/LeaderboardLayer.h"

LeaderboardMainLayer* LeaderboardMainLayer::create() {
    auto* screen = new LeaderboardMainLayer();
    if (!screen->init()) {
        delete screen;
        return nullptr;
    }
    screen->autorelease();
    return screen;
}

bool LeaderboardMainLayer::init() {
    if (!GameBackLayer::init()) return false;
    m_win = engine::Director::getInstance()->getWinSize();
    engine::Scale9Sprite* frame = engine::Scale9Sprite::create("MainView/0008_0041.png");
    if (frame) frame->setScaleY(1.1f);
    // The panel is placed 20 above the middle and stretched by a tenth in height.
    replacePanel(frame, engine::Point(m_win.width / 2, m_win.height / 2 + 20));
    addTopTitleInfo(engine::Sprite::createWithSpriteFrameName("0024_0000.png"));

    if (RadioButton* tab = RadioButton::create("0014_0045.png", "0014_0044.png", true, kRadioGroup)) {
        // pressRadioButton shows the list for id 0, so this id has to stay in step with it.
        tab->setID(0);
        tab->recoverBtnDisFrame();
        tab->setTouchEvent(this, event_selector(LeaderboardMainLayer::pressRadioButton));
        tab->setBtnName(ScreenParts::tr("排行榜"), ScreenParts::kFont, 12);
        tab->setPosition(m_win.width / 2 - 90, m_win.height / 2 + 180);
        addChild(tab);
    }
    m_container = engine::Node::create();
    addChild(m_container);
    // A list that can't be created leaves the container empty, and the screen still opens.
    if (LeaderboardLayer* list = LeaderboardLayer::create()) m_container->addChild(list);
    return true;
}

// Pressing the tab again builds a new list layer, which starts at its first tab and sends its own
// request.
void LeaderboardMainLayer::pressRadioButton(engine::Ref* sender, unsigned int) {
    auto* tab = dynamic_cast<BaseButton*>(sender);
    if (!tab || !m_container) return;
    m_container->removeAllChildrenWithCleanup(true);
    if (tab->getID() != 0) return;
    if (LeaderboardLayer* list = LeaderboardLayer::create()) m_container->addChild(list);
}

// A null node keeps the current title, so a missing sprite frame does no more than leave the title
// out.
void LeaderboardMainLayer::addTopTitleInfo(engine::Node* node) {
    if (!node) return;
    SettingLayer::placeTitle(this, m_title, node, m_titleBar);
}

// Null while the container is missing or empty, so callers must test the result.
LeaderboardLayer* LeaderboardMainLayer::getList() const {
    if (!m_container || m_container->getChildren().empty()) return nullptr;
    return dynamic_cast<LeaderboardLayer*>(m_container->getChildren().front());
}
