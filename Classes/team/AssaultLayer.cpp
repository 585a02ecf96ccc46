/*
 * Runs the opponent list of the arena. init asks for the list, and the reply rebuilds the two
 * labels, the records and the table from nothing. The table then pulls its cells from m_records
 * through the data source methods, and a filled cell holds an AssaultInfoBar that calls back into
 * barBtnPressed. Replies and notifications reach the layer through the routes between onEnter and
 * onExit; the reload and protection notices just send a further request.
 */
#include "team/AssaultLayer.h"

#include <algorithm>
#include <cstdio>

#include "base/GlobalData.h"
#include "base/JsonRead.h"
#include "engine/director/Director.h"
#include "engine/labels/LabelTTF.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/views/TableView.h"
#include "engine/views/TableViewCell.h"
#include "socket/InputMessage.h"
#include "socket/MessageRoutes.h"
#include "socket/SocketDataAndLoad.h"
#include "team/AssaultInfoBar.h"
#include "team/AssaultProtectDialog.h"
#include "socket/GameCommand.h"
#include "ui/ScreenParts.h"

namespace {

const engine::Color3B kGreen(0, 255, 0);

engine::LabelTTF* addFigure(engine::Node* parent, const char* text, float x, float y) {
    engine::LabelTTF* l = ScreenParts::label(parent, text, 15, engine::Point(x, y), engine::colors::white,
                                             engine::Point(0, 0.5f));
    if (l) l->setColor(kGreen);
    return l;
}

} // namespace

AssaultLayer::~AssaultLayer() = default;

bool AssaultLayer::init() {
    if (!engine::Layer::init()) return false;
    m_winSize = engine::Director::getInstance()->getWinSize();
    // Created before anything else can ask for the count; later replies empty and refill this same
    // array.
    m_records = engine::Array::create();
    m_container = engine::Node::create();
    addChild(m_container);
    GameCommand::send(kListMsg);
    return true;
}

const MessageRoutes& AssaultLayer::routes() {
    // Server replies are matched by message number in the first list, local notifications by name
    // in the second.
    static const MessageRoutes r{{{kListMsg, msg_selector(AssaultLayer::getAssaultListMsg)},
                                  {kProtectMsg, msg_selector(AssaultLayer::getAssaultProtectMsg)}},
                                 {{kReloadNotice, callfuncO_selector(AssaultLayer::waitReloadMsg)},
                                  {kEnergyNotice, callfuncO_selector(AssaultLayer::refleshAssaultMsg)},
                                  {kProtectNotice, callfuncO_selector(AssaultLayer::waitProtectMsg)}}};
    return r;
}

void AssaultLayer::onEnter() {
    engine::Layer::onEnter();
    routes().enter(this);
}

void AssaultLayer::onExit() {
    // Routes are left before the base class exits, mirroring onEnter.
    routes().leave(this);
    engine::Layer::onExit();
}

// ---- the list ---------------------------------------------------------------------------------

void AssaultLayer::setEnergyText() {
    // The energy notice can arrive before the first list reply, when there is no label yet.
    if (!m_energyLabel) return;
    GlobalData* data = GlobalData::Instance();
    char text[64];
    // The values are printed without decimals, so 37 of 50 reads "精力:37/50".
    std::snprintf(text, sizeof text, "精力:%.0f/%.0f", static_cast<double>(data->getenergy()),
                  static_cast<double>(data->getmaxEnergy()));
    m_energyLabel->setString(text);
}

