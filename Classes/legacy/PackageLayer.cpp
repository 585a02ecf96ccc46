/*
 * Runs the bag screen as a chain of requests and replies. init builds the frame and tabs and asks
 * for the equipment; from onEnter to onExit the routes bring replies to their handlers, and the
 * list handlers store the records and call reLoadTableView. m_mode decides which list reply is
 * accepted, which row class is made and how large table and cells are, so it is set before a list
 * is requested. What belongs to one tab lives in m_content and is dropped on a tab switch.
 * m_lastPropId and m_keyPropId carry a prop from one request to the next.
 */
#include "legacy/PackageLayer.h"

#include "MainMenuLayer.h"
#include "base/JsonRead.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/labels/LabelTTF.h"
#include "engine/nodes/Layer.h"
#include "engine/sprites/Scale9Sprite.h"
#include "engine/sprites/Sprite.h"
#include "engine/views/TableViewCell.h"
#include "general/BuyKeyDialog.h"
#include "general/CoverPropertyDialog.h"
#include "general/useAddGoodsDialog.h"
#include "legacy/BuyPackDialog.h"
#include "legacy/GoodsItemSprite.h"
#include "legacy/OlderBagParts.h"
#include "legacy/PackageItemSprite.h"
#include "pack/EquipmentInfo.h"
#include "socket/GameCommand.h"
#include "socket/InputMessage.h"
#include "socket/MessageRoutes.h"
#include "store/PurchaseReply.h"
#include "ui/ListFill.h"
#include "ui/RadioButton.h"
#include "ui/RadioGroup.h"
#include "ui/ScreenParts.h"
#include "ui/WarnDialog.h"

using engine::Point;

namespace {
constexpr const char* kTabCaptions[] = {"装  备", "道  具"};
const engine::Color3B kGreen{113, 234, 181};
} // namespace

PackageLayer::~PackageLayer() = default;

bool PackageLayer::init() {
    if (!GameBackLayer::init()) return false;
    m_win = engine::Director::getInstance()->getWinSize();
    const float cx = m_win.width / 2;
    m_content = engine::Layer::create();
    if (!m_content) return false;
    addChild(m_content, 1);
    if (auto* panel = dynamic_cast<engine::Scale9Sprite*>(m_panel.get())) {
        panel->setPreferredSize(engine::Size(295, 365));
        panel->setPositionY(panel->getPositionY() + 18);
    }
    if (m_titleBar) {
        if (engine::Sprite* title = ScreenParts::frameSprite(this, "0002_0000.png", Point(), 1)) {
            title->setAnchorPoint(Point(0.5f, 0));
            title->setPosition(cx, m_titleBar->getPositionY() + 3);
        }
    }
    const engine::Rect frame = m_panel ? m_panel->boundingBox() : engine::Rect(cx - 147.5f, m_win.height / 2 - 164, 295, 365);
    float x = frame.getMinX() + 25;
    for (int tab = 0; tab < 2; ++tab) {
        RadioButton* b = RadioButton::create("0008_0057.png", "0008_0058.png", true, RadioGroup::kPackage);
        // A tab that cannot be made is skipped without moving x, so the next one takes its place,
        // and getMainTab gives null for it.
        if (!b) continue;
        b->setID(tab);
        b->setBtnName(ScreenParts::tr(kTabCaptions[tab]), ScreenParts::kFont, 13);
        b->setTouchEvent(this, event_selector(PackageLayer::selectPage));
        const engine::Size s = b->getContentSize();
        b->setPosition(x + s.width / 2, frame.getMaxY() - s.height / 2 - 5);
        x += s.width + 5;
        addChild(b, 2);
        m_tabs[tab] = b;
    }
    if (m_tabs[kEquipTab]) m_tabs[kEquipTab]->recoverBtnDisFrame();
    // The routes are entered in onEnter, so the screen has to be in the scene when the answer to
    // this request arrives.
    sendPackData(0);
    return true;
}

