/*
 * Asks the server for one page of a mail box and rebuilds the list from each reply. showMailList
 * sends the request; the reply comes back through the message routes to getMailListMsg, which
 * refills the records and creates a new table that draws its rows from them. The row boxes and the
 * select-all box both change m_selection, and the delete button sends the ids held there. A
 * successful delete asks for page 1 again, and that reply clears the selection. Replies are routed
 * here only between onEnter and onExit.
 */
#include "social/MailListLayer.h"

#include "base/JsonRead.h"
#include "engine/base/Values.h"
#include "engine/director/Director.h"
#include "engine/labels/LabelTTF.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/views/TableView.h"
#include "engine/views/TableViewCell.h"
#include "social/MailLayer.h"
#include "social/MailListBar.h"
#include "socket/GameCommand.h"
#include "socket/InputMessage.h"
#include "socket/MessageRoutes.h"
#include "socket/SocketDataAndLoad.h"
#include "ui/BaseButton.h"
#include "ui/ListFill.h"
#include "ui/MultipleButton.h"
#include "ui/ScreenParts.h"
#include "ui/ScrollTouch.h"
#include "ui/VariableLabelTTF.h"

namespace {

// mailRecord copies the first group as strings and the second as integers turned into text.
// MailListBar looks up its title, sender, time, id and read state under these same names.
const char* const kTextKeys[] = {"title", "fromname", "time", "content"};
const char* const kNumberKeys[] = {"id", "type", "read"};

// A number written "%d", or "" for a value that is none.
std::string numberText(const Json::Value& v) {
    // A string counts as a number only if its content parses as one: the string "17" gives "17",
    // while "abc" and the empty string give "".
    if (v.isIntegral() || v.isDouble()) return std::to_string(jsonToInt(v));
    if (v.isString()) {
        const std::string s = v.asString();
        Json::Value parsed;
        if (!s.empty() && jsonParse(s, parsed) && parsed.isNumeric()) return std::to_string(jsonToInt(parsed));
    }
    return std::string();
}

} // namespace

