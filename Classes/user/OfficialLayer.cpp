/*
 * Runs the page of official posts. init draws the headers, two buttons that don't react yet and a
 * counter, then asks for the list; the reply in reLoadTableView brings the buttons to life, stores
 * the officers and builds or reloads the table. The two buttons send their commands, and a
 * successful answer asks for the list again, so changes come back by the same path. A tapped row
 * first stores its officer id here and then calls clickPopUpDialog, which opens the dialog for it.
 */
#include "user/OfficialLayer.h"

#include "MainMenuLayer.h"
#include "base/GlobalData.h"
#include "base/JsonRead.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/labels/LabelTTF.h"
#include "engine/views/TableViewCell.h"
#include "socket/GameCommand.h"
#include "socket/InputMessage.h"
#include "socket/MessageRoutes.h"
#include "socket/SocketDataAndLoad.h"
#include "ui/BaseButton.h"
#include "ui/ScreenParts.h"
#include "user/AppointDialog.h"
#include "user/OfficialItem.h"

using engine::Point;

OfficialLayer* OfficialLayer::create() {
    auto* page = new OfficialLayer();
    if (!page->init()) {
        delete page;
        return nullptr;
    }
    page->autorelease();
    return page;
}

bool OfficialLayer::init() {
    if (!GameLayer::init()) return false;
    const engine::Size w = engine::Director::getInstance()->getWinSize();
    // The table is as wide as the window, while a row is 300 wide. OfficialItem's touch band
    // relies on the height of 250.
    m_listSize = engine::Size(w.width, 250);
    const struct {
        const char* text;
        float x;
    } headers[] = {{"官职战功", w.width / 4 - 35}, {"属性", w.width / 2 - 35}, {"当前所属", 3 * w.width / 4 - 30},
                   {"等级", w.width - 35}};
    for (const auto& h : headers) {
        // The headers' lower edges end up at middle + 130, which is the list's top edge (-120 +
        // 250).
        if (engine::LabelTTF* l = ScreenParts::label(this, ScreenParts::tr(h.text), 15, Point(h.x, 0)))
            l->setPositionY(w.height / 2 + 125 + l->getContentSize().height / 2 + 5);
    }
    // Comes before the caption, which takes its height from the button just placed.
    placeButtons(Point(w.width / 2 - 150, w.height / 2 - 125), false);
    const float y = m_pastAll ? m_pastAll->getPositionY() : w.height / 2 - 125;
    engine::LabelTTF* caption = ScreenParts::label(this, ScreenParts::tr("官职数:"), 14, Point(w.width / 2 + 50, y),
                                                   engine::Color3B(113, 234, 181), Point(0, 0.5f));
    // The text is a placeholder until the first reply; the label starts where the caption ends, or
    // in its place if there is none.
    m_count = ScreenParts::label(this, "  99/99", 14,
                                 Point(w.width / 2 + 50 + (caption ? caption->getContentSize().width : 0), y),
                                 engine::colors::white, Point(0, 0.5f));
    GameCommand::send(kListMsg);
    return true;
}

// First build: `at` is the dismiss button's left-top corner; later builds
// put the new buttons where the old ones stood.
void OfficialLayer::placeButtons(const Point& at, bool working) {
    Point pastAt;
    if (m_pastAll) {
        // Read before the old button is removed, since the new one takes over this position.
        pastAt = m_pastAll->getPosition();
        ScreenParts::removeHeld(m_pastAll);
        m_pastAll = nullptr;
    }
    if (m_auto) {
        ScreenParts::removeHeld(m_auto);
        m_auto = nullptr;
    }
    // Target and callback are given at creation, so a button that starts without them is replaced
    // and not merely switched on.
    m_pastAll = ScreenParts::button(this, "0008_0060.png", "0008_0061.png", Point(), working ? this : nullptr,
                                    working ? event_selector(OfficialLayer::pastAllBtn) : nullptr, 0,
                                    ScreenParts::tr("全部卸任"), 14);
    m_auto = ScreenParts::button(this, "0008_0060.png", "0008_0061.png", Point(), working ? this : nullptr,
                                 working ? event_selector(OfficialLayer::autoAppointBtn) : nullptr, 0,
                                 ScreenParts::tr("自动任命"), 14);
    if (!m_pastAll) return;
    const engine::Size s = m_pastAll->getContentSize();
    // Turns the corner into a centre: a button of 80 by 30 with its corner at (10, 115) is centred
    // at (50, 100).
    if (!working) pastAt = Point(at.x + s.width / 2, at.y - s.height / 2);
    m_pastAll->setPosition(pastAt);
    m_pastAll->setIsTouch(working);
    if (m_auto) {
        // Leaves a gap of 5 between the two: with both 80 wide and the first at x 50, the second
        // is centred at 50 + 40 + 40 + 5 = 135.
        m_auto->setPosition(pastAt.x + s.width / 2 + m_auto->getContentSize().width / 2 + 5, pastAt.y);
        m_auto->setIsTouch(working);
    }
}

