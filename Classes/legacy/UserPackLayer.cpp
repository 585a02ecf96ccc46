/*
 * Builds a single shared bag screen around a tab strip and one replaceable content layer. The
 * screen itself only handles the frame, the title and the tab; the content layer requests and
 * shows the data. The static pointer does not own the screen: it is set after a successful init
 * and cleared by the destructor, so the screen lives only as long as something retains it.
 */
#include "legacy/UserPackLayer.h"

#include "engine/base/Values.h"
#include "engine/director/Director.h"
#include "engine/labels/LabelTTF.h"
#include "engine/sprites/Scale9Sprite.h"
#include "engine/sprites/Sprite.h"
#include "legacy/UserPackInfoLayer.h"
#include "ui/RadioGroup.h"
#include "ui/RadioViewLayer.h"
#include "ui/ScreenParts.h"

using engine::Point;

UserPackLayer* UserPackLayer::s_instance = nullptr;

UserPackLayer* UserPackLayer::getInstance() {
    if (s_instance) return s_instance;
    auto* screen = new UserPackLayer();
    if (!screen->init()) {
        delete screen;
        // Nothing is stored on failure, so the next call tries to build the screen again.
        return nullptr;
    }
    // After this the caller has to add or retain the screen before the autorelease pool drains, or
    // it is destroyed and the next call builds a new one.
    screen->autorelease();
    s_instance = screen;
    return screen;
}

UserPackLayer::~UserPackLayer() {
    if (s_instance == this) s_instance = nullptr;
}

bool UserPackLayer::init() {
    if (!GameBackLayer::init()) return false;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const float cx = win.width / 2;
    const float cy = win.height / 2;
    if (auto* panel = dynamic_cast<engine::Scale9Sprite*>(m_panel.get())) {
        panel->setPreferredSize(engine::Size(295, 365));
        panel->setPositionY(panel->getPositionY() + 18);
    }
    if (m_titleBar) {
        if (engine::Sprite* title = engine::Sprite::createWithSpriteFrameName("0002_0000.png")) {
            title->setPosition(m_titleBar->getContentSize().width / 2, title->getContentSize().height / 2 + 3);
            m_titleBar->addChild(title);
        }
    }
    // The three arrays run in parallel, one entry per tab: normal frame, selected frame and
    // caption. Another tab needs an entry in each.
    engine::Array* normals = engine::Array::create();
    engine::Array* selecteds = engine::Array::create();
    engine::Array* labels = engine::Array::create();
    normals->addObject(engine::String::create("0008_0057.png"));
    selecteds->addObject(engine::String::create("0008_0058.png"));
    if (engine::LabelTTF* l = engine::LabelTTF::create(ScreenParts::tr("装 备"), ScreenParts::kFont, 15))
        labels->addObject(l);
    if (RadioViewLayer* tab = RadioViewLayer::create(
            Point(cx - 45, cy + 170), engine::Size(160, 69), 80, 1, normals, selecteds, true, labels, this,
            event_selector(UserPackLayer::radioUIBtnCallBack), false, RadioGroup::kUserPack, 0,
            engine::Rect(0, 0, BaseButton::kNoLimit, BaseButton::kNoLimit)))
        addChild(tab, 1);
    m_content = UserPackInfoLayer::create();
    if (m_content) addChild(m_content, 1);
    return true;
}

void UserPackLayer::radioUIBtnCallBack(engine::Ref* sender, unsigned int) {
    auto* tab = dynamic_cast<BaseButton*>(sender);
    if (!tab || tab->getID() != 0) return;
    // The content is replaced and not refreshed, so its chosen type, grid and open popups go with
    // it. m_content is overwritten at once because the removed layer may already be destroyed; it
    // becomes null if the new one cannot be made.
    if (m_content) m_content->removeFromParentAndCleanup(true);
    m_content = UserPackInfoLayer::create();
    if (m_content) addChild(m_content, 1);
}
