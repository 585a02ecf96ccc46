/*
 * Shows up to three server lists as one scrolling table in a layer that claims each touch reaching
 * it. showList copies the lists, counts one row per server plus a header for each non-empty list,
 * and builds a fresh table with this layer as data source. The table then asks back through
 * tableCellAtIndex, which has barForRow turn a flat row number into a header or a server. The
 * count in showList and the walk in barForRow must skip empty lists alike, or rows and bars drift
 * apart.
 */
#include "login/ServerListLayer.h"

#include "base/GameLanguageString.h"
#include "engine/base/Values.h"
#include "engine/director/Director.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/nodes/LayerColor.h"
#include "engine/sprites/Sprite.h"
#include "engine/views/TableView.h"
#include "engine/views/TableViewCell.h"
#include "login/ServerListBar.h"
#include "ui/BaseButton.h"
#include "ui/ScreenParts.h"

namespace {

// Text with no localized entry is shown as the key itself.
std::string text(const char* s) {
    engine::String* localized = GameLanguageString::localization(s);
    return localized ? localized->getString() : std::string(s);
}

// The copy is a new list over the same element objects, so entries the caller adds or removes
// later cannot upset the row count already given to the table.
engine::Array* copyOf(engine::Array* list) {
    engine::Array* copy = engine::Array::create();
    for (engine::Ref* r : *list) copy->addObject(r);
    copy->retain();
    return copy;
}

} // namespace

bool ServerListLayer::init() {
    if (!engine::Layer::init()) return false;
    m_winSize = engine::Director::getInstance()->getWinSize();
    const float w = m_winSize.width, h = m_winSize.height;
    setTouchPriority(kTouchPriority);
    setTouchEnabled(true);
    if (engine::LayerColor* dim = engine::LayerColor::create(engine::Color4B(0, 0, 0, 100), w, h)) addChild(dim);
    engine::Sprite* panel = engine::Sprite::create("MainView/0014_0301.png");
    if (panel) {
        panel->setPosition(engine::Point(w / 2, h / 2 + 15));
        addChild(panel);
        if (engine::Sprite* title = engine::Sprite::createWithSpriteFrameName("0014_0300.png")) {
            const engine::Rect box = panel->boundingBox();
            // The title's top edge lies 5 below the panel's: with the panel's top at 400 and a
            // title 30 high, the centre goes to 400 - 5 - 15 = 380.
            title->setPosition(engine::Point(box.getMidX(), box.getMaxY() - 5 - title->getContentSize().height / 2));
            addChild(title);
        }
    }
    if (BaseButton* close = ScreenParts::closeButton(this, event_selector(ServerListLayer::pressCloseBtn))) {
        close->setBtnTouchWay(kButtonTouchPress);
        close->setTouchPriority(kTouchPriority);
        close->setPosition(engine::Point(w / 2 + 110, h / 2 + 180));
        addChild(close, 1);
    }
    return true;
}

// The table holds this layer as data source and delegate, so both links are cut before the layer's
// members go; a table still being torn down must not call back into it.
ServerListLayer::~ServerListLayer() {
    if (m_table) {
        m_table->setDataSource(nullptr);
        m_table->setDelegate(nullptr);
    }
    engine::safeRelease(m_full);
    engine::safeRelease(m_recommended);
    engine::safeRelease(m_recent);
}

void ServerListLayer::registerWithTouchDispatcher() {
    // Registered as a swallowing delegate; with onTouchBegan answering true, a touch that gets
    // here goes no further to screens of lower precedence.
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority, true);
}

bool ServerListLayer::onTouchBegan(engine::Touch*) { return true; }