// One table, built on first use, serves all instances. Both bonus messages lead to useAddGoodsMsg,
// so the reply to a confirmed replacement is read by the same status rules as a first use.
const MessageRoutes& PackageLayer::routes() {
    static const MessageRoutes r{{{kListMsg, msg_selector(PackageLayer::getPackageMsg)},
                                  {kGoodsMsg, msg_selector(PackageLayer::loadGoodsLayer)},
                                  {kSlotPriceMsg, msg_selector(PackageLayer::getMsgNeedGold)},
                                  {kBuySlotMsg, msg_selector(PackageLayer::getMsgBuyPack)},
                                  {kSellMsg, msg_selector(PackageLayer::sellEquipMsg)},
                                  {kUseMsg, msg_selector(PackageLayer::useGoodsMsg)},
                                  {kBuyKeyMsg, msg_selector(PackageLayer::buyKeyResult)},
                                  {kUseBonusMsg, msg_selector(PackageLayer::useAddGoodsMsg)},
                                  {kReplaceBonusMsg, msg_selector(PackageLayer::useAddGoodsMsg)}}};
    return r;
}

void PackageLayer::onEnter() {
    GameBackLayer::onEnter();
    routes().enter(this);
}

void PackageLayer::onExit() {
    // Leaving the routes first keeps replies from reaching a screen on its way out. Clearing the
    // pointers below only drops the references; it does not take the dialogs off the hub.
    routes().leave(this);
    m_slotDialog = nullptr;
    m_keyDialog = nullptr;
    m_replaceDialog = nullptr;
    GameBackLayer::onExit();
}

void PackageLayer::sendPackData(int type) {
    // The type is kept because a sale asks for the same list again and the popup is given it
    // through getType.
    m_type = type;
    OlderBagParts::requestList(type);
}

void PackageLayer::sendMsgGoods() {
    engine::log("获取物品列表1");
    GameCommand::send(kGoodsMsg);
    engine::log("获取物品列表2");
    engine::log("获取物品列表3");
}

void PackageLayer::selectPage(engine::Ref* sender, unsigned int) {
    auto* tab = dynamic_cast<BaseButton*>(sender);
    if (!tab) return;
    // Removing the children takes away the table and the capacity label, so their plain pointers
    // are cleared with them. Setting m_headerBuilds to 0 makes the next equipment reply build the
    // header again.
    if (m_content->getChildrenCount() > 0) {
        m_content->removeAllChildren();
        m_table = nullptr;
        m_capacity = nullptr;
        m_headerBuilds = 0;
    }
    if (tab->getID() == kEquipTab) {
        m_mode = kEquipMode;
        sendPackData(0);
    } else if (tab->getID() == kPropTab) {
        m_mode = kPropMode;
        sendMsgGoods();
    }
}

void PackageLayer::radioUIBtnCallBack(engine::Ref* sender, unsigned int) {
    auto* tab = dynamic_cast<BaseButton*>(sender);
    if (!tab) return;
    // The flag waits for the reply: cleanData then drops the table instead of saving its position,
    // and until that happens the old rows stay in place.
    m_typeSwitched = true;
    sendPackData(tab->getID());
}

void PackageLayer::reloadRollBar() {
    const float cx = m_win.width / 2;
    const float cy = m_win.height / 2;
    engine::LabelTTF* caption =
        ScreenParts::label(m_content, ScreenParts::tr("装备容量:"), 12, Point(cx + 20, cy + 180), kGreen, Point(0, 0.5f));
    const float x = (caption ? caption->boundingBox().getMaxX() : cx + 20) + 5;
    // The text is a placeholder that getPackageMsg overwrites right after, but the expand area is
    // placed by the placeholder's width.
    m_capacity = ScreenParts::label(m_content, "00/30", 12, Point(x, cy + 180), engine::colors::white, Point(0, 0.5f));
    OlderBagParts::addExpandArea(m_content, m_capacity, this, event_selector(PackageLayer::addPackageSpace),
                                 Point((m_capacity ? m_capacity->boundingBox().getMaxX() : x) + 15, cy + 180));
    OlderBagParts::addTypeStrip(m_content, this, event_selector(PackageLayer::radioUIBtnCallBack), 0);
    ++m_headerBuilds;
}

