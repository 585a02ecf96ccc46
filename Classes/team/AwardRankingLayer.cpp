/*
 * Shows the reward panel and fills it from the server. init lays out the panel and the claim
 * button and sends the request; the reply arrives through the routes at showData, which rebuilds
 * the claim state, seat, band records and table each time. The table then pulls its rows from
 * m_bands and m_count through the data source methods. Pressing the claim button only sends; the
 * button is greyed once a reply confirms the claim.
 */
#include "team/AwardRankingLayer.h"

#include <algorithm>
#include <cstdio>

#include "base/JsonRead.h"
#include "engine/director/Director.h"
#include "engine/labels/LabelTTF.h"
#include "engine/sprites/Sprite.h"
#include "engine/views/TableView.h"
#include "engine/views/TableViewCell.h"
#include "base/RecordDict.h"
#include "socket/InputMessage.h"
#include "socket/MessageRoutes.h"
#include "socket/SocketDataAndLoad.h"
#include "socket/GameCommand.h"
#include "team/TopPlayerListBar1.h"
#include "ui/BaseButton.h"
#include "ui/ScreenParts.h"

namespace {

const engine::Color3B kGrey(190, 190, 190);
const engine::Color3B kSeatColour(255, 222, 0);

} // namespace

AwardRankingLayer::~AwardRankingLayer() = default;

bool AwardRankingLayer::init() {
    if (!engine::Layer::init()) return false;
    m_winSize = engine::Director::getInstance()->getWinSize();
    m_bands = engine::Dictionary::create();
    m_panel = ScreenParts::place(this, engine::Sprite::create("MainView/0026_0023.png"),
                                 engine::Point(m_winSize.width / 2, m_winSize.height / 2 - 65));
    // Without the panel the layer fails to build, which is why the later methods use m_panel
    // unchecked.
    if (!m_panel) return false;
    const engine::Size panel = m_panel->getContentSize();
    m_claim = BaseButton::create("0008_0060.png", "0008_0061.png", true);
    if (m_claim) {
        m_claim->setTouchEvent(this, event_selector(AwardRankingLayer::onAwardBtnClicked));
        ScreenParts::place(m_panel, m_claim, engine::Point(panel.width / 2, 0.13f * panel.height),
                           engine::Point(0.5f, 0));
        if ((m_claimLabel = engine::LabelTTF::create(kClaimText, "Thonburi", 15))) {
            const engine::Rect box = m_claim->boundingBox();
            // The label is the button's sibling on the panel, not its child, so its centre is
            // worked out from the button's box in panel coordinates.
            m_claimLabel->setPosition(box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2);
            m_panel->addChild(m_claimLabel, 1);
        }
    }
    // The route for the reply is taken in onEnter, so the layer has to be on stage by the time the
    // reply arrives.
    GameCommand::send(kAwardMsg);
    return true;
}

const MessageRoutes& AwardRankingLayer::routes() {
    static const MessageRoutes r{{{kAwardMsg, msg_selector(AwardRankingLayer::getAssaultAwardMsg)},
                                  {kClaimMsg, msg_selector(AwardRankingLayer::onGetAssaultAwardMsg)}}};
    return r;
}

void AwardRankingLayer::onEnter() {
    engine::Layer::onEnter();
    routes().enter(this);
}

void AwardRankingLayer::onExit() {
    routes().leave(this);
    engine::Layer::onExit();
}

void AwardRankingLayer::getAssaultAwardMsg(InputMessage* msg) {
    if (msg) showData(jsonObject(msg->value, "m"));
}

void AwardRankingLayer::showClaimed() {
    if (m_claim) m_claim->setIsTouch(false);
    if (m_claimLabel) {
        m_claimLabel->setString(kClaimedText);
        m_claimLabel->setColor(kGrey);
    }
}

// The table's viewport in world coordinates, handed to each bar as its touch rectangle. The corner
// fractions 0.02 and 0.22 repeat those showData uses to place the table, so the two must change
// together.
engine::Rect AwardRankingLayer::tableArea() const {
    const engine::Size panel = m_panel->getContentSize();
    const engine::Point corner = m_panel->convertToWorldSpace(engine::Point(0.02f * panel.width, 0.22f * panel.height));
    return engine::Rect(corner.x, corner.y, kTableWidth, kTableHeight);
}

