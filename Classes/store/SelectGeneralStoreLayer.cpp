/*
 * Runs the recruiting screen: rank tabs, a carousel of generals, a plate of progress values and
 * the action buttons. init() asks for the ranks, getRanks() builds the tabs and asks for the first
 * rank's page, and getRankPage() stores that page and rebuilds the contents of m_content from it.
 * The handlers share m_page, m_rankId and m_middle: the page shown, its rank and the carousel's
 * middle cell. A successful recruit requests the page again, while a reset reply starts over from
 * the ranks.
 */
#include "store/SelectGeneralStoreLayer.h"

#include <cstdio>

#include "MainMenuLayer.h"
#include "base/JsonRead.h"
#include "base/TouchPriority.h"
#include "engine/base/Log.h"
#include "engine/base/Values.h"
#include "engine/director/Director.h"
#include "engine/labels/LabelTTF.h"
#include "engine/labels/ProgressTimer.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/sprites/Sprite.h"
#include "engine/views/TableViewCell.h"
#include "service/ServiceShowFAQInfoDialog.h"
#include "base/ServerImage.h"
#include "socket/InputMessage.h"
#include "socket/MessageRoutes.h"
#include "socket/SocketDataAndLoad.h"
#include "store/GeneralIntroDialog.h"
#include "socket/GameCommand.h"
#include "ui/GameLabelTTF.h"
#include "ui/RadioGroup.h"
#include "ui/ScrollTouch.h"

namespace {

constexpr float kCarouselHeight = 240;

engine::Point centre() {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    return engine::Point(win.width / 2, win.height / 2);
}

// Only the number is wrapped in the yellow font tag; the caption keeps the label's own colour. The
// result is markup, used below as text for GameLabelTTF.
std::string yellowValue(const char* caption, int value) {
    return std::string(caption) + "<font color=\"#ffff00\">" + std::to_string(value) + "</font>";
}

// The parent holds the sprite, so the returned pointer is valid only as long as the sprite stays
// there. Null means the frame was not found and nothing was added.
engine::Sprite* addFrameTo(engine::Node* parent, const char* frame, const engine::Point& at, int z) {
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frame);
    if (!sprite) return nullptr;
    sprite->setPosition(at);
    parent->addChild(sprite, z);
    return sprite;
}

} // namespace

