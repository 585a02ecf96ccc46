/*
 * Runs the weaving screen as one fixed panel whose content is thrown away and rebuilt as the
 * lobby, the product list or the team room. Most presses send a numbered command; the reply comes
 * back through the routes entered in onEnter, switchPage clears the old page and stores the body
 * in m_lastReply, and the page builder then narrows m_lastReply to the array its table reads.
 * m_page decides what a button or row id means. The lobby refreshes itself on a timer, which
 * switchPage stops before any page is built.
 */
#include "team/WeaveMainLayer.h"

#include <algorithm>
#include <cstdio>

#include "GameHeadLayer.h"
#include "MainMenuLayer.h"
#include "base/GlobalData.h"
#include "base/JsonRead.h"
#include "base/StrExt.h"
#include "engine/base/Log.h"
#include "engine/base/Values.h"
#include "engine/director/Director.h"
#include "engine/labels/LabelTTF.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/scheduler/Scheduler.h"
#include "engine/sprites/Scale9Sprite.h"
#include "engine/sprites/Sprite.h"
#include "engine/views/TableView.h"
#include "engine/views/TableViewCell.h"
#include "service/ServiceShowFAQInfoDialog.h"
#include "social/ChatNewLayer.h"
#include "social/NewMsgNotice.h"
#include "socket/InputMessage.h"
#include "socket/MessageRoutes.h"
#include "socket/SocketDataAndLoad.h"
#include "team/IsAddWeaveCountDialog.h"
#include "team/ScanExistTeamDialog.h"
#include "team/TableViewListBar.h"
#include "socket/GameCommand.h"
#include "team/WeaveMarkup.h"
#include "team/getWarnDialog.h"
#include "ui/BaseButton.h"
#include "ui/GameLabelTTF.h"
#include "ui/ScreenParts.h"

namespace {

const char* const kFont = "Thonburi";
const char* const kTitleFrame = "0033_0008.png";
const char* const kPanelImage = "MainView/0008_0041.png";
const char* const kDivider = "MainView/0008_0044.png";
const char* const kPlateImage = "MainView/0033_0000.png";
const char* const kWideButton = "0000_02310.png";
const char* const kWideButtonPressed = "0000_0231.png";
const char* const kCheckMark = "0008_0037.png";
const engine::Color3B kHeadColour(83, 237, 199);
const engine::Color3B kRed(255, 0, 0);
const engine::Color3B kGreen(0, 255, 0);
const engine::Point kLeftMiddle(0, 0.5f);
constexpr float kPanelWidth = 300;
constexpr float kPanelHeight = 302;
constexpr float kPanelBelowCentre = 26;

// The numbers without Push in their names serve twice: they are sent as requests and routed again
// as replies. The Push numbers are received but not sent by this screen.
enum Msg {
    kLobbyMsg = 61000,
    kProductsMsg = 61001,
    kCreateMsg = 61002,
    kJoinMsg = 61003,
    kLeaveMsg = 61004,
    kKickMsg = 61005,
    kDissolveMsg = 61006,
    kModeMsg = 61007,
    kStartMsg = 61008,
    kRebirthMsg = 61009,
    kBuyCountMsg = 61010,
    kRoomPush = 61011,
    kKickedPush = 61012,
    kResultPush = 61013,
    kSeparatedPush = 61014,
    kHelpMsg = 61015,
};
constexpr int kGuideMsg = 12006;
constexpr int kChatMsg = 10103;

const Json::Value& messageBody(InputMessage* msg) {
    // The function returns a reference, so a null message needs a value that outlives the call; a
    // local one would be gone before the caller read it.
    static const Json::Value kNone;
    return msg ? jsonObject(msg->value, "m") : kNone;
}

void postGuide() { engine::NotificationCenter::getInstance()->postNotification("ShowDuGuideMsg"); }

void setExistTeam(int value) { GlobalData::Instance()->setisExistWeaveTeam(value); }

bool weaveGuide() { return GlobalData::Instance()->getIsWeaveGuide() != 0; }

// The tint of a row by its place from the top of the list.
engine::Color3B rowTint(int fromTop) {
    switch (fromTop) {
    case 0: return engine::Color3B(236, 40, 17);
    case 1: return engine::Color3B(246, 145, 56);
    case 2: return engine::Color3B(255, 240, 0);
    default: return kHeadColour;
    }
}

void showMailNotice(bool visible) {
    MainMenuLayer* hub = MainMenuLayer::existing();
    // The hub or its notice may be absent, and then there is nothing to show or hide.
    if (NewMsgNotice* notice = hub ? hub->getNewMailMsgNotice() : nullptr) notice->setVisible(visible);
}

} // namespace

// ---- the screen --------------------------------------------------------------------------------

WeaveMainLayer::~WeaveMainLayer() {
    // Whatever way the screen goes, the player is no longer held in it.
    setExistTeam(0);
}

bool WeaveMainLayer::init() {
    if (!PartVisibleLayer::init()) return false;
    const float w = m_winSize.width, h = m_winSize.height;
    if (GameHeadLayer* head = GameHeadLayer::m_instance)
        head->setInfoFontSprite(engine::Sprite::createWithSpriteFrameName(kTitleFrame));
    m_panel = engine::Scale9Sprite::create(kPanelImage);
    if (m_panel) {
        m_panel->setContentSize(engine::Size(kPanelWidth, kPanelHeight));
        m_panel->setPosition(w / 2, h / 2 - kPanelBelowCentre);
        addChild(m_panel, 1);
    }
    // Pages are built under a node of their own, so switchPage can wipe a page with one call while
    // the outer panel stays.
    m_content = engine::Node::create();
    // Above the bottom strip, which stands above the panel.
    addChild(m_content, 101);
    setClipHeight(h / 2 + kClipAboveCentre);
    // No page is built here: the first one comes with the answer to this request, and onEnter must
    // have entered the routes by the time that answer is handled.
    sendLobby();
    return true;
}

