/*
 * Builds the VIP screen and fills it from two server replies. Choosing a tab swaps the captions
 * and sends a request; the content changes when the reply comes in through the routes, which are
 * joined in onEnter and left in onExit. A power reply drops both content views and rebuilds the
 * status line and the cards. A gift reply drops the cards, stores the goods and then creates or
 * reloads the table, whose data source methods read m_gifts and m_rowCount. The status line stays
 * in place through gift replies.
 */
#include "store/VipMainLayer.h"

#include "base/GlobalData.h"
#include "base/JsonRead.h"
#include "base/TouchPriority.h"
#include "engine/director/Director.h"
#include "engine/sprites/Scale9Sprite.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "socket/InputMessage.h"
#include "socket/MessageRoutes.h"
#include "socket/SocketDataAndLoad.h"
#include "store/GoodsStoreSprite.h"
#include "socket/GameCommand.h"
#include "store/VipPowerSprite.h"
#include "ui/RadioGroup.h"
#include "ui/ScreenParts.h"
#include "ui/ScrollTouch.h"

namespace {

const engine::Color3B kOrange(255, 127, 0);
const engine::Color3B kWhite(255, 255, 255);

// Null is allowed because the views do not exist before their first reply. Callers clear their
// member afterwards, so that it does not keep pointing at a detached node.
void removeNode(engine::Node* node) {
    if (node) node->removeFromParentAndCleanup(true);
}

} // namespace

