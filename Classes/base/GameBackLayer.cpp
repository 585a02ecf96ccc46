/*
 * Lays out a full-screen feature screen around the window centre and decides which touches it
 * claims. A picture or button that cannot be made is skipped and its holder stays empty, so later
 * code tests a holder before using it. The close route and the team button factory are static and
 * shared by all screens; the factory is consulted once, during init(), while the route is looked
 * up at each press of the close button.
 */
#include "base/GameBackLayer.h"

#include <utility>

#include "base/GlobalData.h"
#include "engine/director/Director.h"
#include "engine/input/Touch.h"
#include "engine/sprites/Scale9Sprite.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteFrame.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "ui/BaseButton.h"
#include "ui/ScreenParts.h"

namespace {

// The size of a sprite frame, or of nothing.
engine::Size frameSize(const char* name) {
    // A frame missing from the cache counts as 0 x 0, so the placing arithmetic in init() still
    // runs.
    engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance()->spriteFrameByName(name);
    return frame ? frame->getOriginalSize() : engine::Size();
}

} // namespace

GameBackLayer::CloseRoute GameBackLayer::s_closeRoute;
GameBackLayer::TeamButtonFactory GameBackLayer::s_teamButtonFactory;

void GameBackLayer::setCloseRoute(CloseRoute route) { s_closeRoute = std::move(route); }

void GameBackLayer::setTeamButtonFactory(TeamButtonFactory factory) { s_teamButtonFactory = std::move(factory); }

engine::Rect GameBackLayer::touchBand(const engine::Size& window) {
    const float bottom = window.height == 568 ? kTallBandBottom : kBandBottom;
    // Three window widths wide and centred on the window: for 320 x 568 it spans x -320 to 640 and
    // y 98 to 666. The height test is exact, so any height other than 568 gets the lower bottom of
    // 60.
    return engine::Rect(-window.width, bottom, 3 * window.width, window.height);
}

GameBackLayer::~GameBackLayer() = default;

bool GameBackLayer::init() {
    if (!GameLayer::init()) return false;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const float w = win.width;
    const float h = win.height;

    // Only measured: the backdrop and the close button are placed by it.
    engine::Size s11;
    if (engine::Sprite* measure = engine::Sprite::create("MainView/0001_0011.png")) s11 = measure->getContentSize();

    m_background = engine::Sprite::create("MainView/0000_0111.jpg");
    if (m_background) {
        m_background->setPosition(w / 2, h / 2 + s11.height / 2);
        addChild(m_background, 0);
    }
    m_titleBar = engine::Sprite::create("MainView/0000_0141.png");
    if (m_titleBar) {
        // Anchored at its bottom edge, the bar grows upward from 203 points above the centre;
        // addTitle() relies on this anchor.
        m_titleBar->setAnchorPoint(engine::Point(0.5f, 0));
        m_titleBar->setPosition(w / 2, h / 2 + 203);
        addChild(m_titleBar, 0);
    }
    m_bottomStrip = engine::Sprite::create("MainView/0000_0113.png");
    if (m_bottomStrip) {
        // Anchored at its top edge, the strip hangs down from 170 points below the centre.
        m_bottomStrip->setAnchorPoint(engine::Point(0.5f, 1));
        m_bottomStrip->setPosition(w / 2, h / 2 - 170);
        addChild(m_bottomStrip, 1);
    }
    m_closeButton = ScreenParts::closeButton(this, event_selector(GameBackLayer::closeBtnPressed));
    if (m_closeButton) {
        const float bw = m_closeButton->getContentSize().width;
        m_closeButton->expansionTouchRect(-bw, 0, bw, 15);
        m_closeButton->setBtnTouchWay(kButtonTouchPress);
        const engine::Size s12 = frameSize("0001_0012.png");
        // x counts from the window's left edge. With s11 320 wide, s12 40 x 30 and a window 480
        // high, the button lands at x 320 - 32 = 288 and y 240 + 200 + 18 = 458.
        m_closeButton->setPosition(s11.width - 0.8f * s12.width, h / 2 + 200 + 0.6f * s12.height);
        addChild(m_closeButton, 0);
    }
    if (engine::Scale9Sprite* panel = engine::Scale9Sprite::create("MainView/0008_0041.png")) {
        panel->setPreferredSize(engine::Size(300, 302));
        panel->setPosition(w / 2, h / 2);
        addChild(panel, 0);
        m_panel = panel;
    }

    setTouchPriority(kTouchPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    GlobalData* data = GlobalData::Instance();
    if (data->getshowTeamBtn() && s_teamButtonFactory) {
        if (engine::Node* team = s_teamButtonFactory(data->getshowTeamBtnAnimation())) {
            team->setPosition(0, 110);
            addChild(team, 1);
        }
    }
    return true;
}

bool GameBackLayer::onTouchBegan(engine::Touch* touch) {
    // The point is taken in the layer's own space, so the band moves along with the layer.
    const engine::Point p = convertTouchToNodeSpace(touch);
    return touchBand(engine::Director::getInstance()->getWinSize()).containsPoint(p);
}

void GameBackLayer::closeBtnPressed(engine::Ref* sender, unsigned int event) {
    // The route takes this screen off the hub and may free it, so no member may be used after the
    // call.
    if (s_closeRoute) s_closeRoute(this);
}

engine::Sprite* GameBackLayer::addTitle(const char* frame, float lift) {
    if (!m_titleBar) return nullptr;
    engine::Sprite* title = engine::Sprite::createWithSpriteFrameName(frame);
    if (!title) return nullptr;
    // Half the height is added because the bar's position is its bottom edge. A bar at y 443 and
    // 40 high has its centre at 463; a title 20 high with lift 3 then sits at 476.
    const float barCentre = m_titleBar->getPositionY() + m_titleBar->getContentSize().height / 2;
    title->setPosition(m_titleBar->getPositionX(), barCentre + title->getContentSize().height / 2 + lift);
    addChild(title, 1);
    return title;
}

void GameBackLayer::setBgVisible(bool visible) {
    if (m_panel) m_panel->setVisible(visible);
}

void GameBackLayer::replacePanel(engine::Node* panel, const engine::Point& position) {
    // The old panel leaves the layer while the holder still refers to it; the assignment below
    // then lets it go. After a null panel the holder is empty and setBgVisible() does nothing.
    if (m_panel) m_panel->removeFromParentAndCleanup(true);
    m_panel = panel;
    if (!panel) return;
    panel->setPosition(position);
    addChild(panel, 0);
}
