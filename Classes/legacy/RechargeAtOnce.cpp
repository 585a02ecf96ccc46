/*
 * Builds the page with placeholder texts in init, then asks the server for its data. The reply
 * reaches reloadData through a route that is held between onEnter and onExit. reloadData rewrites
 * the progress line, passes the offer to setFirstCharge, stores the charge list and has the table
 * rebuilt. The table then asks this page for its row count and cells, so m_rows and m_chargeList
 * have to be current before a table is made.
 */
#include "legacy/RechargeAtOnce.h"

#include <algorithm>
#include <cstdio>

#include "MainMenuLayer.h"
#include "base/JsonRead.h"
#include "base/ServerImage.h"
#include "base/TouchPriority.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/views/TableViewCell.h"
#include "legacy/PlateTitle.h"
#include "legacy/RechargeItem.h"
#include "legacy/VipPowerLayer.h"
#include "socket/GameCommand.h"
#include "socket/InputMessage.h"
#include "socket/MessageRoutes.h"
#include "ui/ScreenParts.h"
#include "ui/ScrollTouch.h"

namespace {
const engine::Color3B kYellow(255, 222, 0);
std::string tr(const char* text) { return ScreenParts::tr(text); }
engine::Size winSize() { return engine::Director::getInstance()->getWinSize(); }
} // namespace

RechargeAtOnce* RechargeAtOnce::create() {
    auto* page = new RechargeAtOnce();
    if (!page->init()) {
        // Nothing else holds the page yet, so a plain delete is right here; after autorelease the
        // reference count decides its life.
        delete page;
        return nullptr;
    }
    page->autorelease();
    return page;
}

bool RechargeAtOnce::init() {
    if (!GameBackLayer::init()) return false;
    const engine::Size win = winSize();
    setBgVisible(false);
    m_firstCharge = 0;
    PlateTitle::add(this, m_titleBar, "0013_0000.png");

    // The base layer may already have put up a close button; it goes before the pointer is
    // overwritten, or it would stay on screen beside the new one.
    if (m_closeButton) m_closeButton->removeFromParentAndCleanup(true);
    m_closeButton = ScreenParts::closeButton(this, event_selector(GameBackLayer::closeBtnPressed));
    // Stands in for the button's lower edge when no button could be made, so the layout below
    // still has a starting height.
    float closeBottom = win.height / 2 + 200;
    if (m_closeButton) {
        const engine::Size b = m_closeButton->getContentSize();
        // This sprite is not added to the page; just its width is read, to place the close button
        // across.
        engine::Sprite* plate = engine::Sprite::createWithSpriteFrameName("0001_0011.png");
        const float plateWidth = plate ? plate->getContentSize().width : 0;
        m_closeButton->setBtnTouchWay(kButtonTouchPress);
        m_closeButton->setPosition(plateWidth - 0.8f * b.width, win.height / 2 + 200 + 0.6f * b.height);
        addChild(m_closeButton, 2);
        closeBottom = m_closeButton->boundingBox().getMinY();
    }

    // The progress line and the button stand 15 points below the close
    // button, over the banner's two ends; the banner 5 points below the button.
    const float lineY = closeBottom - 15;
    m_banner = engine::Sprite::createWithSpriteFrameName("0013_0001.jpg");
    // Made at an empty position because its height is needed first: it decides where the banner
    // starts, and the banner's right end then decides where the button goes.
    BaseButton* vip = ScreenParts::button(this, "0008_0060.png", "0008_0061.png", engine::Point(), this,
                                          event_selector(RechargeAtOnce::createVipPowerLayer), 0, tr("VIP特权"), 16);
    // With lineY at 500 and a button 40 high, this is 480, and the banner's top edge lands at 475.
    const float buttonBottom = vip ? lineY - vip->getContentSize().height / 2 : lineY;
    if (m_banner) {
        m_banner->setAnchorPoint(engine::Point(0.5f, 1));
        m_banner->setPosition(win.width / 2, buttonBottom - 5);
        addChild(m_banner);
    }
    // Without a banner a flat box takes its place, 20 points in from both sides and with its top
    // where the banner's would be, so the labels below need no special case.
    const engine::Rect banner = m_banner ? m_banner->boundingBox() : engine::Rect(20, buttonBottom - 5, win.width - 40, 0);
    m_progressLabel = ScreenParts::label(this, tr("再充值1元宝，可成为尊贵的VIP1"), 11,
                                         engine::Point(banner.getMinX(), lineY), kYellow, engine::Point(0, 0.5f));
    if (vip) vip->setPosition(banner.getMaxX() - vip->getContentSize().width / 2, lineY);
    engine::LabelTTF* gift = ScreenParts::label(this, tr("首充大礼"), 16,
                                                engine::Point(banner.getMidX(), banner.getMaxY() - 10),
                                                engine::Color3B(113, 234, 181), engine::Point(0.5f, 1));
    // The fallback of 26 is the 10 point gap above the gift line plus its font size of 16.
    const float giftBottom = gift ? gift->boundingBox().getMinY() : banner.getMaxY() - 26;
    m_offerLabel = ScreenParts::label(this, tr("首充充值，元宝翻倍(最高10000)，只有一次，切勿错过！"), 11,
                                      engine::Point(banner.getMidX(), giftBottom - 5), engine::Color3B(255, 152, 24),
                                      engine::Point(0.5f, 1));
    GameCommand::send(kListMsg);
    return true;
}