void AssaultLayer::getAssaultListMsg(InputMessage* msg) {
    if (!msg) return;
    const Json::Value& m = jsonObject(msg->value, "m");
    m_records->removeAllObjects();
    // Loops over the addresses of the members, so that each raw pointer is nulled along with the
    // removal of its label.
    for (engine::LabelTTF** label : {&m_energyLabel, &m_scoreLabel}) {
        if (*label) removeChild(*label, true);
        *label = nullptr;
    }
    // This destroys the old table, and m_table is a plain pointer that has to be reset with it.
    m_container->removeAllChildren();
    m_table = nullptr;

    const float w = m_winSize.width, h = m_winSize.height;
    // Created empty and filled by setEnergyText, which also serves later energy notices, so the
    // format exists in one place.
    m_energyLabel = addFigure(this, "", 0.2f * w, h / 2 + 70);
    setEnergyText();
    char score[48];
    std::snprintf(score, sizeof score, "当前积分:%d", jsonInt(m, "score"));
    m_scoreLabel = addFigure(this, score, 0.6f * w, h / 2 + 70);
    m_protectGold = jsonInt(m, "protectGold");

    for (const Json::Value& entry : jsonArray(m, "data")) {
        // Entries that are not objects give a null record and are left out, so they take no row.
        if (engine::Dictionary* record = AssaultInfoBar::recordFrom(entry)) m_records->addObject(record);
    }

    // Comes after the records are filled, because the table gets its cell count and contents from
    // them.
    m_table = ScreenParts::table(m_container, this, engine::Size(kTableWidth, kTableHeight),
                                 engine::Point(w / 2 - 150, h / 2 - 170), engine::ScrollViewDirection::Vertical);
    // While this guide flag is set the list does not take touches, so it cannot be scrolled.
    if (m_table && GlobalData::Instance()->getIsUnForceGuide()) m_table->setTouchEnabled(false);
}

void AssaultLayer::getAssaultProtectMsg(InputMessage* msg) {
    // Only the stored price changes; the list and labels stay as they are until the next list
    // reply.
    if (msg) m_protectGold = jsonInt(msg->value, {"m", "protectGold"});
}

void AssaultLayer::refleshAssaultMsg(engine::Ref*) { setEnergyText(); }

void AssaultLayer::waitReloadMsg(engine::Ref*) { GameCommand::send(kListMsg); }

void AssaultLayer::pressRefleshBtn() { GameCommand::send(kListMsg); }

void AssaultLayer::barBtnPressed(engine::Ref* row) {
    // The bar passes itself as the argument, and a sender of another type is ignored.
    auto* bar = dynamic_cast<AssaultInfoBar*>(row);
    if (!bar) return;
    GameCommand::send(kChallengeMsg, {GameCommand::unsignedArg(bar->getPlayerID())});
}

// ---- protection ---------------------------------------------------------------------------------

void AssaultLayer::pressprotectBtn() {
    // A price below 1 needs no confirmation. Otherwise the dialog shows the price, and the request
    // goes out from waitProtectMsg when kProtectNotice arrives.
    if (m_protectGold < 1) {
        GameCommand::send(kProtectMsg);
        return;
    }
    if (AssaultProtectDialog* dialog = AssaultProtectDialog::create()) {
        dialog->showInfo(m_protectGold);
        addChild(dialog, 10);
    }
}

void AssaultLayer::waitProtectMsg(engine::Ref*) { GameCommand::send(kProtectMsg); }

// ---- table ---------------------------------------------------------------------------------------

engine::Size AssaultLayer::cellSizeForTable(engine::TableView*) { return engine::Size(kTableWidth, kCellHeight); }

int AssaultLayer::numberOfCellsInTableView(engine::TableView*) {
    // Short lists are padded to kMinCells, so that cells without a record fill up the space below
    // the last one.
    return std::max(static_cast<int>(m_records->count()), kMinCells);
}

engine::TableViewCell* AssaultLayer::tableCellAtIndex(engine::TableView* table, int idx) {
    engine::TableViewCell* cell = ScreenParts::emptyCell(table);
    // Bottom-up cells: the first record in the top row, empty cells below the last.
    const int record = numberOfCellsInTableView(table) - 1 - idx;
    // With two records there are four cells: idx 3 shows record 0, idx 2 shows record 1, and idx 1
    // and 0 ask for records 2 and 3, which do not exist and leave the cell empty.
    auto* entry = m_records->objectAt<engine::Dictionary>(static_cast<std::size_t>(record));
    if (record < 0 || !entry) return cell;
    if (AssaultInfoBar* bar = AssaultInfoBar::create()) {
        bar->addAssaultInfo(entry, this, callfuncO_selector(AssaultLayer::barBtnPressed));
        // The bar is raised because its general heads and their names hang below its own picture
        // and would otherwise reach under the cell.
        ScreenParts::place(cell, bar, engine::Point(0, kRowRaise), engine::Point(0, 0));
    }
    return cell;
}
