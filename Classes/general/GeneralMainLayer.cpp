/*
 * Builds the training screen of one general: a panel, a row of tab buttons, two money counters and
 * one page among them. init lays these out once and opens the first page through openTab; a tab
 * press reaches the same method through selectLayer. openTab makes the page, has it request data
 * for m_generalId and passes it to addLayer, which keeps a single page in m_content. The counters
 * outlive the pages, so openTab moves or hides them to suit most pages. maskBtn rearranges the
 * finished tab row and so belongs after create.
 */
#include "general/GeneralMainLayer.h"

#include <string>

#include "base/GlobalData.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/labels/LabelTTF.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/sprites/Sprite.h"
#include "general/BreakOutLayer.h"
#include "general/EvolveLayer.h"
#include "general/PromoteLayer.h"
#include "legacy/TransmigrationLayer.h"
#include "socket/MessageRoutes.h"
#include "ui/RadioButton.h"
#include "ui/RadioGroup.h"
#include "ui/ScreenParts.h"

using engine::Point;

namespace {
engine::NotificationCenter* notices() { return engine::NotificationCenter::getInstance(); }
// Indexed by the tab ids, so the order here must follow the enum in the header.
constexpr const char* kTabCaptions[GeneralMainLayer::kTabCount] = {"升级", "升阶", "突破"};

float halfWidth(const engine::Node* n) { return n ? n->getContentSize().width / 2 : 0; }
} // namespace

GeneralMainLayer::~GeneralMainLayer() = default;

GeneralMainLayer* GeneralMainLayer::create(int generalId, int tab) {
    auto* screen = new GeneralMainLayer();
    if (screen->init(generalId, tab)) {
        screen->autorelease();
        return screen;
    }
    delete screen;
    return nullptr;
}

bool GeneralMainLayer::init(int generalId, int tab) {
    if (!GameBackLayer::init()) return false;
    m_generalId = generalId;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    m_centre = Point(win.width / 2, win.height / 2);
    const float cx = m_centre.x;
    const float cy = m_centre.y;

    replacePanel(nullptr, Point());
    // Without the picture the size stays zero and panelTop stays at the centre, so the tabs are
    // then laid out around the middle of the window.
    engine::Size panelSize;
    float panelTop = cy;
    if (engine::Sprite* panel = engine::Sprite::create("MainView/0008_0041.png")) {
        panelSize = panel->getContentSize();
        panelTop = cy + panelSize.height / 2 + 13;
        // With the anchor at the top centre the vertical scale stretches the panel downwards only,
        // so panelTop remains its upper edge, which the tab row is placed against.
        panel->setAnchorPoint(Point(0.5f, 1));
        panel->setScaleX(1.055f);
        panel->setScaleY(1.035f);
        replacePanel(panel, Point(cx, panelTop));
    } else {
        engine::log("GeneralMainLayer: no panel MainView/0008_0041.png");
    }
    addTitle("0008_0000.png");

    float x = 0;
    for (int id = 0; id < kTabCount; ++id) {
        RadioButton* tab = RadioButton::create("0014_0045.png", "0014_0044.png", true, RadioGroup::kGeneral);
        if (!tab) {
            engine::log("GeneralMainLayer: no tab button");
            continue;
        }
        tab->setID(id);
        tab->setBtnName(ScreenParts::tr(kTabCaptions[id]), ScreenParts::kFont, 13);
        tab->setTouchEvent(this, event_selector(GeneralMainLayer::selectLayer));
        tab->expansionTouchRect(0, 0, 0, 20);
        const engine::Size size = tab->getContentSize();
        // The first tab starts at the panel's unscaled left edge, and each later one follows with
        // a gap of 4. With a panel 300 wide and tabs 60 wide, the centres are cx - 120, cx - 56
        // and cx + 8.
        x = id == 0 ? cx - panelSize.width / 2 + size.width / 2 : x + size.width + 4;
        tab->setPosition(x, panelTop + size.height / 2 - 3);
        addChild(tab, 2);
        m_tabs[id] = tab;
    }

    m_copperIcon = ScreenParts::frameSprite(this, "0000_0114.png", Point(cx + 70, cy - 80), 1);
    m_copperLabel = ScreenParts::label(this, "", 13, Point(), engine::colors::white, Point(0, 0.5f), 1);
    m_goldIcon = ScreenParts::frameSprite(this, "0000_0115.png", Point(cx + 70, cy - 100), 1);
    m_goldLabel = ScreenParts::label(this, "", 13, Point(), engine::colors::white, Point(0, 0.5f), 1);
    // Fills both labels, so it has to come after they are made; placeCounter then moves them from
    // the origin to their icons.
    reflushCoin();
    placeCounter(m_copperIcon, m_copperLabel, Point(cx + 70, cy - 80));
    placeCounter(m_goldIcon, m_goldLabel, Point(cx + 70, cy - 100));
    if (m_goldIcon) m_goldIcon->setVisible(false);
    if (m_goldLabel) m_goldLabel->setVisible(false);

    // Turns create's tab number into a button id: 2 gives 1, 3 gives 2, and anything else, such as
    // 0 or 7, gives the level-up tab.
    const int first = tab == 2 ? kRankUpTab : tab == 3 ? kBreakOutTab : kLevelUpTab;
    if (m_tabs[first]) m_tabs[first]->recoverBtnDisFrame();
    // Opened directly and not by a press, which is why the button is updated in a separate call
    // just before. openTab uses m_generalId, m_centre and the counters, so it has to stay last.
    openTab(first);
    return true;
}