// One table, built on first use, serves both onEnter and onExit, so what is left is exactly what
// was entered.
const MessageRoutes& RechargeAtOnce::routes() {
    static const MessageRoutes r{{{kListMsg, msg_selector(RechargeAtOnce::reloadData)}}};
    return r;
}

void RechargeAtOnce::onEnter() {
    routes().enter(this);
    GameBackLayer::onEnter();
}

void RechargeAtOnce::onExit() {
    routes().leave(this);
    GameBackLayer::onExit();
}

void RechargeAtOnce::reloadData(InputMessage* msg) {
    if (!msg) return;
    engine::log("%s", msg->value.toStyledString().c_str());
    const Json::Value& m = jsonObject(msg->value, "m");
    // The rank to reach is one above the current one, held at kTopRank: rank 3 gives 4, while rank
    // 10 gives min(11, 10) = 10.
    const int next = std::min(jsonInt(m, {"vip", "vipLevel"}) + 1, kTopRank);
    char text[128];
    // A translation has to keep both %u in this order, gold first and rank second. A longer text
    // is cut to fit the buffer.
    std::snprintf(text, sizeof text, tr("再充值%u元宝，可成为尊贵的VIP%u").c_str(),
                  static_cast<unsigned int>(jsonInt(m, {"vip", "nextgold"})), static_cast<unsigned int>(next));
    if (m_progressLabel) m_progressLabel->setString(text);
    m_firstCharge = jsonInt(m, "isFirst");
    setFirstCharge(jsonObject(m, "firstCharge"));
    // Copied into the member because rows are built from it after this message has been handled,
    // and stored before the table is rebuilt since the cells index into it.
    m_chargeList = jsonArray(m, "chargeList");
    reLoadTableView(static_cast<int>(m_chargeList.size()));
}

