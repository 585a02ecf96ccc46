/*
 * Drives the generals page of the guidebook. initPage lays out the parts and selects the first
 * kingdom, which sends the list request; each list reply replaces the stored records, the counts
 * and the whole table. The table then asks this class for its rows and gets a strip of up to four
 * portraits for each. A timer compares the list's offset with its last value and moves the knob
 * and the two strips to match. A portrait's reply opens a popup through the main menu.
 */
#include "user/GeneralDicLayer.h"

#include "MainMenuLayer.h"
#include "base/JsonRead.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/labels/LabelTTF.h"
#include "engine/sprites/Sprite.h"
#include "engine/views/ScrollView.h"
#include "engine/views/TableViewCell.h"
#include "socket/GameCommand.h"
#include "socket/InputMessage.h"
#include "socket/MessageRoutes.h"
#include "socket/SocketDataAndLoad.h"
#include "ui/RadioButton.h"
#include "ui/ScreenParts.h"
#include "user/GeneralDicSprite.h"
#include "user/PopUpInfoLayer.h"
#include "user/RollPartVisibleLayer.h"

using engine::Point;

namespace {

const engine::Color3B kBlack(0, 0, 0);

struct Kingdom {
    const char* normal;
    const char* selected;
    float dx;
    const char* code;
    const char* name;
};

// Indexed by tab id, which is not the code sent: ids 0, 1, 2 and 3 send "1", "2", "3" and "0".
const Kingdom kKingdoms[4] = {
    {"0022_0004.png", "0022_0006.png", -95.5f, "1", "魏国"},
    {"0022_0003.png", "0022_0007.png", -30.5f, "2", "蜀国"},
    {"0022_0002.png", "0022_0008.png", 32.5f, "3", "吴国"},
    {"0022_0001.png", "0022_0005.png", 95.5f, "0", "群雄"},
};

// The knob's y at the top of the list. initPage and updatePosition share it, so the knob does not
// jump on the first scroll.
float knobBase(const engine::Size& win) { return win.height / 2 + 67; }

} // namespace

const char* GeneralDicLayer::kingdomCode(int id) { return id >= 0 && id < 4 ? kKingdoms[id].code : "1"; }

GeneralDicLayer* GeneralDicLayer::create() {
    auto* page = new GeneralDicLayer();
    // initPage may fail before anything is autoreleased, so the page is deleted directly.
    if (!page->initPage()) {
        delete page;
        return nullptr;
    }
    page->autorelease();
    return page;
}