MailListLayer* MailListLayer::create() {
    auto* layer = new MailListLayer();
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

MailListLayer::~MailListLayer() {
    // The table points back at this layer as data source and delegate. As a child it is still
    // there while this body runs, so the pointers are cut before the layer is gone.
    if (m_list) {
        m_list->setDataSource(nullptr);
        m_list->setDelegate(nullptr);
    }
}

bool MailListLayer::init() {
    if (!engine::Layer::init()) return false;
    m_records = engine::Array::create();
    m_win = engine::Director::getInstance()->getWinSize();
    const float w = m_win.width;
    const float h = m_win.height;
    struct Header {
        const char* text;
        float dx;
    };
    for (const Header& header : {Header{"标题", -90}, Header{"发件人", 20}, Header{"时间", 110}}) {
        ScreenParts::label(this, ScreenParts::tr(header.text), 15, engine::Point(w / 2 + header.dx, h / 2 + 140));
    }
    // Has to follow the assignment of m_win, from which the box takes its position.
    rebuildSelectAll();
    struct Button {
        const char* text;
        int id;
        float dx;
    };
    for (const Button& b : {Button{"删除", kDelete, -80}, Button{"上一页", kPrevious, 65}, Button{"下一页", kNext, 121}}) {
        BaseButton* button =
            MailLayer::smallButton(b.text, 13, b.id, this, event_selector(MailListLayer::pressPageDelBtn));
        if (!button) continue;
        button->setPosition(w / 2 + b.dx, h / 2 - 145);
        addChild(button, 1);
    }
    return true;
}

const MessageRoutes& MailListLayer::routes() {
    // Built on first use and shared by all instances; the instance is passed in on enter and
    // leave.
    static const MessageRoutes r{{{kMsgList, msg_selector(MailListLayer::getMailListMsg)},
                                  {kMsgDelete, msg_selector(MailListLayer::getDeleteSelectedMailMsg)}}};
    return r;
}

void MailListLayer::onEnter() {
    engine::Layer::onEnter();
    routes().enter(this);
}

void MailListLayer::onExit() {
    routes().leave(this);
    engine::Layer::onExit();
}

// Every tab other than the players' one maps to "3".
const char* MailListLayer::boxOf(int tab) { return tab == MailLayer::kPlayerTab ? "2" : "3"; }

// Rounds up, so a partly filled last page counts: 21 mails at 10 per page give 2 + 1 = 3, and 20
// give 2.
int MailListLayer::pageCount(int rows) {
    if (rows <= 0) return 0;
    return rows / kPerPage + (rows % kPerPage != 0 ? 1 : 0);
}

// Only sends the request, so the old rows stay on view until the reply arrives. The tab is
// remembered because paging and the refresh after a delete ask for the same box again. The
// notification carries the tab number as text.
void MailListLayer::showMailList(int tab, int page) {
    GameCommand::send(kMsgList, {boxOf(tab), std::to_string(page), std::to_string(kPerPage)});
    m_currentTab = tab;
    engine::NotificationCenter::getInstance()->postNotification(kTabPlusMsg,
                                                                engine::String::create(std::to_string(tab)));
}

engine::Dictionary* MailListLayer::mailRecord(const Json::Value& mail, int page) {
    engine::Dictionary* record = engine::Dictionary::create();
    for (const char* key : kNumberKeys) record->setObject(engine::String::create(std::to_string(jsonInt(mail, key))), key);
    for (const char* key : kTextKeys) record->setObject(engine::String::create(jsonString(mail, key)), key);
    // Handled apart from the other keys because it may come as a number or as a string holding
    // one.
    record->setObject(engine::String::create(numberText(jsonAt(mail, {"createTime"}))), "createTime");
    record->setObject(engine::String::create(std::to_string(page)), "currentPage");
    return record;
}

void MailListLayer::getMailListMsg(InputMessage* msg) {
    if (!msg) return;
    const Json::Value& m = jsonObject(msg->value, "m");
    // The page number in the reply replaces the one pressPageDelBtn set in advance, so the counter
    // shows the page the server delivered.
    m_currentPage = jsonInt(m, "currentpage");
    m_totalPages = pageCount(jsonInt(m, "rowscount"));
    m_selection.clear();
    m_pageIds.clear();
    // The old table goes before the records are emptied, because its callbacks read m_records and
    // m_rowCount through this layer.
    if (m_list) {
        m_list->setDataSource(nullptr);
        m_list->setDelegate(nullptr);
        m_list->removeFromParent();
        m_list = nullptr;
    }
    m_records->removeAllObjects();
    for (const Json::Value& mail : jsonArray(m, "mail")) {
        m_pageIds.push_back(jsonInt(mail, "id"));
        m_records->addObject(mailRecord(mail, m_currentPage));
    }
    // The table callbacks work from this count, so it must match m_records before reloadData runs
    // below.
    m_rowCount = static_cast<int>(m_records->count());
    // The selection was emptied above, so a select-all box left ticked from the previous page
    // would no longer be true.
    rebuildSelectAll();
    rebuildPageCounter();

    m_list = engine::TableView::create(this, m_listSize);
    if (!m_list) return;
    m_list->setDirection(engine::ScrollViewDirection::Vertical);
    m_list->setDelegate(this);
    m_list->setPosition(m_win.width / 2 - 155.375f, m_win.height / 2 - 125);
    ScrollTouch::registerInside(m_list, MailListBar::kTouchPriority);
    addChild(m_list);
    m_list->reloadData();
}

// Replaces the box with a new one instead of changing its state. If creation fails, m_selectAll
// stays null and the next call simply tries again.
void MailListLayer::rebuildSelectAll() {
    if (m_selectAll) m_selectAll->removeFromParent();
    m_selectAll = MultipleButton::create("0008_0002.png", true);
    if (!m_selectAll) return;
    m_selectAll->setTopImgName("0008_0037.png", true);
    m_selectAll->setTouchEvent(this, event_selector(MailListLayer::pressedMultipleBtn));
    m_selectAll->setPosition(m_win.width / 2 - 130, m_win.height / 2 - 145);
    addChild(m_selectAll, 1);
}

void MailListLayer::rebuildPageCounter() {
    if (m_pageCounter) m_pageCounter->removeFromParent();
    m_pageCounter = VariableLabelTTF::create();
    if (!m_pageCounter) return;
    m_pageCounter->addTTF(std::to_string(m_currentPage), "Thonburi", 15);
    m_pageCounter->addTTF("/", "Thonburi", 15);
    m_pageCounter->addTTF(std::to_string(m_totalPages), "Thonburi", 15);
    // The width is known only after the three parts are added. It is taken off a fixed x, so a
    // longer counter starts further left: 40 wide starts 10 left of the centre, 60 wide 30 left.
    m_pageCounter->setPosition(m_win.width / 2 + 30 - m_pageCounter->getTotalWidth(), m_win.height / 2 - 152);
    addChild(m_pageCounter, 1);
}

// ---- the list ---------------------------------------------------------------------------------

engine::Size MailListLayer::cellSizeForTable(engine::TableView*) { return engine::Size(m_win.width, kRowHeight); }

int MailListLayer::numberOfCellsInTableView(engine::TableView*) { return ListFill::cellCount(m_rowCount, kMinCells); }

engine::TableViewCell* MailListLayer::tableCellAtIndex(engine::TableView* table, int idx) {
    engine::TableViewCell* cell = ScreenParts::emptyCell(table);
    // The table can have more cells than there are mails. A negative record index marks such a
    // filler cell, which is returned empty.
    const int record = ListFill::recordFor(idx, numberOfCellsInTableView(table), m_rowCount);
    auto* data = record >= 0 ? m_records->objectAt<engine::Dictionary>(static_cast<std::size_t>(record)) : nullptr;
    if (!data) return cell;
    MailListBar* row = MailListBar::create();
    if (!row) return cell;
    row->setAnchorPoint(engine::Point(0, 0));
    row->setPosition(0, 0);
    // The row gets the selection as it is now, so mails ticked before they scrolled out of view
    // are ticked again when their rows return.
    row->addBarInfo(data, m_selection, this, event_selector(MailListLayer::pressedBarMultipleBtn));
    cell->addChild(row);
    return cell;
}

// ---- ticking and the bottom row ------------------------------------------------------------------

void MailListLayer::pressedBarMultipleBtn(engine::Ref* sender, unsigned int) {
    auto* box = dynamic_cast<MultipleButton*>(sender);
    if (!box) return;
    // The select-all box is renewed after each single change, even when the user has ticked the
    // last open row by hand; it reflects only its own press.
    MultipleButton::updateTicked(m_selection, box);
    rebuildSelectAll();
}

void MailListLayer::pressedMultipleBtn(engine::Ref* sender, unsigned int) {
    auto* box = dynamic_cast<MultipleButton*>(sender);
    m_selection.clear();
    const bool ticked = box && box->getBtnStatus();
    // Takes the ids of the whole page, including mails whose rows are not built at the moment. The
    // notification tells existing check boxes the new state, "1" or "0"; rows built later read it
    // from m_selection.
    if (ticked) m_selection = m_pageIds;
    engine::NotificationCenter::getInstance()->postNotification(MultipleButton::kPushMsg,
                                                                engine::String::create(ticked ? "1" : "0"));
}

void MailListLayer::pressPageDelBtn(engine::Ref* sender, unsigned int) {
    auto* button = dynamic_cast<BaseButton*>(sender);
    if (!button) return;
    switch (button->getID()) {
    case kPrevious:
        // The page number moves before the reply comes, so a quick second press asks for the page
        // after next. On page 1 this button does nothing, and the next button stops at the last
        // page. Before the first reply both numbers are 0, so neither button sends anything.
        if (m_currentPage < 2) return;
        showMailList(m_currentTab, --m_currentPage);
        break;
    case kNext:
        if (m_currentPage >= m_totalPages) return;
        showMailList(m_currentTab, ++m_currentPage);
        break;
    case kDelete: {
        if (m_selection.empty()) return;
        std::string ids;
        // Joins the ids with commas and no trailing one: 4, 9 and 12 become "4,9,12". The comma is
        // added only once the text is no longer empty.
        for (int id : m_selection) ids += (ids.empty() ? "" : ",") + std::to_string(id);
        GameCommand::send(kMsgDelete, {ids});
        break;
    }
    default:
        break;
    }
}

void MailListLayer::getDeleteSelectedMailMsg(InputMessage* msg) {
    if (!msg) return;
    if (jsonInt(msg->value, {"m", "status"}) == 1) {
        // Goes back to page 1 because the current page may be gone: with 21 mails, deleting the
        // only one on page 3 leaves 20, which is two pages. Sending directly instead of through
        // showMailList avoids posting the tab notification again.
        GameCommand::send(kMsgList, {boxOf(m_currentTab), "1", std::to_string(kPerPage)});
        SocketDataAndLoad::popMessage(ScreenParts::tr("删除邮件成功"), 10);
    } else {
        // Any status other than 1 ends here; the list and the ticks stay as they are, so the user
        // can press delete again.
        SocketDataAndLoad::popMessage(ScreenParts::tr("删除邮件失败"), 10);
    }
}
