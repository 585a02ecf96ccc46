/*
 * Shows the flower garden with its four pages: the player's own room, the shop, the pack and the
 * friends' rooms. A page button only sends a request; the page is built when the answer reaches
 * its handler through routes(), and newPage() clears the previous one first. After a successful
 * pick, speed-up or sale the handlers don't change the page themselves but request it again, so
 * what is shown comes from the server's data. Drifting verses and stars run behind the pages on
 * their own, each replacing itself when its fade ends.
 */
#include "social/FlowerLayer.h"

#include <cstdio>
#include <random>
#include <vector>

#include "base/GlobalData.h"
#include "base/JsonRead.h"
#include "base/ServerImage.h"
#include "base/TouchPriority.h"
#include "engine/actions/Actions.h"
#include "engine/director/Director.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/sprites/Sprite.h"
#include "engine/views/ScrollView.h"
#include "engine/views/TableView.h"
#include "engine/views/TableViewCell.h"
#include "service/ServiceShowFAQInfoDialog.h"
#include "social/FlowerPackSprite.h"
#include "socket/GameCommand.h"
#include "socket/InputMessage.h"
#include "socket/MessageRoutes.h"
#include "socket/SocketDataAndLoad.h"
#include "ui/BaseButton.h"
#include "ui/CountDownLabel.h"
#include "ui/GameLabelTTF.h"
#include "ui/ListFill.h"
#include "ui/RadioButton.h"
#include "ui/ScreenParts.h"
#include "ui/ScrollTouch.h"

namespace {

constexpr int kPackMinCells = 5;
// Also used as the height of the pack's view. Five cells of 58 points make 290, just enough to
// cover its 285.
constexpr float kPackWidth = 285;
constexpr float kPackCellHeight = 58;
constexpr float kFriendViewWidth = 120;
constexpr float kFriendViewHeight = 230;
constexpr float kFriendGap = 20;
constexpr int kTouchPriority = TouchPriority::kScreen;
// Offsets from the window's centre, one for each verse that decorate() places at the start;
// positive y is up.
const engine::Point kVerseOffsets[] = {{-130, 70}, {-30, 55}, {-115, -80}, {-80, -30}, {40, -70}, {120, -60}};

// One generator serves all the layers. It is seeded from the system on first use, and a later
// seedDecoration() restarts it with a known sequence.
std::mt19937& randomSource() {
    static std::mt19937 source(std::random_device{}());
    return source;
}


void postGuideMsg() {
    if (GlobalData::Instance()->getIsFlowerGuide() != 0)
        engine::NotificationCenter::getInstance()->postNotification("ShowDuGuideMsg");
}

// The view must already be positioned and attached to its parent, because the conversion goes
// through its ancestors; called earlier it would give a rectangle in the wrong place.
engine::Rect worldRect(const engine::ScrollView* view) {
    const engine::Point origin = view->convertToWorldSpace(engine::Point(0, 0));
    return engine::Rect(origin.x, origin.y, view->getViewSize().width, view->getViewSize().height);
}

} // namespace

void FlowerLayer::seedDecoration(uint32_t seed) { randomSource().seed(seed); }

// The mask keeps 31 bits, so the result is never negative and "random() % n" stays within 0 to n -
// 1.
int FlowerLayer::random() { return static_cast<int>(randomSource()() & 0x7fffffff); }

// Maps a page button's ID to the message that asks for that page. ID 1 and unknown IDs fall to the
// player's own room.
int FlowerLayer::pageRequest(int buttonId) {
    switch (buttonId) {
    case 2: return kMsgShop;
    case 3: return kMsgPack;
    case 4: return kMsgFriends;
    default: return kMsgRoom;
    }
}

