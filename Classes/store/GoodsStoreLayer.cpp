/*
 * Shows the store's goods one category at a time and asks the server for them. init builds the
 * tabs and the gold and copper amounts, then sends the first request; choosing a tab sends
 * another. The reply reaches reLoadTableView, which replaces m_goods and m_rowCount, and the table
 * then pulls its rows from them through the data source methods. The table is made by the first
 * reply and not by init, so getTable gives null until then.
 */
#include "store/GoodsStoreLayer.h"

#include "base/GlobalData.h"
#include "base/JsonRead.h"
#include "base/TouchPriority.h"
#include "engine/director/Director.h"
#include "engine/platform/NotificationCenter.h"
#include "socket/InputMessage.h"
#include "socket/MessageRoutes.h"
#include "socket/SocketDataAndLoad.h"
#include "store/GoodsStoreSprite.h"
#include "socket/GameCommand.h"
#include "ui/RadioGroup.h"
#include "ui/ScreenParts.h"
#include "ui/ScrollTouch.h"

namespace {

struct TabLayout {
    const char* normal;
    const char* selected;
};
const TabLayout kTabs[GoodsStoreLayer::kCategoryCount] = {
    {"0028_0025.png", "0028_0029.png"}, {"0021_0007.png", "0021_0006.png"}, {"0028_0027.png", "0028_0023.png"}};

// The leading space keeps the number off the icon that addAmount places directly to its left.
std::string amountText(int value) { return " " + std::to_string(value); }

} // namespace

