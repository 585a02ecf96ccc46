/*
 * Runs the activity screen: it works out which tabs are switched on, builds the tab bar and swaps
 * the page under it. init fixes the kind, the default tab and the list of shown tabs before
 * addTabBar, which needs all three, and then opens the default page. Later presses come in through
 * sendUserInit and take the same path, openTab. Fixed tabs get their pages from ActivityPageTable,
 * while ids from 200 up are positions in the player data's ranking list.
 */
#include "activity/ActivityMainLayer.h"

#include <cstdio>

#include "GameLayerManager.h"
#include "activity/ActivityPageTable.h"
#include "activity/PageScroll.h"
#include "activity/ListActivityLayer.h"
#include "base/GlobalData.h"
#include "base/JsonRead.h"
#include "base/SharedTags.h"
#include "engine/base/Log.h"
#include "engine/base/Values.h"
#include "engine/director/Director.h"
#include "engine/sprites/Sprite.h"
#include "engine/views/TableView.h"
#include "base/ServerImage.h"
#include "ui/BaseButton.h"
#include "ui/RadioViewLayer.h"

namespace {

// Where a tab's switch comes from: always on, a flag the head bar copied
// from the player data, or a key of the player data itself.
enum class Switch { kOn, kCharge, kCost, kGamble, kPlayerKey };

// The key is read only when source is kPlayerKey and is null in the other rows.
struct TabRow {
    int id;
    const char* image;
    Switch source;
    const char* key;
};

// The order of the lines is the order on the bar, not that of the ids. Each id must also be known
// to ActivityPageTable, or openTab ignores the press.
const TabRow kActivityTabs[] = {
    {0, "HD/0012_0046.png", Switch::kOn, nullptr},
    {101, "HD/0012_0008.png", Switch::kCharge, nullptr},
    {100, "HD/0012_0009.png", Switch::kCost, nullptr},
    {2, "HD/0012_0024.png", Switch::kOn, nullptr},
    {1, "HD/0013_0004.png", Switch::kPlayerKey, "activity_firstcharge"},
    {102, "HD/0012_0065.png", Switch::kGamble, nullptr},
    {9, "HD/0012_0120.png", Switch::kPlayerKey, "activity_general"},
    {5, "HD/0012_0007.png", Switch::kPlayerKey, "activity_exam"},
    {4, "HD/0012_0006.png", Switch::kOn, nullptr},
    {104, "HD/0012_0147.png", Switch::kPlayerKey, "activity_goddess"},
    {103, "HD/0012_0092.png", Switch::kPlayerKey, "activity_austausch"},
};

// There is no tab 0 on this side, which is why init turns a requested tab 0 into
// kWelfareDefaultTab.
const TabRow kWelfareTabs[] = {
    {3, "HD/0025_0026.png", Switch::kOn, nullptr},
    {8, "HD/0012_0010.png", Switch::kPlayerKey, "activity_login"},
    {7, "HD/0012_0005.png", Switch::kPlayerKey, "activity_upgrade"},
    {6, "HD/0012_0039.png", Switch::kOn, nullptr},
    {10, "HD/0032_0100.png", Switch::kPlayerKey, "activity_meijiang"},
};

// A switch of the player data: an integer only. A text, a boolean or a
// missing key hides the tab.
int playerSwitch(const Json::Value& data, const char* key) {
    const Json::Value& v = jsonAt(data, {key});
    // The separate isBool test keeps true and false out whatever isNumeric says of them. The 0
    // returned here hides the tab, as buildTabs shows a tab only for exactly 1.
    if (v.isBool() || !v.isNumeric()) return 0;
    return jsonToInt(v);
}

int switchOf(const TabRow& row, const GlobalData* data) {
    switch (row.source) {
    case Switch::kOn: return 1;
    case Switch::kCharge: return data->getactivityCharge();
    case Switch::kCost: return data->getactivitycost();
    case Switch::kGamble: return data->getactivityGambel();
    case Switch::kPlayerKey: return playerSwitch(data->playerData, row.key);
    }
    // Every enumerator returns above; this is reached only by a value outside the enum, and it
    // hides the tab.
    return 0;
}

// Entry i of this list is tab 200 + i in buildTabs, isKnownTab and createPage alike. The list is
// read afresh on each call, so the ids hold only while its order stays the same.
const Json::Value& rankingActivities() { return jsonArray(GlobalData::Instance()->playerData, "activity_tops"); }

std::string decimal(int n) { return std::to_string(n); }

} // namespace