const MessageRoutes& WeaveMainLayer::routes() {
    // Several numbers share a handler. Creating a team and the room push both build the room, and
    // leaving and dissolving both end in teamDismiss, so a change to such a handler affects each
    // of its messages.
    static const MessageRoutes r{{{kLobbyMsg, msg_selector(WeaveMainLayer::enterCreateTeamLayer)},
                                  {kProductsMsg, msg_selector(WeaveMainLayer::enterSelectMaterialLayer)},
                                  {kCreateMsg, msg_selector(WeaveMainLayer::enterSelectModelLayer)},
                                  {kRebirthMsg, msg_selector(WeaveMainLayer::updataWorkerList)},
                                  {kBuyCountMsg, msg_selector(WeaveMainLayer::addWeaveCountRequire)},
                                  {kJoinMsg, msg_selector(WeaveMainLayer::isSucceedJoinTeam)},
                                  {kDissolveMsg, msg_selector(WeaveMainLayer::teamDismiss)},
                                  {kLeaveMsg, msg_selector(WeaveMainLayer::teamDismiss)},
                                  {kResultPush, msg_selector(WeaveMainLayer::WeaveResult)},
                                  {kStartMsg, msg_selector(WeaveMainLayer::startWeave)},
                                  {kModeMsg, msg_selector(WeaveMainLayer::selectModelResult)},
                                  {kKickMsg, msg_selector(WeaveMainLayer::tichuResult)},
                                  {kKickedPush, msg_selector(WeaveMainLayer::downTichu)},
                                  {kSeparatedPush, msg_selector(WeaveMainLayer::separateTeam)},
                                  {kRoomPush, msg_selector(WeaveMainLayer::enterSelectModelLayer)},
                                  {kHelpMsg, msg_selector(WeaveMainLayer::helpMsg)}}};
    return r;
}

void WeaveMainLayer::onEnter() {
    PartVisibleLayer::onEnter();
    showMailNotice(false);
    routes().enter(this);
}

void WeaveMainLayer::onExit() {
    showMailNotice(true);
    // This uses the same table as onEnter, so the numbers given up are exactly those taken.
    routes().leave(this);
    PartVisibleLayer::onExit();
}

void WeaveMainLayer::sendLobby() { GameCommand::send(kLobbyMsg); }

void WeaveMainLayer::pollLobby(float) { sendLobby(); }

void WeaveMainLayer::stopPolling() { unschedule(schedule_selector(WeaveMainLayer::pollLobby)); }

bool WeaveMainLayer::isPolling() const {
    // The scheduler is asked for the same selector and object that schedule used. The cast drops
    // const merely to pass this object as the target; nothing is changed.
    return getScheduler()->isScheduled(schedule_selector(WeaveMainLayer::pollLobby), const_cast<WeaveMainLayer*>(this));
}

GameLayer* WeaveMainLayer::getOpenDialog() {
    // A dialog that its "返 回" took away is forgotten.
    if (m_dialog && !m_dialog->getParent()) m_dialog = nullptr;
    return m_dialog;
}

void WeaveMainLayer::openDialog(GameLayer* dialog) {
    // A null from a dialog's create is accepted and leaves the remembered dialog as it was, so
    // callers can pass the result on unchecked.
    if (!dialog) return;
    m_dialog = dialog;
    MainMenuLayer::addLayer(dialog, false);
}

void WeaveMainLayer::closeOpenDialog() {
    // Going through getOpenDialog first drops a dialog that has already left its parent, so it is
    // not removed a second time.
    if (GameLayer* dialog = getOpenDialog()) dialog->removeFromParentAndCleanup(true);
    m_dialog = nullptr;
}

BaseButton* WeaveMainLayer::addButton(engine::Node* parent, const char* normal, const char* pressed, bool frames,
                                      int id, float x, float y) {
    BaseButton* button = BaseButton::create(normal, pressed, frames);
    if (!button) return nullptr;
    button->setID(id);
    // Every button made here reports to btnCallback, which tells them apart by id and current
    // page. A button that needs another handler has to be made without this helper, as the back
    // button of the product page is.
    button->setTouchEvent(this, event_selector(WeaveMainLayer::btnCallback));
    ScreenParts::place(parent, button, engine::Point(x, y));
    return button;
}

// The panel's centre is 26 below the window's and half its height is 151, so its top is 125 above
// the window centre: 365 in a window 480 high.
float WeaveMainLayer::panelTop() const { return m_winSize.height / 2 - kPanelBelowCentre + kPanelHeight / 2; }

float WeaveMainLayer::panelLeft() const { return m_winSize.width / 2 - kPanelWidth / 2; }

void WeaveMainLayer::switchPage(Page page, InputMessage* msg) {
    // The timer belongs to the lobby. Left running, it would keep asking for the lobby and its
    // replies would replace the product page; showLobby starts it again.
    stopPolling();
    if (m_content->getChildrenCount() > 0) {
        m_content->removeAllChildren();
        // These two point at children that have just been removed, so they must not outlive them.
        // The row count goes back to 0 with them, and the worker index to 0 because the product
        // page opens on its first worker.
        m_plate = nullptr;
        m_table = nullptr;
        m_rows = 0;
        m_workerIndex = 0;
    }
    m_page = page;
    // The whole body is kept at first. The page builders receive m_lastReply by reference and
    // later overwrite it with their list, so their order of reading matters.
    m_lastReply = messageBody(msg);
}

// ---- lists ---------------------------------------------------------------------------------------

engine::Scale9Sprite* WeaveMainLayer::addListPanel(float height, float centreBelow) {
    engine::Scale9Sprite* panel = engine::Scale9Sprite::create(kPanelImage);
    if (!panel) return nullptr;
    panel->setContentSize(engine::Size(kPanelWidth, height));
    // centreBelow is measured from the window centre, not from the outer panel. A list 180 high
    // with its centre 90 below therefore runs from h / 2 down to h / 2 - 180.
    ScreenParts::place(m_content, panel, engine::Point(m_winSize.width / 2, m_winSize.height / 2 - centreBelow));
    ScreenParts::place(panel, engine::Sprite::createWithSpriteFrameName("0019_0007.png"),
                       engine::Point(kPanelWidth / 2, height - 29));
    return panel;
}

