/*
 * Runs a filtered item list whose rows come from server replies. A filter choice, an upgrade or a
 * closed popup does not edit the rows here: it sends a request, and the 39100 reply passes through
 * getPackListMsg to showListInfo, which builds a new table. The type, the row count and the scroll
 * offset outlive each table, so the position can be put back when the other two have not changed.
 * Handlers are registered from onEnter to onExit. For a sale the page hides itself and waits for a
 * notification before it shows again.
 */
#include "pack/EquipmentLayer.h"

#include <cstdio>

#include "base/JsonRead.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/labels/LabelTTF.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/sprites/Sprite.h"
#include "engine/views/TableViewCell.h"
#include "base/EquipRecords.h"
#include "pack/AllEquipmentDialg.h"
#include "pack/BuyPackDialg.h"
#include "pack/EquipmentBar.h"
#include "pack/EquipmentInfo.h"
#include "socket/GameCommand.h"
#include "socket/MessageRoutes.h"
#include "ui/BaseButton.h"
#include "ui/ScreenParts.h"

using engine::Point;

namespace {
// Indexed by the type filter, so the order matters: type 0 takes the first icon and type 8 the
// last. A further type needs an icon here and a wider bound in refleshPackListMsg.
constexpr const char* kFilterIcons[] = {"0014_0038.png", "0014_0036.png", "0014_0037.png",
                                        "0014_0035.png", "0014_0034.png", "0014_0033.png",
                                        "0014_0032.png", "0014_0031.png", "0014_0030.png"};
// Must stay equal to PackMainLayer::kRefreshCurrencyMsg, or the gold and copper counters would not
// hear the notification.
constexpr const char* kRefreshCurrencyMsg = "PackMainLayerRefleshJBAndYB";

engine::NotificationCenter* notices() { return engine::NotificationCenter::getInstance(); }
} // namespace

EquipmentLayer::~EquipmentLayer() = default;

bool EquipmentLayer::init() {
    if (!engine::Layer::init()) return false;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    m_centre = Point(win.width / 2, win.height / 2);
    if (engine::Sprite* back = ScreenParts::fileSprite(this, "MainView/0014_0043.jpg", Point(m_centre.x, m_centre.y - 173)))
        back->setAnchorPoint(Point(0.5f, 0));
    showotherBtnInfo();
    // Sends the first request. There is no table until its reply arrives.
    refleshPackListMsg(engine::String::create("0"));
    return true;
}

void EquipmentLayer::showotherBtnInfo() {
    const float cx = m_centre.x;
    const float cy = m_centre.y;
    // The buttons share pressBtn, which tells them apart by the id given here.
    m_sellBtn = ScreenParts::button(this, "0014_0048.png", "0014_0047.png", Point(cx + 90, cy + 180), this,
                                    event_selector(EquipmentLayer::pressBtn), kSellId);
    m_filterBtn = ScreenParts::button(this, "0014_0050.png", nullptr, Point(cx + 90, cy - 150), this,
                                      event_selector(EquipmentLayer::pressBtn), kFilterId);
    if (m_filterBtn) m_filterBtn->setTopImg(engine::Sprite::createWithSpriteFrameName(kFilterIcons[0]));
    if (engine::Sprite* hint = ScreenParts::fileSprite(this, "MainView/0014_0040.png", Point(cx + 125, cy - 158))) {
        hint->setAnchorPoint(Point(0.5f, 0));
        // Each move takes 0.5 s and covers 8 units, from cy - 158 to cy - 150 and back, so a cycle
        // lasts one second and ends where the next begins.
        hint->runAction(engine::RepeatForever::create(engine::Sequence::createWithTwoActions(
            engine::MoveTo::create(0.5f, Point(cx + 125, cy - 150)), engine::MoveTo::create(0.5f, Point(cx + 125, cy - 158)))));
    }
    ScreenParts::label(this, ScreenParts::tr("装备容量:"), 14, Point(cx - 140, cy - 150), engine::Color3B{114, 255, 211},
                       Point(0, 0.5f));
    m_capacity = ScreenParts::label(this, "0/0", 12, Point(cx - 75, cy - 150), engine::colors::white, Point(0, 0.5f));
    m_plusBtn = ScreenParts::button(this, "0050_0002.png", "0050_0005.png", Point(cx + 15, cy - 150), this,
                                    event_selector(EquipmentLayer::pressBtn), kPlusId);
}

