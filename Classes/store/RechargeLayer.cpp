/*
 * Builds the recharge screen, asks the server for the packages and fills the screen when the
 * answer arrives. init() sends the request, the route entered in onEnter() hands the reply to
 * reloadData(), and the table callbacks later read the packages stored there. A press on a row
 * comes back through rechargeCallback(), which calls buy() directly or first opens the offer
 * dialog, whose buttons end in recharge(). The chosen id and row stay in members, since the
 * decision may come only after the dialog.
 */
#include "store/RechargeLayer.h"

#include <algorithm>

#include "MainMenuLayer.h"
#include "base/JsonRead.h"
#include "base/TouchPriority.h"
#include "engine/director/Director.h"
#include "engine/labels/LabelTTF.h"
#include "engine/sprites/Scale9Sprite.h"
#include "engine/views/TableViewCell.h"
#include "platform/PlatformHelper.h"
#include "social/NewMsgNotice.h"
#include "base/ServerImage.h"
#include "socket/InputMessage.h"
#include "socket/MessageRoutes.h"
#include "socket/SocketDataAndLoad.h"
#include "store/FirstRechargeLayer.h"
#include "store/RechargeSprite.h"
#include "socket/GameCommand.h"
#include "ui/ScreenParts.h"
#include "ui/ScrollTouch.h"

namespace {

constexpr float kListWidth = 299;
constexpr float kListHeight = 220;

} // namespace

