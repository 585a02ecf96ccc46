/*
 * Shows one status of tickets in a table and lets the player tick, delete or open them. Data moves
 * in a loop: a request is sent, its reply fills m_tickets, and showList rebuilds the table and the
 * id lists from that; a delete ends by starting the loop again. m_ticked holds the selection
 * independently of the row widgets, which are built and dropped as the table scrolls. showMsg must
 * be called after create, as it sets the status filter and sends the first request.
 */
#include "service/ServiceQuestionLayer.h"

#include <algorithm>

#include "base/JsonRead.h"
#include "base/RecordDict.h"
#include "base/TouchPriority.h"
#include "engine/base/Log.h"
#include "engine/base/Values.h"
#include "engine/director/Director.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/views/TableView.h"
#include "engine/views/TableViewCell.h"
#include "service/Service.h"
#include "service/ServiceQuestionListBar.h"
#include "service/ServiceReadQuetionLayer.h"
#include "service/ServiceSubmitFAQMainLayer.h"
#include "socket/MessageRoutes.h"
#include "ui/MultipleButton.h"

namespace {

// "<prefix>12,15,\n一共有2个。"
std::string idLine(const char* prefix, const std::vector<int>& ids) {
    // An empty list still gets the closing line, with a count of 0.
    std::string line = prefix;
    for (int id : ids) line += std::to_string(id) + ",";
    return line + "\n一共有" + std::to_string(ids.size()) + "个。";
}

} // namespace

ServiceQuestionLayer* ServiceQuestionLayer::create() {
    auto* page = new ServiceQuestionLayer();
    if (!page->init()) {
        delete page;
        return nullptr;
    }
    page->autorelease();
    return page;
}

ServiceQuestionLayer::~ServiceQuestionLayer() {
    // The table holds plain pointers to this page, so they are cut in case something else keeps
    // the table alive longer. The release below balances the retain in init.
    if (m_table) {
        m_table->setDataSource(nullptr);
        m_table->setDelegate(nullptr);
    }
    engine::safeRelease(m_tickets);
}

bool ServiceQuestionLayer::init() {
    if (!engine::Layer::init()) return false;
    m_winSize = engine::Director::getInstance()->getWinSize();
    m_tickets = engine::Array::create();
    // create returns an autoreleased array; without the retain it would be gone after the frame.
    m_tickets->retain();
    return true;
}

const MessageRoutes& ServiceQuestionLayer::routes() {
    static const MessageRoutes r{{},
                                 {{ServiceSubmitFAQMainLayer::kRefreshMsg, callfuncO_selector(ServiceQuestionLayer::refleshServeiceQuestionOrderListData)}}};
    return r;
}

void ServiceQuestionLayer::onEnter() {
    // Routes are entered and left with the scene, so a refresh notification only reaches a page
    // that is on it.
    routes().enter(this);
    engine::Layer::onEnter();
}

void ServiceQuestionLayer::onExit() {
    routes().leave(this);
    engine::Layer::onExit();
}

void ServiceQuestionLayer::showMsg(_ServiceQuestionType type) {
    // Stored before the request goes out, because the request's status field is read from m_type.
    // Rows and the detail page use the same value later.
    m_type = type;
    refleshServeiceQuestionOrderListData();
    const float cx = m_winSize.width / 2, cy = m_winSize.height / 2;
    replaceSelectAll();
    Service::addLabel(this, Service::text("全选"), 13, engine::Point(0.5f, 0.5f), engine::Point(cx - 100, cy - 150));
    Service::addButton(this, "0008_0060.png", "0008_0061.png", "删除", 13, kDeleteId, engine::Point(cx - 30, cy - 150),
                       this, event_selector(ServiceQuestionLayer::pressedBtn));
}

// A new box is how the tick is reset: showList calls this for a new list, and pressBarMutableBtn
// when a single row changes. If creation fails, m_selectAll stays null and the page goes on
// without the box.
void ServiceQuestionLayer::replaceSelectAll() {
    if (m_selectAll) {
        removeChild(m_selectAll, true);
        m_selectAll = nullptr;
    }
    m_selectAll = MultipleButton::create("0008_0002.png", true);
    if (!m_selectAll) return;
    m_selectAll->setID(kSelectAllId);
    m_selectAll->setTopImgName("0008_0037.png", true);
    m_selectAll->setTouchEvent(this, event_selector(ServiceQuestionLayer::pressedBtn));
    m_selectAll->setPosition(m_winSize.width / 2 - 130, m_winSize.height / 2 - 150);
    addChild(m_selectAll);
}

// Only page 1 is requested, with a page size of 999; no further pages are fetched. The
// notification argument is not used.
void ServiceQuestionLayer::refleshServeiceQuestionOrderListData(engine::Ref*) {
    Service::RegisterHttpMsg(this, httpresponse_selector(ServiceQuestionLayer::getServeiceQuestionOrderListData),
                             Service::siteAddress("question/orderList?"),
                             Service::form({{"status", std::to_string(m_type)}, {"page", "1"}, {"pageSize", "999"}}));
}