const MessageRoutes& EquipmentLayer::routes() {
    // Numbered replies form the first group, named notifications the second. The table is static,
    // so the layer passed to enter and leave tells which instance is meant.
    static const MessageRoutes r{{{kListMsg, msg_selector(EquipmentLayer::getPackListMsg)},
                                  {kUpgradeMsg, msg_selector(EquipmentLayer::getPackUpgradeMsg)},
                                  {kSlotPriceMsg, msg_selector(EquipmentLayer::getBuyPackCoinMsg)},
                                  {kBuySlotMsg, msg_selector(EquipmentLayer::getBuyPackMsg)},
                                  {kSellMsg, msg_selector(EquipmentLayer::getSellEquipMsg)}},
                                 {{AllEquipmentDialg::kChosenMsg,
                                   callfuncO_selector(EquipmentLayer::refleshPackListMsg)},
                                  {EquipmentBar::kUpgradeMsg,
                                   callfuncO_selector(EquipmentLayer::waitPackUpgradeMsg)},
                                  {"RefleshPackListMsg", callfuncO_selector(EquipmentLayer::waitRefleshPackListMsg)},
                                  {EquipmentInfo::kClosedMsg,
                                   callfuncO_selector(EquipmentLayer::waitEquipmentBarSavePositionMsg)},
                                  {"SellEquipmentLayerMsg",
                                   callfuncO_selector(EquipmentLayer::waitSellEquipmentLayerMsg)}}};
    return r;
}

void EquipmentLayer::onEnter() {
    engine::Layer::onEnter();
    routes().enter(this);
}

void EquipmentLayer::onExit() {
    routes().leave(this);
    engine::Layer::onExit();
}

void EquipmentLayer::sendPackListMsg(engine::Array* args) { GameCommand::send(kListMsg, args); }
void EquipmentLayer::sendPackUpgradeMsg(engine::Array* args) {
    GameCommand::send(kUpgradeMsg, args);
}
void EquipmentLayer::sendBuyPackCoinMsg(engine::Array* args) {
    GameCommand::send(kSlotPriceMsg, args);
}

void EquipmentLayer::requestList() {
    // Sends the current m_type each time, so a refresh after an upgrade or a closed popup keeps
    // the chosen filter.
    sendPackListMsg(GameCommand::args({GameCommand::unsignedArg(m_type), "0", "9999"}));
}

void EquipmentLayer::refleshPackListMsg(engine::Ref* typeText) {
    auto* text = dynamic_cast<engine::String*>(typeText);
    // A null or non-text argument counts as type 0.
    const int type = text ? text->intValue() : 0;
    // An offset from one type's list has no meaning in another's. The comparison has to come
    // before m_type is overwritten.
    if (type != m_type) m_savedOffset = kNoOffset;
    m_type = type;
    requestList();
    // The bounds match the nine icons: "3" shows kFilterIcons[3], while a 9 is still requested but
    // leaves the old icon, as index 9 lies past the array.
    if (m_filterBtn && type >= 0 && type <= 8)
        m_filterBtn->setTopImg(engine::Sprite::createWithSpriteFrameName(kFilterIcons[type]));
}

void EquipmentLayer::showCapacity(const Json::Value& m) {
    char text[32];
    // An int takes at most 11 characters, so two of them with the slash and the terminator need 24
    // of the 32 bytes.
    std::snprintf(text, sizeof text, "%d/%d", jsonInt(m, "usesize"), jsonInt(m, "storesize"));
    if (m_capacity) m_capacity->setString(text);
}

void EquipmentLayer::getPackListMsg(InputMessage* msg) {
    notices()->postNotification(kRefreshCurrencyMsg);
    const Json::Value& m = jsonObject(msg->value, "m");
    showCapacity(m);
    // Has to precede showListInfo, which counts these rows and whose table draws its cells from
    // them.
    m_rows.reset(msg, {"m", "storehousedto"});
    showListInfo();
}

void EquipmentLayer::showListInfo() {
    if (m_table) {
        removeChild(m_table, true);
        m_table = nullptr;
    }
    const int rows = m_rows.count();
    // Keeps the position for 12 rows after 12, drops it for 11 after 12. m_rowCount is then stored
    // before the table is made, because numberOfCellsInTableView answers from it.
    if (rows != m_rowCount) m_savedOffset = kNoOffset;
    m_rowCount = rows;
    m_table = ScreenParts::table(this, this, m_tableSize, Point(m_centre.x - 140, m_centre.y - 130),
                                 engine::ScrollViewDirection::Vertical, true);
    if (!m_table) return;
    if (m_savedOffset != kNoOffset) m_table->setContentOffset(Point(0, m_savedOffset));
    // A reply can arrive while the page is hidden for a sale. The new table then stays deaf to
    // touches until waitSellEquipmentLayerMsg turns them on.
    if (!isVisible()) m_table->setTouchEnabled(false);
}

