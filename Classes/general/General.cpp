/*
 * Runs a list screen that the server fills. A press on one of the two list tabs, or a reload
 * notice, empties the list and sends a request; the reply handler stores the rows, points m_rows
 * at them and has reLoadTableView build a new table, which draws its cells from m_rows. The sale
 * tab shows an embedded panel instead and requests nothing here. The rows have to be in place
 * before the table exists, and the scroll offset has to be stored before another screen opens over
 * the list.
 */
#include "general/General.h"

#include "MainMenuLayer.h"
#include "base/GlobalData.h"
#include "base/JsonRead.h"
#include "engine/base/Log.h"
#include "engine/base/RetainScope.h"
#include "engine/director/Director.h"
#include "engine/labels/LabelTTF.h"
#include "engine/sprites/Scale9Sprite.h"
#include "engine/views/TableViewCell.h"
#include "fight/FormationSelectLayer.h"
#include "general/GeneralAndDraugListBar.h"
#include "general/GeneralEquipmentLayer.h"
#include "general/GeneralSellLayer.h"
#include "socket/GameCommand.h"
#include "socket/InputMessage.h"
#include "socket/MessageRoutes.h"
#include "socket/SocketDataAndLoad.h"
#include "store/StoreMainLayer.h"
#include "ui/BaseButton.h"
#include "ui/RadioButton.h"
#include "ui/RadioGroup.h"
#include "ui/RadioViewLayer.h"
#include "ui/ScreenParts.h"

using engine::Point;

namespace {
constexpr float kPanelWidth = 310;
const engine::Size kTableSize(General::kCellWidth, 325);

engine::Array* labels(std::initializer_list<const char*> captions) {
    engine::Array* out = engine::Array::create();
    for (const char* caption : captions) {
        if (engine::LabelTTF* l = engine::LabelTTF::create(ScreenParts::tr(caption), ScreenParts::kFont, 13))
            out->addObject(l);
    }
    return out;
}
} // namespace

General::~General() = default;

bool General::init() {
    if (!GameBackLayer::init()) return false;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    m_centre = Point(win.width / 2, win.height / 2);
    const float cx = m_centre.x;
    const float cy = m_centre.y;
    addTitle("0008_0000.png");

    if (RadioViewLayer* tabs = RadioViewLayer::create(
            Point(cx - 45, cy + 170), engine::Size(220, 69), 75, 2, GameCommand::args({"0014_0045.png", "0014_0045.png"}),
            GameCommand::args({"0014_0044.png", "0014_0044.png"}), true, labels({"武 将", "战 魂"}), this,
            event_selector(General::pressRadioBtn), false, RadioGroup::kFriendLayer, kGeneralsTab,
            engine::Rect(0, 0, BaseButton::kNoLimit, BaseButton::kNoLimit))) {
        addChild(tabs, 1);
    }
    if (RadioButton* sale = RadioButton::create("0008_0105.png", "0008_0106.png", true, RadioGroup::kFriendLayer)) {
        sale->setID(kSaleTab);
        sale->setTouchEvent(this, event_selector(General::pressRadioBtn));
        sale->setPosition(cx + 90, cy + 188);
        addChild(sale, 1);
    }
    if (engine::Scale9Sprite* strip = engine::Scale9Sprite::create("MainView/0008_0044.png")) {
        strip->setPreferredSize(engine::Size(1.1f * strip->getContentSize().width, strip->getContentSize().height));
        strip->setPosition(cx, cy + 170);
        addChild(strip, 1);
    }
    // reLoadTableView reads this width back to place the table: 310 / 2 = 155, so the table's x is
    // m_centre.x - 155 + 7 = m_centre.x - 148. Resize the panel and the list moves with it.
    if (m_panel) {
        m_panel->setContentSize(engine::Size(kPanelWidth, 365));
        m_panel->setPositionY(m_panel->getPositionY() + 18);
    }
    // The request leaves before onEnter has entered the routes, so the screen must be put on stage
    // after create() for the reply to find a handler.
    refleshGeneralListMsg();
    return true;
}

// Built at the first call and shared by later ones. The first list maps server commands to
// handlers, the second notification names.
const MessageRoutes& General::routes() {
    static const MessageRoutes r{{{kListMsg, msg_selector(General::getGeneralListMsg)},
                                  {kSoulsMsg, msg_selector(General::getDraugListMsg)},
                                  {kRecruitMsg, msg_selector(General::getRecruitMsg)}},
                                 {{kReloadMsg, callfuncO_selector(General::waitRefleshMsg)},
                                  {kUpgradedMsg, callfuncO_selector(General::waitUpgradeMsg)},
                                  {kCloseMsg, callfuncO_selector(General::waitCloseMsg)}}};
    return r;
}