void ServiceQuestionLayer::getServeiceQuestionOrderListData(engine::HttpClient*, engine::HttpResponse* response) {
    static const char* const kFailed = "网络延迟，获取数据失败";
    Json::Value reply;
    const Service::Reply kind = Service::readReply(this, response, reply);
    // This return comes before any member is touched.
    if (kind == Service::Reply::PageGone) return;
    const Json::Value& list = jsonAt(reply, {"m", "list"});
    // An Ok reply without a list array counts as a failure too. The list already on screen and its
    // ticks then stay as they were.
    if (kind != Service::Reply::Ok || !list.isArray()) {
        Service::toast(kind == Service::Reply::Unusable ? Service::text(kFailed) : Service::failureText(reply, kFailed));
        return;
    }
    // Emptied only now that the reply has proved usable, then filled in the server's order.
    m_tickets->removeAllObjects();
    for (const Json::Value& t : list) {
        m_tickets->addObject(RecordDict::build(t, {{"title", RecordDict::Text, nullptr},
                                                   {"update_time", RecordDict::Text, nullptr},
                                                   {"id", RecordDict::Text, nullptr},
                                                   {"ev", RecordDict::Text, nullptr},
                                                   {"status", RecordDict::Text, nullptr}}));
    }
    showList();
}

void ServiceQuestionLayer::removeTable() {
    if (!m_table) return;
    // The table's pointers back to this page are cut before removal, as in the destructor, so a
    // table that outlives the removal makes no more calls here.
    m_table->setDataSource(nullptr);
    m_table->setDelegate(nullptr);
    removeChild(m_table, true);
    m_table = nullptr;
}

// Ticks do not survive a rebuild: both id lists start empty and the select-all box is replaced, so
// no id from the previous list can stay selected. An empty result leaves no table at all, not
// seven blank rows.
void ServiceQuestionLayer::showList() {
    m_ticked.clear();
    m_allIds.clear();
    replaceSelectAll();
    removeTable();
    // Set before the table is created, because the data source methods work out the rows from it.
    m_count = static_cast<int>(m_tickets->count());
    if (m_count == 0) return;
    // The ids keep the order of the tickets. They serve select-all and are the list a delete is
    // checked against.
    for (engine::Ref* r : *m_tickets) m_allIds.push_back(RecordDict::number(static_cast<engine::Dictionary*>(r), "id"));

    m_table = engine::TableView::create(this, engine::Size(kTableWidth, kTableHeight));
    if (!m_table) return;
    m_table->setDirection(engine::ScrollViewDirection::Vertical);
    m_table->setDelegate(this);
    m_table->setTouchMode(engine::TouchMode::OneByOne);
    m_table->setSwallowsTouches(false);
    m_table->setTouchPriority(TouchPriority::kScreen);
    m_table->setPosition(18, m_winSize.height / 2 - 125);
    addChild(m_table);
    m_table->reloadData();
}

engine::Size ServiceQuestionLayer::cellSizeForTable(engine::TableView*) {
    return engine::Size(kTableWidth, kRowHeight);
}

// 3 tickets give 7 rows, 10 tickets give 10. tableCellAtIndex must use the same figure, or tickets
// would land on the wrong rows.
int ServiceQuestionLayer::numberOfCellsInTableView(engine::TableView*) { return std::max(m_count, kMinRows); }

engine::TableViewCell* ServiceQuestionLayer::tableCellAtIndex(engine::TableView* table, int idx) {
    engine::TableViewCell* cell = table->dequeueCell();
    if (!cell) cell = engine::TableViewCell::create();
    if (!cell) return nullptr;
    // A reused cell still carries the bar of its former row.
    cell->removeAllChildrenWithCleanup(true);
    // Row 0 is the bottom one; the first ticket is the top row and the rows
    // under the last ticket stay empty.
    const int rows = std::max(m_count, kMinRows);
    // With 3 tickets in 7 rows, idx 6 shows ticket 0 and idx 4 shows ticket 2, while idx 3 gives
    // 3, which is past the end, and returns an empty cell.
    const int ticket = rows - 1 - idx;
    if (ticket < 0 || ticket >= m_count) return cell;
    ServiceQuestionListBar* bar = ServiceQuestionListBar::create();
    if (!bar) return cell;
    bar->setAnchorPoint(engine::Point(0, 0));
    bar->setPosition(0, 0);
    bar->setTouchEventBar(this, event_selector(ServiceQuestionLayer::pressBarBtn));
    bar->setTouchEventBtn(this, event_selector(ServiceQuestionLayer::pressBarMutableBtn));
    // m_ticked is handed over so that a row scrolled back into view can show its tick again.
    bar->showMsg(m_ticked, m_tickets->objectAt<engine::Dictionary>(static_cast<std::size_t>(ticket)), m_type);
    cell->addChild(bar);
    return cell;
}