void ServerListLayer::showList(engine::Array* full, engine::Array* recommended, engine::Array* recent) {
    // With a list missing, the previous table and its lists stay as they are.
    if (!full || !recommended || !recent) return;
    engine::safeRelease(m_full);
    engine::safeRelease(m_recommended);
    engine::safeRelease(m_recent);
    m_full = copyOf(full);
    m_recommended = copyOf(recommended);
    m_recent = copyOf(recent);
    m_rowCount = 0;
    // Lists of 1, 2 and 3 servers give 2 + 3 + 4 = 9 rows. This must be settled before the table
    // is created below, because the table reads it through numberOfCellsInTableView.
    for (engine::Array* list : {m_recent, m_recommended, m_full}) {
        if (!list->empty()) m_rowCount += static_cast<int>(list->count()) + 1;
    }
    // The layer may be filled again while shown; without this the old table would remain as a
    // child under the new one.
    if (m_table) removeChild(m_table, true);
    m_table = engine::TableView::create(this, engine::Size(kTableWidth, kTableHeight));
    if (!m_table) return;
    m_table->setDirection(engine::ScrollViewDirection::Vertical);
    m_table->setVerticalFillOrder(engine::TableViewVerticalFillOrder::TopDown);
    m_table->setDelegate(this);
    m_table->setPosition(engine::Point(m_winSize.width / 2 - 125, m_winSize.height / 2 - 160));
    m_table->setTouchMode(engine::TouchMode::OneByOne);
    m_table->setSwallowsTouches(true);
    m_table->setTouchPriority(kTouchPriority);
    addChild(m_table, 1);
    m_table->reloadData();
    // Eight rows take 8 * 40 = 320 of the 325 height, so they fit without scrolling; a ninth needs
    // 360.
    if (m_rowCount <= kStillRows) m_table->setTouchEnabled(false);
}

// Nothing may follow the removal, as it can release the last reference to the layer.
void ServerListLayer::pressBarBtn(engine::Ref*) { removeFromParentAndCleanup(true); }

void ServerListLayer::pressCloseBtn(engine::Ref*, unsigned int) { pressBarBtn(nullptr); }

engine::Size ServerListLayer::cellSizeForTable(engine::TableView*) { return engine::Size(kTableWidth, kRowHeight); }

int ServerListLayer::numberOfCellsInTableView(engine::TableView*) { return m_rowCount; }

// Walks the sections, taking off the rows of each one passed. With lists of 1, 2 and 3 servers,
// row 6 loses 2 and then 3, leaving 1 in the third section: its first server, at index 0. The bar
// is not yet attached to a parent.
ServerListBar* ServerListLayer::barForRow(int row) {
    struct Section {
        engine::Array* list;
        const char* title;
        int type;
    };
    // This order decides what the player sees from top to bottom.
    const Section sections[] = {
        {m_recent, "最近登陆过", ServerListBar::kRecent},
        {m_recommended, "推荐服务器", ServerListBar::kServer},
        {m_full, "全部服务器", ServerListBar::kServer},
    };
    for (const Section& s : sections) {
        if (!s.list || s.list->empty()) continue;
        const int rows = static_cast<int>(s.list->count()) + 1;
        if (row >= rows) {
            row -= rows;
            continue;
        }
        // Row 0 of a section is its header, which gets no event and so does not close the list.
        if (row == 0) {
            ServerListBar* header = ServerListBar::create(ServerListBar::kHeader);
            if (header) header->showText(text(s.title));
            return header;
        }
        ServerListBar* bar = ServerListBar::create(s.type);
        if (bar) {
            bar->showInfo(s.list->objectAt<engine::Dictionary>(static_cast<std::size_t>(row - 1)));
            bar->setEvent(this, callfuncO_selector(ServerListLayer::pressBarBtn));
        }
        return bar;
    }
    return nullptr;
}

engine::TableViewCell* ServerListLayer::tableCellAtIndex(engine::TableView* table, int idx) {
    engine::TableViewCell* cell = table->dequeueCell();
    if (!cell) cell = engine::TableViewCell::create();
    if (!cell) return nullptr;
    // A reused cell still carries the bar of the row it showed before.
    cell->removeAllChildrenWithCleanup(true);
    // Without a bar the cell is returned empty, so the table still has something for the row.
    if (ServerListBar* bar = barForRow(idx)) {
        bar->setAnchorPoint(engine::Point(0, 0));
        bar->setPosition(engine::Point(0, 0));
        cell->addChild(bar);
    }
    return cell;
}
