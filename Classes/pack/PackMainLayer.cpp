/*
 * Builds a two-tab screen whose m_content node holds the tab on show, plus the sale overlay when
 * one is open. A tab press empties that node and creates the chosen tab anew, so a tab keeps no
 * state between visits and requests its list again. The gold and copper counters hang on
 * m_currency, outside the tabs, and are read again from GlobalData when the refresh notification
 * arrives.
 */
#include "pack/PackMainLayer.h"

#include "base/GlobalData.h"
#include "engine/base/Log.h"
#include "engine/base/Values.h"
#include "engine/director/Director.h"
#include "engine/labels/LabelTTF.h"
#include "engine/sprites/Sprite.h"
#include "pack/EquipmentLayer.h"
#include "pack/PropLayer.h"
#include "pack/SellEquipmentLayer.h"
#include "socket/MessageRoutes.h"
#include "ui/RadioButton.h"
#include "ui/RadioGroup.h"
#include "ui/ScreenParts.h"

using engine::Point;

namespace {

// Used for the first text and for each refresh, so the leading space stays the same: 250 becomes "
// 250".
std::string amount(int value) { return " " + std::to_string(value); }
} // namespace

PackMainLayer::~PackMainLayer() = default;

bool PackMainLayer::init() {
    if (!GameBackLayer::init()) return false;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    m_centre = Point(win.width / 2, win.height / 2);
    const float cx = m_centre.x;
    const float cy = m_centre.y;

    // Adjusts the panel the base class left, so it must follow GameBackLayer::init. The move is
    // relative: the panel ends 18 units above its former place.
    if (m_panel) {
        m_panel->setContentSize(engine::Size(295, 365));
        m_panel->setPositionY(m_panel->getPositionY() + 18);
    }
    addTitle("0002_0000.png");
    const struct {
        int id;
        const char* caption;
        float x;
    } tabs[] = {{kEquipmentTab, "装  备", cx - 105}, {kPropsTab, "道  具", cx - 25}};
    for (const auto& t : tabs) {
        RadioButton* tab = RadioButton::create("0014_0045.png", "0014_0044.png", true, RadioGroup::kPackMainLayer);
        if (!tab) {
            engine::log("PackMainLayer: no tab button");
            // A tab that cannot be made is logged and skipped, and the rest of the screen is still
            // built.
            continue;
        }
        tab->setID(t.id);
        tab->setBtnName(ScreenParts::tr(t.caption), ScreenParts::kFont, 14);
        tab->setTouchEvent(this, event_selector(PackMainLayer::presssRadioBtn));
        tab->setPosition(t.x, cy + 180);
        // Singles out the equipment tab, matching the content created at the end of init.
        if (t.id == kEquipmentTab) tab->recoverBtnDisFrame();
        addChild(tab, 2);
    }
    ScreenParts::fileSprite(this, "MainView/0008_0044.png", Point(cx, cy + 167), 1);

    // Icons and amounts are children of this one node, so a single setVisible hides or shows both
    // counters. Its order 2 puts it above the content at 1.
    m_currency = engine::Node::create();
    addChild(m_currency, 2);
    auto addAmount = [&](const char* icon, float x, int value) -> engine::LabelTTF* {
        ScreenParts::frameSprite(m_currency, icon, Point(x, cy + 155));
        return ScreenParts::label(m_currency, amount(value), 12, Point(x + 10, cy + 155), engine::colors::white,
                                  Point(0, 0.5f));
    };
    m_gold = addAmount("0000_0115.png", cx - 130, GlobalData::getUserGold());
    m_copper = addAmount("0000_0114.png", cx - 15, GlobalData::getUserCopper());

    m_content = engine::Node::create();
    addChild(m_content, 1);
    if (EquipmentLayer* tab = EquipmentLayer::create()) m_content->addChild(tab);
    return true;
}

const MessageRoutes& PackMainLayer::routes() {
    // The first group is empty because this screen handles no numbered replies itself, only
    // notifications.
    static const MessageRoutes r{{},
                                 {{kOpenSaleMsg, callfuncO_selector(PackMainLayer::waitEquipmentLayerMsg)},
                                  {kRefreshCurrencyMsg, callfuncO_selector(PackMainLayer::waitRefleshJBAndYB)}}};
    return r;
}

void PackMainLayer::onEnter() {
    GameBackLayer::onEnter();
    routes().enter(this);
}

void PackMainLayer::onExit() {
    routes().leave(this);
    GameBackLayer::onExit();
}

void PackMainLayer::presssRadioBtn(engine::Ref* sender, unsigned int) {
    auto* button = dynamic_cast<BaseButton*>(sender);
    if (!button) return;
    // Also destroys an open sale overlay, since that lives in the same node. It must come before
    // the new tab is added, or that tab would be removed too.
    m_content->removeAllChildren();
    if (button->getID() == kEquipmentTab) {
        m_currency->setVisible(true);
        if (EquipmentLayer* tab = EquipmentLayer::create()) m_content->addChild(tab);
    } else if (button->getID() == kPropsTab) {
        // The counters belong to the equipment tab only, so they are hidden here and shown again
        // on the way back.
        m_currency->setVisible(false);
        if (PropLayer* tab = PropLayer::create()) m_content->addChild(tab);
    }
}

void PackMainLayer::waitEquipmentLayerMsg(engine::Ref* text) {
    auto* value = dynamic_cast<engine::String*>(text);
    if (!value || value->getString() != "0") return;
    // The overlay is added beside the equipment tab, which has hidden itself but stays alive to be
    // shown again after the sale.
    if (SellEquipmentLayer* sale = SellEquipmentLayer::create()) m_content->addChild(sale);
}

void PackMainLayer::waitRefleshJBAndYB(engine::Ref*) {
    if (m_gold) m_gold->setString(amount(GlobalData::getUserGold()));
    if (m_copper) m_copper->setString(amount(GlobalData::getUserCopper()));
}