void WeaveMainLayer::addHeaders(engine::Node* panel, const std::vector<std::pair<const char*, float>>& heads) {
    if (!panel) return;
    // The heads stand 17 under the panel's top, the height at which the callers also place the
    // column dividers (180 - 17 and 145 - 17). Their x values count from the panel's left edge.
    const float y = panel->getContentSize().height - 17;
    for (const auto& [text, x] : heads) {
        if (engine::LabelTTF* l = ScreenParts::label(panel, text, 13, engine::Point(x, y))) l->setColor(kHeadColour);
    }
}

void WeaveMainLayer::addTable(const engine::Size& viewSize, float left, float bottom, int stillRows) {
    // m_rows and m_lastReply must already describe the new list, because the table takes its row
    // count and its rows from this object.
    m_table = ScreenParts::table(m_content, this, viewSize, engine::Point(left, bottom),
                                 engine::ScrollViewDirection::Vertical);
    // A list short enough to need no scrolling is held still. With stillRows at 4, four rows do
    // not move and a fifth turns dragging on.
    if (m_table && m_rows <= stillRows) m_table->setTouchEnabled(false);
}

engine::Size WeaveMainLayer::cellSizeForTable(engine::TableView*) { return engine::Size(kRowWidth, kRowHeight); }

int WeaveMainLayer::numberOfCellsInTableView(engine::TableView*) { return m_rows; }

engine::TableViewCell* WeaveMainLayer::tableCellAtIndex(engine::TableView* table, int idx) {
    engine::TableViewCell* cell = ScreenParts::emptyCell(table);
    if (TableViewListBar* row = TableViewListBar::create()) {
        fillRow(row, idx);
        const float w = m_winSize.width, h = m_winSize.height;
        // These rectangles repeat the bottom and height each page gives its table: h / 2 - 146 and
        // 85 in the room, h / 2 - 171 and 140 on the other pages. Move a table and its rectangle
        // together.
        row->setTouchRect(m_page == kRoom ? engine::Rect(w / 2 - 80, h / 2 - 146, 200, 85)
                                          : engine::Rect(w / 2 - 80, h / 2 - 171, 200, 140));
        ScreenParts::place(cell, row, engine::Point(0, 2), engine::Point(0, 0));
    }
    return cell;
}

// Row i (from the bottom) shows entry i, tinted by its place from the top;
// a row built again for its entry gets the same texts, tint and id.
void WeaveMainLayer::fillRow(BaseButton* row, int entry) {
    // The lower bound comes before the cast because a negative number would turn into a huge
    // unsigned index.
    const Json::Value& e = jsonItem(m_lastReply, static_cast<Json::ArrayIndex>(std::max(entry, 0)));
    // Entry numbers grow upwards, so the place from the top is counted back from the last one.
    // With 7 rows, entry 6 gives 0 and the first tint, entry 4 gives 2 and the third, and entry 0
    // gives 6 and the default.
    const engine::Color3B tint = rowTint(m_rows - 1 - entry);
    const float y = kRowHeight / 2, centre = kRowWidth / 2;
    auto rich = [&](const std::string& markup, float x) {
        if (GameLabelTTF* l = ScreenParts::place(row, GameLabelTTF::create(markup, kFont, 10, 0),
                                                 engine::Point(x, y))) l->setColor(tint);
    };
    // The room's rows use plain labels, which show text as it stands, so names are passed here
    // without the escaping that the rich labels need.
    auto plain = [&](const std::string& text, float x) {
        if (engine::LabelTTF* l = ScreenParts::label(row, text, 10, engine::Point(x, y))) l->setColor(tint);
    };
    switch (m_page) {
    case kLobby:
        // In the lobby the id is the entry's index in m_lastReply, while the product page stores a
        // product id and the room a player id. scrollBtnCallback reads the id back by the same
        // rule, so both must change together.
        row->setID(entry);
        // The name comes from the reply and goes into a markup label; unescaped, a tag typed into
        // it would be read as formatting.
        rich(GameLabelTTF::escape(jsonString(e, "teamName")), 50);
        rich(std::to_string(jsonInt(e, "level")), centre);
        rich(engine::String::createWithFormat("<font color=\"#ff0000\">%d</font><font color=\"#00ff00\">/%d</font>",
                                              jsonInt(e, "num"), jsonInt(e, "maxnum"))
                 ->getString(),
             kRowWidth - 50);
        row->setTouchEvent(this, event_selector(WeaveMainLayer::scrollBtnCallback));
        break;
    case kProducts:
        row->setID(jsonInt(e, "prodid"));
        rich(GameLabelTTF::escape(jsonString(e, "name")), 33);
        rich(std::to_string(jsonInt(e, "level")), 88);
        rich(std::to_string(jsonInt(e, "cost")), centre - 5);
        rich(std::to_string(jsonInt(e, "price")), centre + 45);
        rich(GameLabelTTF::escape(jsonString(e, "succrate")), centre + 105);
        row->setTouchEvent(this, event_selector(WeaveMainLayer::scrollBtnCallback));
        break;
    case kRoom:
        row->setID(jsonInt(e, "playerId"));
        plain(jsonString(e, "playerName"), 50);
        plain(std::to_string(jsonInt(e, "playerLevel")), centre);
        plain(std::to_string(jsonInt(e, "workerLevel")), kRowWidth - 50);
        // Only the leader's rows act (a kick).
        if (m_leader) row->setTouchEvent(this, event_selector(WeaveMainLayer::scrollBtnCallback));
        break;
    default:
        break;
    }
}

// ---- page 1: the lobby ----------------------------------------------------------------------------

void WeaveMainLayer::enterCreateTeamLayer(InputMessage* msg) {
    // A poll answered after the player joined a team: the room stays.
    if (m_page == kRoom && GlobalData::Instance()->getisExistWeaveTeam() == 1) return;
    switchPage(kLobby, msg);
    showLobby(m_lastReply);
}

