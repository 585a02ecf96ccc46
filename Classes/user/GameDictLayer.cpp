/*
 * Shows one of three tabs' content as a scrolling grid. A tab press only sends a request; the
 * reply, routed here while the page is on stage, is turned into a new grid by the flush methods,
 * and addLayer swaps it for the old one. The generals request also goes out once from init, so the
 * page fills without a press. All the grids come from one builder and differ only in the list and
 * the picture they pass to it.
 */
#include "user/GameDictLayer.h"

#include "base/JsonRead.h"
#include "base/TouchPriority.h"
#include "engine/director/Director.h"
#include "engine/sprites/Sprite.h"
#include "socket/GameCommand.h"
#include "socket/InputMessage.h"
#include "socket/MessageRoutes.h"
#include "socket/SocketDataAndLoad.h"
#include "ui/RadioButton.h"
#include "ui/ScreenParts.h"
#include "ui/ScrollTouch.h"

using engine::Point;

namespace {

// Cell centres, 59 points apart; the array size ties them to kColumns, so a change of one needs
// the other.
const float kColumnX[GameDictLayer::kColumns] = {42, 101, 160, 219, 278};

// Reads the list under "m" of the reply. A null message gives the shared null value, which grid
// treats as an empty list.
const Json::Value& items(InputMessage* message, const char* key) {
    return message ? jsonArray(message->value, {"m", key}) : Json::Value::nullSingleton();
}

} // namespace

GameDictLayer* GameDictLayer::create() {
    auto* page = new GameDictLayer();
    if (!page->init()) {
        delete page;
        return nullptr;
    }
    page->autorelease();
    return page;
}

bool GameDictLayer::init() {
    if (!engine::Layer::init()) return false;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const struct {
        const char* name;
        float dx;
        engine::SEL_EventHandler callback;
    } tabs[] = {{"武将宝典", -93, event_selector(GameDictLayer::generalCallBack)},
                {"装备宝典", 0, event_selector(GameDictLayer::equipCallBack)},
                {"技能宝典", 93, event_selector(GameDictLayer::techCallBack)}};
    for (int i = 0; i < 3; ++i) {
        RadioButton* tab = RadioButton::create("02.png", "01.png", true, kRadioGroup);
        // A tab that cannot be built is skipped and its slot stays null, so users of m_tabs have
        // to check.
        if (!tab) continue;
        tab->setID(i);
        tab->setBtnName(ScreenParts::tr(tabs[i].name), ScreenParts::kFont, 15);
        tab->setTouchEvent(this, tabs[i].callback);
        tab->setPosition(win.width / 2 + tabs[i].dx, win.height / 2 + 151 - tab->getContentSize().height / 2 - 5);
        addChild(tab);
        m_tabs[i] = tab;
    }
    if (m_tabs[0]) m_tabs[0]->recoverBtnDisFrame();
    // Called by hand to request the first list. The sender may be null here, which is harmless
    // because the send methods ignore it.
    generalCallBack(m_tabs[0], BaseButton::kButtonEvent);
    return true;
}

// The table is a function static: built on first use and shared by all pages, while enter and
// leave name the page concerned.
const MessageRoutes& GameDictLayer::routes() {
    static const MessageRoutes r{{{kGeneralMsg, msg_selector(GameDictLayer::getGeneralMsg)},
                                  {kEquipMsg, msg_selector(GameDictLayer::getEquipMsg)}}};
    return r;
}

void GameDictLayer::onEnter() {
    routes().enter(this);
    engine::Layer::onEnter();
}

// Mirrors onEnter, so replies are routed to the page only between the two calls.
void GameDictLayer::onExit() {
    routes().leave(this);
    engine::Layer::onExit();
}

// Takes the old content off before adding the new, so at most one grid is a child. The pointer is
// cleared with the removal because the child may be destroyed by it; passing null just empties the
// page.
void GameDictLayer::addLayer(engine::Node* layer) {
    if (m_content) {
        removeChild(m_content, true);
        m_content = nullptr;
    }
    if (!layer) return;
    addChild(layer);
    m_content = layer;
}

