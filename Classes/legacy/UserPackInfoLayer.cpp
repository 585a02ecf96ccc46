/*
 * Builds the bag's equipment view and keeps it in step with server replies. Choosing a tab sends a
 * list request with the tab's type, and the reply rebuilds the whole grid, while tapping a piece
 * opens a popup filled from that piece's own record. Buying a slot takes two round trips: the
 * price reply opens a dialog, and confirming there sends the purchase, whose reply refreshes the
 * capacity text. Replies reach the handlers through the routes entered in onEnter and left in
 * onExit, so they are handled only between those two calls.
 */
#include "legacy/UserPackInfoLayer.h"

#include "base/JsonRead.h"
#include "base/ServerImage.h"
#include "base/TouchPriority.h"
#include "engine/director/Director.h"
#include "engine/labels/LabelTTF.h"
#include "engine/sprites/Sprite.h"
#include "engine/views/ScrollView.h"
#include "legacy/BuyPackDialog.h"
#include "legacy/OlderBagParts.h"
#include "pack/EquipButton.h"
#include "pack/EquipmentInfo.h"
#include "socket/GameCommand.h"
#include "socket/InputMessage.h"
#include "socket/MessageRoutes.h"
#include "ui/ScreenParts.h"
#include "ui/ScrollTouch.h"

using engine::Point;

namespace {
constexpr const char* kLabelFont = "Helvetica";
const engine::Color3B kGreen{113, 234, 181};
const engine::Size kGridView(300, 275);
} // namespace

UserPackInfoLayer::~UserPackInfoLayer() = default;

// Adding kColumns - 1 before the integer division rounds up: 16 pieces give (16 + 4) / 5 = 4 rows.
// A count of 0 or 5 falls below the minimum and gives 3.
int UserPackInfoLayer::rowCount(int pieces) {
    const int rows = pieces > 0 ? (pieces + kColumns - 1) / kColumns : 0;
    return rows < kMinRows ? kMinRows : rows;
}

bool UserPackInfoLayer::init() {
    if (!engine::Layer::init()) return false;
    setTouchEnabled(true);
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const float cy = win.height / 2;
    OlderBagParts::addTypeStrip(this, this, event_selector(UserPackInfoLayer::radioUIBtnCallBack), 1);
    engine::LabelTTF* caption = engine::LabelTTF::create(ScreenParts::tr("装备容量:"), kLabelFont, 12);
    // Fallback start of the capacity text, used when the caption label cannot be made; otherwise
    // the text begins at the caption's right edge.
    float x = 225;
    if (caption) {
        caption->setColor(kGreen);
        caption->setPosition(225, cy + 180);
        addChild(caption, 1);
        x = caption->boundingBox().getMaxX();
    }
    m_capacity = engine::LabelTTF::create("00/30", kLabelFont, 12);
    if (m_capacity) {
        m_capacity->setAnchorPoint(Point(0, 0.5f));
        m_capacity->setPosition(x, cy + 180);
        addChild(m_capacity, 1);
    }
    const float plusX = x + (m_capacity ? m_capacity->getContentSize().width / 2 : 0) + 25;
    OlderBagParts::addExpandArea(this, m_capacity, this, event_selector(UserPackInfoLayer::sendMsgNeedGold),
                                 Point(plusX, cy + 180));
    // Only sends the request. The grid stays null until getPackData handles the reply, so getGrid
    // can return null after a successful init.
    sendPackData(0);
    return true;
}

// The table is a function-local static, built on first use and shared by all instances, so onEnter
// and onExit work with the same entries.
const MessageRoutes& UserPackInfoLayer::routes() {
    static const MessageRoutes r{{{OlderBagParts::kSlotPriceMsg, msg_selector(UserPackInfoLayer::getMsgNeedGold)},
                                  {OlderBagParts::kBuySlotMsg, msg_selector(UserPackInfoLayer::getMsgBuyPack)},
                                  {OlderBagParts::kListMsg, msg_selector(UserPackInfoLayer::getPackData)}}};
    return r;
}

void UserPackInfoLayer::onEnter() {
    engine::Layer::onEnter();
    routes().enter(this);
}

void UserPackInfoLayer::onExit() {
    routes().leave(this);
    // Drops this layer's reference to the dialog, so that a later price reply does not try to
    // remove a dialog from an earlier stay on screen.
    m_slotDialog = nullptr;
    engine::Layer::onExit();
}

void UserPackInfoLayer::sendPackData(int type) {
    m_type = type;
    OlderBagParts::requestList(type);
}

// The tab's ID is used directly as the equipment type of the request. A sender that is not a
// BaseButton is ignored.
void UserPackInfoLayer::radioUIBtnCallBack(engine::Ref* sender, unsigned int) {
    if (auto* tab = dynamic_cast<BaseButton*>(sender)) sendPackData(tab->getID());
}