void WeaveMainLayer::showLobby(const Json::Value& m) {
    // Showing the lobby means the player is in no team. Clearing the mark also lets later lobby
    // replies past the check in enterCreateTeamLayer.
    setExistTeam(0);
    // The amount is kept because the question opened by the buy button quotes it long after the
    // reply has been narrowed to the team list.
    m_gold = jsonInt(m, "gold");
    const float w = m_winSize.width, h = m_winSize.height;
    const float top = panelTop(), left = panelLeft(), right = left + kPanelWidth;

    if (BaseButton* help = addButton(m_content, "0028_0020.png", "0028_0021.png", true, kHelpId, right - 30, top - 25)) {
        help->expansionTouchRect(-10, -10, 20, 20);
        help->setTopImg(engine::Sprite::createWithSpriteFrameName("0008_0074.png"));
    }
    const float createY = top - 25;
    if (BaseButton* create = addButton(m_content, kWideButton, kWideButtonPressed, true, kCreateId, left + 50, createY)) {
        create->setBtnName("新建纺织队伍", kFont, 11);
        create->expansionTouchRect(0, -15, 0, 30);
    }
    engine::Sprite* divider = ScreenParts::place(m_content, engine::Sprite::create(kDivider),
                                                 engine::Point(w / 2, createY - 18));
    // The plate hangs from the divider's lower edge. With a divider 4 high that is createY - 20;
    // if its picture is missing, the plate hangs from the line where the divider's centre would
    // have been.
    const float plateTop = divider ? createY - 18 - divider->getContentSize().height / 2 : createY - 18;
    if (engine::Sprite* plate = ScreenParts::place(m_content, engine::Sprite::create(kPlateImage),
                                                   engine::Point(w / 2, plateTop), engine::Point(0.5f, 1))) {
        const float pw = plate->getContentSize().width, mid = plate->getContentSize().height / 2;
        WeaveMarkup::line(plate, WeaveMarkup::format("工    人: <font color=\"#00ff00\">%d级</font>", jsonInt(m, "totalLevel")),
                          11, 25, mid + 26);
        WeaveMarkup::line(plate, WeaveMarkup::format("成功率: <font color=\"#ff0000\">%s </font>", jsonString(m, "succRate")),
                          11, 25, mid);
        WeaveMarkup::line(plate, WeaveMarkup::format("暴击率: <font color=\"#ff0000\">%s </font>", jsonString(m, "baojiRate")),
                          11, 25, mid - 26);
        const float x = pw / 2 - 20;
        // The running x at which the next piece of the price line starts. From x = 130, a price
        // text 40 wide and a first picture 12 wide put the trend picture at 182.
        float after = x;
        if (GameLabelTTF* price = WeaveMarkup::line(
                plate, WeaveMarkup::format("布价:<font color=\"#00ff00\">%d</font>", jsonInt(m, "price")), 11, x, mid + 14))
            after += price->getContentSize().width;
        const char* trend = jsonInt(m, "priceWay") == 1 ? "0033_0006.png" : "0033_0005.png";
        // The casts give the sprites and the label one common pointer type, without which the
        // braced list has no type to loop over.
        for (engine::Node* piece : {static_cast<engine::Node*>(engine::Sprite::createWithSpriteFrameName("0000_0114.png")),
                                    static_cast<engine::Node*>(engine::Sprite::createWithSpriteFrameName(trend)),
                                    static_cast<engine::Node*>(engine::LabelTTF::create("(每小时变化1次)", kFont, 11))}) {
            // A piece that could not be made is skipped without moving the running x, so it leaves
            // no gap in the line.
            if (!ScreenParts::place(plate, piece, engine::Point(after, mid + 14), kLeftMiddle)) continue;
            after += piece->getContentSize().width;
        }
        WeaveMarkup::line(plate,
                          engine::String::createWithFormat(
                              "可织布次数:<font color=\"#ff0000\">%d</font><font color=\"#00ff00\">/%d</font>",
                              jsonInt(m, "num"), jsonInt(m, "maxNum"))
                              ->getString(),
                          11, x, mid - 14);
        if (BaseButton* buy = addButton(plate, "0050_0002.png", "0050_0005.png", true, kBuyId, pw - 22, mid - 14)) {
            // The guide passes far larger numbers for the touch area (-200 and 220 against -10 and
            // 20). A press during the guide does not open the buying question: btnCallback merely
            // posts the guide message.
            if (weaveGuide()) {
                buy->expansionTouchRect(-200, -10, 220, 20);
            } else {
                buy->expansionTouchRect(-10, -10, 20, 20);
            }
        }
    }
    GameCommand::send(kGuideMsg, {"1012"});

    // m is m_lastReply itself when called from enterCreateTeamLayer, so from here on it holds the
    // team list and no longer the lobby's fields. Anything else needed from the reply has to be
    // read above this line.
    m_lastReply = jsonArray(m, "teamList");
    m_rows = static_cast<int>(m_lastReply.size());
    engine::Scale9Sprite* list = addListPanel(180, 90);
    if (list) {
        for (float dx : {-40.0f, 45.0f})
            ScreenParts::place(list, engine::Sprite::create("MainView/0026_0020.png"),
                               engine::Point(kPanelWidth / 2 + dx, 180 - 17));
        addHeaders(list, {{"玩家名称", 60}, {"布匹等级", kPanelWidth / 2}, {"人数", kPanelWidth - 60}});
    }
    if (m_rows > 0) {
        // The view runs from h / 2 - 171 up to h / 2 - 31. It lies inside the list panel, which
        // spans h / 2 - 180 to h / 2, and leaves the top 31 points for the column heads. An empty
        // list gets no table but a red hint.
        addTable(engine::Size(280, 140), panelLeft() + 8, h / 2 - 171, 4);
    } else if (engine::LabelTTF* hint =
                   ScreenParts::label(m_content, "当前没有纺织队伍，主公可自行创建纺织队伍。", 12, engine::Point(w / 2, h / 2 - 60))) {
        hint->setColor(kRed);
    }
    // Each lobby reply that is shown passes through switchPage, which drops the timer, so the
    // waiting time starts afresh from the latest rebuild.
    schedule(schedule_selector(WeaveMainLayer::pollLobby), kPollSeconds);
}

