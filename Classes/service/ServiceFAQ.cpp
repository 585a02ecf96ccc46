/*
 * Fetches help categories, questions and answers from the site and swaps an accordion and a result
 * table in and out of one content node. Requests leave through Service::RegisterHttpMsg() and
 * return in the get...Data() methods, which answer a failed reply with a toast and keep the
 * current view. showFAQ() and showSearchInfo() both start from clearContent(), so the good reply
 * that arrives last decides what is shown. The accordion's geometry lives in m_openIndex,
 * m_lastExtra and m_contentHeight, which have to stay in step with the bars' own positions.
 */
#include "service/ServiceFAQ.h"

#include <algorithm>

#include "base/JsonRead.h"
#include "base/RecordDict.h"
#include "base/TouchPriority.h"
#include "engine/base/Values.h"
#include "engine/director/Director.h"
#include "engine/labels/LabelTTF.h"
#include "engine/sprites/Scale9Sprite.h"
#include "engine/sprites/Sprite.h"
#include "engine/views/ScrollView.h"
#include "engine/views/TableView.h"
#include "engine/views/TableViewCell.h"
#include "service/Service.h"
#include "service/ServiceFAQListBar.h"
#include "service/ServiceShowFAQInfoDialog.h"
#include "service/ServiceTTFBtn.h"
#include "ui/BaseButton.h"
#include "ui/GameEditBox.h"

namespace {

// Lists inside the screen take touches at the screen's priority without
// swallowing, so the rows in them still see the same touch.
void takeScreenTouches(engine::ScrollView* view) {
    view->setTouchMode(engine::TouchMode::OneByOne);
    view->setSwallowsTouches(false);
    view->setTouchPriority(TouchPriority::kScreen);
}

// The touch limit for result rows. Its 15, -175 and 310 repeat the position and height of the
// lists built in showFAQ() and showSearchInfo(), so they must change together. In a window 480
// high it spans y from 65 to 375.
engine::Rect listRect(const engine::Size& win) { return engine::Rect(15, win.height / 2 - 175, win.width, 310); }

} // namespace

ServiceFAQ* ServiceFAQ::create() {
    auto* page = new ServiceFAQ();
    if (!page->init()) {
        delete page;
        return nullptr;
    }
    page->autorelease();
    return page;
}

ServiceFAQ::~ServiceFAQ() {
    // The table calls back into this page as data source and delegate. It is still a child here
    // and goes only with the base class, when this part of the page no longer exists, so the links
    // are cut first.
    if (m_searchTable) {
        m_searchTable->setDataSource(nullptr);
        m_searchTable->setDelegate(nullptr);
    }
    engine::safeRelease(m_bars);
    engine::safeRelease(m_results);
}

bool ServiceFAQ::init() {
    if (!engine::Layer::init()) return false;
    m_winSize = engine::Director::getInstance()->getWinSize();
    m_bars = engine::Array::create();
    m_bars->retain();
    m_results = engine::Array::create();
    m_results->retain();
    m_content = engine::Node::create();
    addChild(m_content, 1);
    addSearchDialog();
    refleshFAQCategoryListData();
    return true;
}

// --- search field -------------------------------------------------------------------------------