void UserPackInfoLayer::getPackData(InputMessage* msg) {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const Json::Value& m = jsonObject(msg->value, "m");
    OlderBagParts::showCapacity(m_capacity, m);
    // m_grid is a plain pointer to a child, so it must be cleared as soon as the child is removed.
    // If the new grid then cannot be made, the early return leaves null and not a dangling
    // pointer.
    if (m_grid) m_grid->removeFromParentAndCleanup(true);
    m_grid = nullptr;

    const Json::Value& pieces = jsonArray(m, "storehousedto");
    const int n = static_cast<int>(pieces.size());
    const int rows = rowCount(n);
    engine::Layer* container = engine::Layer::create();
    m_grid = container ? engine::ScrollView::create(kGridView, container) : nullptr;
    if (!m_grid) return;
    container->setContentSize(engine::Size(320, kRowHeight * rows));
    // The visible window of the grid in this layer's coordinates. It serves both as the position
    // of the scroll view and as the touch limit of the pieces.
    const engine::Rect clip(10, win.height / 2 - 145, kGridView.width, kGridView.height);
    // Runs over every cell and not just the pieces, so the cells after the last piece get an empty
    // frame. With 7 pieces there are 3 rows and 15 cells, 8 of them empty.
    for (int k = 0; k < rows * kColumns; ++k) {
        // The y axis points up, so the first row gets the largest y. With 3 rows, k = 7 lies in
        // row 1, column 2: baseY = 85 * (3 - 1 - 1) = 85 and x = 7 + 59 * 2 = 125.
        const float baseY = kRowHeight * (rows - 1 - k / kColumns);
        const float x = 7 + 59.0f * (k % kColumns);
        if (k < n) {
            const Json::Value& record = pieces[static_cast<Json::ArrayIndex>(k)];
            EquipButton* piece =
                EquipButton::create(ServerImage::pathOrMissing("%s.jpg", jsonString(record, "pic")).c_str(), false);
            if (!piece) continue;
            piece->setEquipInfo(record);
            piece->setAnchorPoint(Point(0, 0));
            // The anchor is the lower left corner, so subtracting the height aligns the picture's
            // top with the top of its row, whatever its height.
            piece->setPosition(x + 3, baseY + kRowHeight - piece->getContentSize().height);
            piece->setXYTouch(25, 25);
            // Pieces scrolled out of the window still exist as children, so their touches are
            // limited to the visible area.
            piece->setTouchRect(clip);
            piece->setTouchEvent(this, event_selector(UserPackInfoLayer::pressed));
            container->addChild(piece);
        } else if (engine::Sprite* empty = ScreenParts::frameSprite(container, "0002_0008.png", Point())) {
            empty->setAnchorPoint(Point(0, 0));
            empty->setPosition(x, baseY + kRowHeight - empty->getContentSize().height);
        }
    }
    m_grid->setContentSize(container->getContentSize());
    m_grid->setDirection(engine::ScrollViewDirection::Vertical);
    m_grid->setPosition(clip.origin);
    // Puts the first row at the top of the window. Four rows are 340 high, giving an offset of
    // -65; three rows are 255 high, giving +20, which lifts the short content to the upper edge.
    m_grid->setContentOffset(Point(0, -(kRowHeight * rows - kGridView.height)));
    ScrollTouch::registerInside(m_grid, TouchPriority::kScreen);
    addChild(m_grid, 1);
}

void UserPackInfoLayer::pressed(engine::Ref* sender, unsigned int) {
    auto* piece = dynamic_cast<EquipButton*>(sender);
    EquipmentInfo* popup = piece ? EquipmentInfo::create(0) : nullptr;
    if (!popup) return;
    popup->setViewValue(piece->getEquipInfo());
    popup->setEquipType(m_type);
    addChild(popup, kPopupZ);
}

void UserPackInfoLayer::sendMsgNeedGold(engine::Ref*, unsigned int) {
    GameCommand::send(OlderBagParts::kSlotPriceMsg, {"1"});
}

// A repeated price reply replaces the open dialog, so that only one is held at a time.
void UserPackInfoLayer::getMsgNeedGold(InputMessage* msg) {
    if (m_slotDialog) ScreenParts::removeHeld(m_slotDialog);
    m_slotDialog = OlderBagParts::openBuyPack(msg->value, this, event_selector(UserPackInfoLayer::senMsgBuyPack));
}

// Closes the dialog as soon as the request is sent, without waiting for the answer. The capacity
// changes only when getMsgBuyPack runs, and the grid is not rebuilt then.
void UserPackInfoLayer::senMsgBuyPack(engine::Ref*, unsigned int) {
    GameCommand::send(OlderBagParts::kBuySlotMsg, {"1"});
    if (m_slotDialog) ScreenParts::removeHeld(m_slotDialog);
    m_slotDialog = nullptr;
}

void UserPackInfoLayer::getMsgBuyPack(InputMessage* msg) {
    OlderBagParts::showCapacity(m_capacity, jsonObject(msg->value, "m"));
}