void RechargeAtOnce::setFirstCharge(const Json::Value& offer) {
    if (!m_offerLabel) return;
    m_offerLabel->setString(jsonString(offer, "desc"));
    const float w = winSize().width;
    // Read after setString, as a new text can change the label's height; the pictures hang 7
    // points below it.
    const float top = m_offerLabel->boundingBox().getMinY() - 7;
    const Json::Value& gifts = jsonArray(offer, "gifts");
    for (Json::ArrayIndex i = 0; i < gifts.size(); ++i) {
        engine::Sprite* picture = ServerImage::sprite("%s.jpg", jsonString(gifts[i], "pic"));
        // The slot comes from i and not from a running count, so a gift without a picture leaves
        // its place empty and the others keep theirs.
        if (!picture) continue;
        const engine::Size p = picture->getContentSize();
        // 95% of the width is cut into four slots, and a picture ends 5 points before its slot's
        // right edge. With w = 320 a slot is 76 wide, so a first picture 60 wide is centred at 76
        // - 30 - 5 = 41.
        const float x = w * 0.95f / 4 * static_cast<float>(i + 1) - p.width / 2 - 5;
        picture->setPosition(x, top - p.height / 2);
        addChild(picture, 1);
        // desc1 and desc2 side by side, centred under the picture.
        engine::LabelTTF* first = ScreenParts::label(this, jsonString(gifts[i], "desc1"), 11, engine::Point(),
                                                     engine::colors::white, engine::Point(0, 1), 1);
        engine::LabelTTF* second = ScreenParts::label(this, jsonString(gifts[i], "desc2"), 11, engine::Point(),
                                                      kYellow, engine::Point(0, 1), 1);
        if (!first || !second) continue;
        const float w1 = first->getContentSize().width;
        // Centres the pair as one line: with x = 41 and widths 30 and 20, the first text starts at
        // 16 and the second at 46.
        const float left = x - (w1 + second->getContentSize().width) / 2;
        const float y = top - p.height - 5;
        first->setPosition(left, y);
        second->setPosition(left + w1, y);
    }
}

// Takes the table off the page before forgetting it. Also fine when no table exists yet, as on the
// first reply.
void RechargeAtOnce::cleanData() {
    if (m_table) m_table->removeFromParentAndCleanup(true);
    m_table = nullptr;
}

// Replaces the table instead of refreshing it. m_rows is set before the new table is made, because
// the table gets its row count from there; a negative count becomes 0.
void RechargeAtOnce::reLoadTableView(int rows) {
    cleanData();
    m_rows = std::max(rows, 0);
    const engine::Size win = winSize();
    m_table = ScreenParts::table(this, this, engine::Size(win.width, kTableHeight),
                                 engine::Point(win.width / 2 - 150, win.height / 2 - 165),
                                 engine::ScrollViewDirection::Vertical);
    if (m_table) ScrollTouch::registerInside(m_table, TouchPriority::kScreen);
}

engine::Size RechargeAtOnce::cellSizeForTable(engine::TableView*) {
    return engine::Size(winSize().width, kRowHeight);
}

int RechargeAtOnce::numberOfCellsInTableView(engine::TableView*) { return m_rows; }

engine::TableViewCell* RechargeAtOnce::tableCellAtIndex(engine::TableView*, int idx) {
    engine::TableViewCell* cell = engine::TableViewCell::create();
    if (!cell) return nullptr;
    // Turns the order round, as the table counts its cells from the bottom. With 5 rows, idx 0
    // shows entry 4 and idx 4 shows entry 0, the first of the reply.
    const int entry = m_rows - 1 - idx;
    // An index outside the list yields an empty cell, not null, so the table still has something
    // to place.
    if (entry < 0 || entry >= static_cast<int>(m_chargeList.size())) return cell;
    if (RechargeItem* row = RechargeItem::create(this, event_selector(RechargeAtOnce::ClickRecharge))) {
        row->addMsgInThisItem(m_chargeList[static_cast<Json::ArrayIndex>(entry)]);
        row->setAnchorPoint(engine::Point(0, 0));
        row->setPosition(0, 0);
        cell->addChild(row);
    }
    return cell;
}

void RechargeAtOnce::createVipPowerLayer(engine::Ref*, unsigned int) {
    engine::log("-------进入vip特权界面---------");
    if (VipPowerLayer* page = VipPowerLayer::create()) MainMenuLayer::addLayer(page, false);
}

// The sender here is the row itself, not its button, because RechargeItem passes itself on; that
// is how the amount can be read from it.
void RechargeAtOnce::ClickRecharge(engine::Ref* row, unsigned int) {
    // This page places no order: the live recharge screen does.
    if (auto* item = dynamic_cast<RechargeItem*>(row)) engine::log("RechargeAtOnce: amount %d chosen", item->getRmb());
}

void RechargeAtOnce::recharge(engine::Ref*, unsigned int) {}