ActivityMainLayer* ActivityMainLayer::create(int kind, int tab) {
    auto* layer = new ActivityMainLayer();
    if (!layer->init(kind, tab)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

ActivityMainLayer::~ActivityMainLayer() = default;

void ActivityMainLayer::onEnter() { GameBackLayer::onEnter(); }

void ActivityMainLayer::onExit() { GameBackLayer::onExit(); }

// Gives the height from which the title, strip and bar are placed. Without a title bar it is 203
// above the middle of the window, for example 443 in a window 480 high.
float ActivityMainLayer::topFrameBase() const {
    if (m_titleBar) return m_titleBar->getPositionY();
    return engine::Director::getInstance()->getWinSize().height / 2 + 203;
}

bool ActivityMainLayer::init(int kind, int tab) {
    if (!GameBackLayer::init()) return false;
    setBgVisible(false);
    m_kind = kind == kActivityKind ? kActivityKind : kWelfareKind;

    m_pageContainer = engine::Layer::create();
    if (!m_pageContainer) return false;
    // Before the title, the strip and the bar, which draw over the pages.
    addChild(m_pageContainer);

    // Left through the hub's bottom menu.
    if (m_closeButton) {
        removeChild(m_closeButton, true);
        // The removed child may be gone by now, so the pointer is cleared to keep later null tests
        // true.
        m_closeButton = nullptr;
    }

    const float base = topFrameBase();
    addTitle(base);
    engine::log("typeID::%u", static_cast<unsigned>(kind));

    const std::vector<Tab> tabs = buildTabs();

    const engine::Size win = engine::Director::getInstance()->getWinSize();
    // Stays 0 when the strip picture cannot be loaded; the bar then gets no height and sits
    // directly at base.
    float stripHeight = 0;
    if (engine::Sprite* strip = engine::Sprite::create("MainView/0012_0004.png")) {
        strip->setPosition(win.width / 2, base - 25);
        addChild(strip);
        stripHeight = strip->getContentSize().height;
    }

    m_defaultTab = tab;
    // For the activity kind 0 is itself a tab id and is kept.
    if (m_defaultTab == 0 && m_kind != kActivityKind) m_defaultTab = kWelfareDefaultTab;
    GlobalData* data = GlobalData::Instance();
    // An active gift guide overrides the tab the caller asked for, and its overlays are taken off
    // the main layer. With both flags set the login gift wins, so tab 8 opens rather than 7.
    if (data->getIsLoginGiftGuideLayer() || data->getIsUpgradeGiftGuideLayer()) {
        if (engine::Layer* main = GameLayerManager::getMainLayer()) {
            main->removeChildByTag(SharedTags::kGuideOverlay, true);
            main->removeChildByTag(SharedTags::kWideGuideOverlay, true);
        }
        m_defaultTab = data->getIsLoginGiftGuideLayer() ? kLoginGiftTab : kUpgradeGiftTab;
    }

    // Must be filled before addTabBar, which looks up the default tab's place in it.
    for (const Tab& t : tabs) {
        if (t.shown) m_shownTabs.push_back(t.id);
    }
    addTabBar(tabs, base, stripHeight);
    openTab(m_defaultTab);
    return true;
}

void ActivityMainLayer::addTitle(float base) {
    const char* frame = m_kind == kActivityKind ? "0012_0000.png" : "0012_0152.png";
    engine::Sprite* title = engine::Sprite::createWithSpriteFrameName(frame);
    if (!title) return;
    const float x = m_titleBar ? m_titleBar->getPositionX() : engine::Director::getInstance()->getWinSize().width / 2;
    // Puts the title's lower edge 5 points above base.
    title->setPosition(x, base + title->getContentSize().height / 2 + 5);
    addChild(title);
}

std::vector<ActivityMainLayer::Tab> ActivityMainLayer::buildTabs() const {
    const GlobalData* data = GlobalData::Instance();
    std::vector<Tab> tabs;
    if (m_kind == kActivityKind) {
        for (const TabRow& row : kActivityTabs) tabs.push_back({row.id, row.image, switchOf(row, data) == 1});
        const Json::Value& tops = rankingActivities();
        for (Json::ArrayIndex i = 0; i < tops.size(); ++i) {
            const Json::Value& entry = tops[i];
            std::string image = ServerImage::path("HD/%s.png", jsonString(entry, "image"));
            // A name that is not bare shows as a missing picture.
            if (image.empty()) image = "error.png";
            // An entry that is not an object is hidden but still uses up its id, so the later ones
            // keep matching their index: with entry 1 broken, entry 2 is still tab 202.
            tabs.push_back({kRankingTabBase + static_cast<int>(i), image, entry.isObject()});
        }
    } else {
        for (const TabRow& row : kWelfareTabs) tabs.push_back({row.id, row.image, switchOf(row, data) == 1});
    }
    return tabs;
}

// Hands the tabs to RadioViewLayer as parallel arrays with one entry per tab, hidden ones
// included. Each pair holds the id and the shown flag as texts, so shown tab 2 becomes "2", "1".
// The three arrays must keep the same length and order.
void ActivityMainLayer::addTabBar(const std::vector<Tab>& tabs, float base, float stripHeight) {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    engine::Array* normals = engine::Array::create();
    engine::Array* selecteds = engine::Array::create();
    engine::Array* pairs = engine::Array::create();
    for (const Tab& t : tabs) {
        normals->addObject(engine::String::create(t.image));
        selecteds->addObject(engine::String::create(kSelectedImage));
        engine::Array* pair = engine::Array::create();
        pair->addObject(engine::String::create(decimal(t.id)));
        pair->addObject(engine::String::create(decimal(t.shown ? 1 : 0)));
        pairs->addObject(pair);
    }
    m_tabBar = RadioViewLayer::create(engine::Point(win.width / 2, base - stripHeight),
                                      engine::Size(kBarWidth, stripHeight), kCellWidth, static_cast<int>(tabs.size()),
                                      normals, selecteds, false, nullptr, this,
                                      event_selector(ActivityMainLayer::sendUserInit), kRadioGroup, m_defaultTab,
                                      engine::Rect(0, 0, BaseButton::kNoLimit, BaseButton::kNoLimit), true, pairs);
    if (!m_tabBar) return;
    addChild(m_tabBar);
    PageScroll::takeTouchesInScreen(m_tabBar->getTableView());

    // The default tab's place on the bar, from 1; the last place when the
    // default is not on it.
    int place = static_cast<int>(m_shownTabs.size());
    for (std::size_t i = 0; i < m_shownTabs.size(); ++i) {
        if (m_shownTabs[i] == m_defaultTab) {
            place = static_cast<int>(i) + 1;
            break;
        }
    }
    if (place > kTabsInView) {
        // The default tab becomes the last whole cell of the bar.
        if (engine::TableView* table = m_tabBar->getTableView())
            table->setContentOffset(engine::Point(kBarWidth - kCellWidth * static_cast<float>(place), 0));
    }
}

// The button's id is the tab id. A sender of another type, or null, is ignored.
void ActivityMainLayer::sendUserInit(engine::Ref* sender, unsigned int) {
    auto* button = dynamic_cast<BaseButton*>(sender);
    if (button) openTab(button->getID());
}

bool ActivityMainLayer::isKnownTab(int tabId) const {
    if (ActivityPageTable::isKnownId(tabId)) return true;
    // With three ranking entries, 202 gives index 2 and is accepted if that entry is an object,
    // while 203 gives index 3 and is refused. The test for a negative index must come before the
    // cast to unsigned, which would turn it into a huge number.
    const int index = tabId - kRankingTabBase;
    const Json::Value& tops = rankingActivities();
    return index >= 0 && static_cast<Json::ArrayIndex>(index) < tops.size() &&
           tops[static_cast<Json::ArrayIndex>(index)].isObject();
}

// Indexes the ranking list without a bounds check, so the id must have passed isKnownTab first, as
// it has in openTab.
GameLayer* ActivityMainLayer::createPage(int tabId) const {
    if (tabId >= kRankingTabBase) {
        const Json::Value& entry = rankingActivities()[static_cast<Json::ArrayIndex>(tabId - kRankingTabBase)];
        return ListActivityLayer::create(jsonInt(entry, "activityId"));
    }
    return ActivityPageTable::createPage(tabId);
}

void ActivityMainLayer::openTab(int tabId) {
    engine::log("aaaaa%d", tabId);
    // Both tests come before the container is emptied: pressing the open tab again does not
    // rebuild its page, and an unknown id leaves the current page standing.
    if (tabId == m_currentTab || !isKnownTab(tabId)) return;
    // The old page lets its message ids go before the new one takes them.
    m_pageContainer->removeAllChildrenWithCleanup(true);
    GameLayer* page = createPage(tabId);
    if (!page) return;
    m_pageContainer->addChild(page);
    m_currentTab = tabId;
}

// openTab empties the container before adding a page, so the first child is the only one.
GameLayer* ActivityMainLayer::getPage() const {
    const std::vector<engine::Node*>& children = m_pageContainer->getChildren();
    return children.empty() ? nullptr : dynamic_cast<GameLayer*>(children.front());
}