bool GeneralDicLayer::initPage() {
    if (!GameLayer::init()) return false;
    m_win = engine::Director::getInstance()->getWinSize();
    const engine::Size& w = m_win;
    engine::Sprite* background = ScreenParts::fileSprite(this, "MainView/0022_0010.png", Point(w.width / 2 - 3, w.height / 2 + 18));
    // Without the picture an empty rectangle at the screen's centre takes its place, so the
    // positions below can still be worked out.
    const engine::Rect bg = background ? background->boundingBox() : engine::Rect(w.width / 2, w.height / 2, 0, 0);

    const Point left(0, 0.5f);
    const float lineY = bg.getMaxY() - 43;
    m_caption = ScreenParts::label(this, ScreenParts::tr("武将数:  "), 12, Point(bg.getMinX() + 38, lineY), kBlack, left);
    // The collected count starts where the caption ends; the total shares that place until a reply
    // gives the count a width.
    const float afterCaption = bg.getMinX() + 38 + (m_caption ? m_caption->getContentSize().width : 0);
    m_collected = ScreenParts::label(this, "", 12, Point(afterCaption, lineY), engine::Color3B(0, 255, 0), left);
    m_total = ScreenParts::label(this, "", 12, Point(afterCaption, lineY), kBlack, left);

    m_highlight = ScreenParts::frameSprite(this, "0022_0009.png", Point(0, 0));
    const float hw = m_highlight ? m_highlight->getContentSize().width : 0;
    for (int id = 0; id < 4; ++id) {
        RadioButton* tab = RadioButton::create(kKingdoms[id].normal, kKingdoms[id].selected, true, kRadioGroup);
        if (!tab) continue;
        tab->setID(id);
        tab->setPosition(w.width / 2 + kKingdoms[id].dx, w.height / 2 + 142.5f);
        tab->setTouchEvent(this, event_selector(GeneralDicLayer::selectCountry));
        const float bw = tab->getContentSize().width;
        // Evens out the touch areas to the highlight's width: with a highlight of 80 and a tab of
        // 60 the shift is -10 and the extra width 20, ten on either side.
        tab->expansionTouchRect(bw / 2 - hw / 2, 0, hw - bw, 5);
        addChild(tab);
        m_kingdoms[id] = tab;
    }
    if (m_highlight && m_kingdoms[0]) {
        m_highlight->setPosition(m_kingdoms[0]->getPositionX(), m_kingdoms[0]->getPositionY() + 1.5f);
    }

    // Only clips the knob; it never scrolls.
    engine::Layer* knobHolder = engine::Layer::create();
    if (engine::ScrollView* clip = engine::ScrollView::create(engine::Size(320, 380), knobHolder)) {
        clip->setDirection(engine::ScrollViewDirection::Vertical);
        clip->setClippingToBounds(true);
        clip->setTouchEnabled(false);
        clip->setPosition(0, w.height / 2 - 200);
        addChild(clip, 1);
        m_knob = engine::Sprite::createWithSpriteFrameName("0022_0012.png");
        if (m_knob) {
            m_knob->setAnchorPoint(Point(0.5f, 0));
            m_knob->setPosition(w.width / 2 + 140, knobBase(w));
            knobHolder->addChild(m_knob, 1);
        }
    }
    const float b = bg.size.width;
    m_upper = RollPartVisibleLayer::create(engine::Rect(w.width / 2 - b / 2 + 15, w.height / 2 + 179, w.width / 2 + b / 2 - 30, 20));
    m_lower = RollPartVisibleLayer::create(engine::Rect(w.width / 2 - b / 2 + 15, w.height / 2 - 167, w.width / 2 + b / 2 - 30, 20));
    if (m_upper) addChild(m_upper);
    if (m_lower) addChild(m_lower);
    // The scroll is polled instead of reported by the list, so the decoration follows whatever
    // moves the offset.
    schedule(schedule_selector(GeneralDicLayer::updatePosition), 0.01f);

    if (m_kingdoms[0]) {
        m_kingdoms[0]->recoverBtnDisFrame();
        // Runs the handler directly to send the first list request. It comes last because the
        // handler uses the highlight and the tab's position set above.
        selectCountry(m_kingdoms[0], BaseButton::kButtonEvent);
    }
    return true;
}

const MessageRoutes& GeneralDicLayer::routes() {
    static const MessageRoutes r{{{kListMsg, msg_selector(GeneralDicLayer::reLoadTableView)},
                                  {kGeneralMsg, msg_selector(GeneralDicLayer::popUpGeneralInfoLayer)}}};
    return r;
}

void GeneralDicLayer::onEnter() {
    routes().enter(this);
    GameLayer::onEnter();
}

// Stops both the replies and the timer before the base class leaves the stage.
void GeneralDicLayer::onExit() {
    routes().leave(this);
    unschedule(schedule_selector(GeneralDicLayer::updatePosition));
    GameLayer::onExit();
}

// Moves the highlight at once, but the old list stays on show until the reply arrives and
// reLoadTableView replaces it.
void GeneralDicLayer::selectCountry(engine::Ref* sender, unsigned int) {
    auto* tab = dynamic_cast<BaseButton*>(sender);
    if (!tab) return;
    if (m_highlight) m_highlight->setPositionX(tab->getPositionX());
    const int id = tab->getID();
    if (id >= 0 && id < 4) engine::log("%s", kKingdoms[id].name);
    GameCommand::send(kListMsg, {kingdomCode(id)});
}

