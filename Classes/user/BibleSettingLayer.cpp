/*
 * Builds a menu of four plates and opens the screen that belongs to the one tapped. init places a
 * plate for each row of kPlates and gives its entry button the row's index as id. pressBtn
 * switches on that id, creates the screen, adds it and then removes the hub. The order of kPlates
 * must therefore match the Entry values in the header, while the order on screen comes from the
 * distances.
 */
#include "user/BibleSettingLayer.h"

#include "MainMenuLayer.h"
#include "base/GuideNotices.h"
#include "engine/director/Director.h"
#include "guide/GameHelpMainLayer.h"
#include "login/SettingLayer.h"
#include "user/GameDicLayer.h"
#include "user/LeaderboardMainLayer.h"
#include "user/ParentLayer.h"

using engine::Point;

namespace {

// below is the distance from the backdrop's top edge down to the plate's centre. The four values
// are 80 apart, so id 3 with 150 comes second on screen.
struct Plate {
    float below;
    const char* normal;
    const char* pressed;
};

// By id; on screen: leaderboards, prestige, encyclopedia, help.
const Plate kPlates[4] = {
    {70, "0030_0010.png", "0030_0003.png"},
    {230, "0030_0009.png", "0030_0002.png"},
    {310, "0030_0008.png", "0030_0001.png"},
    {150, "0030_0019.png", "0030_0018.png"},
};

} // namespace

BibleSettingLayer* BibleSettingLayer::create() {
    auto* hub = new BibleSettingLayer();
    if (!hub->init()) {
        delete hub;
        return nullptr;
    }
    hub->autorelease();
    return hub;
}

bool BibleSettingLayer::init() {
    if (!GameBackLayer::init()) return false;
    m_win = engine::Director::getInstance()->getWinSize();
    engine::Node* backdrop = SettingLayer::buildFrame(this, m_panel);
    addTopTitleInfo(engine::Sprite::createWithSpriteFrameName("0030_0016.png"));
    // Without a backdrop there is nothing to hold the plates, and the screen opens with its title
    // but no entries.
    if (!backdrop) return true;
    const engine::Size bs = backdrop->getContentSize();
    const Point top(bs.width / 2, bs.height);
    for (int id = 0; id < 4; ++id) {
        engine::Sprite* plate = engine::Sprite::create("MainView/0030_0015.png");
        if (!plate) continue;
        plate->setPosition(top.x, top.y - kPlates[id].below);
        backdrop->addChild(plate);
        const Point centre(plate->getContentSize().width / 2, plate->getContentSize().height / 2);
        // This button gets no callback; it serves as the stretched background of the entry button
        // added above it.
        BaseButton* base = BaseButton::create("0026_0009.png", "0026_0010.png", true);
        if (base) {
            base->setScaleX(1.4f);
            base->setPosition(centre);
            plate->addChild(base);
        }
        BaseButton* entry = BaseButton::create(kPlates[id].normal, kPlates[id].pressed, true);
        if (!entry) continue;
        entry->setPosition(centre);
        entry->setID(id);
        entry->setTouchEvent(this, event_selector(BibleSettingLayer::pressBtn));
        plate->addChild(entry);
        if (base) {
            // The whole stretched plate button opens the entry.
            const engine::Size l = entry->boundingBox().size;
            // The bounding box includes the 1.4 scale, which the content size would not. For an
            // entry of 100 by 30 on a base of 140 by 50, the arguments are -20, -10, 40 and 20,
            // which widen the touch area evenly around the shared centre.
            const engine::Size b = base->boundingBox().size;
            entry->expansionTouchRect((l.width - b.width) / 2, (l.height - b.height) / 2, b.width - l.width,
                                      b.height - l.height);
        }
        m_entries[id] = entry;
    }
    return true;
}

void BibleSettingLayer::addTopTitleInfo(engine::Node* node) {
    if (!node) return;
    SettingLayer::placeTitle(this, m_title, node, m_titleBar);
}

void BibleSettingLayer::pressBtn(engine::Ref* sender, unsigned int) {
    auto* button = dynamic_cast<BaseButton*>(sender);
    if (!button) return;
    GameLayer* screen = nullptr;
    switch (button->getID()) {
    case kLeaderboards: screen = LeaderboardMainLayer::create(); break;
    case kEncyclopedia: screen = GameDicLayer::create(); break;
    case kHelp: screen = GameHelpMainLayer::create(); break;
    case kPrestige:
        GuideNotices::postAtLowLevel();
        screen = ParentLayer::create();
        break;
    default: return;
    }
    // If the screen could not be created, the hub stays open.
    if (!screen) return;
    MainMenuLayer::addLayer(screen, true);
    MainMenuLayer::removeLayer(this);
}
