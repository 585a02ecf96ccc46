/*
 * Shows a fixed list of choices in a table and reports the chosen one to the opener.
 * showQuetionType turns the rows of the requested kind into dictionaries in m_rows and creates the
 * table, which then asks this layer for its cells. Each cell holds a button carrying the choice's
 * id, and a press on it runs pressTTFBtn, which calls the opener, takes the table down, shows the
 * layer below through the stack and removes the picker.
 */
#include "service/ServiceQuetionTypeLayer.h"

#include <iterator>

#include "engine/base/RetainScope.h"
#include "engine/base/Values.h"
#include "engine/director/Director.h"
#include "engine/views/TableView.h"
#include "engine/views/TableViewCell.h"
#include "service/Service.h"
#include "service/ServiceSubmitFAQMainLayer.h"
#include "service/ServiceTTFBtn.h"

namespace {

// One choice: id is the text the opener reads back from the pressed button, words is the label
// shown on it.
struct Row {
    const char* id;
    const char* words;
};

// The array order is the order on screen from the top down, since tableCellAtIndex reverses the
// table's own numbering.
const Row kQuestionTypeRows[] = {
    {"227", "登陆问题"}, {"228", "系统问题"}, {"229", "充值问题"}, {"230", "游戏问题"},    {"231", "游戏建议"},
    {"232", "BUG问题"},  {"233", "投诉举报"}, {"234", "账号和密码问题"}, {"235", "其他问题"},
};

const Row kReasonRows[] = {
    {"1", "游戏BUG"}, {"2", "游戏设置不满意"}, {"3", "回复不清晰"}, {"4", "回复错误"}, {"5", "客服服务态度恶劣"},
};

} // namespace

ServiceQuetionTypeLayer* ServiceQuetionTypeLayer::create() {
    auto* layer = new ServiceQuetionTypeLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

ServiceQuetionTypeLayer::~ServiceQuetionTypeLayer() {
    // The table is a child, so it is still there when this body runs. Clearing both pointers keeps
    // it from calling into a layer that is being destroyed.
    if (m_table) {
        m_table->setDataSource(nullptr);
        m_table->setDelegate(nullptr);
    }
}

bool ServiceQuetionTypeLayer::init() {
    if (!engine::Layer::init()) return false;
    m_winSize = engine::Director::getInstance()->getWinSize();
    m_rows = engine::Array::create();
    return true;
}

// The rows have to be filled before the table exists, because reloadData asks this layer for their
// number and content. Nine question types need 9 * 37 = 333 points and scroll in the 290 high
// table; five reasons need 185 and fit.
void ServiceQuetionTypeLayer::showQuetionType(int kind, engine::Ref* target, engine::SEL_EventHandler callback) {
    m_target = target;
    m_callback = callback;
    m_rows->removeAllObjects();
    auto fill = [this](const Row* rows, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) {
            engine::Dictionary* row = engine::Dictionary::create();
            row->setObject(engine::String::create(Service::text(rows[i].words)), "words");
            row->setObject(engine::String::create(rows[i].id), "id");
            m_rows->addObject(row);
        }
    };
    if (kind == kQuestionTypes) fill(kQuestionTypeRows, std::size(kQuestionTypeRows));
    if (kind == kBadRatingReasons) fill(kReasonRows, std::size(kReasonRows));
    // A kind other than the two above has filled nothing, so no table is created for it.
    if (m_rows->empty()) return;

    if (m_table) removeChild(m_table, true);
    m_table = engine::TableView::create(this, engine::Size(m_winSize.width, kTableHeight));
    if (!m_table) return;
    m_table->setDirection(engine::ScrollViewDirection::Vertical);
    m_table->setDelegate(this);
    m_table->setTouchMode(engine::TouchMode::OneByOne);
    m_table->setSwallowsTouches(false);
    m_table->setTouchPriority(TouchPriority::kScreen);
    m_table->setPosition(15, m_winSize.height / 2 - 155);
    addChild(m_table);
    m_table->reloadData();
}

void ServiceQuetionTypeLayer::pressTTFBtn(engine::Ref* row, unsigned int) {
    // The callback or the removal at the end could drop the last reference to the picker, so it is
    // held until the method ends.
    engine::RetainScope keep(this);
    // The opener is called first, while the row is still in the table and its id can be read.
    if (m_target && m_callback) (m_target->*m_callback)(row, Service::kEvent);
    if (m_table) {
        m_table->setDataSource(nullptr);
        m_table->setDelegate(nullptr);
        m_table = nullptr;
    }
    removeAllChildrenWithCleanup(true);
    if (ServiceSubmitFAQMainLayer* stack = ServiceSubmitFAQMainLayer::getInstance()) stack->waitMsgShowLayer();
    // Gone, not left empty in the stack: an emptied picker kept its tag,
    // which the next page pushed to that depth takes too.
    removeFromParentAndCleanup(true);
}

int ServiceQuetionTypeLayer::getRowCount() const { return static_cast<int>(m_rows->count()); }

engine::Size ServiceQuetionTypeLayer::cellSizeForTable(engine::TableView*) {
    return engine::Size(kCellWidth, kCellHeight);
}

int ServiceQuetionTypeLayer::numberOfCellsInTableView(engine::TableView*) { return getRowCount(); }

engine::TableViewCell* ServiceQuetionTypeLayer::tableCellAtIndex(engine::TableView* table, int idx) {
    engine::TableViewCell* cell = table->dequeueCell();
    if (!cell) cell = engine::TableViewCell::create();
    if (!cell) return nullptr;
    // A dequeued cell still holds the button of the entry it showed before, which would otherwise
    // stay under the new one.
    cell->removeAllChildrenWithCleanup(true);
    // Row 0 is the bottom one: the first entry sits at the top.
    const int entry = getRowCount() - 1 - idx;
    auto* data = m_rows->objectAt<engine::Dictionary>(static_cast<std::size_t>(entry));
    ServiceTTFBtn* button = data ? ServiceTTFBtn::create("MainView/0019_0000.png", false) : nullptr;
    if (!button) return cell;
    button->setStrID(data->objectFor<engine::String>("id"));
    button->setTouchRect(engine::Rect(0, 0, BaseButton::kNoLimit, BaseButton::kNoLimit));
    button->setXYTouch(25, 25);
    button->setBtnName(data->valueForKey("words"), "Thonburi", 12);
    button->setAnchorPoint(engine::Point(0, 0));
    button->setPosition(30, 0);
    button->setTouchEvent(this, event_selector(ServiceQuetionTypeLayer::pressTTFBtn));
    cell->addChild(button);
    return cell;
}