void ServiceFAQ::addSearchDialog() {
    const float w = m_winSize.width, h = m_winSize.height;
    for (float y : {h / 2 + 167, h / 2 + 140}) {
        if (engine::Sprite* strip = engine::Sprite::create("MainView/0008_0044.png")) {
            strip->setPosition(w / 2, y);
            addChild(strip);
        }
    }
    const float rowY = h / 2 + 155.5f;
    // The running right edge of the row; it moves on only past parts that were really created.
    // From 35, a label 60 wide takes it to 95, a box 120 wide is centred at 95 + 5 + 60 = 160, and
    // the button starts at 225.
    float right = w / 2 - 125;
    if (engine::LabelTTF* label = engine::LabelTTF::create(Service::text("搜索问题:"), "Thonburi", 14)) {
        label->setAnchorPoint(engine::Point(0, 0.5f));
        label->setPosition(right, rowY);
        addChild(label);
        right += label->getContentSize().width;
    }
    engine::Scale9Sprite* frame = engine::Scale9Sprite::createWithSpriteFrameName("0050_0003.png");
    const engine::Size boxSize = frame ? frame->getOriginalSize() : engine::Size(120, 25);
    m_searchBox = GameEditBox::create(boxSize, frame);
    if (m_searchBox) {
        m_searchBox->setPosition(right + 5 + boxSize.width / 2, rowY);
        addChild(m_searchBox);
        right += 5 + boxSize.width;
    }
    if (BaseButton* search = BaseButton::create("0006_0002.png", "0006_0003.png", true)) {
        search->setAnchorPoint(engine::Point(0, 0.5f));
        search->setBtnTouchWay(kButtonTouchPress);
        search->setPosition(right + 5, rowY);
        search->setTouchEvent(this, event_selector(ServiceFAQ::pressSearchBtn));
        addChild(search);
    }
}

// --- categories ---------------------------------------------------------------------------------

void ServiceFAQ::refleshFAQCategoryListData() {
    // Also the way back from the search results. They and the return button stay until a good
    // reply reaches showFAQ(), so after a failure the button can be pressed again.
    Service::RegisterHttpMsg(this, httpresponse_selector(ServiceFAQ::getFAQCategoryListData),
                             Service::siteAddress("faq/faqCategoryList?"), Service::form());
}

void ServiceFAQ::getFAQCategoryListData(engine::HttpClient*, engine::HttpResponse* response) {
    static const char* const kFailed = "网络延迟，获取数据失败！";
    Json::Value reply;
    const Service::Reply kind = Service::readReply(this, response, reply);
    // Checked first, before any member is used.
    if (kind == Service::Reply::PageGone) return;
    if (kind == Service::Reply::Unusable) {
        Service::toast(kFailed);
        return;
    }
    const Json::Value& list = jsonAt(reply, {"m"});
    if (kind == Service::Reply::Refused || !list.isArray()) {
        Service::toast(Service::failureText(reply, kFailed));
        return;
    }
    engine::Array* categories = engine::Array::create();
    for (const Json::Value& c : list)
        categories->addObject(RecordDict::build(c, {{"Id", RecordDict::Text, nullptr}, {"name", RecordDict::Text, nullptr}}));
    showFAQ(categories);
}

// m_bars is left alone, so its bars outlive the accordion until showFAQ() empties the array. A
// late callback from one of them finds m_scroll null in pressBarBtn() and is ignored.
void ServiceFAQ::clearContent() {
    if (m_searchTable) {
        m_searchTable->setDataSource(nullptr);
        m_searchTable->setDelegate(nullptr);
    }
    m_searchTable = nullptr;
    m_scroll = nullptr;
    m_barContainer = nullptr;
    m_content->removeAllChildrenWithCleanup(true);
}