void GameDictLayer::generalCallBack(engine::Ref* sender, unsigned int) { sendGeneralMsg(sender); }
void GameDictLayer::equipCallBack(engine::Ref* sender, unsigned int) { sendEquipMsg(sender); }
void GameDictLayer::techCallBack(engine::Ref* sender, unsigned int) { sendTechMsg(sender); }
void GameDictLayer::sendGeneralMsg(engine::Ref*) { GameCommand::send(kGeneralMsg); }
void GameDictLayer::sendEquipMsg(engine::Ref*) { GameCommand::send(kEquipMsg); }
void GameDictLayer::sendTechMsg(engine::Ref*) { GameCommand::send(kGeneralMsg); }

void GameDictLayer::getGeneralMsg(InputMessage* message) { addLayer(flushGeneral(message)); }
void GameDictLayer::getEquipMsg(InputMessage* message) { addLayer(flushEquip(message)); }
void GameDictLayer::getTechMsg(InputMessage* message) { addLayer(flushTech(message)); }

engine::ScrollView* GameDictLayer::flushGeneral(InputMessage* message) { return grid(items(message, "generals"), ""); }
engine::ScrollView* GameDictLayer::flushEquip(InputMessage* message) { return grid(items(message, "equips"), ""); }
engine::ScrollView* GameDictLayer::flushTech(InputMessage* message) {
    return grid(items(message, "generals"), "Icon-Small.png");
}

engine::ScrollView* GameDictLayer::grid(const Json::Value& list, const char* picture) {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const int n = list.isArray() ? static_cast<int>(list.size()) : 0;
    // Rounds up to whole rows: 7 elements give (7 + 4) / 5 = 2 rows, 0 elements give none.
    m_rows = (n + kColumns - 1) / kColumns;
    engine::Layer* container = engine::Layer::create();
    float frameHeight = 0;
    for (int r = 0; r < m_rows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            engine::Sprite* frame = engine::Sprite::createWithSpriteFrameName("0002_0010.png");
            const float half = frame ? frame->getContentSize().height / 2 : 0;
            frameHeight = half * 2;
            // The y axis points up, so row 0 gets the highest place: with 2 rows its centre is at
            // 64 + half, and that of row 1 at half.
            const Point at(kColumnX[c], static_cast<float>(m_rows - 1 - r) * kRowPitch + half);
            if (frame) {
                frame->setPosition(at);
                container->addChild(frame, 2);
            }
            const int i = r * kColumns + c;
            // The frame is already placed, so the last row is padded with empty cells: with 7
            // elements, cells 7 to 9 show only their frame.
            if (i >= n) continue;
            std::string name = picture;
            if (name.empty()) name = jsonString(jsonItem(list, i), "image").empty() ? "03.png" : "Icon-Small-50.png";
            // "03.png" is looked up as a sprite frame, the other names as image files. A new
            // picture name has to suit the right loader.
            engine::Sprite* item = name == "03.png" ? engine::Sprite::createWithSpriteFrameName(name)
                                                    : engine::Sprite::create(name);
            if (!item) continue;
            item->setPosition(at);
            container->addChild(item);
        }
    }
    // No rows: no height (the formula would go below zero).
    const float height = m_rows > 0 ? static_cast<float>(m_rows - 1) * kRowPitch + frameHeight : 0;
    // Only the gaps between rows use the pitch; the last row adds its own frame height. Two rows
    // with frames 60 high give 64 + 60 = 124.
    container->setContentSize(engine::Size(320, height));
    engine::ScrollView* view = engine::ScrollView::create(engine::Size(320, 250), container);
    if (!view) return nullptr;
    view->setDirection(engine::ScrollViewDirection::Vertical);
    view->setContentSize(container->getContentSize());
    view->setClippingToBounds(true);
    view->setTouchEnabled(true);
    view->setPosition(0, win.height / 2 - 140);
    // Starts at the top of the list: a height of 314 gives an offset of -64, which lines the
    // content's upper edge up with that of the 250-high view. A shorter list gets a positive
    // offset, which lifts it to the same edge.
    view->setContentOffset(Point(0, -(height - 250)));
    ScrollTouch::registerInside(view, TouchPriority::kScreen);
    return view;
}