GoodsStoreLayer* GoodsStoreLayer::create(engine::Ref* target, engine::SEL_EventHandler callback) {
    auto* layer = new GoodsStoreLayer();
    if (!layer->initWithTarget(target, callback)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool GoodsStoreLayer::initWithTarget(engine::Ref* target, engine::SEL_EventHandler callback) {
    if (!GameLayer::init()) return false;
    m_target = target;
    m_callback = callback;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const float cx = win.width / 2;
    const float cy = win.height / 2;

    m_background = engine::Sprite::create("MainView/0020_0022.png");
    if (m_background) {
        m_background->setPosition(cx, cy - 22);
        addChild(m_background);
    }

    m_closeBtn = ScreenParts::closeButton(this, event_selector(GoodsStoreLayer::pressClose));
    if (m_closeBtn) {
        const float bw = m_closeBtn->getContentSize().width;
        m_closeBtn->setPosition(cx + 135, cy + 200);
        m_closeBtn->setBtnTouchWay(kButtonTouchPress);
        m_closeBtn->expansionTouchRect(-bw, 0, bw, 15);
        addChild(m_closeBtn);
    }

    // Tab IDs are the category numbers sent to the server and start at 1, while m_tabs starts at
    // 0, so category 2 sits in m_tabs[1]. With the window centre at 160 the tabs land at x 63, 127
    // and 191. A tab that cannot be made leaves a null slot, and the rest are still built.
    for (int i = 0; i < kCategoryCount; ++i) {
        const engine::Point at(cx - 97 + 64 * i, cy + 118);
        if (engine::Sprite* under = engine::Sprite::createWithSpriteFrameName("0028_0030.png")) {
            under->setPosition(at);
            addChild(under, 0);
        }
        RadioButton* tab = RadioButton::create(kTabs[i].normal, kTabs[i].selected, true, RadioGroup::kSelectGoodsType);
        if (!tab) continue;
        tab->setID(i + 1);
        tab->setPosition(at);
        tab->expansionTouchRect(0, -5, 0, 10);
        tab->setTouchEvent(this, event_selector(GoodsStoreLayer::selectGoodsType));
        addChild(tab, 1);
        m_tabs[i] = tab;
    }
    m_marker = engine::Sprite::createWithSpriteFrameName("0028_0031.png");
    if (m_marker) {
        m_marker->setPosition(cx - 97, cy + 118);
        addChild(m_marker, 2);
    }
    if (m_tabs[0]) m_tabs[0]->recoverBtnDisFrame();

    const float amountY = m_background ? m_background->boundingBox().getMaxY() + 35 : cy + 200;
    m_goldLabel = addAmount("0000_0115.png", cx - 85, amountY);
    m_copperLabel = addAmount("0000_0114.png", cx, amountY);
    reflushGold();

    // Sent from init, while the reply handler is registered in onEnter, so the page must be
    // entered to receive the list.
    sendList(m_category);
    return true;
}

engine::LabelTTF* GoodsStoreLayer::addAmount(const char* icon, float x, float y) {
    float right = x;
    if (engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(icon)) {
        sprite->setPosition(x, y);
        addChild(sprite);
        right = sprite->boundingBox().getMaxX();
    }
    engine::LabelTTF* label = engine::LabelTTF::create("", "Thonburi", 13);
    if (!label) return nullptr;
    label->setAnchorPoint(engine::Point(0, 0.5f));
    label->setPosition(right, y);
    addChild(label);
    return label;
}

// Both list messages share one handler. The table is static and built on first use, so it holds
// selectors but no object; enter and leave supply the instance.
const MessageRoutes& GoodsStoreLayer::routes() {
    static const MessageRoutes r{{{kListMsg, msg_selector(GoodsStoreLayer::reLoadTableView)},
                                  {kRelistMsg, msg_selector(GoodsStoreLayer::reLoadTableView)}},
                                 {{kGoldChangedMsg, callfuncO_selector(GoodsStoreLayer::reflushGold)}}};
    return r;
}

void GoodsStoreLayer::onEnter() {
    GameLayer::onEnter();
    routes().enter(this);
}

void GoodsStoreLayer::onExit() {
    // Unregistered before the base class exits, the reverse of the order in onEnter.
    routes().leave(this);
    GameLayer::onExit();
}

// The creator's callback receives this page as the sender, not the button that was pressed.
void GoodsStoreLayer::pressClose(engine::Ref*, unsigned int event) {
    // The callback replaces this page; the button keeps itself alive.
    if (m_target && m_callback) (m_target->*m_callback)(this, event);
}

RadioButton* GoodsStoreLayer::getTab(int category) const {
    return category >= 1 && category <= kCategoryCount ? m_tabs[category - 1].get() : nullptr;
}

void GoodsStoreLayer::sendList(int category) { GameCommand::send(kListMsg, {std::to_string(category)}); }

void GoodsStoreLayer::requestList() { sendList(m_category); }

void GoodsStoreLayer::selectGoodsType(engine::Ref* sender, unsigned int) {
    auto* tab = dynamic_cast<BaseButton*>(sender);
    if (!tab) return;
    // Stored before the request because requestList repeats it later. The marker moves at once;
    // the goods and the scroll position wait for the reply.
    m_category = tab->getID();
    if (m_marker) m_marker->setPosition(tab->getPosition());
    sendList(m_category);
    m_scrollToTop = true;
}

void GoodsStoreLayer::reflushGold(engine::Ref*) {
    if (m_goldLabel) m_goldLabel->setString(amountText(GlobalData::getUserGold()));
    if (m_copperLabel) m_copperLabel->setString(amountText(GlobalData::getUserCopper()));
}

void GoodsStoreLayer::reLoadTableView(InputMessage* msg) {
    if (!msg) return;
    m_goods = jsonArray(msg->value, {"m", "goods"});
    // Must follow the new m_goods and come before reloadData, so that the count and the rows the
    // table asks for belong to the same list.
    m_rowCount = static_cast<int>(m_goods.size());
    reflushGold();
    if (m_table) {
        m_table->reloadData();
    } else {
        const engine::Size win = engine::Director::getInstance()->getWinSize();
        // Without a background the list is centred: in a 320 wide window 160 - 149.5 = 10.5, and
        // the 7 added below gives 17.5.
        const float left = m_background ? m_background->boundingBox().getMinX() : win.width / 2 - kListWidth / 2;
        m_table = ScreenParts::table(this, this, engine::Size(kListWidth, kListHeight),
                                     engine::Point(left + 7, win.height / 2 - 180), engine::ScrollViewDirection::Vertical);
        if (!m_table) return;
        reorderChild(m_table, 1);
        ScrollTouch::registerInside(m_table, TouchPriority::kScreen);
    }
    // Only a tab choice sets this flag, so a refresh after a purchase does not ask for a jump to
    // the top. The offset is set after the reload, when the table knows its new length.
    if (m_scrollToTop) {
        m_table->setContentOffset(engine::Point(0, m_table->getMinContainerOffset().y));
        m_scrollToTop = false;
    }
}

engine::Size GoodsStoreLayer::cellSizeForTable(engine::TableView*) {
    return engine::Size(engine::Director::getInstance()->getWinSize().width, kRowHeight);
}

int GoodsStoreLayer::numberOfCellsInTableView(engine::TableView*) { return m_rowCount; }

engine::TableViewCell* GoodsStoreLayer::tableCellAtIndex(engine::TableView*, int idx) {
    return GoodsStoreSprite::createCell(m_goods, idx, this, GoodsStoreSprite::kStoreKind);
}