// The box's id is its ticket's id and its status is already the new one. The search before adding
// keeps an id from being listed twice, which would send it twice in a delete.
void ServiceQuestionLayer::pressBarMutableBtn(engine::Ref* sender, unsigned int) {
    auto* check = dynamic_cast<MultipleButton*>(sender);
    if (!check) return;
    const int id = check->getID();
    if (check->getBtnStatus()) {
        if (std::find(m_ticked.begin(), m_ticked.end(), id) == m_ticked.end()) m_ticked.push_back(id);
    } else {
        m_ticked.erase(std::remove(m_ticked.begin(), m_ticked.end(), id), m_ticked.end());
    }
    engine::log("%s", idLine("当前被选中的按钮为:", m_ticked).c_str());
    // One row changed by hand means select-all no longer describes the selection, so its box goes
    // back to unticked. The other rows keep their ticks.
    replaceSelectAll();
}

// Serves both controls. Delete is recognised by its id first; whatever remains must be a
// MultipleButton, the select-all box.
void ServiceQuestionLayer::pressedBtn(engine::Ref* sender, unsigned int) {
    auto* button = dynamic_cast<BaseButton*>(sender);
    if (!button) return;
    if (button->getID() == kDeleteId) {
        sendServeiceDeleteQuestionData(m_ticked);
        return;
    }
    auto* all = dynamic_cast<MultipleButton*>(sender);
    if (!all) return;
    // Clearing first covers both directions: unticking ends here with no ids, ticking copies the
    // whole list.
    m_ticked.clear();
    const bool ticked = all->getBtnStatus();
    if (ticked) {
        m_ticked = m_allIds;
        engine::log("%s", idLine("被全选的按钮有:", m_ticked).c_str());
    }
    // Sends "1" or "0" to the observers of the check box message. Rows built later take their
    // state from m_ticked instead, so both have to be updated.
    engine::NotificationCenter::getInstance()->postNotification(MultipleButton::kPushMsg,
                                                                engine::String::create(ticked ? "1" : "0"));
}

// Works on its own copy, so the filtering leaves m_ticked alone. With 12 and 15 listed, a request
// for 12 and 99 sends only 12.
void ServiceQuestionLayer::sendServeiceDeleteQuestionData(std::vector<int> ids) {
    // Only tickets of the list the player sees.
    ids.erase(std::remove_if(ids.begin(), ids.end(),
                             [this](int id) { return std::find(m_allIds.begin(), m_allIds.end(), id) == m_allIds.end(); }),
              ids.end());
    if (ids.empty()) return;
    std::string workIds;
    // The comma goes in front of every id but the first: "12,15".
    for (int id : ids) workIds += (workIds.empty() ? "" : ",") + std::to_string(id);
    Service::RegisterHttpMsg(this, httpresponse_selector(ServiceQuestionLayer::getServeiceDeleteQuestionData),
                             Service::siteAddress("question/deleteQuestion?"), Service::form({{"workId", workIds}}));
}

void ServiceQuestionLayer::getServeiceDeleteQuestionData(engine::HttpClient*, engine::HttpResponse* response) {
    static const char* const kFailed = "网络延迟，删除数据失败";
    Json::Value reply;
    const Service::Reply kind = Service::readReply(this, response, reply);
    if (kind == Service::Reply::PageGone) return;
    if (kind == Service::Reply::Unusable) Service::toast(kFailed);
    if (kind == Service::Reply::Refused) Service::toast(Service::failureText(reply, kFailed));
    // Asked for after a failure as well, so the rows follow what the server holds. When the new
    // list arrives, showList also clears the ticks.
    refleshServeiceQuestionOrderListData();
}

void ServiceQuestionLayer::pressBarBtn(engine::Ref* sender, unsigned int) {
    auto* bar = dynamic_cast<ServiceQuestionListBar*>(sender);
    ServiceSubmitFAQMainLayer* stack = ServiceSubmitFAQMainLayer::getInstance();
    if (!bar || !stack) return;
    ServiceReadQuetionLayer* detail = ServiceReadQuetionLayer::create();
    if (!detail) return;
    engine::Dictionary* ticket = engine::Dictionary::create();
    // The detail gets fresh strings in a dictionary of its own, so it does not depend on the row,
    // which a refresh may remove. A missing field becomes an empty string.
    ticket->setObject(engine::String::create(bar->getOrdierID() ? bar->getOrdierID()->getString() : ""), "id");
    ticket->setObject(engine::String::create(bar->getEV() ? bar->getEV()->getString() : ""), "ev");
    ticket->setObject(engine::String::create(bar->getStatus() ? bar->getStatus()->getString() : ""), "status");
    // The list's filter goes along as text: "3" from the answered list, "0" from the unanswered
    // one.
    ticket->setObject(engine::String::createWithFormat("%d", m_type), "type");
    // The detail is given its ticket before it goes on the stack.
    detail->showMsg(ticket);
    stack->waitMsgAddLayer(detail);
    stack->waitMsgHideLayer();
}