void ServiceFAQ::showFAQ(engine::Array* categories) {
    if (!categories) return;
    if (m_searchBox) m_searchBox->setText("");
    if (m_returnBtn) {
        removeChild(m_returnBtn, true);
        m_returnBtn = nullptr;
    }
    clearContent();
    m_bars->removeAllObjects();
    // A stale index would make the first tap shift bars as if another one were still open.
    m_openIndex = -1;
    m_lastExtra = 0;
    m_count = static_cast<int>(categories->count());
    // Twice the needed height lets even the last bar scroll up to the view's top edge. Eight bars
    // give 2 * 480 = 960, and bar 7 then needs the offset 310 - 960 + 420 = -230, still below 0.
    // Four bars give 2 * 310 = 620.
    m_baseHeight = 2 * std::max(kViewHeight, kBarSpacing * static_cast<float>(m_count));
    m_contentHeight = m_baseHeight;

    const float w = m_winSize.width;
    m_scroll = engine::ScrollView::create(engine::Size(w, kViewHeight));
    if (!m_scroll) return;
    m_scroll->setDirection(engine::ScrollViewDirection::Vertical);
    takeScreenTouches(m_scroll);
    m_scroll->setContentSize(engine::Size(w, m_contentHeight));
    m_scroll->setContentOffset(engine::Point(0, kViewHeight - m_contentHeight));
    m_barContainer = engine::Node::create();
    m_barContainer->setAnchorPoint(engine::Point(0, 1));
    // The container sits at the top of the content and the bars hang from it at 0, -60, -120 and
    // so on. A new content height therefore moves the container only, not each bar.
    m_barContainer->setPosition(0, m_contentHeight);
    m_scroll->addChild(m_barContainer);
    m_scroll->setPosition(15, m_winSize.height / 2 - 175);
    m_content->addChild(m_scroll);

    for (int i = 0; i < m_count; ++i) {
        ServiceFAQListBar* bar = ServiceFAQListBar::create();
        if (!bar) continue;
        bar->setID(i);
        bar->showFAQData(categories->objectAt<engine::Dictionary>(static_cast<std::size_t>(i)));
        bar->setAnchorPoint(engine::Point(0, 1));
        bar->setPosition(0, -kBarSpacing * static_cast<float>(i));
        bar->setTouchEvent(this, event_selector(ServiceFAQ::pressBarBtn));
        bar->setTouchEvent2(this, event_selector(ServiceFAQ::pressBtn));
        m_barContainer->addChild(bar);
        m_bars->addObject(bar);
    }
}

ServiceFAQListBar* ServiceFAQ::getBar(int index) const {
    // Negative values must be caught before the cast turns them into huge unsigned ones.
    if (index < 0) return nullptr;
    return m_bars->objectAt<ServiceFAQListBar>(static_cast<std::size_t>(index));
}

// y grows upwards, so a negative dy pushes the bars down. Bars are compared by ID, not by their
// place in m_bars.
void ServiceFAQ::moveBarsAfter(int index, float dy) {
    for (engine::Ref* r : *m_bars) {
        auto* bar = static_cast<ServiceFAQListBar*>(r);
        if (bar->getID() > index) bar->setPositionY(bar->getPositionY() + dy);
    }
}

void ServiceFAQ::pressBarBtn(engine::Ref* sender, unsigned int) {
    auto* bar = dynamic_cast<ServiceFAQListBar*>(sender);
    if (!bar || !m_scroll) return;
    const int j = bar->getID();
    // A bar keeps this height when it folds, so closing gives back exactly the distance that
    // opening took.
    const float e = bar->getMoreInfoHeight();
    for (engine::Ref* r : *m_bars) {
        // The others fold without a callback, which would enter this method again, and before
        // fitContentHeight() measures the bars that are open.
        if (r != bar) static_cast<ServiceFAQListBar*>(r)->hideMoreMsg();
    }
    if (m_openIndex == j) {
        moveBarsAfter(j, e);
        m_openIndex = -1;
    } else if (m_openIndex == -1) {
        moveBarsAfter(j, -e);
        m_openIndex = j;
    } else {
        // The old gap is closed before the new one opens. With bar 1 open by 146 and bar 3 opening
        // by 73, bar 2 returns from -266 to -120, bar 3 from -326 to -180, and bar 4 goes from
        // -386 to -240 and then to -313.
        moveBarsAfter(m_openIndex, m_lastExtra);
        moveBarsAfter(j, -e);
        m_openIndex = j;
    }
    // Needs the bars in their final places, and must come before the scroll below, which uses the
    // new m_contentHeight.
    fitContentHeight();
    if (m_openIndex != -1) {
        // Brings the opened bar to the top of the view. The bars above it are all closed, so it
        // lies 60 * j below the content's top: for bar 3 and a height of 620 the offset is 310 -
        // 620 + 180 = -130.
        m_scroll->setContentOffsetInDuration(
            engine::Point(0, kViewHeight - m_contentHeight + kBarSpacing * static_cast<float>(j)), kScrollSeconds);
    }
    m_lastExtra = e;
}