VipMainLayer* VipMainLayer::create() {
    auto* layer = new VipMainLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool VipMainLayer::init() {
    if (!GameBackLayer::init()) return false;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    replacePanel(engine::Scale9Sprite::create("MainView/0020_0000.png"), engine::Point(win.width / 2, win.height / 2 + 20));
    m_listPanel = engine::Sprite::create("MainView/0020_0022.png");
    if (m_listPanel) {
        m_listPanel->setPosition(win.width / 2, win.height / 2 + 3);
        addChild(m_listPanel, 1);
    }
    addTitle("0021_0010.png", 5);

    // Without the panel picture the tabs are laid out against a fixed rectangle of about the same
    // place, so the screen still works.
    const engine::Rect panel = m_listPanel ? m_listPanel->boundingBox()
                                           : engine::Rect(win.width / 2 - 150, win.height / 2 - 140, 300, 286);
    // On the panel's top edge, 3 points into it.
    m_tab0 = addTab(kPowerTab, panel.getMinX() + 10, panel.getMaxY() - 3);
    // The second tab starts 3 points right of the first one's right edge, so its place follows the
    // width of the tab picture.
    m_tab1 = addTab(kGiftTab, m_tab0 ? m_tab0->boundingBox().getMaxX() + 3 : panel.getMinX() + 80,
                    panel.getMaxY() - 3);
    m_caption0 = engine::Sprite::createWithSpriteFrameName("0021_0005.png");
    m_caption1 = engine::Sprite::createWithSpriteFrameName("0021_0006.png");
    // Pairs each caption with its tab. Captions are siblings of the tabs, not children, and need
    // z-order 3 to lie above the buttons at 2.
    for (auto [caption, tab] : {std::pair{m_caption0.get(), m_tab0.get()}, std::pair{m_caption1.get(), m_tab1.get()}}) {
        if (!caption || !tab) continue;
        caption->setPosition(tab->getPosition());
        addChild(caption, 3);
    }

    const float tabY = m_tab0 ? m_tab0->getPositionY() : panel.getMaxY();
    float goldX = win.width / 2 + 50;
    if (engine::Sprite* icon = engine::Sprite::createWithSpriteFrameName("0000_0115.png")) {
        icon->setPosition(goldX, tabY);
        addChild(icon, 2);
        // The number starts at the icon's right edge; without the icon it takes the icon's
        // intended place.
        goldX = icon->boundingBox().getMaxX();
    }
    m_goldLabel = engine::LabelTTF::create(std::to_string(GlobalData::getUserGold()), "Thonburi", 13);
    if (m_goldLabel) {
        m_goldLabel->setAnchorPoint(engine::Point(0, 0.5f));
        m_goldLabel->setPosition(goldX, tabY);
        addChild(m_goldLabel, 2);
    }

    // No touch has happened yet, so the handler is called directly to set the captions and send
    // the first power request.
    if (m_tab0) {
        m_tab0->recoverBtnDisFrame();
        selectLayer(m_tab0, BaseButton::kButtonEvent);
    }
    return true;
}

RadioButton* VipMainLayer::addTab(int id, float left, float bottom) {
    RadioButton* tab = RadioButton::create("0021_0009.png", "0021_0008.png", true, RadioGroup::kGameVip);
    if (!tab) return nullptr;
    const engine::Size s = tab->getContentSize();
    // The arguments are the tab's left and bottom edges, while the position is its centre. A tab
    // 60 wide with left 10 gets x = 10 + 30 = 40.
    tab->setPosition(left + s.width / 2, bottom + s.height / 2);
    tab->setID(id);
    tab->expansionTouchRect(0, -5, 0, 30);
    tab->setTouchEvent(this, event_selector(VipMainLayer::selectLayer));
    addChild(tab, 2);
    return tab;
}

// Built once and shared by all instances: the table holds message numbers and member selectors,
// and the layer itself is passed to enter and leave.
const MessageRoutes& VipMainLayer::routes() {
    static const MessageRoutes r{{{kPowerMsg, msg_selector(VipMainLayer::reloadPowerLayer)},
                                  {kGiftMsg, msg_selector(VipMainLayer::reloadGiftLayer)}}};
    return r;
}

void VipMainLayer::onEnter() {
    GameBackLayer::onEnter();
    routes().enter(this);
}

void VipMainLayer::onExit() {
    // Leaves in the reverse order of onEnter, so the routes go before the base class winds down.
    routes().leave(this);
    GameBackLayer::onExit();
}

void VipMainLayer::setCaptions(const char* first, const char* second) {
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    if (m_caption0) m_caption0->setDisplayFrame(cache->spriteFrameByName(first));
    if (m_caption1) m_caption1->setDisplayFrame(cache->spriteFrameByName(second));
}

// Leaves the old content standing until the answer is there. A sender that is not a BaseButton is
// ignored, and an id other than kGiftTab counts as the power tab.
void VipMainLayer::selectLayer(engine::Ref* sender, unsigned int) {
    auto* tab = dynamic_cast<BaseButton*>(sender);
    if (!tab) return;
    if (tab->getID() == kGiftTab) {
        setCaptions("0021_0005.png", "0021_0006.png");
        sendMsgGift();
    } else {
        setCaptions("0021_0004.png", "0021_0007.png");
        sendMsgPower();
    }
}

void VipMainLayer::sendMsgPower() { GameCommand::send(kPowerMsg); }

void VipMainLayer::sendMsgGift() { GameCommand::send(kGiftMsg); }

void VipMainLayer::removePowerView() {
    removeNode(m_powerView);
    m_powerView = nullptr;
}

void VipMainLayer::removeGiftList() {
    removeNode(m_giftList);
    m_giftList = nullptr;
}

void VipMainLayer::reloadPowerLayer(InputMessage* msg) {
    if (!msg) return;
    // Both views go, since the reply may arrive while either tab's content is on screen. Dropping
    // the gift list also means that the next gift reply creates a new table.
    removePowerView();
    removeGiftList();
    removeNode(m_statusLine);
    m_statusLine = nullptr;
    buildStatusLine(jsonObject(msg->value, {"m", "vip"}));
    buildPowerView(jsonArray(msg->value, {"m", "vips"}));
}

void VipMainLayer::buildStatusLine(const Json::Value& vip) {
    m_statusLine = VariableLabelTTF::create();
    if (!m_statusLine) return;
    // Rank 3 with nextgold 500 reads "您是VIP3，再充值500元宝就可成为VIP4". From kTopRank on there is no next
    // rank, so nextgold is not read.
    const int rank = jsonInt(vip, "vipLevel");
    if (rank < kTopRank) {
        m_statusLine->addTTF("您是", "Thonburi", 10, kOrange);
        m_statusLine->addTTF("VIP" + std::to_string(rank), "Thonburi", 11, kWhite);
        m_statusLine->addTTF("，再充值", "Thonburi", 10, kOrange);
        m_statusLine->addTTF(std::to_string(jsonInt(vip, "nextgold")) + "元宝", "Thonburi", 10, kWhite);
        m_statusLine->addTTF("就可成为", "Thonburi", 11, kOrange);
        m_statusLine->addTTF("VIP" + std::to_string(rank + 1), "Thonburi", 11, kWhite);
    } else {
        m_statusLine->addTTF("您已经是VIP10,享有VIP所有权力", "Thonburi", 10, kOrange);
    }
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    float top = m_caption0 ? m_caption0->boundingBox().getMaxY() : win.height / 2 + 160;
    // The width is known only after the pieces have been added, so centring comes last. On a
    // window 320 wide, a line of 200 starts at x = 60.
    m_statusLine->setPosition((win.width - m_statusLine->getTotalWidth()) / 2, top + 15);
    addChild(m_statusLine, 3);
}

void VipMainLayer::buildPowerView(const Json::Value& vips) {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    engine::Layer* content = engine::Layer::create();
    m_powerView = engine::ScrollView::create(engine::Size(320, kPowerViewHeight), content);
    if (!m_powerView) return;
    m_powerView->setDirection(engine::ScrollViewDirection::Vertical);
    m_powerView->setPosition(0, win.height / 2 - 140);
    // The last rank at the bottom, the first at the top.
    float height = 0;
    // The index is unsigned, so the test comes before the decrement: three ranks give 2, 1, 0, and
    // an empty array never enters the loop.
    for (Json::ArrayIndex i = vips.size(); i-- > 0;) {
        VipPowerSprite* card = VipPowerSprite::create(vips[i]);
        if (!card) continue;
        // Anchored at the bottom middle, so that height can serve as the running lower edge of the
        // next card.
        card->setAnchorPoint(engine::Point(0.5f, 0));
        card->setPosition(win.width / 2, height + 2);
        m_powerView->addChild(card);
        // Two cards 95 high stand at y = 2 and y = 117 and leave height = 230. A card that could
        // not be created takes no space.
        height += card->getContentSize().height + 20;
    }
    m_powerView->setContentSize(engine::Size(320, height));
    // Brings the top of the content to the top of the view. A height of 667 gives an offset of
    // -400; a short content of 230 gives +37, which lifts it to the top edge instead of leaving it
    // at the bottom.
    m_powerView->setContentOffset(engine::Point(0, -(height - kPowerViewHeight)));
    ScrollTouch::registerInside(m_powerView, TouchPriority::kScreen);
    addChild(m_powerView, 2);
}

void VipMainLayer::reloadGiftLayer(InputMessage* msg) {
    if (!msg) return;
    removePowerView();
    // The label was written once in init, so each gift reply refreshes it from GlobalData.
    if (m_goldLabel) m_goldLabel->setString(std::to_string(GlobalData::getUserGold()));
    // The goods and their count are replaced before the table is created or reloaded, because the
    // table reads both through the data source methods.
    m_gifts = jsonArray(msg->value, {"m", "goods"});
    m_rowCount = static_cast<int>(m_gifts.size());
    // The list survives when one gift reply follows another, and then just its rows are reloaded.
    if (m_giftList) {
        m_giftList->reloadData();
        return;
    }
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    m_giftList = ScreenParts::table(this, this, m_listSize, engine::Point(win.width / 2 - 140, win.height / 2 - 160),
                                    engine::ScrollViewDirection::Vertical);
    if (!m_giftList) return;
    // The table already has this layer as its parent, so only its z-order is changed here.
    reorderChild(m_giftList, 2);
    ScrollTouch::registerInside(m_giftList, TouchPriority::kScreen);
}

engine::Size VipMainLayer::cellSizeForTable(engine::TableView*) {
    return engine::Size(engine::Director::getInstance()->getWinSize().width, kRowHeight);
}

int VipMainLayer::numberOfCellsInTableView(engine::TableView*) { return m_rowCount; }

engine::TableViewCell* VipMainLayer::tableCellAtIndex(engine::TableView*, int idx) {
    return GoodsStoreSprite::createCell(m_gifts, idx, this, GoodsStoreSprite::kVipKind);
}
