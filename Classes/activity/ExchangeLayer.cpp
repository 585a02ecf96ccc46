/*
 * Shows a scrolling list of recipes that is rebuilt from scratch by each list reply. init draws
 * the fixed background and asks for the list; getExchangeListMsg turns the reply into m_record and
 * m_rows, then makes a table that pulls its rows from them through tableCellAtIndex. A press
 * travels from the row as a notification to waitExchangeMsg and out to the server; its answer
 * stores the scroll offset and requests the list again, which closes the circle.
 */
#include "activity/ExchangeLayer.h"

#include <cmath>

#include "activity/ExchangeBar.h"
#include "activity/PageScroll.h"
#include "activity/RewardIcon.h"
#include "base/JsonRead.h"
#include "base/RecordDict.h"
#include "engine/director/Director.h"
#include "engine/labels/LabelTTF.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/sprites/Scale9Sprite.h"
#include "engine/sprites/Sprite.h"
#include "engine/views/TableViewCell.h"
#include "socket/GameCommand.h"
#include "socket/InputMessage.h"
#include "socket/MessageRoutes.h"
#include "socket/SocketDataAndLoad.h"
#include "ui/ListFill.h"
#include "ui/ScreenParts.h"

using engine::Point;

namespace {
constexpr RecordDict::Kind Int = RecordDict::Int;
constexpr RecordDict::Kind Text = RecordDict::Text;
const char* const kItemKeys[] = {"itemA", "itemB", "itemC"};

engine::Size winSize() { return engine::Director::getInstance()->getWinSize(); }

engine::Dictionary* itemRecord(const Json::Value& item) {
    engine::Dictionary* out = engine::Dictionary::create();
    // The picture path is put in for any item that passes this check, so returning early keeps an
    // absent item's dictionary empty. The row reads a count of 0 as an empty slot.
    if (!item.isObject() || item.empty()) return out;
    RecordDict::fill(out, item,
                     {{"itemType", Int, nullptr}, {"itemName", Text, nullptr}, {"itemQuailty", Int, nullptr},
                      {"itemCount", Int, nullptr}, {"count", Int, nullptr}, {"itemId", Int, nullptr},
                      {"equipType", Int, nullptr}, {"equipLevel", Int, nullptr}, {"equipLimitLv", Int, nullptr},
                      {"equipAttribute", Int, nullptr}});
    RecordDict::put(out, "itemImage",
                    ExchangeLayer::itemImagePath(jsonInt(item, "itemType"), jsonString(item, "itemImage")));
    return out;
}
} // namespace

ExchangeLayer* ExchangeLayer::create() {
    auto* page = new ExchangeLayer();
    if (!page->init()) {
        delete page;
        return nullptr;
    }
    page->autorelease();
    return page;
}

ExchangeLayer::~ExchangeLayer() {
    // The page is the table's data source and delegate. Both are cleared first, so a table still
    // retained elsewhere cannot call a destroyed page.
    if (m_table) {
        m_table->setDataSource(nullptr);
        m_table->setDelegate(nullptr);
    }
}

bool ExchangeLayer::init() {
    if (!GameLayer::init()) return false;
    const engine::Size win = winSize();
    if (engine::Scale9Sprite* back = engine::Scale9Sprite::create("MainView/0008_0041.png")) {
        back->setPreferredSize(engine::Size(295, 305));
        back->setPosition(win.width / 2, win.height / 2 - 15);
        addChild(back);
    }
    // Holds what each reply rebuilds; the background stays outside it and so survives the
    // clearing.
    m_content = engine::Node::create();
    addChild(m_content);
    m_viewSize = engine::Size(win.width, 230);
    sendExchangeListMsg(nullptr);
    return true;
}

const MessageRoutes& ExchangeLayer::routes() {
    static const MessageRoutes r{{{kExchangeMsg, msg_selector(ExchangeLayer::getExchangeMsg)},
                                  {kListMsg, msg_selector(ExchangeLayer::getExchangeListMsg)}},
                                 {{ExchangeBar::kPressedMsg, callfuncO_selector(ExchangeLayer::waitExchangeMsg)}}};
    return r;
}

void ExchangeLayer::onEnter() {
    // Replies and row presses reach the page only between here and onExit, which undoes the two
    // steps in reverse order.
    GameLayer::onEnter();
    routes().enter(this);
}

void ExchangeLayer::onExit() {
    routes().leave(this);
    GameLayer::onExit();
}

std::string ExchangeLayer::itemImagePath(int itemType, const std::string& image) {
    return RewardIcon::path(RewardIcon::kRewardTier, itemType, image);
}

engine::Dictionary* ExchangeLayer::recipeRecord(const Json::Value& recipe) {
    engine::Dictionary* out = RecordDict::build(
        recipe, {{"id", Int, nullptr}, {"button", Int, nullptr}, {"count", Int, nullptr}, {"maxCount", Int, nullptr}});
    engine::Dictionary* items = engine::Dictionary::create();
    // All three keys are set even when the recipe lacks one; the missing item is then an empty
    // dictionary.
    for (const char* key : kItemKeys) items->setObject(itemRecord(jsonObject(recipe, key)), key);
    out->setObject(items, "item");
    return out;
}