RechargeLayer* RechargeLayer::create() {
    auto* layer = new RechargeLayer();
    // Until autorelease() the new layer belongs to this function, so a failed init() has to delete
    // it here.
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool RechargeLayer::init() {
    if (!GameBackLayer::init()) return false;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    replacePanel(engine::Scale9Sprite::create("MainView/0020_0000.png"), engine::Point(win.width / 2, win.height / 2 + 20));
    addTitle("0020_0046.png", 5);
    m_banner = engine::Sprite::create("MainView/0020_0041.png");
    if (m_banner) {
        m_banner->setPosition(win.width / 2, win.height / 2 + 118);
        addChild(m_banner, 1);
    }
    if (engine::Sprite* list = engine::Sprite::create("MainView/0020_0022.png")) {
        list->setAnchorPoint(engine::Point(0.5f, 1));
        list->setPosition(win.width / 2, win.height / 2 + 63);
        addChild(list, 1);
    }
    // The answer is routed through onEnter(), so the layer has to be in the scene by the time the
    // reply is dispatched.
    GameCommand::send(kListMsg, {"0"});
    return true;
}

const MessageRoutes& RechargeLayer::routes() {
    static const MessageRoutes r{{{kListMsg, msg_selector(RechargeLayer::reloadData)}}};
    return r;
}

void RechargeLayer::onEnter() {
    GameBackLayer::onEnter();
    routes().enter(this);
}

void RechargeLayer::onExit() {
    // Undoes onEnter() in reverse: the route goes first, then the base class leaves.
    routes().leave(this);
    // Whatever screen hid the indicator, the hub shows it again.
    if (MainMenuLayer* hub = MainMenuLayer::existing()) {
        if (NewMsgNotice* notice = hub->getNewMailMsgNotice()) notice->setVisible(true);
    }
    GameBackLayer::onExit();
}

void RechargeLayer::reloadData(InputMessage* msg) {
    if (!msg) return;
    const Json::Value& m = jsonObject(msg->value, "m");
    m_firstRecharge = jsonInt(m, "isFirst");
    showGifts(jsonArray(m, {"firstCharge", "gifts"}));
    reloadTabelView(jsonArray(m, "chargeList"));
}

void RechargeLayer::showGifts(const Json::Value& gifts) {
    if (!m_banner) return;
    const float mid = m_banner->getContentSize().height / 2 - 5;
    float x = 68.5f;
    for (const Json::Value& gift : gifts) {
        const engine::Point at(x, mid);
        // The step is taken before anything below can fail or skip, so a gift without picture or
        // text still uses up its slot: centres at 68.5, 128.5, 188.5 and so on.
        x += 60;
        if (engine::Sprite* frame = engine::Sprite::createWithSpriteFrameName("0008_0034.png")) {
            frame->setPosition(at);
            m_banner->addChild(frame);
        }
        engine::Sprite* picture = ServerImage::sprite("SC/%s.jpg", jsonString(gift, "pic"));
        // Without a picture the texts hang from the slot's centre instead of the picture's lower
        // edge.
        float pictureBottom = at.y;
        if (picture) {
            picture->setScale(0.8f);
            picture->setPosition(at);
            m_banner->addChild(picture, 1);
            pictureBottom = picture->boundingBox().getMinY();
        }
        engine::LabelTTF* first = engine::LabelTTF::create(jsonString(gift, "desc1"), "Thonburi", 10);
        engine::LabelTTF* second = engine::LabelTTF::create(jsonString(gift, "desc2"), "Thonburi", 10);
        if (!first || !second) continue;
        second->setColor(engine::Color3B(255, 222, 0));
        // The pair side by side, centred under the picture.
        const float w1 = first->getContentSize().width;
        // With widths 30 and 20 at x 68.5 the pair starts at 43.5 and the second text at 73.5, so
        // both together span 43.5 to 93.5.
        const float left = at.x - (w1 + second->getContentSize().width) / 2;
        for (engine::LabelTTF* label : {first, second}) label->setAnchorPoint(engine::Point(0, 1));
        first->setPosition(left, pictureBottom - 2);
        second->setPosition(left + w1, pictureBottom - 2);
        m_banner->addChild(first, 1);
        m_banner->addChild(second, 1);
    }
}

void RechargeLayer::reloadTabelView(const Json::Value& chargeList) {
    // The list and its count are set before the table is touched, because the cell callbacks read
    // both. Anything but an array becomes an empty one, which leaves only blank rows.
    m_packages = chargeList.isArray() ? chargeList : Json::Value(Json::arrayValue);
    m_rowCount = static_cast<int>(m_packages.size());
    // The table is created by the first answer; later answers only make it read the new list.
    if (m_table) {
        m_table->reloadData();
        return;
    }
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const float left = m_panel ? m_panel->boundingBox().getMinX() : 0;
    m_table = ScreenParts::table(this, this, engine::Size(kListWidth, kListHeight),
                                 engine::Point(left + 23, win.height / 2 - 160), engine::ScrollViewDirection::Vertical);
    if (!m_table) return;
    // Lifts the table above the list picture, which sits at z 1.
    reorderChild(m_table, 2);
    ScrollTouch::registerInside(m_table, TouchPriority::kScreen);
}

engine::Size RechargeLayer::cellSizeForTable(engine::TableView*) {
    return engine::Size(engine::Director::getInstance()->getWinSize().width, kRowHeight);
}

int RechargeLayer::numberOfCellsInTableView(engine::TableView*) { return std::max(m_rowCount, kMinRows); }

engine::TableViewCell* RechargeLayer::tableCellAtIndex(engine::TableView* table, int idx) {
    engine::TableViewCell* cell = engine::TableViewCell::create();
    if (!cell) return nullptr;
    const int cells = numberOfCellsInTableView(table);
    // Packages fill the upper cells; fewer than four leave the lowest empty.
    if (idx < cells - m_rowCount) return cell;
    // Index 0 is the lowest cell, so the order is reversed to put the first package on top. Two
    // packages in four cells: index 3 shows row 0, index 2 row 1, and 1 and 0 stay blank. Six
    // packages: index 5 shows row 0, index 0 row 5.
    const int row = cells - 1 - idx;
    if (RechargeSprite* sprite = RechargeSprite::create(m_packages[static_cast<Json::ArrayIndex>(row)], this,
                                                        event_selector(RechargeLayer::rechargeCallback), row)) {
        sprite->setPosition(0, 0);
        cell->addChild(sprite);
    }
    return cell;
}

void RechargeLayer::rechargeCallback(engine::Ref* sender, unsigned int) {
    auto* button = dynamic_cast<BaseButton*>(sender);
    if (!button) return;
    m_pressed = button;
    m_chosenId = button->getID();
    // The tag carries the row: 1002 means row 2.
    m_chosenRow = button->getTag() - kButtonTagBase;
    // Checked before indexing; past this point the list has at least one package, so reading the
    // first one below is valid too.
    if (m_chosenRow < 0 || m_chosenRow >= m_rowCount) return;
    const Json::Value& chosen = m_packages[static_cast<Json::ArrayIndex>(m_chosenRow)];
    // Pressing the first package skips the offer, since that is the package the dialog would
    // propose.
    if (m_firstRecharge != 0 && m_chosenId != jsonInt(m_packages[0u], "id")) {
        if (FirstRechargeLayer* offer = FirstRechargeLayer::create(this, event_selector(RechargeLayer::recharge),
                                                                   jsonInt(chosen, "rmb"))) {
            offer->setTitleName("0005_0007.png");
            MainMenuLayer::addLayer(offer, true);
        }
        // The purchase now waits for the dialog, which answers through recharge().
        return;
    }
    buy(m_chosenId, m_chosenRow);
}

void RechargeLayer::recharge(engine::Ref* sender, unsigned int) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    // Only the tag decides: the first-package button buys row 0 whatever was pressed before, and a
    // different sender goes on with the remembered choice.
    if (button && button->getTag() == kFirstPackageTag) {
        if (m_rowCount > 0) buy(jsonInt(m_packages[0u], "id"), 0);
        return;
    }
    buy(m_chosenId, m_chosenRow);
}

void RechargeLayer::buy(int id, int row) {
    // Also covers the initial row of -1, when nothing has been chosen yet.
    if (row < 0 || row >= m_rowCount) return;
    PlatformHelper::SharedInstance()->Buy(id, m_packages[static_cast<Json::ArrayIndex>(row)]);
}