engine::Size EquipmentLayer::cellSizeForTable(engine::TableView*) { return engine::Size(m_tableSize.width, kCellHeight); }

int EquipmentLayer::numberOfCellsInTableView(engine::TableView*) {
    // Short lists are filled up with blank cells: 2 rows give 4 cells, and 4 x 80 = 320 exceeds
    // the table height of 275.
    return m_rowCount < kMinCells ? kMinCells : m_rowCount;
}

engine::TableViewCell* EquipmentLayer::tableCellAtIndex(engine::TableView* table, int idx) {
    engine::TableViewCell* cell = ScreenParts::emptyCell(table);
    engine::Dictionary* row = m_rows.at(idx);
    if (!row) return cell;
    EquipmentBar* bar = EquipmentBar::create();
    if (!bar) {
        engine::log("EquipmentLayer: no row picture");
        return cell;
    }
    bar->showInfo(row, m_rows.record(idx));
    cell->addChild(bar);
    return cell;
}

void EquipmentLayer::pressBtn(engine::Ref* sender, unsigned int) {
    auto* button = dynamic_cast<BaseButton*>(sender);
    if (!button) return;
    switch (button->getID()) {
    case kSellId:
        setVisible(false);
        // The table's touches are switched off and its motion ended along with the hiding, so that
        // the list does not scroll on behind the sale overlay.
        if (m_table) {
            m_table->setTouchEnabled(false);
            m_table->stopDeceleration();
            m_table->stopAnimatedScroll();
        }
        // PackMainLayer listens under kOpenSaleMsg, which must equal this name, and opens the
        // overlay only for the text "0".
        notices()->postNotification("EquipmentLayerMsg", engine::String::create("0"));
        break;
    case kFilterId:
        if (AllEquipmentDialg* filter = AllEquipmentDialg::create()) {
            if (engine::Scene* scene = engine::Director::getInstance()->getRunningScene()) scene->addChild(filter);
        }
        break;
    case kPlusId:
        // Asks only for the price. The dialog opens when the reply reaches getBuyPackCoinMsg.
        sendBuyPackCoinMsg(GameCommand::args({"1"}));
        break;
    default:
        break;
    }
}

void EquipmentLayer::keepOffset() {
    // Has to run before the next list reply, which replaces the table. Without a table the earlier
    // offset stays.
    if (m_table) m_savedOffset = m_table->getContentOffset().y;
}

void EquipmentLayer::waitPackUpgradeMsg(engine::Ref* idText) {
    auto* id = dynamic_cast<engine::String*>(idText);
    if (!id) return;
    keepOffset();
    sendPackUpgradeMsg(GameCommand::args({id->getString()}));
}

void EquipmentLayer::getPackUpgradeMsg(InputMessage*) { requestList(); }

void EquipmentLayer::waitRefleshPackListMsg(engine::Ref*) {
    // Forgets the position on purpose, unlike the refresh after an upgrade or a closed popup,
    // which calls keepOffset first.
    m_savedOffset = kNoOffset;
    requestList();
}

void EquipmentLayer::waitEquipmentBarSavePositionMsg(engine::Ref*) {
    keepOffset();
    requestList();
}

void EquipmentLayer::waitSellEquipmentLayerMsg(engine::Ref*) {
    setVisible(true);
    if (m_table) m_table->setTouchEnabled(true);
}

void EquipmentLayer::getBuyPackCoinMsg(InputMessage* msg) {
    BuyPackDialg* dialog = BuyPackDialg::create();
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!dialog || !scene) return;
    dialog->showInfo(jsonInt(msg->value, {"m", "cost"}));
    scene->addChild(dialog);
}

void EquipmentLayer::getBuyPackMsg(InputMessage* msg) {
    notices()->postNotification(kRefreshCurrencyMsg);
    // The reply brings the new sizes itself, so the capacity text changes without another list
    // request.
    showCapacity(jsonObject(msg->value, "m"));
}

void EquipmentLayer::getSellEquipMsg(InputMessage*) {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene) return;
    // The flag must be set while the popup is still in the scene, as the next line removes it.
    // With no popup open the cast gives null and nothing is marked.
    if (auto* popup = dynamic_cast<EquipmentInfo*>(scene->getChildByTag(EquipmentInfo::kTag))) popup->setChanged(true);
    scene->removeChildByTag(EquipmentInfo::kTag, true);
}