void WeaveMainLayer::addWeaveCountRequire(InputMessage* msg) {
    m_gold = jsonInt(messageBody(msg), "gold");
    SocketDataAndLoad::popMessage("您购买了1纺织次数", 10);
    // sureBuyWeaveCount just sends the request, so the question is taken away here, once the
    // answer is in. The new lobby request then refreshes the count on the plate.
    closeOpenDialog();
    sendLobby();
}

void WeaveMainLayer::sureBuyWeaveCount() {
    // During the guide a confirmation moves the guide on and sends no purchase.
    if (weaveGuide()) {
        postGuide();
        return;
    }
    GameCommand::send(kBuyCountMsg);
}

void WeaveMainLayer::sendMsgJoin() {
    // The lobby's poll would otherwise answer over the room.
    stopPolling();
    // m_teamId was stored when the row was pressed, before the dialog opened, because a dialog's
    // action carries no arguments.
    GameCommand::send(kJoinMsg, {m_teamId});
}

void WeaveMainLayer::isSucceedJoinTeam(InputMessage* msg) {
    closeOpenDialog();
    enterSelectModelLayer(msg);
}

void WeaveMainLayer::helpMsg(InputMessage* msg) {
    ServiceShowFAQInfoDialog* help = ServiceShowFAQInfoDialog::create();
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!help || !scene) return;
    help->showFAQInfo(engine::String::create(jsonString(messageBody(msg), "content")));
    // The help goes onto the running scene instead of m_content, so a lobby refresh that wipes the
    // page does not take it away while it is being read.
    scene->addChild(help);
}

// ---- page 2: the products --------------------------------------------------------------------------

void WeaveMainLayer::enterSelectMaterialLayer(InputMessage* msg) {
    switchPage(kProducts, msg);
    showProducts(m_lastReply);
}

void WeaveMainLayer::showProducts(const Json::Value& m) {
    setExistTeam(0);
    // The level is stored because addTotalLevel draws it again each time another worker is chosen.
    m_totalLevel = jsonInt(m, "totalLevel");
    const float w = m_winSize.width, h = m_winSize.height;
    const float top = panelTop(), left = panelLeft();

    // The workers get a member of their own: m_lastReply is cut down to the products below, while
    // the worker buttons and the rebirth button still need these entries.
    m_workers = jsonArray(m, "workerList");
    // Five places; ids past them would be the rebirth button's.
    const int workers = std::min(static_cast<int>(m_workers.size()), kMaxWorkers);
    for (int i = 0; i < workers; ++i) {
        char image[48];
        // The pictures start at number 9: the first worker gets 0033_0009.jpg and the fifth
        // 0033_0013.jpg.
        std::snprintf(image, sizeof image, "WJ/TX/0033_00%02d.jpg", i + 9);
        // The button's id is the worker's index in m_workers, which btnCallback relies on. Five
        // buttons 57 apart have their centres from 35 to 263 across a panel 300 wide.
        BaseButton* worker = addButton(m_content, image, nullptr, false, i, left + 35 + 57 * static_cast<float>(i), top - 30);
        if (!worker) continue;
        worker->setTag(jsonInt(m_workers[static_cast<Json::ArrayIndex>(i)], "workid"));
        worker->addTopImg(engine::Sprite::createWithSpriteFrameName("0002_0012.png"));
    }
    // This button is made directly because it has a handler of its own and no id for btnCallback
    // to sort out.
    if (BaseButton* back = BaseButton::create("0002_0017.png", "0002_0018.png", true)) {
        back->expansionTouchRect(-10, -10, 20, 20);
        back->setTouchEvent(this, event_selector(WeaveMainLayer::backCallback));
        ScreenParts::place(m_content, back, engine::Point(w / 2 + 135, h / 2 + 105));
    }
    engine::Sprite* divider = ScreenParts::place(m_content, engine::Sprite::create(kDivider),
                                                 engine::Point(w / 2, top - 55));
    const float plateTop = divider ? top - 55 - divider->getContentSize().height / 2 : top - 55;
    // The plate is remembered since scanWorkerInfo empties and refills it for each chosen worker.
    // It has to be set before the first worker is shown just below.
    m_plate = ScreenParts::place(m_content, engine::Sprite::create(kPlateImage), engine::Point(w / 2, plateTop),
                                 engine::Point(0.5f, 1));
    if (!m_workers.empty()) scanWorkerInfo(m_workers[0u]);

    engine::Scale9Sprite* list = addListPanel(180, 90);
    if (list) {
        // The dividers fall at 70, 120, 170 and 220, between the five heads at 37, 97, 147, 197
        // and 257.
        for (int i = 0; i < 4; ++i)
            ScreenParts::place(list, engine::Sprite::create("MainView/0026_0020.png"),
                               engine::Point(70 + 50 * static_cast<float>(i), 180 - 17));
        addHeaders(list, {{"纺织列表", 37}, {"等级", 97}, {"成本", 147}, {"售价", 197}, {"成功率", 257}});
    }
    // As in the lobby, this overwrites the value that m refers to, so the total level and the
    // workers had to be taken first.
    m_lastReply = jsonArray(m, "productList");
    m_rows = static_cast<int>(m_lastReply.size());
    addTable(engine::Size(280, 140), panelLeft() + 8, h / 2 - 171, 4);
}

