/*
 * Runs the friends screen, which shows a friend list, a garden layer or a player search in the
 * same area. init lays out the fixed parts and asks the server for the friend list; onEnter
 * connects the reply and dialog handlers and onExit disconnects them. A tab press clears the
 * content and, except for the garden, sends a request whose reply handler builds the widgets.
 * Replies become dictionaries in m_records, which the table reads back through the data source
 * methods, with m_mode deciding the button a row carries.
 */
#include "social/FriendLayer.h"

#include "base/GlobalData.h"
#include "base/JsonRead.h"
#include "base/StrExt.h"
#include "engine/base/Values.h"
#include "engine/director/Director.h"
#include "engine/labels/LabelTTF.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/render/Texture2D.h"
#include "engine/sprites/Scale9Sprite.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/TextureCache.h"
#include "engine/views/TableView.h"
#include "engine/views/TableViewCell.h"
#include "social/FlowerLayer.h"
#include "social/FriendInfoBar.h"
#include "social/FriendPopUpBox.h"
#include "socket/GameCommand.h"
#include "socket/InputMessage.h"
#include "socket/MessageRoutes.h"
#include "socket/SocketDataAndLoad.h"
#include "ui/BaseButton.h"
#include "ui/GameEditBox.h"
#include "ui/ListFill.h"
#include "ui/RadioViewLayer.h"
#include "ui/ScreenParts.h"
#include "ui/ScrollTouch.h"
#include "ui/VariableLabelTTF.h"

namespace {

constexpr int kMinCells = 5;
constexpr float kCellWidth = 282;
constexpr float kCellHeight = 50;




// Takes the pointer by reference so that the member itself becomes null. The members are plain
// pointers to children, and a removed node may be freed, so a pointer left behind would break the
// next clear. Null input is fine, which lets the clear methods overlap.
template <class T>
void removeNode(T*& node) {
    if (node) node->removeFromParent();
    node = nullptr;
}

} // namespace

