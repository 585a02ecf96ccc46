/*
 * Builds the guidebook screen on top of the shared full-screen frame: it removes the inner panel,
 * puts the title on the upper band and adds the generals page, which does the rest by itself.
 */
#include "user/GameDicLayer.h"

#include "engine/director/Director.h"
#include "user/GeneralDicLayer.h"

GameDicLayer* GameDicLayer::create() {
    auto* screen = new GameDicLayer();
    if (!screen->init()) {
        delete screen;
        return nullptr;
    }
    screen->autorelease();
    return screen;
}

bool GameDicLayer::init() {
    if (!GameBackLayer::init()) return false;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    replacePanel(nullptr, engine::Point());
    // Without a title bar a fixed height stands in, so the title still gets a place.
    const float bandBottom = m_titleBar ? m_titleBar->boundingBox().getMinY() : win.height / 2 + 203;
    if (engine::Sprite* title = engine::Sprite::createWithSpriteFrameName("0022_0013.png")) {
        title->setPosition(win.width / 2, bandBottom + 2 + title->getContentSize().height / 2);
        addChild(title);
    }
    m_page = GeneralDicLayer::create();
    if (m_page) addChild(m_page);
    return true;
}