void WeaveMainLayer::scanWorkerInfo(const Json::Value& worker) {
    if (!m_plate) return;
    // Everything on the plate goes, the rebirth button included, and is built again below;
    // otherwise the texts of two workers would lie over each other.
    m_plate->removeAllChildren();
    const float pw = m_plate->getContentSize().width;
    // The lines step down by 21 from 26 above the plate's middle: the second is 5 above it and the
    // total level 16 below it.
    const float first = m_plate->getContentSize().height / 2 + 26, second = first - 21;
    WeaveMarkup::line(m_plate, WeaveMarkup::format("工人称号: <font color=\"#00ff00\">%s</font>", jsonString(worker, "name")),
                      11, 10, first);
    WeaveMarkup::line(m_plate, WeaveMarkup::format("工人等级: <font color=\"#00ff00\">%d级</font>", jsonInt(worker, "level")),
                      11, 10, second);
    WeaveMarkup::line(m_plate, WeaveMarkup::format("经验值: <font color=\"#ff0000\">%d％</font>", jsonInt(worker, "exp")),
                      11, pw / 2 + 25, first);
    float skillX = pw / 2 - 50;
    if (GameLabelTTF* caption = WeaveMarkup::line(m_plate, "技能: ", 11, skillX, second))
        skillX += caption->getContentSize().width;
    float skillY = second;
    // The skills arrive in one string parted by bars. Two skills give two red labels, the first on
    // the caption's line and the next 16 lower, both starting just after the caption.
    for (const std::string& skill : StrExt::split(jsonString(worker, "skill"), "|")) {
        if (engine::LabelTTF* l = ScreenParts::label(m_plate, skill, 11, engine::Point(skillX + 2, skillY),
                                                     engine::colors::white, kLeftMiddle)) l->setColor(kRed);
        skillY -= 16;
    }
    addTotalLevel(m_plate, 10, second - 21);
    if (BaseButton* rebirth = addButton(m_plate, "0026_0009.png", "0026_0010.png", true, kRebirthId, pw - 35, first - 30)) {
        rebirth->expansionTouchRect(-10, -10, 20, 20);
        rebirth->setTopImg(BaseButton::create("0033_0004.png", "0033_0003.png", true));
    }
}

// The total level in digit pictures after its caption, most significant first.
void WeaveMainLayer::addTotalLevel(engine::Node* plate, float x, float y) {
    engine::Sprite* caption =
        ScreenParts::place(plate, engine::Sprite::createWithSpriteFrameName("0033_0002.png"), engine::Point(x, y),
                           kLeftMiddle);
    float next = x + (caption ? caption->getContentSize().width : 0);
    // This keeps the left edge of the last digit drawn, because the closing picture is placed from
    // there and not from the end of the number.
    float last = next;
    for (char c : std::to_string(m_totalLevel)) {
        // A minus sign has no picture and is passed over.
        if (c < '0' || c > '9') continue;
        char name[24];
        if (c == '0') {
            std::snprintf(name, sizeof name, "0020_0036.png");
        } else {
            // The pictures for 1 to 9 are numbered 27 to 35, and 0 follows them as 36, hence its
            // own branch. A level of 120 uses 0020_0027.png, 0020_0028.png and 0020_0036.png.
            std::snprintf(name, sizeof name, "0020_00%02d.png", c - '0' + 26);
        }
        engine::Sprite* digit = ScreenParts::place(plate, engine::Sprite::createWithSpriteFrameName(name),
                                                   engine::Point(next, y - 7), engine::Point(0, 0));
        if (!digit) continue;
        last = next;
        // Neighbouring digits overlap by 2: after a digit 12 wide at x = 50 the next one starts at
        // 60.
        next += digit->getContentSize().width - 2;
    }
    ScreenParts::place(plate, engine::Sprite::createWithSpriteFrameName("0033_0001.png"), engine::Point(last + 17, y),
                       kLeftMiddle);
}

void WeaveMainLayer::updataWorkerList(InputMessage* msg) {
    SocketDataAndLoad::popMessage("转生成功!!", 10);
    // The success message is shown on whatever page the player has reached, but the plate and the
    // chosen worker exist on the product page alone.
    if (m_page != kProducts) return;
    // This reply spells its key in lower case throughout, unlike the workerList of the product
    // page, so the two are not interchangeable.
    m_workers = jsonArray(messageBody(msg), "workerlist");
    // The list may have come back shorter than the worker shown.
    if (m_workerIndex >= static_cast<int>(m_workers.size())) m_workerIndex = 0;
    // With no workers left there is no entry 0 to show either, so the plate is emptied and
    // indexing is avoided.
    if (m_workers.empty()) {
        if (m_plate) m_plate->removeAllChildren();
        return;
    }
    scanWorkerInfo(m_workers[static_cast<Json::ArrayIndex>(m_workerIndex)]);
}

// The product page stays up until the lobby's reply arrives and replaces it.
void WeaveMainLayer::backCallback(engine::Ref*, unsigned int) { sendLobby(); }

// ---- page 3: the team room -------------------------------------------------------------------------

void WeaveMainLayer::enterSelectModelLayer(InputMessage* msg) {
    switchPage(kRoom, msg);
    // The reply is narrowed to its team part. Assigning a piece of the value to the value itself
    // works because JsonCpp copies the new content before it lets go of the old.
    m_lastReply = jsonObject(m_lastReply, "teamInfo");
    showRoom(m_lastReply);
}