void GeneralDicLayer::reLoadTableView(InputMessage* message) {
    // The old table goes first: it reads its rows from this object, whose records are about to
    // change.
    if (m_list) {
        removeChild(m_list, true);
        m_list = nullptr;
    }
    const Json::Value& m = message ? jsonObject(message->value, "m") : Json::Value::nullSingleton();
    if (m_collected) m_collected->setString(std::to_string(jsonInt(m, "size")));
    if (m_total) {
        m_total->setString("/" + std::to_string(jsonInt(m, "maxSize")));
        // Placed after the new count is set, because its width decides where the "/" begins.
        if (m_collected)
            m_total->setPositionX(m_collected->getPositionX() + m_collected->getContentSize().width);
    }
    // Json::Value copies on assignment, so rows can still be built after the message is gone.
    m_records = jsonArray(m, "data");
    const int n = static_cast<int>(m_records.size());
    // Rounds up: 9 records give (9 + 3) / 4 = 3 rows.
    m_rows = (n + kCardsPerRow - 1) / kCardsPerRow;
    m_rowHeight = kRowHeight;
    // Created only after the records, row count and row height are set, since the table gets them
    // through the data source methods below.
    m_list = ScreenParts::table(this, this, engine::Size(250, kListHeight),
                                Point(m_win.width / 2 - 125, m_win.height / 2 - 142),
                                engine::ScrollViewDirection::Vertical);
    // The distance the list can scroll: 5 rows give 5 * 87 - 270 = 165. A list that fits gives a
    // negative value, as 3 rows give -9.
    m_range = static_cast<float>(m_rows) * kRowHeight - kListHeight;
}

// The offset runs from -m_range at the top to 0 at the bottom, so m_range + y is the distance
// scrolled: with a range of 165, an offset of -100 means 65.
void GeneralDicLayer::updatePosition(float) {
    const float y = m_list ? m_list->getContentOffset().y : 0;
    if (!m_list || y >= 0 || m_range == 0) {
        // At or past the bottom the scrolled distance counts as the full range, so the next step
        // back is measured from there. The test for a zero range also protects the division below.
        m_last = m_range;
        return;
    }
    if (m_knob) {
        const float travel = m_knob->getContentSize().height - 180;
        // Moves the knob down in proportion: with a travel of 100, a range of 165 and an offset of
        // -66, it sits 99 * 100 / 165 = 60 below its base.
        m_knob->setPositionY(knobBase(m_win) - (m_range + y) * travel / m_range);
    }
    // The strips take steps, not positions: going from 65 to 99 scrolled passes -34 to both.
    const float d = m_range + y - m_last;
    if (m_upper) m_upper->reflushBgPosition(-d);
    if (m_lower) m_lower->reflushBgPosition(-d);
    m_last = m_range + y;
}

void GeneralDicLayer::popUpGeneralInfoLayer(InputMessage* message) {
    // The popup is handed to the main menu, not added here, so it is not a child of this page.
    if (PopUpInfoLayer* popup = PopUpInfoLayer::create(message)) MainMenuLayer::addLayer(popup, false);
}

engine::Size GeneralDicLayer::cellSizeForTable(engine::TableView*) { return engine::Size(m_win.width, m_rowHeight); }

int GeneralDicLayer::numberOfCellsInTableView(engine::TableView*) { return m_rows; }

engine::TableViewCell* GeneralDicLayer::tableCellAtIndex(engine::TableView* table, int idx) {
    // Rows are rebuilt each time they come into view.
    if (engine::TableViewCell* spare = table ? table->dequeueCell() : nullptr) spare->removeAllChildren();
    engine::TableViewCell* cell = engine::TableViewCell::create();
    // The table's index 0 is the bottom row, so the order is turned round: of 3 rows, index 2
    // shows records 0 to 3 at the top.
    const int row = m_rows - 1 - idx;
    const int first = row * kCardsPerRow;
    const int left = static_cast<int>(m_records.size()) - first;
    // Outside the records the table still gets a valid, empty cell instead of null.
    if (row < 0 || left <= 0) return cell;
    // The last row may be short: of 9 records, row 2 starts at 8 and gets one card.
    if (GeneralDicSprite* cards = GeneralDicSprite::create(m_records, first, std::min(left, kCardsPerRow))) {
        cards->setAnchorPoint(Point(0, 0));
        cell->addChild(cards);
    }
    return cell;
}