// Runs before reLoadTableView on an accepted equipment reply and settles what becomes of the old
// table. After a type switch the table is removed, so a new one gets created; otherwise its
// container's y is saved for the reload. One reply uses up both flags, and a type switch wins over
// a sale.
void PackageLayer::cleanData() {
    if (m_table && m_typeSwitched) {
        m_content->removeChild(m_table, true);
        m_table = nullptr;
        m_savedPosition = kNoPosition;
    } else if (m_table) {
        // The y of the container rises as the list shrinks: seven rows of 70 in a view 295 high
        // have their top at 295 - 490 = -195, six rows at -125, so adding 70 keeps the distance
        // from the top.
        m_savedPosition = m_table->getContainer()->getPositionY() + (m_afterSale ? kSaleLift : 0);
    }
    m_typeSwitched = false;
    m_afterSale = false;
}

void PackageLayer::getPackageMsg(InputMessage* msg) {
    // A list asked for before a switch to the props tab.
    if (m_mode != kEquipMode) return;
    // The header comes first because showCapacity writes into the label it creates.
    if (m_headerBuilds == 0) reloadRollBar();
    cleanData();
    const Json::Value& m = jsonObject(msg->value, "m");
    OlderBagParts::showCapacity(m_capacity, m);
    // Cells are made while the player scrolls, so the records are kept in the screen rather than
    // read from the message.
    m_records = jsonArray(m, "storehousedto");
    reLoadTableView(static_cast<int>(m_records.size()));
}

void PackageLayer::loadGoodsLayer(InputMessage* msg) {
    engine::log("获取物品列表3");
    // As the equipment list in props mode: a props list that comes after a
    // switch back to equipment is not shown in its rows.
    if (m_mode != kPropMode) return;
    m_records = jsonArray(msg->value, {"m", "goods"});
    reLoadTableView(static_cast<int>(m_records.size()));
}

engine::Size PackageLayer::tableSize() const {
    return m_mode == kEquipMode ? engine::Size(299, 295) : engine::Size(299, 330);
}

void PackageLayer::reLoadTableView(int count) {
    engine::log("当前列表数量::%d", count);
    // The table asks the data source methods for its cells, so the count, like m_records, has to
    // be current before the table is created or reloaded.
    m_count = count;
    if (m_table) {
        if (m_savedPosition != kNoPosition) m_table->getContainer()->setPositionY(m_savedPosition);
        m_table->reloadData();
        return;
    }
    m_table = ScreenParts::table(m_content, this, tableSize(), Point(m_win.width / 2 - 140.5f, m_win.height / 2 - 160),
                                 engine::ScrollViewDirection::Vertical);
}

engine::Size PackageLayer::cellSizeForTable(engine::TableView*) {
    return engine::Size(299, m_mode == kEquipMode ? kEquipRowHeight : kPropRowHeight);
}

int PackageLayer::numberOfCellsInTableView(engine::TableView*) { return ListFill::cellCount(m_count, kMinCells); }

engine::TableViewCell* PackageLayer::tableCellAtIndex(engine::TableView* table, int idx) {
    engine::TableViewCell* cell = ScreenParts::emptyCell(table);
    const int record = ListFill::recordFor(idx, numberOfCellsInTableView(table), m_count);
    if (record < 0) return cell;
    const Json::Value& r = jsonItem(m_records, static_cast<Json::ArrayIndex>(record));
    engine::Node* row = nullptr;
    if (m_mode == kEquipMode)
        row = PackageItemSprite::create(r, this);
    else
        row = GoodsItemSprite::create(this, r);
    if (!row) {
        engine::log("PackageLayer: no row picture");
        return cell;
    }
    row->setAnchorPoint(Point(0, 0));
    row->setPosition(0, 0);
    cell->addChild(row);
    return cell;
}

engine::Node* PackageLayer::rowAt(int idx) const { return ScreenParts::cellContent(m_table, idx); }

// First step of buying a slot: the price reply opens a dialog, its button calls senMsgBuyPack, and
// the reply to that updates the capacity label without a new list.
void PackageLayer::addPackageSpace(engine::Ref*, unsigned int) {
    engine::log("扩充容量");
    GameCommand::send(kSlotPriceMsg, {"1"});
}

void PackageLayer::closeHeld(engine::RefPtr<BaseDialogLayer>& held) {
    if (held) ScreenParts::removeHeld(held);
    held = nullptr;
}

void PackageLayer::holdDialog(engine::RefPtr<BaseDialogLayer>& held, BaseDialogLayer* dialog, bool hideHead) {
    // A dialog that could not be created leaves the one already held in place.
    if (!dialog) return;
    closeHeld(held);
    held = dialog;
    MainMenuLayer::addLayer(dialog, hideHead);
}