void General::onEnter() {
    GameBackLayer::onEnter();
    routes().enter(this);
}

void General::onExit() {
    routes().leave(this);
    GameLayer::removeGuideOverlays(false, true);
    GameBackLayer::onExit();
}

void General::sendGeneralListMsg(engine::Array* args) { GameCommand::send(kListMsg, args); }
void General::refleshGeneralListMsg() { sendGeneralListMsg(GameCommand::args({})); }
void General::sendDraugListMsg(engine::Array* args) { GameCommand::send(kSoulsMsg, args); }
void General::refleshDraugListMsg() { sendDraugListMsg(GameCommand::args({})); }
void General::sendRecruitMsg(engine::Array* args) { GameCommand::send(kRecruitMsg, args); }

// Empties the view and the data but leaves m_mode, m_rows and m_savedOffset alone. That lets a
// reload come back to the old scroll position; a caller that wants a fresh start has to reset the
// offset itself, as pressRadioBtn does.
void General::clear() {
    if (m_salePanel) {
        removeChild(m_salePanel, true);
        m_salePanel = nullptr;
    }
    // The rows hold the records the cells show: the table goes first.
    if (m_table) {
        removeChild(m_table, true);
        m_table = nullptr;
    }
    m_generals.clear();
    m_souls.clear();
    m_rowCount = 0;
}

void General::pressRadioBtn(engine::Ref* sender, unsigned int) {
    auto* button = dynamic_cast<BaseButton*>(sender);
    if (!button) return;
    // Changing tabs forgets the scroll position, since an offset measured in one list means
    // nothing in another. A zero point stands for no offset kept.
    m_savedOffset = Point();
    switch (button->getID()) {
    case kGeneralsTab:
        m_mode = kGeneralsTab;
        clear();
        refleshGeneralListMsg();
        break;
    case kSoulsTab:
        GameLayer::removeGuideOverlays(false, true);
        m_mode = kSoulsTab;
        clear();
        refleshDraugListMsg();
        break;
    case kSaleTab:
        m_mode = kSaleTab;
        clear();
        engine::log("---*** 点击武将出售页面 ***---");
        GameLayer::removeGuideOverlays(false, true);
        if (GeneralSellLayer* panel = GeneralSellLayer::create()) {
            addChild(panel, 1);
            m_salePanel = panel;
        }
        break;
    default:
        break;
    }
}

void General::getGeneralListMsg(InputMessage* msg) {
    clear();
    m_generals.reset(msg, {"m", "generals"});
    m_rows = &m_generals;
    reLoadTableView(m_generals.count());
}

// After a recruit the old table is still up when this reply arrives, so it is cleared here, before
// reset() replaces the records its cells show.
void General::getDraugListMsg(InputMessage* msg) {
    clear();
    m_souls.reset(msg, {"m", "souls"});
    m_rows = &m_souls;
    reLoadTableView(m_souls.count());
}

// Only status 1 leads to a request: the souls are asked for again while the old rows stay visible.
// The offset kept at the button press then brings the new list back to the same place.
void General::getRecruitMsg(InputMessage* msg) {
    switch (jsonInt(msg->value, {"m", "status"})) {
    case 1:
        SocketDataAndLoad::popMessage(ScreenParts::tr("招募成功"), 10);
        refleshDraugListMsg();
        break;
    case -2: SocketDataAndLoad::popMessage(ScreenParts::tr("战魂数量不足"), 10); break;
    case -1: SocketDataAndLoad::popMessage(ScreenParts::tr("不存在该战魂"), 10); break;
    default: SocketDataAndLoad::popMessage(ScreenParts::tr("招募失败"), 10); break;
    }
}

void General::reLoadTableView(int count) {
    if (m_table) {
        removeChild(m_table, true);
        m_table = nullptr;
    }
    m_rowCount = count;
    const float panelWidth = m_panel ? m_panel->getContentSize().width : kPanelWidth;
    m_table = ScreenParts::table(this, this, kTableSize, Point(m_centre.x - panelWidth / 2 + 7, m_centre.y - 160),
                                 engine::ScrollViewDirection::Vertical, true);
    if (!m_table) return;
    GlobalData* data = GlobalData::Instance();
    if (data->getIsNewGuide() > 0 || data->getIsUnForceGuide()) m_table->setTouchEnabled(false);
    // A kept offset is put back; with none, the new table's own starting offset is recorded, so
    // m_savedOffset then matches what is on screen.
    if (m_savedOffset != Point())
        m_table->setContentOffset(m_savedOffset);
    else
        m_savedOffset = m_table->getContentOffset();
}

