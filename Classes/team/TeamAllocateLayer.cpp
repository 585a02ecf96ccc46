/*
 * Runs a dialog in which one team member is picked to get a place. showInfo sends the request; the
 * reply fills m_data, rebuilds the texts and makes a new table, which calls back for its cells and
 * reads m_data and m_memberCount. Rows report the picked radio button by notification, and
 * m_choice holds that report until the confirm button posts it on. Replies and notifications both
 * come in through the routes, entered in onEnter and left in onExit.
 */
#include "team/TeamAllocateLayer.h"

#include <algorithm>

#include "base/JsonRead.h"
#include "base/RecordDict.h"
#include "engine/director/Director.h"
#include "engine/labels/LabelTTF.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/views/TableView.h"
#include "engine/views/TableViewCell.h"
#include "socket/GameCommand.h"
#include "socket/InputMessage.h"
#include "socket/MessageRoutes.h"
#include "socket/SocketDataAndLoad.h"
#include "team/TeamAllocateBar.h"
#include "team/TeamNotices.h"
#include "ui/ListFill.h"
#include "ui/ScreenParts.h"
#include "ui/ScrollTouch.h"
#include "ui/VariableLabelTTF.h"

using engine::Point;

namespace {
const engine::Color3B kNoteColor(225, 215, 0);

void addCount(engine::Node* parent, const std::string& caption, const std::string& value, const Point& at) {
    VariableLabelTTF* row = VariableLabelTTF::create();
    if (!row) return;
    row->addTTF(caption, ScreenParts::kFont, 12, kNoteColor);
    row->addTTF(value, ScreenParts::kFont, 14, engine::colors::green);
    row->setPosition(at);
    parent->addChild(row);
}
} // namespace