// Finds the lowest edge of any bar, with its questions if open. Positions are negative, measured
// from the container at the top, so -lowest is the height needed; m_baseHeight is the floor when
// bars fold again. Callers must make sure m_scroll exists.
void ServiceFAQ::fitContentHeight() {
    float lowest = 0;
    for (engine::Ref* r : *m_bars) {
        auto* bar = static_cast<ServiceFAQListBar*>(r);
        float bottom = bar->getPositionY() - bar->getContentSize().height * bar->getScaleY();
        if (bar->isOpen()) bottom -= bar->getMoreInfoHeight();
        lowest = std::min(lowest, bottom);
    }
    const float height = std::max(m_baseHeight, -lowest);
    if (height == m_contentHeight) return;
    // The same part of the content stays at the top of the view.
    const engine::Point offset = m_scroll->getContentOffset();
    m_scroll->setContentSize(engine::Size(m_winSize.width, height));
    m_barContainer->setPosition(0, height);
    // Growing from 620 to 700 lifts the bars by 80 inside the content, so the offset drops by 80,
    // for example from -310 to -390, and nothing jumps on screen.
    m_scroll->setContentOffset(engine::Point(offset.x, offset.y + m_contentHeight - height));
    m_contentHeight = height;
}

// --- answers ------------------------------------------------------------------------------------

void ServiceFAQ::pressBtn(engine::Ref* row, unsigned int) { sendAnswerRequest(row); }

void ServiceFAQ::pressSearchBarBtn(engine::Ref* row, unsigned int) { sendAnswerRequest(row); }

void ServiceFAQ::sendAnswerRequest(engine::Ref* sender) {
    auto* row = dynamic_cast<ServiceTTFBtn*>(sender);
    // The sender must be a question row with an ID; anything else sends no request.
    if (!row || !row->getStrID()) return;
    Service::RegisterHttpMsg(this, httpresponse_selector(ServiceFAQ::getFAQDetailData),
                             Service::siteAddress("faq/faqDetail?"),
                             Service::form({{"id", row->getStrID()->getString()}}));
}

void ServiceFAQ::getFAQDetailData(engine::HttpClient*, engine::HttpResponse* response) {
    static const char* const kFailed = "网络延迟，获取数据失败";
    Json::Value reply;
    const Service::Reply kind = Service::readReply(this, response, reply);
    if (kind == Service::Reply::PageGone) return;
    const Json::Value& answer = jsonAt(reply, {"m", "answer"});
    if (kind != Service::Reply::Ok || !answer.isString()) {
        Service::toast(kind == Service::Reply::Unusable ? Service::text(kFailed) : Service::failureText(reply, kFailed));
        return;
    }
    ServiceShowFAQInfoDialog* dialog = ServiceShowFAQInfoDialog::create();
    if (!dialog) return;
    dialog->showFAQInfo(engine::String::create(answer.asString()));
    // As a child of m_content the popup disappears with the next clearContent().
    m_content->addChild(dialog);
}

// --- search -------------------------------------------------------------------------------------

void ServiceFAQ::pressSearchBtn(engine::Ref*, unsigned int) {
    const std::string words = m_searchBox ? m_searchBox->getText() : std::string();
    if (words.empty()) {
        Service::toast("请输入需要搜索的内容");
        return;
    }
    refleshFAQSearchData(words);
}

// Asks for one page of up to 999 matches; no further page is requested.
void ServiceFAQ::refleshFAQSearchData(const std::string& words) {
    Service::RegisterHttpMsg(this, httpresponse_selector(ServiceFAQ::getFAQSearchData),
                             Service::siteAddress("faq/faqSearch?"),
                             Service::form({{"page", "1"}, {"pageSize", "999"}, {"keywords", words}}));
}

