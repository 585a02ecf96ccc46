/*
 * Lists props and carries a use through its server dialogue. A row's button posts the prop's id,
 * kept in m_propId, and sends the use command; the reply either reports success or opens a dialog
 * for a further decision. m_propId bridges those steps, because the key purchase and the second
 * confirmation go back to the prop pressed last. After a reported use the list is requested again,
 * and its reply rebuilds the table in showListInfo.
 */
#include "pack/PropLayer.h"

#include <cstdio>

#include "base/EquipRecords.h"
#include "base/JsonRead.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/views/TableViewCell.h"
#include "pack/PropLayerBar.h"
#include "pack/TwiceEnsureDialog.h"
#include "pack/UsePropDialog.h"
#include "socket/GameCommand.h"
#include "socket/InputMessage.h"
#include "socket/MessageRoutes.h"
#include "socket/SocketDataAndLoad.h"
#include "store/PurchaseReply.h"
#include "ui/ScreenParts.h"

using engine::Point;

namespace {

// Dialogs go on the running scene instead of the tab. If either the node or the scene is missing,
// nothing is added.
void addToScene(engine::Node* node) {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (node && scene) scene->addChild(node);
}
} // namespace

PropLayer::~PropLayer() = default;

bool PropLayer::init() {
    if (!engine::Layer::init()) return false;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    m_centre = Point(win.width / 2, win.height / 2);
    sendPropsListMsg(nullptr);
    return true;
}

const MessageRoutes& PropLayer::routes() {
    // Both bonus commands share getUseAddPropMsg, so a first use and a confirmed replacement are
    // answered in the same way.
    static const MessageRoutes r{{{kListMsg, msg_selector(PropLayer::getPropsListMsg)},
                                  {kUseMsg, msg_selector(PropLayer::getUsePropMsg)},
                                  {kBuyKeyMsg, msg_selector(PropLayer::getBuyKeysMsg)},
                                  {kUseBonusMsg, msg_selector(PropLayer::getUseAddPropMsg)},
                                  {kReplaceBonusMsg, msg_selector(PropLayer::getUseAddPropMsg)}},
                                 {{PropLayerBar::kPropIdMsg,
                                   callfuncO_selector(PropLayer::waitPropLayerBarPropIDMsg)}}};
    return r;
}

void PropLayer::onEnter() {
    engine::Layer::onEnter();
    routes().enter(this);
}

void PropLayer::onExit() {
    routes().leave(this);
    engine::Layer::onExit();
}

void PropLayer::sendPropsListMsg(engine::Array* args) {
    GameCommand::send(kListMsg, args);
}

void PropLayer::waitPropLayerBarPropIDMsg(engine::Ref* idText) {
    // Remembers the pressed prop for replies that come later. A non-text argument leaves the
    // former id in place.
    if (auto* id = dynamic_cast<engine::String*>(idText)) m_propId = id->intValue();
}

void PropLayer::getPropsListMsg(InputMessage* msg) {
    // The rows must be replaced before showListInfo counts them and builds cells from them.
    m_rows.reset(msg, {"m", "goods"});
    showListInfo();
}

void PropLayer::showListInfo() {
    if (m_table) {
        removeChild(m_table, true);
        m_table = nullptr;
    }
    const int count = m_rows.count();
    // A count of 0 means no earlier rows to compare with. After that, 5 props followed by 4 drop
    // the offset, and 5 followed by 5 keep it.
    if (m_rowCount != 0 && m_rowCount != count) m_savedOffset = kNoOffset;
    m_rowCount = count;
    m_table = ScreenParts::table(this, this, engine::Size(299, 320), Point(m_centre.x - 140, m_centre.y - 160),
                                 engine::ScrollViewDirection::Vertical, true);
    // The cast drops the fraction for the comparison only: -45.5 is compared as -45 and restored
    // as -45.5.
    if (m_table && static_cast<int>(m_savedOffset) != -1) m_table->setContentOffset(Point(0, m_savedOffset));
}

engine::Size PropLayer::cellSizeForTable(engine::TableView*) { return engine::Size(299, kCellHeight); }

// Pads short lists with blank cells: one prop gives 4 cells, and 4 x 90 = 360 exceeds the table
// height of 320.
int PropLayer::numberOfCellsInTableView(engine::TableView*) { return m_rowCount < kMinCells ? kMinCells : m_rowCount; }

engine::TableViewCell* PropLayer::tableCellAtIndex(engine::TableView* table, int idx) {
    engine::TableViewCell* cell = ScreenParts::emptyCell(table);
    engine::Dictionary* prop = m_rows.at(idx);
    if (!prop) return cell;
    PropLayerBar* bar = PropLayerBar::create();
    if (!bar) {
        engine::log("PropLayer: no row picture");
        return cell;
    }
    bar->showInfo(prop);
    cell->addChild(bar);
    return cell;
}

void PropLayer::keepOffsetAndAsk() {
    // The offset is read before asking, because the reply will remove this table.
    if (m_table) m_savedOffset = m_table->getContentOffset().y;
    sendPropsListMsg(nullptr);
}

void PropLayer::getUsePropMsg(InputMessage* msg) {
    const Json::Value& m = jsonObject(msg->value, "m");
    // A "message" member means the use was answered with a text, so it is shown and the list
    // refreshed. Without one the reply carries the cost, name and id for the dialog that offers
    // the key.
    if (m.isMember("message")) {
        SocketDataAndLoad::popMessage(jsonString(m, "message"), 10);
        keepOffsetAndAsk();
        return;
    }
    UsePropDialog* dialog = UsePropDialog::create();
    if (!dialog) return;
    dialog->showInfo(jsonInt(m, "cost"), jsonString(m, "name").c_str(), jsonInt(m, "propId"));
    addToScene(dialog);
}

void PropLayer::getBuyKeysMsg(InputMessage* msg) {
    const int status = jsonInt(msg->value, {"m", "status"});
    // The key is there now: open the chest again.
    if (status == PurchaseReply::kBought) GameCommand::send(kUseMsg, {GameCommand::unsignedArg(m_propId)});
    else PurchaseReply::showRefusal(status, PurchaseReply::PromptPlace::Hub);
}

void PropLayer::getUseAddPropMsg(InputMessage* msg) {
    // The strict read turns a missing or mistyped status into -1, which falls to the default.
    // Reading it as 0 instead would open the confirmation by mistake.
    const Json::Value& m = jsonObject(msg->value, "m");
    // A missing or mistyped status is neither answer.
    switch (jsonStrictInt(m, "status", -1)) {
    case 1: {
        // "你使用了%s，战斗时增加了%d点%s，有效时间%d分钟。", built whole so a long name is not cut.
        const std::string text = "你使用了" + jsonString(m, "name") + "，战斗时增加了" + std::to_string(jsonInt(m, "value")) +
                                 "点" + jsonString(m, "text") + "，有效时间" + std::to_string(jsonInt(m, "minute")) +
                                 "分钟。";
        SocketDataAndLoad::popMessage(text, 10);
        keepOffsetAndAsk();
        break;
    }
    case 0:
        // The list is left alone here, since the player has yet to confirm. The dialog gets
        // m_propId to know which prop is meant.
        if (TwiceEnsureDialog* dialog = TwiceEnsureDialog::create()) {
            dialog->showInfo(jsonString(m, "message").c_str(), m_propId);
            addToScene(dialog);
        }
        break;
    default:
        break;
    }
}