// Two-phase creation: a layer whose init fails is deleted and null is returned; otherwise the
// caller must add or retain it before the autorelease pool drains.
TeamAllocateLayer* TeamAllocateLayer::create() {
    auto* layer = new TeamAllocateLayer();
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

// The table has this layer as data source and delegate, and as a child it is released by the base
// destructors after this body, so the tie is cut here first.
TeamAllocateLayer::~TeamAllocateLayer() { ScreenParts::detachTable(m_table); }

// The caller must store the result: it is the new frame, or the old one, still in place, when the
// image can't be loaded. The old frame is removed only after the new one exists.
engine::Scale9Sprite* TeamAllocateLayer::dialogFrame(engine::Node* dialog, engine::Scale9Sprite* old,
                                                     BaseButton* close, const char* image, float topInset) {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    engine::Scale9Sprite* frame = engine::Scale9Sprite::create(image);
    if (!frame) return old;
    if (old) old->removeFromParentAndCleanup(true);
    frame->setPosition(win.width / 2, win.height / 2);
    dialog->addChild(frame, 0);
    if (close) {
        const engine::Size fs = frame->getContentSize();
        const engine::Size cs = close->getContentSize();
        // Offsets run from the window centre, where the frame sits. With a window 480 wide, a
        // frame of 300 and a button of 40, x is 240 + 150 - 3 - 20 = 367, which leaves 3 points
        // between the button and the frame's right edge.
        close->setPosition(win.width / 2 + fs.width / 2 - 3 - cs.width / 2,
                           win.height / 2 + fs.height / 2 - topInset - cs.height / 2);
        // The first two values move the hit box's lower left corner, the last two add to its size.
        // A button 40 wide gets a box from -20 to 80, so 100 wide.
        close->expansionTouchRect(-cs.width / 2, -cs.height / 2, 1.5f * cs.width, 1.5f * cs.height);
        // The new frame was added at order 0 after the button; order 1 keeps the button drawn
        // above it.
        dialog->reorderChild(close, 1);
    }
    return frame;
}

// The base init has to run first, since the frame and the close button handed to dialogFrame come
// from the base. m_data is made here because members() and the reply handler use it unchecked.
bool TeamAllocateLayer::init() {
    if (!BaseDialogLayer::init()) return false;
    m_data = engine::Dictionary::create();
    m_frame = dialogFrame(this, m_frame, m_closeBtn, "MainView/0025_0018.png", 5);
    return true;
}

// One table serves all instances, built on first use. The two closing notifications share a
// handler, and close() copes with getting both.
const MessageRoutes& TeamAllocateLayer::routes() {
    static const MessageRoutes r{{{kMsgList, msg_selector(TeamAllocateLayer::getTeamAllocateListMsg)}},
                                 {{TeamNotices::kAllocateChoice, callfuncO_selector(TeamAllocateLayer::waitChoiceMsg)},
                                  {TeamNotices::kLineUp, callfuncO_selector(TeamAllocateLayer::waitLineUpMsg)},
                                  {TeamNotices::kAllocateRemove, callfuncO_selector(TeamAllocateLayer::waitCloseMsg)},
                                  {TeamNotices::kBackToBossList, callfuncO_selector(TeamAllocateLayer::waitCloseMsg)}}};
    return r;
}

void TeamAllocateLayer::onEnter() {
    BaseDialogLayer::onEnter();
    routes().enter(this);
}

void TeamAllocateLayer::onExit() {
    routes().leave(this);
    BaseDialogLayer::onExit();
}

// The id is kept because tableCellAtIndex hands it to each row later; it is not read back from the
// reply.
void TeamAllocateLayer::showInfo(const std::string& teamId, int index) {
    m_teamId = engine::String::create(teamId);
    GameCommand::send(kMsgList, {teamId, std::to_string(index)});
}

engine::Dictionary* TeamAllocateLayer::memberRecord(const Json::Value& member) {
    engine::Dictionary* record = RecordDict::build(
        member, {{"count", RecordDict::Int, nullptr},      {"playerId", RecordDict::Int, nullptr},
                 {"playerLevel", RecordDict::Int, nullptr}, {"playerName", RecordDict::Text, nullptr}});
    engine::Array* generals = engine::Array::create();
    for (const Json::Value& g : jsonArray(member, "zhenrong")) {
        generals->addObject(RecordDict::build(g, {{"level", RecordDict::Int, nullptr},
                                                  {"name", RecordDict::Text, nullptr},
                                                  {"pic", RecordDict::Text, nullptr},
                                                  {"quality", RecordDict::Int, nullptr}}));
    }
    // Set even when the member has no generals, so readers of the record find an empty array and
    // not a missing key.
    record->setObject(generals, "zhenrong");
    return record;
}

engine::Array* TeamAllocateLayer::members() const { return m_data->objectFor<engine::Array>("data"); }

void TeamAllocateLayer::getTeamAllocateListMsg(InputMessage* msg) {
    if (!msg) return;
    const Json::Value& m = jsonObject(msg->value, "m");
    m_data->removeAllObjects();
    // Without members there is nothing to choose: the frame and its close button only.
    if (!jsonAt(m, {"data"}).isArray()) return;
    RecordDict::fill(m_data, m, {{"playerCount", RecordDict::Int, nullptr},
                                 {"generalCount", RecordDict::Int, nullptr},
                                 {"index", RecordDict::Int, nullptr}});
    engine::Array* list = engine::Array::create();
    for (const Json::Value& member : jsonArray(m, "data")) list->addObject(memberRecord(member));
    m_data->setObject(list, "data");
    // Must be set before the table is made below, because numberOfCellsInTableView answers from
    // it.
    m_memberCount = static_cast<int>(list->count());

    const Point c(frameX(), frameY());
    const float pw = frameWidth();
    // A later reply replaces the note and the counts.
    if (m_texts) m_texts->removeFromParentAndCleanup(true);
    // The note and both counts hang under this one node, so a single removal clears them all on
    // the next reply.
    m_texts = engine::Node::create();
    addChild(m_texts, 1);
    if (engine::LabelTTF* note = engine::LabelTTF::create(
            ScreenParts::tr("        每名玩家最多可上阵4名武将，当组队人数不足时，可自行进行分配！"),
            ScreenParts::kFont, 12, engine::Size(pw * 0.85f, 0), engine::TextHAlignment::Left)) {
        note->setColor(kNoteColor);
        note->setPosition(c + Point(0, 80));
        m_texts->addChild(note);
    }
    addCount(m_texts, ScreenParts::tr("当前队伍人数:"), RecordDict::text(m_data, "playerCount"), c + Point(-100, 40));
    addCount(m_texts, ScreenParts::tr("上阵武将:"), RecordDict::text(m_data, "generalCount"), c + Point(20, 40));
    // The button doesn't depend on the reply, so it is made once and survives later ones, unlike
    // the texts and the table.
    if (!m_confirm) {
        m_confirm = ScreenParts::button(this, "0008_0060.png", "0008_0061.png", c + Point(0, -105), this,
                                        event_selector(TeamAllocateLayer::pressBtn), kConfirmId, ScreenParts::tr("确定"),
                                        12, 1);
        if (m_confirm) m_confirm->setTouchPriority(kTouchPriority);
    }

    ScreenParts::removeTable(m_table);
    const engine::Size size(pw, 120);
    // The table is as wide as the frame but starts 30 points further right; tableCellAtIndex takes
    // the 30 off again. With the centre at 240 and a width of 300 it starts at 120, and a row
    // placed at 150 - 30 = 120 inside it lands on 240. Its height of 120 shows three rows of 40.
    const Point at(c.x - pw / 2 + 30, c.y - 85);
    // The same rectangle as the table's visible area, passed to each row through tableCellAtIndex,
    // so both have to change together.
    m_clipRect = engine::Rect(at.x, at.y, size.width, size.height);
    m_table = ScreenParts::table(this, this, size, at, engine::ScrollViewDirection::Vertical);
    if (m_table) reorderChild(m_table, 1);
    // The table registers when it enters; inside the modal dialog it must come first.
    scheduleOnce(schedule_selector(TeamAllocateLayer::registerListTouch), 0);
}

void TeamAllocateLayer::registerListTouch(float) { ScrollTouch::registerInside(m_table, kTouchPriority); }

engine::Size TeamAllocateLayer::cellSizeForTable(engine::TableView*) { return engine::Size(frameWidth(), kRowHeight); }

int TeamAllocateLayer::numberOfCellsInTableView(engine::TableView*) {
    return ListFill::cellCount(m_memberCount, kMinRows);
}

engine::TableViewCell* TeamAllocateLayer::tableCellAtIndex(engine::TableView* table, int idx) {
    engine::TableViewCell* cell = ScreenParts::emptyCell(table);
    // The cell index is not the record index: there can be more cells than members. A negative
    // record marks a cell that stays empty.
    const int record = ListFill::recordFor(idx, numberOfCellsInTableView(table), m_memberCount);
    engine::Array* list = members();
    auto* member = list && record >= 0 ? list->objectAt<engine::Dictionary>(static_cast<std::size_t>(record)) : nullptr;
    if (!member) return cell;
    if (TeamAllocateBar* row = TeamAllocateBar::create()) {
        row->showInfo(member, RecordDict::number(m_data, "index"), m_teamId ? m_teamId->getString() : "", m_clipRect);
        row->setPosition(frameWidth() / 2 - 30, kRowHeight / 2);
        cell->addChild(row);
    }
    return cell;
}

// Takes over the first three entries (team id, player id, index) into an array of its own, so
// later changes to the posted array don't reach the choice. A shorter or different object is
// ignored and the previous choice stays; a later valid one replaces it.
void TeamAllocateLayer::waitChoiceMsg(engine::Ref* args) {
    auto* given = dynamic_cast<engine::Array*>(args);
    if (!given || given->count() < 3) return;
    engine::Array* copy = engine::Array::create();
    for (std::size_t i = 0; i < 3; ++i) copy->addObject(given->objectAtIndex(i));
    m_choice = copy;
}

void TeamAllocateLayer::pressBtn(engine::Ref* sender, unsigned int) {
    auto* button = dynamic_cast<BaseButton*>(sender);
    if (!button || button->getID() != kConfirmId) return;
    if (!m_choice) {
        SocketDataAndLoad::popMessage(ScreenParts::tr("请选择要分配的玩家"), 10);
        return;
    }
    // close() can release this layer and m_choice with it, so a local reference keeps the array
    // alive for the post. After close() no member may be touched.
    engine::RefPtr<engine::Array> choice = m_choice.get();
    close();
    engine::NotificationCenter::getInstance()->postNotification(TeamNotices::kAllocate, choice.get());
}

// Shows the dialog again on "1" and hides it on any other text.
void TeamAllocateLayer::waitLineUpMsg(engine::Ref* value) { setVisible(TeamNotices::text(value) == "1"); }

void TeamAllocateLayer::waitCloseMsg(engine::Ref*) { close(); }

// The confirm button and two notifications lead here, so the flag lets the removal run once.
void TeamAllocateLayer::close() {
    if (m_closed) return;
    m_closed = true;
    ScreenParts::removeHeld(this);
}