void ServiceFAQ::getFAQSearchData(engine::HttpClient*, engine::HttpResponse* response) {
    static const char* const kFailed = "网络延迟，获取数据失败";
    Json::Value reply;
    const Service::Reply kind = Service::readReply(this, response, reply);
    if (kind == Service::Reply::PageGone) return;
    const Json::Value& list = jsonAt(reply, {"m", "list"});
    if (kind != Service::Reply::Ok || !list.isArray()) {
        Service::toast(kind == Service::Reply::Unusable ? Service::text(kFailed) : Service::failureText(reply, kFailed));
        return;
    }
    m_results->removeAllObjects();
    for (const Json::Value& q : list) {
        m_results->addObject(RecordDict::build(q, {{"Id", RecordDict::Text, nullptr},
                                                   {"kind_id", RecordDict::Text, nullptr},
                                                   {"question", RecordDict::Text, nullptr}}));
    }
    showSearchInfo();
}

void ServiceFAQ::showSearchInfo() {
    // Without a match the method stops before clearContent(), so an accordion on show stays in
    // place.
    if (m_results->empty()) {
        Service::toast("没有找到您想要的内容");
        if (m_searchBox) m_searchBox->setText("");
        return;
    }
    clearContent();
    m_searchTable = engine::TableView::create(this, engine::Size(m_winSize.width, kViewHeight));
    if (m_searchTable) {
        m_searchTable->setDirection(engine::ScrollViewDirection::Vertical);
        m_searchTable->setDelegate(this);
        takeScreenTouches(m_searchTable);
        m_searchTable->setPosition(15, m_winSize.height / 2 - 175);
        m_content->addChild(m_searchTable);
        // Comes last, once the delegate, direction and touch settings are in place; it makes the
        // table ask this page for its cells.
        m_searchTable->reloadData();
    }
    // The button belongs to the page, not to m_content, so clearContent() does not take it.
    // Removing the old one keeps repeated searches from stacking buttons.
    if (m_returnBtn) removeChild(m_returnBtn, true);
    m_returnBtn = BaseButton::create("0002_0017.png", "0002_0018.png", true);
    if (m_returnBtn) {
        m_returnBtn->setBtnTouchWay(kButtonTouchPress);
        m_returnBtn->setPosition(m_winSize.width / 2 + 120, m_winSize.height / 2 + 155);
        m_returnBtn->setTouchEvent(this, event_selector(ServiceFAQ::pressReturnBtn));
        addChild(m_returnBtn);
    }
}

void ServiceFAQ::pressReturnBtn(engine::Ref*, unsigned int) { refleshFAQCategoryListData(); }

int ServiceFAQ::getResultCount() const { return static_cast<int>(m_results->count()); }

engine::Size ServiceFAQ::cellSizeForTable(engine::TableView*) { return engine::Size(kCellWidth, kCellHeight); }

int ServiceFAQ::numberOfCellsInTableView(engine::TableView*) { return getResultCount(); }

engine::TableViewCell* ServiceFAQ::tableCellAtIndex(engine::TableView* table, int idx) {
    engine::TableViewCell* cell = table->dequeueCell();
    if (!cell) cell = engine::TableViewCell::create();
    if (!cell) return nullptr;
    // A reused cell still holds the row of an earlier result.
    cell->removeAllChildrenWithCleanup(true);
    // Row 0 is the bottom one and shows the first result.
    auto* result = m_results->objectAt<engine::Dictionary>(static_cast<std::size_t>(idx));
    ServiceTTFBtn* row = result ? ServiceTTFBtn::create("MainView/0019_0000.png", false) : nullptr;
    // A missing result or row picture gives an empty cell instead of null.
    if (!row) return cell;
    row->setStrID(result->objectFor<engine::String>("Id"));
    // Keeps a row that is scrolled out of the list from taking touches there.
    row->setTouchRect(listRect(m_winSize));
    row->setXYTouch(25, 25);
    row->setBtnName(result->valueForKey("question"), "Thonburi", 12);
    row->setAnchorPoint(engine::Point(0, 0));
    row->setPosition(5, 0);
    row->setTouchEvent(this, event_selector(ServiceFAQ::pressSearchBarBtn));
    cell->addChild(row);
    return cell;
}