FriendLayer* FriendLayer::create() {
    auto* layer = new FriendLayer();
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

// The table keeps this layer as data source and delegate. Clearing both stops a table that
// something else still holds from calling into a destroyed layer.
FriendLayer::~FriendLayer() {
    if (m_table) {
        m_table->setDataSource(nullptr);
        m_table->setDelegate(nullptr);
    }
}

bool FriendLayer::init() {
    if (!GameBackLayer::init()) return false;
    // Saved before a friend-list reply can overwrite the step, because onExit puts this value
    // back.
    m_guideStepBefore = GlobalData::Instance()->getguideStep();
    m_records = engine::Array::create();
    m_win = engine::Director::getInstance()->getWinSize();
    const float w = m_win.width;
    const float h = m_win.height;

    if (engine::Texture2D* back = engine::TextureCache::getInstance()->addImage("MainView/0000_0021.jpg")) {
        if (m_background) {
            m_background->setTexture(back);
            const engine::Size size = back->getContentSize();
            m_background->setTextureRect(engine::Rect(0, 0, size.width, size.height));
        }
    }
    if (engine::Sprite* art = engine::Sprite::create("MainView/0000_0020.png")) {
        art->setPosition(w / 2, h / 2 + 15);
        addChild(art, 0);
    }
    m_title = engine::Sprite::createWithSpriteFrameName("0006_0000.png");
    if (m_title) {
        // On a screen 568 high the title sits at 501; on others it stays 22 below the top edge,
        // for example at 458 on a height of 480.
        m_title->setPosition(w / 2, h == 568 ? h - 67 : h - 22);
        addChild(m_title, 10);
    }
    if (engine::Sprite* band = engine::Sprite::createWithSpriteFrameName("0007_0029.png")) {
        band->setScaleX(6);
        band->setScaleY(2.5f);
        band->setPosition(w / 2, h / 2 + 168);
        addChild(band, 0);
    }

    engine::Array* normals = engine::Array::create();
    engine::Array* selecteds = engine::Array::create();
    engine::Array* labels = engine::Array::create();
    for (const char* text : {"好 友", "花仙子"}) {
        normals->addObject(engine::String::create("0014_0045.png"));
        selecteds->addObject(engine::String::create("0014_0044.png"));
        labels->addObject(engine::LabelTTF::create(ScreenParts::tr(text), "Thonburi", 15));
    }
    m_tabs = RadioViewLayer::create(engine::Point(87, h / 2 + 170), engine::Size(160, 69), 75, 2, normals, selecteds,
                                    true, labels, this, event_selector(FriendLayer::radioUIBtnPressed), false, kGroup,
                                    kFriendList, engine::Rect(0, 0, w, h));
    if (m_tabs) addChild(m_tabs, 2);

    m_searchTab = BaseButton::create("0028_0020.png", "0028_0021.png", true);
    if (m_searchTab) {
        if (engine::Sprite* top = engine::Sprite::createWithSpriteFrameName("0000_0022.png")) m_searchTab->setTopImg(top);
        // The search button stands outside the tab bar but shares its handler, so its id has to
        // differ from the tab ids 0 and 1.
        m_searchTab->setID(kSearch);
        m_searchTab->setTouchEvent(this, event_selector(FriendLayer::radioUIBtnPressed));
        m_searchTab->setPosition(w / 2 + 130, h / 2 + 182);
        addChild(m_searchTab, 2);
    }
    GameCommand::send(kMsgFriends);
    return true;
}

// Built once on first use and shared by all instances. onEnter and onExit work from the same
// table, so a handler added here is both connected and disconnected.
const MessageRoutes& FriendLayer::routes() {
    static const MessageRoutes r{{{kMsgSearch, msg_selector(FriendLayer::getSearchFriendList)},
                                  {kMsgFriends, msg_selector(FriendLayer::getAllFriendInfoList)},
                                  {kMsgAdd, msg_selector(FriendLayer::getAddFriendMsg)},
                                  {kMsgDelete, msg_selector(FriendLayer::getDeleteFriendMsg)},
                                  {kMsgMessage, msg_selector(FriendLayer::getMessageMsg)}},
                                 {{FriendPopUpBox::kAddFriendMsg, callfuncO_selector(FriendLayer::addFriendNotice)},
                                  {FriendPopUpBox::kDeleteFriendMsg, callfuncO_selector(FriendLayer::deleteFriendNotice)},
                                  {FriendPopUpBox::kMessageMsg, callfuncO_selector(FriendLayer::messageNotice)}}};
    return r;
}

void FriendLayer::onEnter() {
    GameBackLayer::onEnter();
    routes().enter(this);
}

void FriendLayer::onExit() {
    routes().leave(this);
    // The steps this screen and its garden set lead the tutorial's other
    // screens astray once it has gone; a flower guide still showing keeps them.
    GlobalData* gd = GlobalData::Instance();
    // Only a step that this screen or the garden set is put back. If the step was 7 on opening and
    // is 1005 now, it returns to 7; if it has moved on to some other number, it is left alone.
    const int step = gd->getguideStep();
    if ((step == kGuideStep || step == kGardenGuideStep) && !gd->getIsFlowerGuideLayer())
        gd->setguideStep(m_guideStepBefore);
    GameBackLayer::onExit();
}

// ---- tabs ------------------------------------------------------------------------------------

void FriendLayer::removeGarden() { removeNode(m_flower); }

// Leaves the empty-list hint in place; getAllFriendInfoList removes it itself, and clearSearch
// covers it on a tab press. m_shown is reset along with the records because the data source
// methods rely on the two agreeing.
void FriendLayer::clearFriendList() {
    m_records->removeAllObjects();
    m_shown = 0;
    removeNode(m_limitLabel);
    removeNode(m_countLabel);
    removeNode(m_table);
}

void FriendLayer::clearSearch() {
    removeNode(m_hint);
    removeNode(m_nameBox);
    removeNode(m_searchBtn);
    removeNode(m_table);
    m_records->removeAllObjects();
    m_shown = 0;
}

// Serves the tab bar and the search button, told apart by id. The content of all three modes is
// cleared first, so the branches need not know which one was showing. An unknown id leaves the
// area cleared and m_mode as it was.
void FriendLayer::radioUIBtnPressed(engine::Ref* sender, unsigned int) {
    auto* button = dynamic_cast<BaseButton*>(sender);
    if (!button) return;
    removeGarden();
    clearFriendList();
    clearSearch();
    switch (button->getID()) {
    case kFriendList:
        m_mode = kFriendList;
        GameCommand::send(kMsgFriends);
        if (m_searchTab) m_searchTab->setVisible(true);
        setBgVisible(true);
        break;
    case kGarden:
        m_flower = FlowerLayer::create();
        if (m_flower) addChild(m_flower, 3);
        m_mode = kGarden;
        if (m_searchTab) m_searchTab->setVisible(false);
        setBgVisible(false);
        break;
    case kSearch:
        m_mode = kSearch;
        if (m_searchTab) m_searchTab->setVisible(true);
        setBgVisible(true);
        GameCommand::send(kMsgSearch);
        break;
    default:
        break;
    }
}

// ---- replies -------------------------------------------------------------------------------------

void FriendLayer::readRecords(const Json::Value& friends) {
    // Appends to m_records, so callers clear it first; otherwise 3 old and 2 new friends would
    // show as 5. Numbers are stored as text because the dictionary holds engine objects.
    for (const Json::Value& f : friends) {
        engine::Dictionary* record = engine::Dictionary::create();
        record->setObject(engine::String::create(jsonString(f, "cnation")), "cnation");
        for (const char* key : {"prestige", "targetId", "targetLevel"})
            record->setObject(engine::String::create(std::to_string(jsonInt(f, key))), key);
        record->setObject(engine::String::create(jsonString(f, "targetName")), "targetName");
        m_records->addObject(record);
    }
    m_shown = static_cast<int>(m_records->count());
}

// Needs m_records and m_shown filled in beforehand, since reloadData asks for the rows. The lower
// edge is 145 below the screen centre, so a height of 270 puts the top 125 above it and 265 puts
// it at 120, both under the labels and search controls at 135.
void FriendLayer::buildTable(float height) {
    m_table = engine::TableView::create(this, engine::Size(kCellWidth, height));
    if (!m_table) return;
    m_table->setDirection(engine::ScrollViewDirection::Vertical);
    m_table->setDelegate(this);
    // Half of the 282 cell width is 141, so this offset centres the table to within a quarter of a
    // unit.
    m_table->setPosition(m_win.width / 2 - 141.25f, m_win.height / 2 - 145);
    ScrollTouch::registerInside(m_table, kTouchPriority);
    addChild(m_table, 2);
    m_table->reloadData();
}

// Rebuilds the friend list from scratch on each reply, including the one requested after a
// deletion. An empty list gets a hint pointing to the search, and the table is still built, with
// no records behind it.
void FriendLayer::getAllFriendInfoList(InputMessage* msg) {
    if (!msg) return;
    const Json::Value& m = jsonObject(msg->value, "m");
    clearFriendList();
    removeNode(m_hint);
    const Json::Value& friends = jsonArray(m, "friends");
    if (friends.empty()) {
        if (VariableLabelTTF* hint = VariableLabelTTF::create()) {
            hint->addTTF(ScreenParts::tr("你当前还没有好友，赶快去"), "Thonburi", 14);
            hint->addTTF(ScreenParts::tr("搜索"), "Thonburi", 14, engine::Color3B(0, 255, 0));
            hint->addTTF(ScreenParts::tr("添加吧"), "Thonburi", 14);
            hint->setPosition(40, m_win.height / 2);
            addChild(hint, 2);
            m_hint = hint;
        }
    }
    readRecords(friends);
    m_limitLabel = engine::LabelTTF::create(ScreenParts::tr("好友上限:"), "Thonburi", 12);
    if (m_limitLabel) {
        m_limitLabel->setColor(engine::Color3B(113, 234, 181));
        m_limitLabel->setAnchorPoint(engine::Point(0, 0.5f));
        m_limitLabel->setPosition(m_win.width / 2 - 135, m_win.height / 2 + 135);
        addChild(m_limitLabel, 2);
        // Taken from the reply's own fields and not from the records read, so a size of 3 and a
        // maxSize of 50 show as 3/50.
        m_countLabel = engine::LabelTTF::create(
            std::to_string(jsonInt(m, "size")) + "/" + std::to_string(jsonInt(m, "maxSize")), "Thonburi", 12);
        if (m_countLabel) {
            m_countLabel->setAnchorPoint(engine::Point(0, 0.5f));
            m_countLabel->setPosition(m_limitLabel->getPositionX() + m_limitLabel->getContentSize().width + 5,
                                      m_limitLabel->getPositionY());
            addChild(m_countLabel, 2);
        }
    }
    buildTable(270);
    GlobalData::Instance()->setguideStep(kGuideStep);
    GameCommand::send(kMsgGuide, {std::to_string(kGuideStep)});
}

// Answers the opening of the search, a lookup by name and the refresh after adding a friend alike.
// The name box is created anew each time, so typed text does not survive a reply.
void FriendLayer::getSearchFriendList(InputMessage* msg) {
    if (!msg) return;
    clearSearch();
    readRecords(jsonArray(msg->value, {"m", "friends"}));
    engine::Scale9Sprite* field = engine::Scale9Sprite::createWithSpriteFrameName("0050_0003.png");
    const engine::Size fieldSize = field ? field->getOriginalSize() : engine::Size(120, 30);
    m_nameBox = GameEditBox::create(fieldSize, field);
    if (m_nameBox) {
        m_nameBox->setMaxLength(15);
        m_nameBox->setPosition(m_win.width / 2 - 100, m_win.height / 2 + 135);
        addChild(m_nameBox, 2);
    }
    m_searchBtn = BaseButton::create("0006_0002.png", "0006_0003.png", true);
    if (m_searchBtn) {
        m_searchBtn->setTouchEvent(this, event_selector(FriendLayer::searcheBtnPressed));
        m_searchBtn->setPosition(m_win.width / 2 - 50, m_win.height / 2 + 135);
        addChild(m_searchBtn, 2);
    }
    buildTable(265);
}

// An empty name shows a message and requests the search list without a name. A name that is too
// long shows a message and sends nothing, so the list on screen stays.
void FriendLayer::searcheBtnPressed(engine::Ref*, unsigned int) {
    if (!m_nameBox) return;
    const std::string name = m_nameBox->getText();
    if (name.empty()) {
        SocketDataAndLoad::popMessage(ScreenParts::tr("请输入要查找的好友名字"), 10);
        GameCommand::send(kMsgSearch);
        return;
    }
    // The box accepts up to 15, so this tighter limit has to be checked here: a count of 5 passes
    // and 6 is refused.
    if (StrExt::getAbcAndHanjaCount(name.c_str()) > kNameMaxLength) {
        SocketDataAndLoad::popMessage(ScreenParts::tr("好友名字过长，最多为5个字"), 10);
        return;
    }
    GameCommand::send(kMsgSearch, {name});
}

// A state other than ok is ignored without a message. On success the search is requested again
// without a name, so the table is rebuilt from a fresh reply.
void FriendLayer::getAddFriendMsg(InputMessage* msg) {
    if (!msg || jsonString(msg->value, {"m", "state"}) != "ok") return;
    SocketDataAndLoad::popMessage(ScreenParts::tr("添加好友成功"), 10);
    GameCommand::send(kMsgSearch);
}

void FriendLayer::getDeleteFriendMsg(InputMessage* msg) {
    if (!msg || jsonString(msg->value, {"m", "state"}) != "ok") return;
    SocketDataAndLoad::popMessage(ScreenParts::tr("删除好友成功"), 10);
    GameCommand::send(kMsgFriends);
}

void FriendLayer::getMessageMsg(InputMessage*) { SocketDataAndLoad::popMessage(ScreenParts::tr("留言成功"), 10); }

// ---- rows and the friend dialog -------------------------------------------------------------------

void FriendLayer::barBtnPressed(engine::Ref* sender, unsigned int) {
    auto* row = dynamic_cast<FriendInfoBar*>(sender);
    if (!row) return;
    // Type 1 is what tableCellAtIndex gives rows in search mode. The player id is posted as text
    // and comes back to addFriendNotice in this layer through the routes.
    if (row->getBtnType() == 1) {
        engine::NotificationCenter::getInstance()->postNotification(
            FriendPopUpBox::kAddFriendMsg, engine::String::create(std::to_string(row->getPlayerID())));
        return;
    }
    FriendPopUpBox::open(row->getPlayerID(), row->getPlayerName(), FriendPopUpBox::kActions);
}

void FriendLayer::addFriendNotice(engine::Ref* idText) {
    auto* id = dynamic_cast<engine::String*>(idText);
    if (id) GameCommand::send(kMsgAdd, {id->getString(), "1"});
}

void FriendLayer::deleteFriendNotice(engine::Ref* idText) {
    auto* id = dynamic_cast<engine::String*>(idText);
    if (id) GameCommand::send(kMsgDelete, {id->getString()});
}

// Expects the dictionary built by FriendPopUpBox::send. The server gets a fixed title, the text
// and the friend's name, in that order.
void FriendLayer::messageNotice(engine::Ref* object) {
    auto* message = dynamic_cast<engine::Dictionary*>(object);
    if (!message) return;
    GameCommand::send(kMsgMessage, {ScreenParts::tr("好友留言"), message->valueForKey("Message"), message->valueForKey("PlayerName")});
}

// ---- the table -------------------------------------------------------------------------------------

engine::Size FriendLayer::cellSizeForTable(engine::TableView*) { return engine::Size(kCellWidth, kCellHeight); }

int FriendLayer::numberOfCellsInTableView(engine::TableView*) { return ListFill::cellCount(m_shown, kMinCells); }

engine::TableViewCell* FriendLayer::tableCellAtIndex(engine::TableView* table, int idx) {
    engine::TableViewCell* cell = ScreenParts::emptyCell(table);
    // The mapping gets the same cell count as the table, so both agree on the rows. A negative
    // result marks a row without a record and must be caught before the cast to an unsigned index,
    // where -1 would turn into a huge number.
    const int record = ListFill::recordFor(idx, numberOfCellsInTableView(table), m_shown);
    auto* data = record >= 0 ? dynamic_cast<engine::Dictionary*>(m_records->objectAtIndex(static_cast<std::size_t>(record)))
                             : nullptr;
    if (!data) return cell;
    FriendInfoBar* row = FriendInfoBar::create();
    if (!row) return cell;
    row->setAnchorPoint(engine::Point(0, 0));
    row->setPosition(0, 0);
    row->addFriendInfo(data);
    const bool search = m_mode == kSearch;
    // barBtnPressed reads this type on a press, so it has to match the mode the records came from:
    // 1 for search results, 0 for friends.
    row->setBtnType(search ? 1 : 0);
    const engine::Point origin = table->convertToWorldSpace(engine::Point(0, 0));
    row->setListRect(engine::Rect(origin.x, origin.y, table->getViewSize().width, table->getViewSize().height));
    row->addBarBtn(search ? "结交" : "勾对", this, event_selector(FriendLayer::barBtnPressed));
    cell->addChild(row);
    return cell;
}