const MessageRoutes& OfficialLayer::routes() {
    static const MessageRoutes r{{{kListMsg, msg_selector(OfficialLayer::reLoadTableView)},
                                  {kPastAllMsg, msg_selector(OfficialLayer::getMsgPastAll)},
                                  {kAutoAppointMsg, msg_selector(OfficialLayer::getMsgAutoAppoint)}}};
    return r;
}

// Replies to all three commands are taken between here and onExit, so the two must stay paired.
void OfficialLayer::onEnter() {
    routes().enter(this);
    GameLayer::onEnter();
}

void OfficialLayer::onExit() {
    routes().leave(this);
    GameLayer::onExit();
}

// Handles the first list and every later refresh. A null message is treated as empty data, which
// gives a count of 0/0 and no officers.
void OfficialLayer::reLoadTableView(InputMessage* message) {
    const Json::Value& m = message ? jsonObject(message->value, "m") : Json::Value::nullSingleton();
    // Must run before the check for an empty list below, because it switches both buttons on.
    placeButtons(Point(), true);
    if (m_count) m_count->setString(std::to_string(jsonInt(m, "size")) + "/" + std::to_string(jsonInt(m, "maxSize")));
    const bool present = m.isObject() && m.isMember("officers");
    // Copied into the page, since the table builds cells from it long after the message has been
    // handled.
    m_officers = jsonArray(m, "officers");
    m_officerCount = static_cast<int>(m_officers.size());
    if (m_officerCount == 0) {
        // Without officers there is nothing to dismiss or appoint, so both buttons stop reacting.
        if (m_pastAll) m_pastAll->setIsTouch(false);
        if (m_auto) m_auto->setIsTouch(false);
    }
    const engine::Size w = engine::Director::getInstance()->getWinSize();
    // The table is made once, even for an empty reply, and then kept. Later replies reload it if
    // they have an "officers" member, even an empty one; without it the drawn cells stay as they
    // are.
    if (!m_list) {
        m_list = ScreenParts::table(this, this, m_listSize, Point(w.width / 2 - 150, w.height / 2 - 120),
                                    engine::ScrollViewDirection::Vertical);
    } else if (present) {
        m_list->reloadData();
    }
    // Comes last, so that it also covers a table made just above.
    if (m_list && GlobalData::Instance()->getIsUnForceGuide()) m_list->setTouchEnabled(false);
}

void OfficialLayer::pastAllBtn(engine::Ref*, unsigned int) {
    engine::log("--------------全部卸任-------------");
    GameCommand::send(kPastAllMsg);
}

void OfficialLayer::autoAppointBtn(engine::Ref*, unsigned int) {
    engine::log("--------------自动委任-------------");
    GameCommand::send(kAutoAppointMsg);
}

// A status other than 0 counts as success and fetches the list anew; with 0 or no message the page
// stays as it is.
void OfficialLayer::getMsgPastAll(InputMessage* message) {
    if (message && jsonInt(message->value, {"m", "status"}) != 0) GameCommand::send(kListMsg);
}

void OfficialLayer::getMsgAutoAppoint(InputMessage* message) {
    if (message && jsonInt(message->value, {"m", "status"}) != 0) GameCommand::send(kListMsg);
}

// Reads m_chosen, which the tapped row has set just before. The dialog is handed to the main
// menu's layers and isn't a child of this page.
void OfficialLayer::clickPopUpDialog(engine::Ref*, unsigned int) {
    AppointDialog* dialog = AppointDialog::create(this, m_chosen);
    if (!dialog) return;
    dialog->setTitleName("0003_0100.png");
    MainMenuLayer::addLayer(dialog, false);
}

engine::Size OfficialLayer::cellSizeForTable(engine::TableView*) { return engine::Size(m_listSize.width, kRowHeight); }

// Padded like the leaderboard, so that a short list starts at the top.
int OfficialLayer::numberOfCellsInTableView(engine::TableView*) { return std::max(m_officerCount, kMinRows); }

// Cells count from the bottom and officers from the top, so the order is turned round: in a table
// of 10 full cells, index 9 shows officer 0 and index 0 shows officer 9.
engine::TableViewCell* OfficialLayer::tableCellAtIndex(engine::TableView* table, int idx) {
    engine::TableViewCell* cell = ScreenParts::emptyCell(table);
    const int count = numberOfCellsInTableView(table);
    const int j = count - 1 - idx;
    // The first test skips the padding at the bottom: with two cells more than officers, indexes 0
    // and 1 stay empty. The others keep the array access in range for any index the table may ask
    // for.
    if (idx < count - m_officerCount || j < 0 || j >= static_cast<int>(m_officers.size())) return cell;
    if (OfficialItem* row = OfficialItem::create(this, event_selector(OfficialLayer::clickPopUpDialog))) {
        row->setAnchorPoint(Point(0, 0));
        row->addMsgInThisItem(jsonItem(m_officers, static_cast<Json::ArrayIndex>(j)));
        cell->addChild(row);
    }
    return cell;
}