const MessageRoutes& GeneralMainLayer::routes() {
    // The first list, for server messages, is empty: this screen itself handles only the coin
    // notification, while the pages ask for their own data.
    static const MessageRoutes r{{},
                                 {{kRefreshCoinMsg, callfuncO_selector(GeneralMainLayer::reflushCoin)}}};
    return r;
}

void GeneralMainLayer::onEnter() {
    GameBackLayer::onEnter();
    routes().enter(this);
}

void GeneralMainLayer::onExit() {
    // Mirrors onEnter in reverse: the routes go before the base class leaves, so they are held
    // only while the screen is in the scene.
    routes().leave(this);
    notices()->postNotification(kClosedMsg);
    GameLayer::removeGuideOverlays(false, true);
    GameBackLayer::onExit();
}

RadioButton* GeneralMainLayer::getTabButton(int id) const {
    // Null for an id outside 0 to 2, which includes kRebirthTab, and also for a tab whose button
    // could not be made.
    return id >= 0 && id < kTabCount ? m_tabs[id] : nullptr;
}

// Works from the buttons' current positions, so it is meant to run once per screen. It changes
// only the buttons: the page that create opened stays open even if its tab is hidden.
void GeneralMainLayer::maskBtn(int n) {
    RadioButton* levelUp = m_tabs[kLevelUpTab];
    RadioButton* rankUp = m_tabs[kRankUpTab];
    RadioButton* breakOut = m_tabs[kBreakOutTab];
    if (n == 2) {
        if (rankUp) rankUp->setVisible(false);
        if (rankUp && breakOut) breakOut->setPosition(rankUp->getPosition());
    } else if (n == 3 || n == 4) {
        if (breakOut) breakOut->setVisible(false);
    } else {
        if (levelUp) levelUp->setVisible(false);
        const Point levelUpPlace = levelUp ? levelUp->getPosition() : Point();
        // Break-out must take rank-up's place before rank-up itself moves; the other way round
        // both would land on the level-up place. With centres at -120, -56 and 8 from cx, rank-up
        // ends at -120 and break-out at -56.
        if (rankUp && breakOut) breakOut->setPosition(rankUp->getPosition());
        if (levelUp && rankUp) rankUp->setPosition(levelUpPlace);
    }
}

void GeneralMainLayer::addLayer(engine::Node* layer) {
    // The old page is removed with cleanup while m_content still points to it. The new one goes in
    // at order 0, below the counters at 1 and the tabs at 2.
    if (m_content) removeChild(m_content, true);
    m_content = layer;
    if (layer) addChild(layer, 0);
}

void GeneralMainLayer::reflushCoin(engine::Ref*) {
    if (m_copperLabel) m_copperLabel->setString(std::to_string(GlobalData::getUserCopper()));
    if (m_goldLabel) m_goldLabel->setString(std::to_string(GlobalData::getUserGold()));
}

void GeneralMainLayer::placeCounter(engine::Sprite* icon, engine::LabelTTF* amount, const Point& at) {
    if (icon) icon->setPosition(at);
    // The label is anchored at its left middle, so long amounts grow to the right. An icon 20 wide
    // at x 230 puts the text at 230 + 10 + 2 = 242; without an icon the half width counts as 0.
    if (amount) amount->setPosition(at.x + halfWidth(icon) + 2, at.y);
}

void GeneralMainLayer::selectLayer(engine::Ref* sender, unsigned int) {
    auto* button = dynamic_cast<BaseButton*>(sender);
    if (!button) return;
    openTab(button->getID());
}

void GeneralMainLayer::openTab(int id) {
    const float cx = m_centre.x;
    const float cy = m_centre.y;
    auto showCounters = [this](bool copper, bool gold) {
        // The casts give both list entries one type, which the braced list needs because a sprite
        // and a label pointer differ.
        for (engine::Node* n : {static_cast<engine::Node*>(m_copperIcon), static_cast<engine::Node*>(m_copperLabel)})
            if (n) n->setVisible(copper);
        for (engine::Node* n : {static_cast<engine::Node*>(m_goldIcon), static_cast<engine::Node*>(m_goldLabel)})
            if (n) n->setVisible(gold);
    };
    switch (id) {
    case kLevelUpTab: {
        engine::log("升级界面");
        PromoteLayer* tab = PromoteLayer::create();
        if (tab) tab->sendMsgGetInfo(m_generalId);
        addLayer(tab);
        // The break-out page moves the copper counter to the top, so coming back from there needs
        // it placed again.
        placeCounter(m_copperIcon, m_copperLabel, Point(cx + 70, cy - 80));
        showCounters(true, false);
        break;
    }
    case kRankUpTab: {
        engine::log("升阶界面");
        EvolveLayer* tab = EvolveLayer::create();
        if (tab) tab->sendMsgGetInfo(m_generalId);
        addLayer(tab);
        showCounters(false, false);
        break;
    }
    case kBreakOutTab: {
        engine::log("突破界面");
        BreakOutLayer* tab = BreakOutLayer::create();
        if (tab) tab->sendMsgGetInfo(m_generalId);
        // A page that could not be made arrives here as null, which still clears the previous page
        // and leaves the area empty.
        addLayer(tab);
        placeCounter(m_copperIcon, m_copperLabel, Point(cx - 80, cy + 160));
        placeCounter(m_goldIcon, m_goldLabel, Point(cx + 85, cy + 160));
        showCounters(true, true);
        break;
    }
    case kRebirthTab: {
        TransmigrationLayer* tab = TransmigrationLayer::create();
        if (tab) tab->sendMsgGetInfo(m_generalId);
        addLayer(tab);
        break;
    }
    default:
        // An unknown id keeps the current page and counters as they are.
        break;
    }
}