void AwardRankingLayer::showData(const Json::Value& m) {
    // The table reads m_bands and m_count through this layer, so it is removed before they are
    // replaced.
    if (m_table) m_panel->removeChild(m_table, true);
    m_table = nullptr;
    m_bands = engine::Dictionary::create();
    m_count = 0;

    if (jsonInt(m, "button") != 0) {
        if (m_claim) m_claim->setIsTouch(true);
    } else {
        showClaimed();
    }

    const engine::Size panel = m_panel->getContentSize();
    // The label is made anew for each reply, because the no-seat picture is its child and has to
    // go with it.
    if (m_seatLabel) m_panel->removeChild(m_seatLabel, true);
    m_seatLabel = ScreenParts::label(m_panel, "", 15, engine::Point(0.58f * m_winSize.width, 0.9f * panel.height),
                                     engine::colors::white, engine::Point(0, 0));
    if (m_seatLabel) m_seatLabel->setColor(kSeatColour);
    const int seat = jsonInt(m, "seat");
    // Seats such as 1 or 9998 appear as digits; 0, 9999 and anything higher get the picture
    // instead.
    if (seat != 0 && seat < kNoSeat) {
        if (m_seatLabel) m_seatLabel->setString(std::to_string(seat));
    } else {
        if (m_seatLabel)
            ScreenParts::place(m_seatLabel, engine::Sprite::create("MainView/0026_0041.png"), engine::Point(0, 0),
                               engine::Point(0, 0));
        // This comes after the claim state was set above, so a player without a seat reads the
        // claim text even when showClaimed has run; the grey colour and the disabled touch stay.
        if (m_claimLabel) m_claimLabel->setString(kClaimText);
    }

    for (const Json::Value& entry : jsonArray(m, "rewards")) {
        engine::Dictionary* band = engine::Dictionary::create();
        RecordDict::put(band, "backImage", jsonString(entry, "backImage"));
        // The reward shows in units of 10,000, the remainder dropped.
        RecordDict::put(band, "copper", std::to_string(jsonInt(entry, "copper") / 10000));
        RecordDict::put(band, "maxRank", std::to_string(jsonInt(entry, "maxRank")));
        RecordDict::put(band, "minRank", std::to_string(jsonInt(entry, "minRank")));
        // Keys count up from 0 in the order of the reply, and m_count ends as the number of bands.
        // tableCellAtIndex relies on there being no gaps.
        m_bands->setObject(band, m_count++);
    }

    // Created last, so the records are complete whenever the table asks for rows.
    m_table = ScreenParts::table(m_panel, this, engine::Size(kTableWidth, kTableHeight),
                                 engine::Point(0.02f * panel.width, 0.22f * panel.height),
                                 engine::ScrollViewDirection::Vertical);
}

void AwardRankingLayer::onAwardBtnClicked(engine::Ref*, unsigned int) { GameCommand::send(kClaimMsg); }

void AwardRankingLayer::onGetAssaultAwardMsg(InputMessage* msg) {
    // A status other than 1 leaves the button as it was, with no message.
    if (!msg || jsonInt(msg->value, {"m", "status"}) != 1) return;
    char text[96];
    std::snprintf(text, sizeof text, "领取成功,获得%d银币", jsonInt(msg->value, {"m", "copper"}));
    SocketDataAndLoad::popMessage(text, 10);
    showClaimed();
}

engine::Size AwardRankingLayer::cellSizeForTable(engine::TableView*) { return engine::Size(kTableWidth, kCellHeight); }

// Seven rows of 45 make 315, more than the table's height of 195, so even a short list fills the
// view.
int AwardRankingLayer::numberOfCellsInTableView(engine::TableView*) { return std::max(m_count, kMinCells); }

engine::TableViewCell* AwardRankingLayer::tableCellAtIndex(engine::TableView* table, int idx) {
    engine::TableViewCell* cell = ScreenParts::emptyCell(table);
    // The bands fill the lowest cells, band 0 the highest of them.
    if (idx >= m_count) return cell;
    if (TopPlayerListBar1* bar = TopPlayerListBar1::create()) {
        // The order is reversed: with 3 bands, cell 0 shows band 2, cell 1 band 1 and cell 2 band
        // 0, while cells 3 to 6 were returned empty above.
        bar->showInfo(m_bands->objectFor<engine::Dictionary>(std::to_string(m_count - 1 - idx)));
        bar->setTouchRect(tableArea());
        ScreenParts::place(cell, bar, engine::Point(0, 0), engine::Point(0, 0));
    }
    return cell;
}