void WeaveMainLayer::showRoom(const Json::Value& teamInfo) {
    // From now on a lobby reply that was still on its way is ignored by enterCreateTeamLayer,
    // until one of the leaving handlers clears the mark.
    setExistTeam(1);
    m_teamId = jsonString(teamInfo, "teamId");
    // The two fallbacks differ on purpose: if both ids were missing, -1 would be compared with -2
    // and nobody would be taken for the leader. Wrapping the user id in a Json::Value lets it pass
    // through the same kind of conversion as the reply's number.
    m_leader = jsonInt(teamInfo, "leaderId", -1) == jsonToInt(Json::Value(GlobalData::getUserId()), -2);
    const float w = m_winSize.width, h = m_winSize.height;
    const float panelY = h / 2 - kPanelBelowCentre;
    const float top = panelTop(), left = panelLeft();

    WeaveMarkup::Place place;
    place.pictureX = left + 35;
    place.pictureY = top - 30;
    place.firstLineTop = top - 17;
    place.descriptionLeft = left + 10;
    place.caption = jsonString(teamInfo, "product");
    WeaveMarkup::product(m_content, teamInfo, place);

    const float dividerY = panelY + 50;
    ScreenParts::place(m_content, engine::Sprite::create(kDivider), engine::Point(w / 2, dividerY));
    // The boxes read their prices from m_lastReply, so they have to be added while it still holds
    // the team and not yet the member list.
    addModeBoxes(dividerY);

    engine::Scale9Sprite* members = addListPanel(145, 100);
    if (members) {
        for (float dx : {-50.0f, 50.0f})
            ScreenParts::place(members, engine::Sprite::create("MainView/0026_0020.png"),
                               engine::Point(kPanelWidth / 2 + dx, 145 - 17));
        addHeaders(members, {{"玩家名称", 60}, {"人物等级", kPanelWidth / 2}, {"工人等级", kPanelWidth - 60}});
    }
    // This replaces what teamInfo refers to. The team id, the leader check, the product and the
    // mode prices have been read by now; from here on the members are all that is left.
    m_lastReply = jsonArray(teamInfo, "members");
    m_rows = static_cast<int>(m_lastReply.size());
    addTable(engine::Size(280, 85), left + 8, h / 2 - 146, 2);
    // The argument is the lower edge of the member panel: its centre is 100 below the window's and
    // its height 145, which gives h / 2 - 172.5. The buttons are centred 12 above that edge.
    addRoomButtons(h / 2 - 100 - 145.0f / 2, m_leader);
}

void WeaveMainLayer::addModeBoxes(float dividerY) {
    const float x = panelLeft() + 25;
    const Json::Value& info = m_lastReply;
    struct Box {
        int id;
        int tag;
        float y;
        const char* text;
        const char* key;
    };
    // Each text is a format whose number is the price found in the team data under the key beside
    // it, so a text and its key belong together.
    const Box boxes[] = {
        {kEnhancedId, kEnhancedTag, dividerY - 15, "增强模式%d元宝，增强工人经验", "mode1Gold"},
        {kPlatinumId, kPlatinumTag, dividerY - 40, "白金模式%d元宝，大幅度增加工人经验", "mode2Gold"},
    };
    for (const Box& b : boxes) {
        BaseButton* box = addButton(m_content, "0008_0036.png", nullptr, true, b.id, x, b.y);
        if (!box) continue;
        // The tag lets btnCallback find both boxes in m_content whichever was pressed, since
        // ticking one must untick the other.
        box->setTag(b.tag);
        if (b.id == kPlatinumId) {
            box->expansionTouchRect(-15, -25, 30, 25);
        } else if (weaveGuide()) {
            box->expansionTouchRect(20, 0, 150, 25);
        } else {
            box->expansionTouchRect(-15, 0, 30, 25);
        }
        if (engine::LabelTTF* l = ScreenParts::label(m_content, WeaveMarkup::format(b.text, jsonInt(info, b.key)), 10,
                                                     engine::Point(x + 25, b.y), engine::colors::white, kLeftMiddle))
            l->setColor(kGreen);
    }
}

void WeaveMainLayer::addRoomButtons(float memberBottom, bool leader) {
    const float left = panelLeft(), right = left + kPanelWidth;
    struct RoomButton {
        int id;
        const char* text;
        float x;
    };
    // Everyone may invite. The leader also gets start and dissolve, in the middle and at the
    // right; any other member gets leave at the right and an empty middle.
    std::vector<RoomButton> buttons{{kInviteId, "组队邀请", left + 60}};
    if (leader) {
        buttons.push_back({kStartId, "开始织布", left + kPanelWidth / 2});
        buttons.push_back({kDissolveId, "解散队伍", right - 60});
    } else {
        buttons.push_back({kLeaveId, "离开队伍", right - 60});
    }
    for (const RoomButton& s : buttons) {
        BaseButton* button = addButton(m_content, kWideButton, kWideButtonPressed, true, s.id, s.x, memberBottom + 12);
        if (!button) continue;
        button->setBtnName(s.text, kFont, 11);
        ScreenParts::squeezeX(button, 0.8f);
    }
}

void WeaveMainLayer::pressModeBox(BaseButton* box, BaseButton* other, int mode) {
    if (!box) return;
    // The check mark itself is the record of the chosen mode. Pressing a ticked box removes the
    // mark and sends mode 0, so no mode remains chosen.
    if (box->getTopImg()) {
        box->setTopImg(nullptr);
        GameCommand::send(kModeMsg, {m_teamId, "0"});
        return;
    }
    GameCommand::send(kModeMsg, {m_teamId, std::to_string(mode)});
    // The marks change at once, without waiting for the reply. With the enhanced box ticked, a
    // press on the platinum one sends mode 2, clears the enhanced mark and sets its own.
    if (other) other->setTopImg(nullptr);
    box->setTopImg(engine::Sprite::createWithSpriteFrameName(kCheckMark));
}

// The player id was stored when the leader pressed the row, as the dialog's action takes no
// arguments.
void WeaveMainLayer::sureTichuPlayer() { GameCommand::send(kKickMsg, {m_teamId, std::to_string(m_kickId)}); }

void WeaveMainLayer::teamDismiss(InputMessage* msg) {
    // Leaving and dissolving share this handler, and the message number in the log tells which of
    // them was answered.
    engine::log("weave team %d: left", msg ? msg->getMsgId() : 0);
    // The mark must be cleared before the lobby's reply is handled: while it is 1 and the room is
    // showing, enterCreateTeamLayer throws that reply away and the player would stay in the room.
    setExistTeam(0);
    sendLobby();
}

void WeaveMainLayer::tichuResult(InputMessage* msg) {
    // This reports the kick and leaves the list alone; the members are redrawn when a message
    // routed to enterSelectModelLayer brings the team again.
    if (jsonInt(messageBody(msg), "status") != 0) SocketDataAndLoad::popMessage("踢出成功", 10);
}

void WeaveMainLayer::selectModelResult(InputMessage* msg) { jsonInt(messageBody(msg), "status"); }