engine::Array* ExchangeLayer::recipes() const {
    return m_record ? m_record->objectFor<engine::Array>("datas") : nullptr;
}

// ---- requests and replies -------------------------------------------------------------------

void ExchangeLayer::sendExchangeListMsg(engine::Ref*) { GameCommand::send(kListMsg); }

void ExchangeLayer::waitExchangeMsg(engine::Ref* text) {
    if (auto* id = dynamic_cast<engine::String*>(text)) sendExchangeMsg(id->getString());
}

void ExchangeLayer::sendExchangeMsg(const std::string& recipeId) { GameCommand::send(kExchangeMsg, {recipeId}); }

void ExchangeLayer::getExchangeListMsg(InputMessage* message) {
    if (!message) return;
    // The old table is cut off from the page before the rows and the record behind it are
    // replaced, so it cannot ask for cells from half-changed data. Resetting m_table also drops
    // the page's own reference to it.
    if (m_table) {
        m_table->setDataSource(nullptr);
        m_table->setDelegate(nullptr);
        m_table->removeFromParentAndCleanup(true);
        m_table = nullptr;
    }
    m_content->removeAllChildrenWithCleanup(true);

    const Json::Value& m = jsonObject(message->value, "m");
    m_record = engine::Dictionary::create();
    m_record->setObject(engine::String::create(jsonString(m, "desc")), "desc");
    engine::Array* datas = engine::Array::create();
    for (const Json::Value& recipe : jsonArray(m, "datas")) datas->addObject(recipeRecord(recipe));
    m_record->setObject(datas, "datas");
    // Set before the table is made, since the table learns its row count through
    // numberOfCellsInTableView.
    m_rows = static_cast<int>(datas->count());

    showHeader(jsonString(m, "desc"));
    // Without recipes the header stands alone and m_table stays null, which is why its users test
    // it.
    if (m_rows == 0) return;
    const engine::Size win = winSize();
    m_table = ScreenParts::table(m_content, this, m_viewSize, Point(12, win.height / 2 - 160),
                                 engine::ScrollViewDirection::Vertical);
    if (!m_table) return;
    PageScroll::takeTouchesInScreen(m_table);
    // kNoOffset, -1, means nothing was saved. The comparison drops the fraction: -250.5 is
    // restored, while -1.4 counts as -1 and leaves the table at its starting place.
    if (std::trunc(m_savedOffset) != kNoOffset) m_table->setContentOffset(Point(0, m_savedOffset));
}

void ExchangeLayer::showHeader(const std::string& desc) {
    const engine::Size win = winSize();
    engine::Sprite* header =
        ScreenParts::fileSprite(m_content, "MainView/0012_0083.png", Point(win.width / 2, win.height / 2 + 100));
    if (!header) return;
    const engine::Size h = header->getContentSize();
    if (engine::Sprite* title = ScreenParts::frameSprite(header, "0012_0086.png", Point(0, h.height / 2 + 5)))
        title->setAnchorPoint(Point(0, 0));
    // The fixed width wraps the text and the height of 0 leaves its height open; anchored at its
    // top edge, it grows downwards from below the title.
    if (engine::LabelTTF* text = engine::LabelTTF::create(desc, "Thonburi", 10, engine::Size(0.95f * h.width, 0),
                                                          engine::TextHAlignment::Left)) {
        text->setAnchorPoint(Point(0.5f, 1));
        text->setPosition(h.width / 2, h.height / 2 + 3);
        header->addChild(text);
    }
}

void ExchangeLayer::getExchangeMsg(InputMessage* message) {
    if (!message) return;
    // Taken before the list is requested, because the next list reply discards the table together
    // with its offset. Without a table the earlier value stays.
    if (m_table) m_savedOffset = m_table->getContentOffset().y;
    SocketDataAndLoad::popMessage(jsonString(message->value, {"m", "message"}), 10);
    sendExchangeListMsg(nullptr);
}

// ---- table view --------------------------------------------------------------------------------

int ExchangeLayer::numberOfCellsInTableView(engine::TableView*) { return m_rows; }

engine::Size ExchangeLayer::cellSizeForTable(engine::TableView*) { return engine::Size(m_viewSize.width, kRowHeight); }

engine::TableViewCell* ExchangeLayer::tableCellAtIndex(engine::TableView*, int idx) {
    // Rows are built anew each time they come into view.
    engine::TableViewCell* cell = engine::TableViewCell::create();
    engine::Array* list = recipes();
    const int index = ListFill::recordFor(idx, m_rows, m_rows);
    auto* recipe = list && index >= 0 ? list->objectAt<engine::Dictionary>(static_cast<std::size_t>(index)) : nullptr;
    // An index without a recipe gives a bare cell instead of a null one.
    if (!cell || !recipe) return cell;
    if (ExchangeBar* bar = ExchangeBar::create()) {
        bar->setAnchorPoint(Point(0, 0));
        bar->showInfo(recipe, index);
        cell->addChild(bar);
    }
    return cell;
}