SelectGeneralStoreLayer* SelectGeneralStoreLayer::create() {
    auto* layer = new SelectGeneralStoreLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

SelectGeneralStoreLayer::~SelectGeneralStoreLayer() = default;

bool SelectGeneralStoreLayer::init() {
    if (!GameBackLayer::init()) return false;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    m_viewSize = engine::Size(win.width, kCarouselHeight);
    m_content = engine::Layer::create();
    // getRankPage() and the build methods use m_content unchecked, so the screen must not exist
    // without it.
    if (!m_content) return false;
    addChild(m_content, 2);
    replacePanel(nullptr, engine::Point());
    if (engine::Sprite* backdrop = engine::Sprite::create("MainView/0028_0059.jpg")) {
        if (m_background) {
            // The position is read before the old background is removed. If the new picture does
            // not load, the old background stays as it is.
            backdrop->setPosition(m_background->getPosition());
            m_background->removeFromParentAndCleanup(true);
        } else {
            backdrop->setPosition(win.width / 2, win.height / 2);
        }
        m_background = backdrop;
        addChild(backdrop, 0);
    }
    if (engine::Sprite* title = engine::Sprite::createWithSpriteFrameName("0028_0061.png")) {
        // Without a title bar the title is placed from the window's centre instead.
        const float base = m_titleBar ? m_titleBar->getPositionY() : win.height / 2 + 203;
        title->setPosition(win.width / 2, base + title->getContentSize().height / 2 + 5);
        addChild(title, 1);
    }
    GameCommand::send(kRanksMsg);
    return true;
}

const MessageRoutes& SelectGeneralStoreLayer::routes() {
    // Built once and shared by onEnter() and onExit(). The first list routes server messages to
    // handlers that take an InputMessage; the second routes a local notification, whose handler
    // receives the posted object instead.
    static const MessageRoutes r{{{kRanksMsg, msg_selector(SelectGeneralStoreLayer::getRanks)},
                                  {kPageMsg, msg_selector(SelectGeneralStoreLayer::getRankPage)},
                                  {kRecruitMsg, msg_selector(SelectGeneralStoreLayer::getRecruitResult)},
                                  {kResetMsg, msg_selector(SelectGeneralStoreLayer::getResetResult)},
                                  {kHelpMsg, msg_selector(SelectGeneralStoreLayer::popUpHelpDialog)}},
                                 {{MyTabelViewEx::kMiddleMsg, callfuncO_selector(SelectGeneralStoreLayer::setMiddleCell)}}};
    return r;
}

void SelectGeneralStoreLayer::onEnter() {
    GameBackLayer::onEnter();
    routes().enter(this);
}

void SelectGeneralStoreLayer::onExit() {
    routes().leave(this);
    // Posted on every exit, after this screen's own routes have been left.
    engine::NotificationCenter::getInstance()->postNotification(kLeaveMsg);
    GameBackLayer::onExit();
}

void SelectGeneralStoreLayer::setMiddleCell(engine::Ref* index) {
    // The index arrives as text inside an engine::String; any other object leaves the last index
    // unchanged.
    if (auto* text = dynamic_cast<engine::String*>(index)) m_middle = text->intValue();
}

// Counted from the stored page on each call, so the table, the carousel and the check in recruit()
// all follow the same list.
int SelectGeneralStoreLayer::generalCount() const { return static_cast<int>(jsonArray(m_page, "datas").size()); }

void SelectGeneralStoreLayer::closeConfirmation() {
    if (m_confirm) m_confirm->removeFromParentAndCleanup(true);
    // Clearing the member makes a second call do nothing.
    m_confirm = nullptr;
}

// ---- ranks --------------------------------------------------------------------------------------

void SelectGeneralStoreLayer::getRanks(InputMessage* msg) {
    if (!msg) return;
    // A confirmed reset ends up here by way of getResetResult(), so this is where the dialog that
    // started it is closed.
    closeConfirmation();
    const Json::Value& ranks = jsonArray(msg->value, {"m", "datas"});
    // Three parallel lists with one entry per rank, in the reply's order: the normal picture, the
    // selected picture and a pair that begins with the rank's id. Each pass has to add to all
    // three, or the tabs no longer match their ranks.
    engine::Array* normals = engine::Array::create();
    engine::Array* selecteds = engine::Array::create();
    engine::Array* pairs = engine::Array::create();
    for (const Json::Value& rank : ranks) {
        normals->addObject(engine::String::create(ServerImage::path("HD/%s.png", jsonString(rank, "titleImage"))));
        selecteds->addObject(engine::String::create("MainView/0012_0151.png"));
        engine::Array* pair = engine::Array::create();
        pair->addObject(engine::String::createWithFormat("%d", jsonInt(rank, "id")));
        pair->addObject(engine::String::create("1"));
        pairs->addObject(pair);
    }
    // The first rank is the one selected at the start; 0 is passed when there are no ranks.
    const int first = ranks.empty() ? 0 : jsonInt(ranks[0u], "id");

    // One strip and one bar: a new answer replaces them.
    if (m_strip) m_strip->removeFromParentAndCleanup(true);
    if (m_tabBar) m_tabBar->removeFromParentAndCleanup(true);
    const engine::Point c = centre();
    m_strip = engine::Sprite::create("MainView/0012_0004.png");
    if (m_strip) {
        m_strip->setPosition(c.x, c.y + 180);
        addChild(m_strip, 3);
    }
    // The size serves both the bar and the rectangle passed with it: for a window centre of (240,
    // 160) that is x 115 to 365 and y 320 to 370.
    const engine::Size barSize(250, 50);
    m_tabBar = RadioViewLayer::create(engine::Point(c.x, c.y + 160), barSize, 65, static_cast<int>(ranks.size()),
                                      normals, selecteds, false, nullptr, this,
                                      event_selector(SelectGeneralStoreLayer::selectRank),
                                      RadioGroup::kSelectGeneralStoreLayer, first,
                                      engine::Rect(c.x - barSize.width / 2, c.y + 160, barSize.width, barSize.height),
                                      true, pairs);
    if (m_tabBar) {
        ScrollTouch::registerInside(m_tabBar->getTableView(), TouchPriority::kScreen);
        addChild(m_tabBar, 4);
    }
    // An empty answer leaves the bar without tabs and requests no page, so m_rankId, m_page and
    // the contents below keep their earlier values.
    if (ranks.empty()) return;
    // The page reply's handler reads no rank id, so m_rankId is the record of which rank was asked
    // for; recruit() sends it later.
    m_rankId = first;
    GameCommand::send(kPageMsg, {std::to_string(m_rankId)});
}

void SelectGeneralStoreLayer::selectRank(engine::Ref* sender, unsigned int) {
    auto* tab = dynamic_cast<BaseButton*>(sender);
    if (!tab) return;
    // The tab's id is the rank's id. The old page stays visible until the reply replaces it.
    m_rankId = tab->getID();
    GameCommand::send(kPageMsg, {std::to_string(m_rankId)});
}

// ---- a rank's page -------------------------------------------------------------------------------

void SelectGeneralStoreLayer::getRankPage(InputMessage* msg) {
    if (!msg) return;
    // Everything that belongs to one page is a child of m_content and goes at once, and the
    // members that pointed to such children are cleared with it. The strip and the tabs are
    // children of the layer itself and stay.
    m_content->removeAllChildrenWithCleanup(true);
    m_carousel = nullptr;
    m_recruitBtn = nullptr;
    m_recruitLabel = nullptr;
    // Stored before anything is built, because the count, the cells, the plate and the buttons all
    // read it.
    m_page = jsonObject(msg->value, "m");
    // The carousel starts at its first cell, and so does the index.
    m_middle = 0;
    buildCarousel(generalCount());
    // The plate comes first, since the buttons are placed from the height it returns.
    buildButtons(buildPlate());
}

void SelectGeneralStoreLayer::buildCarousel(int count) {
    m_carousel = MyTabelViewEx::create(this, m_viewSize, m_cellSize, count);
    if (!m_carousel) return;
    // Direction and delegate are set before reloadData() and the start offset after it. Offset
    // index 0 agrees with the m_middle that getRankPage() has just reset.
    m_carousel->setDirection(engine::ScrollViewDirection::Horizontal);
    m_carousel->setDelegate(this);
    m_carousel->setPosition(0, centre().y - 90);
    m_carousel->setScaleAndOpacity();
    m_carousel->reloadData();
    m_carousel->setIsOutOfDrag(true);
    m_carousel->initContenOffsetByIndex(0);
    ScrollTouch::registerInside(m_carousel, TouchPriority::kScreen);
    m_content->addChild(m_carousel, 1);
}

float SelectGeneralStoreLayer::buildPlate() {
    const engine::Point c = centre();
    // Returned even when the plate's picture is missing, so the buttons keep their place: a window
    // centre at y 160 gives 83, and the buttons go to 13.
    const float plateY = c.y - 90 + 13;
    engine::Sprite* plate = engine::Sprite::create("MainView/0028_0050.png");
    if (!plate) return plateY;
    plate->setPosition(c.x, plateY);
    m_content->addChild(plate, 2);
    const float top = plate->getContentSize().height;
    const std::string lines[] = {yellowValue("当前祝福值: ", jsonInt(m_page, "currentTotalGold")),
                                 yellowValue("所需讨伐积分: ", jsonInt(m_page, "raceScore")),
                                 yellowValue("当前讨伐积分: ", jsonInt(m_page, "currentRaceScore")), "祝福值:"};
    float y = top - 20;
    GameLabelTTF* last = nullptr;
    for (const std::string& line : lines) {
        if (GameLabelTTF* label = GameLabelTTF::create(line, "Thonburi", 12, 0)) {
            label->setAnchorPoint(engine::Point(0, 0.5f));
            label->setPosition(10, y);
            plate->addChild(label);
            last = label;
        }
        // Stepped outside the check, so a label that cannot be created still leaves its row free.
        y -= 18;
    }
    // The loop ends one row too low, and adding 18 goes back to the last line. With a plate 120
    // high the lines are at 100, 82, 64 and 46, y ends at 28 and the bar lies at 46.
    const float barY = y + 18;
    const float barX = (last ? last->getPositionX() : 10) + 50;
    const double blessing = jsonDouble(m_page, "blessingValue");
    if (engine::Sprite* back = engine::Sprite::createWithSpriteFrameName("0028_0048.png")) {
        back->setAnchorPoint(engine::Point(0, 0.5f));
        back->setPosition(barX, barY);
        plate->addChild(back);
        // The cover shrinks from the left as the blessing grows.
        if (engine::ProgressTimer* cover =
                engine::ProgressTimer::create(engine::Sprite::createWithSpriteFrameName("0028_0049.png"))) {
            cover->setType(engine::ProgressTimerType::Bar);
            // With the fixed point at the right end and change only along x, what remains of the
            // cover stays on the right.
            cover->setMidpoint(engine::Point(1, 0.5f));
            cover->setBarChangeRate(engine::Point(1, 0));
            // The blessing is taken as a percentage: at 30 the cover is 70 percent wide and shows
            // the left 30 percent of the bar beneath.
            cover->setPercentage(static_cast<float>(100 - blessing));
            cover->setAnchorPoint(engine::Point(1, 0.5f));
            cover->setPosition(back->boundingBox().getMaxX(), barY);
            plate->addChild(cover, 1);
        }
    }
    char percent[48];
    // The sign after the number is the full-width one, which is no format character and needs no
    // doubling; 37.5 gives "37.5％". The size limit cuts off longer text.
    std::snprintf(percent, sizeof percent, "%.1f％", blessing);
    if (engine::LabelTTF* value = engine::LabelTTF::create(percent, "Thonburi", 12)) {
        value->setColor(engine::colors::yellow);
        value->setPosition(10 + 140, barY);
        plate->addChild(value, 2);
    }
    return plateY;
}

void SelectGeneralStoreLayer::buildButtons(float plateY) {
    const engine::Point c = centre();
    const int state = jsonInt(m_page, "button");
    m_recruitBtn = BaseButton::create("0025_0009.png", "0025_0010.png", true);
    if (m_recruitBtn) {
        m_recruitBtn->setPosition(c.x, plateY - 70);
        m_recruitBtn->expansionTouchRect(0, -20, 0, 30);
        m_recruitBtn->setTouchEvent(this, event_selector(SelectGeneralStoreLayer::recruit));
        // Pressing works only in the allowed state, so recruit() does not look at the state again.
        m_recruitBtn->setIsTouch(state == kRecruitAllowed);
        m_content->addChild(m_recruitBtn, 1);
    }
    const float y = plateY - 70;
    // Only the refused state changes the caption. A state that is neither allowed nor refused
    // shows the usual caption on a button that cannot be pressed.
    m_recruitLabel = addFrameTo(m_content, state == kRecruitRefused ? "0025_0028.png" : "0025_0027.png",
                                engine::Point(c.x, y + 2), 2);
    // One row per side button: its id, the pressed picture, the offset from the centre, and the
    // caption picture with its small vertical shift.
    struct Extra {
        int id;
        const char* pressed;
        float dx;
        const char* overlay;
        float overlayDy;
    };
    const Extra extras[] = {{kResetId, "0028_0021.png", 80, "0028_0060.png", 1},
                            {kHelpId, "0020_0011.png", 125, "0008_0074.png", 0}};
    for (const Extra& e : extras) {
        BaseButton* button = BaseButton::create("0028_0020.png", e.pressed, true);
        // Skips the caption too, so no caption appears without its button.
        if (!button) continue;
        button->setID(e.id);
        button->setPosition(c.x + e.dx, y);
        button->expansionTouchRect(-10, -10, 20, 20);
        button->setTouchEvent(this, event_selector(SelectGeneralStoreLayer::pressBtn));
        m_content->addChild(button, 1);
        addFrameTo(m_content, e.overlay, engine::Point(c.x + e.dx, y + e.overlayDy), 2);
    }
}

engine::Size SelectGeneralStoreLayer::cellSizeForTable(engine::TableView*) { return m_cellSize; }

int SelectGeneralStoreLayer::numberOfCellsInTableView(engine::TableView*) { return generalCount(); }

engine::TableViewCell* SelectGeneralStoreLayer::tableCellAtIndex(engine::TableView* table, int idx) {
    const Json::Value& general = jsonItem(jsonArray(m_page, "datas"), static_cast<Json::ArrayIndex>(idx));
    const std::string picture = ServerImage::path("WJ/JT/t_%s.jpg", jsonString(general, "image"));
    // A reused cell already holds its button and needs only a new id and picture. A cell without
    // the button is given up for a new one.
    engine::TableViewCell* cell = table ? table->dequeueCell() : nullptr;
    BaseButton* button = cell ? dynamic_cast<BaseButton*>(cell->getChildByTag(kCellButtonTag)) : nullptr;
    if (!cell || !button) {
        cell = engine::TableViewCell::create();
        if (!cell) return nullptr;
        button = BaseButton::create("MainView/0004_0032.png", false);
        if (!button) return cell;
        const engine::Point c = centre();
        button->setAnchorPoint(engine::Point(0.5f, 0));
        button->setPosition(0, 0);
        // A strip around the window's centre and not around the cell: for a centre of (240, 160)
        // it covers x 210 to 270 and y 80 to 330.
        button->setTouchRect(engine::Rect(c.x - 30, c.y - 80, 60, 250));
        button->setXYTouch(25, 100);
        button->setTouchEvent(this, event_selector(SelectGeneralStoreLayer::pressGeneral));
        cell->addChild(button, 0, kCellButtonTag);
    }
    // Set for new and reused cells alike, since a reused button still carries the index of the
    // general it showed before. pressGeneral() depends on it.
    button->setID(idx);
    // Removes the picture of the cell's previous use; otherwise the new one would be laid over it.
    cell->removeChildByTag(kCellPictureTag, true);
    engine::Sprite* sprite = picture.empty() ? nullptr : engine::Sprite::create(picture);
    if (sprite) {
        const engine::Size b = button->getContentSize();
        const engine::Size s = sprite->getContentSize();
        sprite->setAnchorPoint(engine::Point(0.5f, 0));
        // Guards the divisions. Width and height are scaled separately: a 190 by 388 picture on a
        // 100 by 200 button gets 95 / 190 and 194 / 388, both 0.5.
        if (s.width > 0 && s.height > 0) {
            sprite->setScaleX((b.width - 5) / s.width);
            sprite->setScaleY((b.height - 6) / s.height);
        }
        sprite->setPosition(0, 0);
        cell->addChild(sprite, 1, kCellPictureTag);
    }
    return cell;
}

void SelectGeneralStoreLayer::pressGeneral(engine::Ref* sender, unsigned int) {
    auto* button = dynamic_cast<BaseButton*>(sender);
    if (!button) return;
    engine::log("按%d", button->getID());
    // The id is the position in the page's "datas", not the general's own id, so it has to be
    // passed together with the page it counts in.
    MainMenuLayer::addLayer(GeneralIntroDialog::create(m_page, button->getID()), true);
}

void SelectGeneralStoreLayer::recruit(engine::Ref*, unsigned int) {
    engine::log("招募武将");
    // The carousel may point past a shorter list.
    if (m_middle < 0 || m_middle >= generalCount()) return;
    const Json::Value& general = jsonItem(jsonArray(m_page, "datas"), static_cast<Json::ArrayIndex>(m_middle));
    // The server gets the rank and the "gmId" of the general in the middle, not the carousel
    // index.
    GameCommand::send(kRecruitMsg, {std::to_string(m_rankId), std::to_string(jsonInt(general, "gmId"))});
}

void SelectGeneralStoreLayer::pressBtn(engine::Ref* sender, unsigned int) {
    auto* button = dynamic_cast<BaseButton*>(sender);
    if (!button) return;
    if (button->getID() == kResetId) {
        engine::log("是否刷新");
        // Closes an earlier confirmation first, so m_confirm refers to the one dialog that
        // getRanks() will close later. The reset itself is sent only from sendReset().
        closeConfirmation();
        m_confirm = SelectGeneralLayerDialog::create(this, event_selector(SelectGeneralStoreLayer::sendReset), kResetText);
        MainMenuLayer::addLayer(m_confirm, false);
    } else if (button->getID() == kHelpId) {
        engine::log("帮助");
        GameCommand::send(kHelpMsg);
    }
}

// Leaves the dialog open; it is closed when the new ranks arrive.
void SelectGeneralStoreLayer::sendReset(engine::Ref*, unsigned int) { GameCommand::send(kResetMsg); }

void SelectGeneralStoreLayer::getRecruitResult(InputMessage* msg) {
    // Status 0 ends here without a message and keeps the page; any other value counts as success.
    if (!msg || jsonInt(msg->value, {"m", "status"}) == 0) return;
    SocketDataAndLoad::popMessage("招募武将成功", 10);
    // Requests the page again to refresh the values, the buttons and the list, which also puts the
    // carousel back at its first cell.
    GameCommand::send(kPageMsg, {std::to_string(m_rankId)});
}

// The reply's content is not read. The new ranks rebuild the tabs and select the first rank,
// whichever was open before.
void SelectGeneralStoreLayer::getResetResult(InputMessage*) { GameCommand::send(kRanksMsg); }

void SelectGeneralStoreLayer::popUpHelpDialog(InputMessage* msg) {
    if (msg) ServiceShowFAQInfoDialog::popUp(jsonString(msg->value, {"m", "content"}));
}