void WeaveMainLayer::startWeave(InputMessage* msg) { jsonInt(messageBody(msg), "status"); }

void WeaveMainLayer::downTichu(InputMessage* msg) {
    const Json::Value& m = messageBody(msg);
    // Status 0 means no change, and the player stays in the room.
    if (jsonInt(m, "status") == 0) return;
    SocketDataAndLoad::popMessage(jsonString(m, "msg"), 10);
    setExistTeam(0);
    sendLobby();
}

void WeaveMainLayer::WeaveResult(InputMessage* msg) {
    const std::string text = GameLabelTTF::escape(jsonString(messageBody(msg), "msg"));
    // The result is put up without openDialog, so it is not the remembered dialog and
    // closeOpenDialog leaves it standing.
    if (getWarnDialog* result = getWarnDialog::create(text)) MainMenuLayer::addLayer(result, false);
    setExistTeam(0);
    sendLobby();
}

void WeaveMainLayer::separateTeam(InputMessage* msg) {
    SocketDataAndLoad::popMessage(jsonString(messageBody(msg), "msg"), 10);
    setExistTeam(0);
    sendLobby();
}

// ---- controls ----------------------------------------------------------------------------------------

void WeaveMainLayer::btnCallback(engine::Ref* sender, unsigned int) {
    auto* button = dynamic_cast<BaseButton*>(sender);
    if (!button) return;
    const int id = button->getID();
    // Ids are sorted out page by page, so a number has to be unique only among the buttons of one
    // page. On the product page the low ids are worker indexes.
    switch (m_page) {
    case kLobby:
        if (id == kHelpId) {
            GameCommand::send(kHelpMsg);
        } else if (id == kCreateId) {
            // The page does not change on the press; the reply to this request builds the product
            // list.
            GameCommand::send(kProductsMsg);
            postGuide();
        } else if (id == kBuyId) {
            if (weaveGuide()) {
                postGuide();
                break;
            }
            openDialog(IsAddWeaveCountDialog::create(
                this, callfunc_selector(WeaveMainLayer::sureBuyWeaveCount),
                WeaveMarkup::format("是否需要使用<font color=\"#ff0000\">%d</font>元宝增加<font color=\"#ff0000\">1</font>次织布次数!",
                                    m_gold)));
        }
        break;
    case kProducts:
        if (id == kRebirthId) {
            // The rebirth goes to the worker on the plate. The object check covers an index with
            // no entry behind it, in which case nothing is sent.
            const Json::Value& worker = jsonItem(m_workers, static_cast<Json::ArrayIndex>(m_workerIndex));
            if (worker.isObject()) GameCommand::send(kRebirthMsg, {std::to_string(jsonInt(worker, "workid"))});
        } else if (id >= 0 && id < kMaxWorkers && id < static_cast<int>(m_workers.size())) {
            // The worker buttons are not rebuilt when a rebirth brings a shorter list, so an old
            // button may have no entry. That is why the id is checked against the current size as
            // well as against the five places.
            m_workerIndex = id;
            scanWorkerInfo(m_workers[static_cast<Json::ArrayIndex>(id)]);
        }
        break;
    case kRoom: {
        // Both boxes are looked up before the id is examined, because pressModeBox needs the
        // pressed one and its rival. If a box could not be made the lookup gives null, which
        // pressModeBox accepts for either.
        auto* enhanced = dynamic_cast<BaseButton*>(m_content->getChildByTag(kEnhancedTag));
        auto* platinum = dynamic_cast<BaseButton*>(m_content->getChildByTag(kPlatinumTag));
        switch (id) {
        case kEnhancedId:
            if (weaveGuide()) {
                // During the guide this press moves the guide on and chooses no mode, so no mark
                // is set.
                postGuide();
                break;
            }
            pressModeBox(enhanced, platinum, 1);
            break;
        case kPlatinumId: pressModeBox(platinum, enhanced, 2); break;
        case kInviteId:
            // The chat screen goes first: it handles the speech's reply.
            if (ChatNewLayer* chat = ChatNewLayer::create()) MainMenuLayer::addLayer(chat, false);
            GameCommand::send(kChatMsg, {kInviteSpeech, "1"});
            break;
        case kStartId:
            GameCommand::send(kStartMsg, {m_teamId});
            postGuide();
            break;
        case kDissolveId: GameCommand::send(kDissolveMsg, {m_teamId}); break;
        case kLeaveId: GameCommand::send(kLeaveMsg, {m_teamId}); break;
        default: break;
        }
        break;
    }
    default:
        break;
    }
}

void WeaveMainLayer::scrollBtnCallback(engine::Ref* sender, unsigned int) {
    auto* row = dynamic_cast<BaseButton*>(sender);
    if (!row) return;
    const int id = row->getID();
    switch (m_page) {
    case kLobby: {
        // A row of an older reply may name an entry this one lacks.
        const Json::Value& entry = jsonItem(m_lastReply, static_cast<Json::ArrayIndex>(std::max(id, 0)));
        // The id itself is tested too, because the lookup above turns a negative id into entry 0,
        // which would look valid.
        if (id < 0 || !entry.isObject()) return;
        // The team is remembered before the dialog opens; sendMsgJoin sends this id when the
        // player confirms.
        m_teamId = jsonString(entry, "teamId");
        openDialog(ScanExistTeamDialog::create(this, callfunc_selector(WeaveMainLayer::sendMsgJoin), m_lastReply, id));
        break;
    }
    case kProducts:
        stopPolling();
        // Here the row's id is the product id. The reply to this request is routed to
        // enterSelectModelLayer and opens the new team's room.
        GameCommand::send(kCreateMsg, {std::to_string(id)});
        postGuide();
        break;
    case kRoom:
        if (!m_leader) return;
        // The target is stored before the question appears, so that sureTichuPlayer knows whom to
        // name if the leader confirms.
        m_kickId = id;
        openDialog(IsAddWeaveCountDialog::create(this, callfunc_selector(WeaveMainLayer::sureTichuPlayer), "确定要踢出该玩家么？"));
        break;
    default:
        break;
    }
}