engine::Size General::cellSizeForTable(engine::TableView*) { return engine::Size(kCellWidth, kCellHeight); }

// Short lists are padded: 2 rows still give 4 cells, 7 rows give 7. Padding cells have no record
// behind them, so tableCellAtIndex may be called with an index past the list.
int General::numberOfCellsInTableView(engine::TableView*) { return m_rowCount < kMinCells ? kMinCells : m_rowCount; }

// If the row picture cannot be loaded, the bare cell is returned so that the table still gets one.
// Whatever is not the souls tab is drawn in general mode, and the bar stays blank for a null or
// empty record.
engine::TableViewCell* General::tableCellAtIndex(engine::TableView* table, int idx) {
    engine::TableViewCell* cell = ScreenParts::emptyCell(table);
    GeneralAndDraugListBar* bar = GeneralAndDraugListBar::create();
    if (!bar) {
        engine::log("General: no row picture %s", GeneralAndDraugListBar::kImage);
        return cell;
    }
    bar->setAnchorPoint(Point(0, 0));
    const int mode = m_mode == kSoulsTab ? GeneralAndDraugListBar::kSoulMode : GeneralAndDraugListBar::kGeneralMode;
    bar->addGeneralAndDraugListInfo(mode, m_rows->at(idx), this, event_selector(General::pressRowBtn), this,
                                    event_selector(General::pressPortrait));
    cell->addChild(bar);
    return cell;
}

GeneralAndDraugListBar* General::rowAt(int idx) const {
    return dynamic_cast<GeneralAndDraugListBar*>(ScreenParts::cellContent(m_table, idx));
}

void General::keepOffset() {
    if (m_table) m_savedOffset = m_table->getContentOffset();
}

// The button's id is the general's id, put there by the row. setGeneralID already sends the detail
// request; the ids collected from m_generals follow so that the detail can page through them.
void General::pressPortrait(engine::Ref* sender, unsigned int) {
    auto* portrait = dynamic_cast<BaseButton*>(sender);
    if (!portrait) return;
    keepOffset();
    GeneralEquipmentLayer* detail = GeneralEquipmentLayer::create();
    if (!detail) return;
    detail->setGeneralID(portrait->getID());
    std::vector<std::string> ids;
    for (int id : m_generals.ints("generalid")) ids.push_back(std::to_string(id));
    detail->setAllGeneralID(GameCommand::args(ids));
    MainMenuLayer::addLayer(detail, true);
}

// The row stores the type of the pressed button just before it calls here. Both branches keep the
// offset first, because the list is about to be covered or rebuilt.
void General::pressRowBtn(engine::Ref* sender, unsigned int) {
    auto* row = dynamic_cast<GeneralAndDraugListBar*>(sender);
    if (!row) return;
    switch (row->getBtnType()) {
    case GeneralAndDraugListBar::kFormationBtn:
        keepOffset();
        if (FormationSelectLayer* list = FormationSelectLayer::create()) MainMenuLayer::addLayer(list, true);
        break;
    case GeneralAndDraugListBar::kRecruitBtn:
        keepOffset();
        sendRecruitMsg(GameCommand::args({std::to_string(row->getGeneralID())}));
        break;
    default:
        break;
    }
}

// Reloads the list of the current tab without touching m_savedOffset. On the sale tab it does
// nothing, so the embedded panel survives the notice.
void General::waitRefleshMsg(engine::Ref*) {
    if (m_mode == kGeneralsTab) {
        clear();
        refleshGeneralListMsg();
    } else if (m_mode == kSoulsTab) {
        clear();
        refleshDraugListMsg();
    }
}

void General::waitUpgradeMsg(engine::Ref*) { m_savedOffset = Point(); }

void General::waitCloseMsg(engine::Ref*) { MainMenuLayer::removeTo(this); }

// RetainScope holds a reference for the length of the call: without it, removeLayer could free
// this object while its own method is still running.
void General::collectGeneralBtnPressed(engine::Ref*, unsigned int) {
    // This screen goes first: removing it afterwards would show the head bar over the store.
    engine::RetainScope keep(this);
    MainMenuLayer::removeLayer(this);
    MainMenuLayer::addLayer(StoreMainLayer::create(StoreMainLayer::kRecruitPage), true);
}