void PackageLayer::getMsgNeedGold(InputMessage* msg) {
    closeHeld(m_slotDialog);
    m_slotDialog = OlderBagParts::openBuyPack(msg->value, this, event_selector(PackageLayer::senMsgBuyPack));
}

void PackageLayer::senMsgBuyPack(engine::Ref*, unsigned int) {
    GameCommand::send(kBuySlotMsg, {"1"});
    closeHeld(m_slotDialog);
}

void PackageLayer::getMsgBuyPack(InputMessage* msg) { OlderBagParts::showCapacity(m_capacity, jsonObject(msg->value, "m")); }

void PackageLayer::sellEquipMsg(InputMessage*) {
    // The flag stays set until the next accepted equipment reply reaches cleanData. An open popup
    // is marked as changed and closed, and no list is requested here; without a popup the current
    // type is asked for again.
    m_afterSale = true;
    if (auto* popup = dynamic_cast<EquipmentInfo*>(getChildByTag(kPopupTag))) {
        popup->setChanged(true);
        popup->closeBtnPress();
        return;
    }
    sendPackData(m_type);
}

void PackageLayer::useGoodsMsg(InputMessage* msg) {
    const Json::Value& m = jsonObject(msg->value, "m");
    if (jsonAt(m, {"message"}).isNull()) {
        // A chest that needs its key: offer the key.
        m_keyPropId = jsonInt(m, "propId");
        holdDialog(m_keyDialog,
                   BuyKeyDialog::create(jsonInt(m, "cost"), jsonString(m, "name").c_str(), this,
                                        event_selector(PackageLayer::sureBuyKey)),
                   false);
        return;
    }
    if (WarnDialog* dialog = WarnDialog::create(jsonString(m, "message"), 13)) {
        dialog->setTitleName("0002_0022.png");
        MainMenuLayer::addLayer(dialog, false);
    }
    sendMsgGoods();
}

void PackageLayer::sureBuyKey(engine::Ref*, unsigned int) {
    closeHeld(m_keyDialog);
    GameCommand::send(kBuyKeyMsg, {GameCommand::unsignedArg(m_keyPropId), "1"});
}

void PackageLayer::buyKeyResult(InputMessage* msg) {
    const int status = jsonInt(msg->value, {"m", "status"});
    // The key is owned now: open the chest again.
    if (status == PurchaseReply::kBought) GameCommand::send(kUseMsg, {GameCommand::unsignedArg(m_lastPropId)});
    else PurchaseReply::showRefusal(status, PurchaseReply::PromptPlace::Hub);
}

void PackageLayer::useAddGoodsMsg(InputMessage* msg) {
    const Json::Value& m = jsonObject(msg->value, "m");
    // 0 asks to replace a running bonus: a missing status must not read as it.
    switch (jsonStrictInt(m, "status", -1)) {
    case 1:
        if (useAddGoodsDialog* dialog = useAddGoodsDialog::create(
                ScreenParts::fill("你使用了%s，战斗时增加了%d点%s，有效时间%d分钟。",
                                  {jsonString(m, "name"), std::to_string(jsonInt(m, "value")), jsonString(m, "text"),
                                   std::to_string(jsonInt(m, "minute"))})
                    .c_str()))
            MainMenuLayer::addLayer(dialog, false);
        sendMsgGoods();
        break;
    // The bonus has not been applied yet, so the list is not reloaded. Consent goes through
    // sureUseAddGoods, whose reply comes back to this method.
    case 0:
        holdDialog(m_replaceDialog,
                   CoverPropertyDialog::create(jsonString(m, "message").c_str(), this,
                                               event_selector(PackageLayer::sureUseAddGoods)),
                   false);
        break;
    default:
        break;
    }
}

void PackageLayer::sureUseAddGoods(engine::Ref*, unsigned int) {
    engine::log("道具id:%d", m_lastPropId);
    // The id comes from setLastPropId, not from the reply that raised the question, so it must
    // still name the same prop.
    GameCommand::send(kReplaceBonusMsg, {GameCommand::unsignedArg(m_lastPropId)});
    closeHeld(m_replaceDialog);
}