FlowerLayer* FlowerLayer::create() {
    auto* layer = new FlowerLayer();
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

FlowerLayer::~FlowerLayer() {
    // The table refers to this layer as its data source and delegate. Both are cleared so that a
    // table which outlives the layer can't call into it.
    if (m_packTable) {
        m_packTable->setDataSource(nullptr);
        m_packTable->setDelegate(nullptr);
    }
}

bool FlowerLayer::init() {
    if (!GameLayer::init()) return false;
    postGuideMsg();
    buildHeader();
    m_pages = engine::Layer::create();
    // Layer 2 puts the pages above the decoration (0) and the header picture (1), and below the
    // page buttons (3).
    addChild(m_pages, 2);
    decorate();
    // Requests the room before the routes are entered in onEnter(); the answer is handled by this
    // layer once it has entered a scene.
    GameCommand::send(kMsgRoom);
    return true;
}

void FlowerLayer::buildHeader() {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    m_headerY = win.height / 2 + 138;
    if (engine::Sprite* header = engine::Sprite::createWithSpriteFrameName("0007_0029.png")) {
        header->setScaleX(5);
        header->setPosition(win.width / 2, m_headerY);
        addChild(header, 1);
    }
    if (BaseButton* help = BaseButton::create("0028_0020.png", "0028_0021.png", true)) {
        help->expansionTouchRect(-10, -10, 20, 20);
        if (engine::Sprite* mark = engine::Sprite::createWithSpriteFrameName("0012_0071.png")) help->setTopImg(mark);
        help->setTouchEvent(this, event_selector(FlowerLayer::sendHelpMsg));
        help->setPosition(win.width / 2 + 100, m_headerY + 43);
        addChild(help, 3);
    }
    float x = win.width / 2 - 110;
    struct Page {
        const char* text;
        int id;
    };
    bool first = true;
    for (const Page& p : {Page{"闺房", 1}, Page{"商城", 2}, Page{"背包", 3}, Page{"好友", 4}}) {
        RadioButton* button = RadioButton::create("0002_0005.png", "0002_0004.png", true, kPageGroup);
        if (!button) continue;
        const engine::Size bs = button->getContentSize();
        // The step is one button width plus 5 points: with buttons 60 wide the centres lie at
        // -110, -45, 20 and 85 from the middle of the window.
        if (!first) x += bs.width + 5;
        button->setBtnName(ScreenParts::tr(p.text), "Thonburi", 12);
        button->setID(p.id);
        button->setTouchEvent(this, event_selector(FlowerLayer::selectEnterLayer));
        button->setPosition(x, m_headerY + bs.height / 2 + 1);
        addChild(button, 3);
        // Only the first button gets this, in line with the room request that init() sends without
        // a tap.
        if (first) button->recoverBtnDisFrame();
        first = false;
    }
}

// One table for all the layers, built on first use. Picking and speeding up have separate messages
// for the own and a friend's garden but share their handlers, which tell the two apart by
// isFriendMode().
const MessageRoutes& FlowerLayer::routes() {
    static const MessageRoutes r{{{kMsgRoom, msg_selector(FlowerLayer::enterRoomLayer)},
                                  {kMsgShop, msg_selector(FlowerLayer::enterShopLayer)},
                                  {kMsgPack, msg_selector(FlowerLayer::enterPackLayer)},
                                  {kMsgHelp, msg_selector(FlowerLayer::popUpHelpMsg)},
                                  {kMsgBuy, msg_selector(FlowerLayer::isBuySuccess)},
                                  {kMsgPick, msg_selector(FlowerLayer::getPickMsg)},
                                  {kMsgSpeedUp, msg_selector(FlowerLayer::getSpeedUpMsg)},
                                  {kMsgSell, msg_selector(FlowerLayer::getSellMsg)},
                                  {kMsgFriends, msg_selector(FlowerLayer::enterFriendLayer)},
                                  {kMsgFriendRoom, msg_selector(FlowerLayer::enterFriendRoom)},
                                  {kMsgFriendPick, msg_selector(FlowerLayer::getPickMsg)},
                                  {kMsgFriendSpeedUp, msg_selector(FlowerLayer::getSpeedUpMsg)}}};
    return r;
}

void FlowerLayer::onEnter() {
    GameLayer::onEnter();
    routes().enter(this);
}

void FlowerLayer::onExit() {
    // Leaves the routes before the base class exits, the reverse of onEnter(), so enter and leave
    // stay paired each time the layer goes in and out of a scene.
    routes().leave(this);
    GameLayer::onExit();
}

// ---- pages --------------------------------------------------------------------------------------

void FlowerLayer::newPage() {
    // The table is cut off from this layer before its removal, since someone else may still hold
    // it and it would go on asking for cells.
    if (m_packTable) {
        m_packTable->setDataSource(nullptr);
        m_packTable->setDelegate(nullptr);
    }
    if (m_pages->getChildrenCount() > 0) m_pages->removeAllChildren();
    // These nodes went with the page. The callbacks and answers that can still arrive test the
    // pointers for null, so each one has to be reset here.
    m_friendPage = nullptr;
    m_packTable = nullptr;
    m_pickBtn = m_speedBtn = nullptr;
    m_ripeCountdown = m_speedCountdown = nullptr;
}

void FlowerLayer::selectEnterLayer(engine::Ref* sender, unsigned int) {
    auto* button = dynamic_cast<BaseButton*>(sender);
    // The old page stays on screen until the answer comes, and it remains if none does.
    if (button) GameCommand::send(pageRequest(button->getID()));
}

// Makes two buttons at the same place: the plate with the callback, and the caption above it
// without one. Only the plate is returned, and it starts disabled; the caller or a countdown
// enables it. If the caption can't be made, the plate is still returned; without a plate the
// result is null.
BaseButton* FlowerLayer::addPotButton(engine::Node* parent, const char* normal, const char* pressed,
                                      const char* textNormal, const char* textPressed, float x, float y,
                                      engine::SEL_EventHandler callback) {
    BaseButton* button = BaseButton::create(normal, pressed, true);
    if (!button) return nullptr;
    button->setIsTouch(false);
    button->setTouchEvent(this, callback);
    button->setPosition(x, y);
    parent->addChild(button, 2);
    if (BaseButton* text = BaseButton::create(textNormal, textPressed, true)) {
        text->expansionTouchRect(-15, -5, 30, 10);
        text->setPosition(x, y);
        parent->addChild(text, 3);
    }
    return button;
}

// Places a red countdown that reports to this layer through done when it has run out. The result
// is null if the label can't be made, in which case done isn't called and the button that waits
// for it stays disabled.
CountDownLabel* FlowerLayer::addCountdown(engine::Node* parent, int seconds, float x, float y,
                                          engine::SEL_CallFuncO done) {
    CountDownLabel* countdown = CountDownLabel::create(seconds, this, done, 16);
    if (!countdown) return nullptr;
    if (countdown->getLabel()) countdown->getLabel()->setColor(engine::Color3B(255, 0, 0));
    countdown->setPosition(x, y);
    parent->addChild(countdown, 2);
    return countdown;
}

// Builds the pot, its countdowns and its two buttons under parent, and stores them in the members,
// so only one pot can be current. Own and friend's gardens differ in how the speed-up button is
// enabled: the own one waits for a second countdown, the friend's one follows a flag in the
// answer.
void FlowerLayer::buildPot(engine::Node* parent, const Json::Value& data, float potX, bool friendGarden) {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const float cx = win.width / 2;
    const float cy = win.height / 2;
    if (engine::Sprite* pot = engine::Sprite::create("MainView/0000_0018.png")) {
        pot->setPosition(potX, cy + 10);
        parent->addChild(pot, 1);
        // The picture is a child of the pot and centred in it; if it can't be had, the pot stands
        // empty while the buttons below still work.
        if (engine::Sprite* flower = ServerImage::sprite("Flower/%s.jpg", jsonString(data, "image"))) {
            const engine::Size ps = pot->getContentSize();
            flower->setPosition(ps.width / 2, ps.height / 2);
            pot->addChild(flower);
        }
    }
    // The end of this countdown enables the pick button in both kinds of garden.
    m_ripeCountdown = addCountdown(parent, jsonInt(data, "matureTime"), cx - 80, cy - 125,
                                   callfuncO_selector(FlowerLayer::updatePickBtn));
    m_pickBtn = addPotButton(parent, "0026_0027.png", "0026_0010.png", "0000_0010.png", "0000_0011.png", cx - 80,
                             cy - 150, event_selector(FlowerLayer::sendMsgPick));
    m_speedBtn = addPotButton(parent, "0026_0009.png", "0026_0010.png", "0000_0012.png", "0000_0013.png", cx + 80,
                              cy - 150, event_selector(FlowerLayer::sendMsgSpeedUp));
    if (friendGarden) {
        // The friend's ID travels with the buttons, where sendMsgPick() and sendMsgSpeedUp() read
        // it back.
        for (BaseButton* b : {m_pickBtn, m_speedBtn})
            if (b) b->setID(m_friendId);
        if (m_speedBtn) m_speedBtn->setIsTouch(jsonInt(data, "accelerate") != 0);
    } else {
        m_speedCountdown = addCountdown(parent, jsonInt(data, "accelerateTime"), cx + 80, cy - 125,
                                        callfuncO_selector(FlowerLayer::updateSpeedBtn));
    }
}

// Records the guide step locally and reports it to the server, unless the guide layer flag is set.
// It follows every answer for the own room, so the reloads after a pick or a speed-up send the
// same step again.
void FlowerLayer::postGuideStep() {
    GlobalData* gd = GlobalData::Instance();
    if (gd->getIsFlowerGuideLayer()) return;
    gd->setguideStep(kGuideStep);
    GameCommand::send(kMsgGuide, {std::to_string(kGuideStep)});
}

void FlowerLayer::enterRoomLayer(InputMessage* msg) {
    if (!msg) return;
    // A null message returns before this, so the current page is cleared only when there is an
    // answer to replace it.
    newPage();
    const Json::Value& data = jsonObject(msg->value, {"m", "data"});
    // Without a flower the page stays empty, with neither pot nor buttons, but the guide step
    // below is still posted.
    if (jsonInt(data, "exists") != 0)
        buildPot(m_pages, data, engine::Director::getInstance()->getWinSize().width / 2, false);
    postGuideStep();
}

// The flower is ripe: picking becomes possible and speeding up loses its purpose, so the two
// buttons swap. Either may be null if it could not be made.
void FlowerLayer::updatePickBtn(engine::Ref*) {
    if (m_pickBtn) m_pickBtn->setIsTouch(true);
    if (m_speedBtn) m_speedBtn->setIsTouch(false);
}

void FlowerLayer::updateSpeedBtn(engine::Ref*) {
    if (m_speedBtn) m_speedBtn->setIsTouch(true);
}

void FlowerLayer::enterShopLayer(InputMessage* msg) {
    if (!msg) return;
    newPage();
    postGuideMsg();
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    int i = 0;
    for (const Json::Value& seed : jsonArray(msg->value, {"m", "datas"})) {
        engine::Sprite* card = engine::Sprite::create("MainView/0000_0019.png");
        if (!card) continue;
        const engine::Size cs = card->getContentSize();
        // Two cards to a row, filled downwards. Card 3 is in column 1 of row 1; with cards 130 by
        // 150 it lies at x = -77 + 155 = 78 and y = 70 - 185 = -115 from the centre.
        card->setPosition(win.width / 2 - 77 + static_cast<float>(i % 2) * (cs.width + 25),
                          win.height / 2 + 70 - static_cast<float>(i / 2) * (cs.height + 35));
        // Counted only after the card exists, so a card that can't be made leaves no gap in the
        // grid.
        ++i;
        m_pages->addChild(card);
        const float mx = cs.width / 2;
        const float my = cs.height / 2;
        if (engine::Sprite* picture = ServerImage::sprite("Flower/%s.jpg", jsonString(seed, "image"))) {
            picture->setPosition(mx, my + 15);
            card->addChild(picture);
        }
        const std::string limit = ServerImage::path("%s.png", jsonString(seed, "limitLevelImage"));
        // An empty path means that there is no level mark to show; the frame lookup is skipped
        // then.
        if (engine::Sprite* level = limit.empty() ? nullptr : engine::Sprite::createWithSpriteFrameName(limit)) {
            level->setAnchorPoint(engine::Point(1, 1));
            level->setPosition(cs.width - 2, cs.height - 2);
            card->addChild(level, 1);
        }
        if (BaseButton* buy = BaseButton::create("0008_0061.png", "0008_0060.png", true)) {
            buy->setBtnName(ScreenParts::tr("购  买"), "Thonburi", 12);
            // The seed's ID is carried by the button, so sendBuyFlower() needs no record of the
            // shop's list.
            buy->setID(jsonInt(seed, "id"));
            buy->expansionTouchRect(0, -15, 0, 30);
            buy->setTouchEvent(this, event_selector(FlowerLayer::sendBuyFlower));
            buy->setPosition(mx, my - 72);
            card->addChild(buy, 1);
        }
        // Type 1 is silver; every other value, a missing one included, is shown as ingots. The
        // income below is always in silver.
        const std::string currency = ScreenParts::tr(jsonInt(seed, "currencyType") == 1 ? "银币" : "元宝");
        GameLabelTTF* price = GameLabelTTF::create(ScreenParts::tr("购买价格: ") + "<font color=\"#00ff00\">" +
                                                       std::to_string(jsonInt(seed, "price")) + currency + "</font>",
                                                   "Thonburi", 11, 0);
        if (price) {
            price->setPosition(mx, my - 30);
            card->addChild(price, 1);
        }
        GameLabelTTF* income = GameLabelTTF::create(ScreenParts::tr("成熟卖出: ") + "<font color=\"#ff0000\">" +
                                                        std::to_string(jsonInt(seed, "incomeCopper")) + ScreenParts::tr("银币") +
                                                        "</font>",
                                                    "Thonburi", 11, 0);
        if (income) {
            income->setPosition(mx, my - 45);
            card->addChild(income, 1);
        }
    }
}

void FlowerLayer::sendBuyFlower(engine::Ref* sender, unsigned int) {
    auto* button = dynamic_cast<BaseButton*>(sender);
    if (!button) return;
    postGuideMsg();
    GameCommand::send(kMsgBuy, {std::to_string(button->getID())});
}

void FlowerLayer::isBuySuccess(InputMessage* msg) {
    if (!msg) return;
    // A refused purchase shows nothing here, and with the guide layer flag set even a success is
    // silent. The shop page isn't rebuilt in either case.
    if (jsonInt(msg->value, {"m", "status"}) > 0 && !GlobalData::Instance()->getIsFlowerGuideLayer())
        SocketDataAndLoad::popMessage(ScreenParts::tr("购买成功!"), 10);
}

void FlowerLayer::enterPackLayer(InputMessage* msg) {
    if (!msg) return;
    newPage();
    // Must be set before reloadData(), because the table's callbacks read their records from
    // m_pack. newPage() has already detached the old table, so that one can't read the new
    // records.
    m_pack = jsonObject(msg->value, "m");
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    m_packTable = engine::TableView::create(this, engine::Size(kPackWidth, kPackWidth));
    if (!m_packTable) return;
    m_packTable->setDirection(engine::ScrollViewDirection::Vertical);
    m_packTable->setDelegate(this);
    // tableCellAtIndex() repeats this position and size for the rectangle it gives to the rows;
    // change both together.
    m_packTable->setPosition(win.width / 2 - 145, win.height / 2 - 155);
    ScrollTouch::registerInside(m_packTable, kTouchPriority);
    m_pages->addChild(m_packTable);
    m_packTable->reloadData();
}

engine::Size FlowerLayer::cellSizeForTable(engine::TableView*) { return engine::Size(kPackWidth, kPackCellHeight); }

int FlowerLayer::numberOfCellsInTableView(engine::TableView*) {
    // The minimum lets a short pack still fill the view with cells. tableCellAtIndex() has to pass
    // this same count on, or cells and records would no longer match.
    return ListFill::cellCount(static_cast<int>(jsonArray(m_pack, "datas").size()), kPackMinCells);
}

engine::TableViewCell* FlowerLayer::tableCellAtIndex(engine::TableView* table, int idx) {
    engine::TableViewCell* cell = ScreenParts::emptyCell(table);
    const Json::Value& records = jsonArray(m_pack, "datas");
    const int record = ListFill::recordFor(idx, numberOfCellsInTableView(table), static_cast<int>(records.size()));
    // A negative record marks a filler cell, which stays blank.
    if (record < 0) return cell;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const engine::Rect list(win.width / 2 - 145, win.height / 2 - 155, kPackWidth, kPackWidth);
    FlowerPackSprite* row = FlowerPackSprite::create(this, event_selector(FlowerLayer::sellFlower),
                                                     jsonItem(records, static_cast<Json::ArrayIndex>(record)), list);
    if (!row) return cell;
    row->setAnchorPoint(engine::Point(0, 0));
    row->setPosition(0, 0);
    cell->addChild(row);
    return cell;
}

// The row's button brings both values of the request, its ID and its tag, in this order.
void FlowerLayer::sellFlower(engine::Ref* sender, unsigned int) {
    auto* button = dynamic_cast<BaseButton*>(sender);
    if (button) GameCommand::send(kMsgSell, {std::to_string(button->getID()), std::to_string(button->getTag())});
}

void FlowerLayer::getSellMsg(InputMessage* msg) {
    if (!msg || jsonInt(msg->value, {"m", "status"}) <= 0) return;
    SocketDataAndLoad::popMessage(jsonString(msg->value, {"m", "message"}), 10);
    // The pack is requested again rather than edited, and its answer rebuilds the whole table. A
    // null message or a status of 0 or less leaves the page as it is.
    GameCommand::send(kMsgPack);
}

// Builds two parts: an empty m_friendPage for the chosen friend's pot and a scrolling list of
// friends beside it. The list belongs to m_pages, so changing the friend replaces the pot and
// leaves the list and its scroll position alone.
void FlowerLayer::enterFriendLayer(InputMessage* msg) {
    if (!msg) return;
    newPage();
    postGuideMsg();
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    m_friendPage = engine::Layer::create();
    m_pages->addChild(m_friendPage);
    engine::ScrollView* view = engine::ScrollView::create(engine::Size(kFriendViewWidth, kFriendViewHeight));
    if (!view) return;
    view->setDirection(engine::ScrollViewDirection::Vertical);
    view->setPosition(win.width / 2 + 45, win.height / 2 - 105);
    ScrollTouch::registerInside(view, kTouchPriority);
    // Has to come before the buttons are made, since worldRect() needs the view in its final
    // place.
    m_pages->addChild(view, 1);

    std::vector<RadioButton*> buttons;
    float stack = 0;
    for (const Json::Value& entry : jsonArray(msg->value, {"m", "datas"})) {
        RadioButton* button = RadioButton::create("0008_0060.png", "0008_0061.png", true, kFriendGroup);
        if (!button) continue;
        button->setAnchorPoint(engine::Point(0, 1));
        button->setBtnName(jsonString(entry, "playerName"), "Thonburi", 12);
        button->setID(jsonInt(entry, "playerId"));
        button->expansionTouchRect(0, -10, 0, 20);
        button->setXYTouch(50, 25);
        button->setTouchRect(worldRect(view));
        button->setTouchEvent(this, event_selector(FlowerLayer::selectFriendFlower));
        // Buttons are stacked downwards from 0, with a gap before each one but the first. Three
        // buttons 30 high get y = 0, -50 and -100, and the stack ends at 130.
        if (!buttons.empty()) stack += kFriendGap;
        button->setPosition(0, -stack);
        stack += button->getContentSize().height;
        view->addChild(button);
        buttons.push_back(button);
    }
    // Entry 0 at the top; a short stack is raised so its top is the view's.
    const float contentHeight = stack > kFriendViewHeight ? stack : kFriendViewHeight;
    view->setContentSize(engine::Size(kFriendViewWidth, contentHeight));
    // The content's height is known only now, so the stack is lifted by it. The three buttons
    // above move to 230, 180 and 130; ten of them make a content 480 high with the first at 480.
    for (RadioButton* b : buttons) b->setPositionY(b->getPositionY() + contentHeight);
    // Starts with the top of the list in view: 0 for a short list, 230 - 480 = -250 for a content
    // of 480.
    view->setContentOffset(engine::Point(0, kFriendViewHeight - contentHeight));
    if (buttons.empty()) return;
    buttons.front()->recoverBtnDisFrame();
    // Opens the first friend's garden as a tap on the button would. With no friends this point
    // isn't reached and no garden is requested.
    selectFriendFlower(buttons.front(), BaseButton::kButtonEvent);
}

void FlowerLayer::selectFriendFlower(engine::Ref* sender, unsigned int) {
    auto* button = dynamic_cast<BaseButton*>(sender);
    if (!button) return;
    // Kept for the reload after a pick or speed-up, when there is no sender to ask.
    m_friendId = button->getID();
    GameCommand::send(kMsgFriendRoom, {std::to_string(m_friendId)});
}

void FlowerLayer::enterFriendRoom(InputMessage* msg) {
    // m_friendPage is null once another page has been opened, so an answer that comes late is
    // dropped instead of being built into that page.
    if (!msg || !m_friendPage) return;
    if (m_friendPage->getChildrenCount() > 0) m_friendPage->removeAllChildren();
    m_pickBtn = m_speedBtn = nullptr;
    m_ripeCountdown = m_speedCountdown = nullptr;
    const Json::Value& data = jsonObject(msg->value, {"m", "data"});
    // The pot is moved 55 points to the left because the friends' list begins 45 points right of
    // the centre.
    if (jsonInt(data, "exists") > 0)
        buildPot(m_friendPage, data, engine::Director::getInstance()->getWinSize().width / 2 - 55, true);
}

void FlowerLayer::sendMsgPick(engine::Ref* sender, unsigned int) {
    auto* button = dynamic_cast<BaseButton*>(sender);
    // A friend's garden needs the friend's ID in the request, taken from the button or, without
    // one, from the last selection. The own garden needs no argument.
    if (isFriendMode()) GameCommand::send(kMsgFriendPick, {std::to_string(button ? button->getID() : m_friendId)});
    else GameCommand::send(kMsgPick);
}

void FlowerLayer::sendMsgSpeedUp(engine::Ref* sender, unsigned int) {
    auto* button = dynamic_cast<BaseButton*>(sender);
    if (isFriendMode()) GameCommand::send(kMsgFriendSpeedUp, {std::to_string(button ? button->getID() : m_friendId)});
    else GameCommand::send(kMsgSpeedUp);
}

void FlowerLayer::getPickMsg(InputMessage* msg) {
    // Any status but 0 counts as done here, unlike the sale, which needs one above 0.
    if (!msg || jsonInt(msg->value, {"m", "status"}) == 0) return;
    SocketDataAndLoad::popMessage(jsonString(msg->value, {"m", "message"}), 10);
    // Requests the garden that is on screen; its answer replaces the pot, the countdowns and the
    // buttons together.
    if (isFriendMode()) GameCommand::send(kMsgFriendRoom, {std::to_string(m_friendId)});
    else GameCommand::send(kMsgRoom);
}

void FlowerLayer::getSpeedUpMsg(InputMessage* msg) {
    if (!msg || jsonInt(msg->value, {"m", "status"}) == 0) return;
    SocketDataAndLoad::popMessage(ScreenParts::tr("催熟成功！"), 10);
    if (isFriendMode()) GameCommand::send(kMsgFriendRoom, {std::to_string(m_friendId)});
    else GameCommand::send(kMsgRoom);
}

void FlowerLayer::sendHelpMsg(engine::Ref*, unsigned int) { GameCommand::send(kMsgHelp); }

void FlowerLayer::popUpHelpMsg(InputMessage* msg) {
    if (msg) ServiceShowFAQInfoDialog::popUp(jsonString(msg->value, {"m", "content"}));
}

// ---- decoration ------------------------------------------------------------------------------------

void FlowerLayer::decorate() {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    // Starting opacities lie between 90 and 254, so the first verses appear at different
    // strengths.
    for (const engine::Point& d : kVerseOffsets)
        addVerse(engine::Point(win.width / 2 + d.x, win.height / 2 + d.y), random() % 165 + 90);
    // Between 6 and 19 stars. The number then holds, as each star is replaced by one new star.
    const int stars = random() % 14 + 6;
    for (int i = 0; i < stars; ++i) addStar(random() % 165 + 90);
}

void FlowerLayer::addVerse(const engine::Point& at, int opacity) {
    char name[40];
    // Picks one of four pictures, with last digit 6 to 9.
    std::snprintf(name, sizeof name, "MainView/0000_000%d.png", random() % 4 + 6);
    engine::Sprite* verse = engine::Sprite::create(name);
    if (!verse) return;
    verse->setPosition(at);
    verse->setOpacity(static_cast<uint8_t>(opacity));
    // A scale from 0.2 to 1.0 in steps of 0.1.
    verse->setScale(static_cast<float>(random() % 9 + 2) * 0.1f);
    addChild(verse, 0);
    // Each fade lasts from 2.0 to 14.9 seconds, drawn anew for each step, so the verses drift out
    // of step with one another.
    auto fade = [] { return static_cast<float>(random() % 130 + 20) * 0.1f; };
    // The last fade ends at 20, the opacity at which replaceVerse() starts the next verse, so the
    // change doesn't flash.
    verse->runAction(engine::Sequence::create(std::vector<engine::FiniteTimeAction*>{
        engine::FadeTo::create(fade(), static_cast<uint8_t>(random() % 165 + 90)),
        engine::FadeTo::create(fade(), 255),
        engine::FadeTo::create(fade(), 20),
        engine::CallFuncN::create(this, callfuncN_selector(FlowerLayer::replaceVerse)),
    }));
    // Each pulse takes 5.0 to 9.9 seconds and ends at a scale from 0.1 to 0.999. The two are drawn
    // once and then repeated for the verse's whole life.
    auto pulse = [] {
        return engine::ScaleTo::create(static_cast<float>(random() % 50 + 50) * 0.1f,
                                       static_cast<float>(random() % 900 + 100) * 0.001f);
    };
    // Endless and separate from the fades; it stops only when replaceVerse() removes the sprite.
    verse->runAction(engine::RepeatForever::create(engine::Sequence::createWithTwoActions(pulse(), pulse())));
}

void FlowerLayer::replaceVerse(engine::Node* verse) {
    // One out, one in, which keeps the number of verses constant. The new one may lie from 150
    // points left to 169 right of the centre, and from 90 above to 109 below it.
    if (verse) verse->removeFromParent();
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    addVerse(engine::Point(win.width / 2 - 150 + static_cast<float>(random() % 320),
                           win.height / 2 + 90 - static_cast<float>(random() % 200)),
             20);
}

void FlowerLayer::addStar(int opacity) {
    engine::Sprite* star = engine::Sprite::createWithSpriteFrameName("0000_0017.png");
    if (!star) return;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    // Here x counts from the window's left edge, 0 to 319, while y is relative to the centre, from
    // 140 above to 159 below.
    star->setPosition(static_cast<float>(random() % 320), win.height / 2 + 140 - static_cast<float>(random() % 300));
    star->setOpacity(static_cast<uint8_t>(opacity));
    addChild(star, 0);
    // From 0 to 2.9 seconds, much shorter than a verse's fades, so the stars twinkle; a duration
    // of 0 changes the opacity at once.
    auto fade = [] { return static_cast<float>(random() % 30) * 0.1f; };
    star->runAction(engine::Sequence::create(std::vector<engine::FiniteTimeAction*>{
        engine::FadeTo::create(fade(), static_cast<uint8_t>(random() % 165 + 90)),
        engine::FadeTo::create(fade(), 255),
        engine::FadeTo::create(fade(), 0),
        engine::CallFuncN::create(this, callfuncN_selector(FlowerLayer::replaceStar)),
    }));
}

void FlowerLayer::replaceStar(engine::Node* star) {
    if (star) star->removeFromParent();
    // Starts invisible, matching the 0 at which the old star's last fade ended.
    addStar(0);
}
