/*
 * Shows a stage's opponents as portraits on two pages and opens the card of the one touched. init
 * builds the fixed parts and asks for the list; getList stores the records, and initInfoView draws
 * the current page from them, so turning a page needs no request. A touched portrait sends its id,
 * and the reply reaches showInfo, which puts the card on the hub. Replies and the close
 * notification arrive only between onEnter and onExit, while the routes are entered.
 */
#include "mission/MagicalLayer.h"

#include <cstdio>

#include "MainMenuLayer.h"
#include "base/JsonRead.h"
#include "base/RecordDict.h"
#include "base/ServerImage.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/labels/LabelAtlas.h"
#include "engine/labels/LabelTTF.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/sprites/Sprite.h"
#include "mission/CampaignBackdrop.h"
#include "mission/MagicalInfoLayer.h"
#include "mission/StageRecords.h"
#include "service/ServiceShowFAQInfoDialog.h"
#include "socket/GameCommand.h"
#include "socket/InputMessage.h"
#include "socket/MessageRoutes.h"
#include "ui/BaseButton.h"
#include "ui/ScreenParts.h"

namespace {

// Offsets from the window centre, indexed by an opponent's position in the whole list and not
// within its page. With the centre at (160, 284), opponent 0 stands at (200, 399). The bound in
// placeOf must match the number of entries.
const engine::Point kPlaces[] = {{40, 115},  {-68, 45}, {-80, -85}, {90, -85}, {8, -45},
                                 {8, 115},   {-80, 35}, {-80, -85}, {8, -85},  {90, -85}};

void notify(const char* name) { engine::NotificationCenter::getInstance()->postNotification(name); }

engine::Size winSize() { return engine::Director::getInstance()->getWinSize(); }

} // namespace

// An index outside 0 to 9 gives the zero offset, which initInfoView would draw at the window
// centre.
engine::Point MagicalLayer::placeOf(int i) { return i >= 0 && i < 10 ? kPlaces[i] : engine::Point(); }

MagicalLayer* MagicalLayer::create(int stageId) {
    auto* screen = new MagicalLayer();
    if (!screen->init(stageId)) {
        delete screen;
        return nullptr;
    }
    screen->autorelease();
    return screen;
}

MagicalLayer::~MagicalLayer() = default;

bool MagicalLayer::init(int stageId) {
    if (!GameBackLayer::init()) return false;
    m_stageId = stageId;
    const engine::Size win = winSize();
    const float cx = win.width / 2;
    const float cy = win.height / 2;
    if (m_closeButton) {
        reorderChild(m_closeButton, 100);
        // Replaces the base screen's close action, so that the button and the card's notification
        // both end in close().
        m_closeButton->setTouchEvent(this, event_selector(MagicalLayer::closeBtnPressed));
    }
    // The title bar and bottom strip are lifted above z 0, where initInfoView adds a new page
    // layer at each redraw; otherwise a later page would cover them.
    if (m_titleBar) reorderChild(m_titleBar, 1);
    if (m_bottomStrip) reorderChild(m_bottomStrip, 2);

    if (CampaignBackdrop* landscape = CampaignBackdrop::create()) addChild(landscape);
    CampaignBackdrop::addTitle(this, "0004_0066.png");
    ScreenParts::place(this, engine::Sprite::create("MainView/0004_0092.png"), engine::Point(cx, cy));

    if (BaseButton* page = BaseButton::create("0004_0078.png", "0004_0077.png", true)) {
        page->expansionTouchRect(-15, -15, 30, 30);
        page->setTouchEvent(this, event_selector(MagicalLayer::nextBut));
        page->setPosition(cx + 120, cy - 156);
        addChild(page, 1);
    }
    if (BaseButton* help = BaseButton::create("0028_0020.png", "0028_0021.png", true)) {
        help->setTopImg(engine::Sprite::createWithSpriteFrameName("0008_0074.png"));
        help->setTouchEvent(this, event_selector(MagicalLayer::helpBut));
        help->setPosition(cx + 110, cy + 140);
        addChild(help, 1);
    }
    m_tries = engine::LabelTTF::create("", "Thonburi", 13);
    if (m_tries) {
        m_tries->setColor(engine::Color3B(255, 0, 0));
        m_tries->setPosition(cx - 10, cy - 146);
        addChild(m_tries, 1);
    }
    // The reply is handled by getList, which can run only after onEnter has entered the routes. By
    // then init has finished and m_opponents exists.
    GameCommand::send(kListMsg, {std::to_string(m_stageId)});
    m_opponents = engine::Array::create();
    return true;
}

const MessageRoutes& MagicalLayer::routes() {
    // One table, built at first use and shared by all instances; enter and leave bind it to a
    // particular screen. MagicalInfoLayer::closeCallback1 posts kCloseMsg.
    static const MessageRoutes r{{{kCardMsg, msg_selector(MagicalLayer::showInfo)},
                                  {kListMsg, msg_selector(MagicalLayer::getList)},
                                  {kHelpMsg, msg_selector(MagicalLayer::getHelpInfo)}},
                                 {{kCloseMsg, callfuncO_selector(MagicalLayer::close)}}};
    return r;
}

void MagicalLayer::onEnter() {
    GameBackLayer::onEnter();
    routes().enter(this);
}

void MagicalLayer::onExit() {
    // Undoes onEnter in reverse order: the routes go first, so no reply is delivered to a screen
    // that has already left.
    routes().leave(this);
    GameBackLayer::onExit();
}

void MagicalLayer::getList(InputMessage* message) {
    if (!message) return;
    const Json::Value& m = jsonObject(message->value, "m");
    if (m_tries) {
        char text[32];
        // The buffer has room to spare: the largest 32-bit count, 4294967295, takes ten digits,
        // the character three bytes in UTF-8 and the terminator one, 14 in all.
        std::snprintf(text, sizeof text, "%u次", static_cast<unsigned>(jsonInt(m, "surplusCount")));
        m_tries->setString(text);
    }
    // Records keep the order of the reply, and that order alone decides an opponent's page and
    // place.
    for (const Json::Value& entry : jsonArray(m, "datas")) m_opponents->addObject(StageRecords::opponentRecord(entry));
    initInfoView();
}

// Redraws the page m_page from the stored records, after a list reply or a page turn.
void MagicalLayer::initInfoView() {
    const int count = static_cast<int>(m_opponents->count());
    // Too short a list returns before anything is removed, and keeps the loop below from asking
    // for records that are not there. A page turned before the list arrives still counts: m_page
    // has changed, and getList will draw that page.
    if (count < kDrawnAtLeast) return;
    const engine::Size win = winSize();
    const float cx = win.width / 2;
    const float cy = win.height / 2;
    removeChildByTag(kPageTag, true);
    // One page picture at a time: the new page replaces the old.
    if (m_pagePicture) removeChild(m_pagePicture, true);
    const char* picture = m_page == 0 ? "MainView/0004_0096.jpg" : "MainView/0004_0097.jpg";
    m_pagePicture = ScreenParts::place(this, engine::Sprite::create(picture), engine::Point(cx, cy));

    engine::LayerColor* page = engine::LayerColor::create(engine::Color4B(0, 0, 0, 0));
    if (!page) return;
    // A transparent container for the portraits and their labels, so removing this one tag clears
    // them all at the next redraw.
    addChild(page, 0, kPageTag);
    // i runs through the whole list: if kPerPage is 5, page 1 draws records 5 to 9 at places 5 to
    // 9.
    for (int i = kPerPage * m_page; i < kPerPage * m_page + kPerPage; ++i) {
        auto* record = m_opponents->objectAt<engine::Dictionary>(static_cast<std::size_t>(i));
        const std::string head = RecordDict::text(record, "headImage");
        engine::log("count:%u,i:%u,headImage:%s", static_cast<unsigned>(count), static_cast<unsigned>(i), head.c_str());
        const engine::Point p = engine::Point(cx, cy) + placeOf(i);
        ScreenParts::place(page, engine::Sprite::create("MainView/0004_0091.png"), engine::Point(p.x, p.y));
        const std::string portrait = ServerImage::pathOrMissing("WJ/TJ/tj_tx_%s.png", head);
        if (BaseButton* button = BaseButton::create(portrait.c_str(), false)) {
            // The tag carries the opponent's id to lookInfo, which takes the same base off again:
            // gmId 7 is stored as base + 7 and sent as "7". Both places must use the same base.
            button->setTag(RecordDict::number(record, "gmId") + kPortraitTagBase);
            button->setTouchEvent(this, event_selector(MagicalLayer::lookInfo));
            ScreenParts::place(page, button, engine::Point(p.x - 2, p.y + 17));
        }
        ScreenParts::place(page, engine::Sprite::create("MainView/0004_0089.png"), engine::Point(p.x + 8, p.y - 20));
        ScreenParts::place(page, ServerImage::sprite("WJ/TJ/tj_mc1_%s.png", head), engine::Point(p.x + 5, p.y - 20));
        ScreenParts::place(
            page, engine::LabelAtlas::create(RecordDict::text(record, "level"), "MainView/0014_0017.png", 7, 9, '0'),
            engine::Point(p.x - 23, p.y - 20));
    }
}

// 1 - m_page switches between 0 and 1, so the same button leads forward and back.
void MagicalLayer::nextBut(engine::Ref*, unsigned int) {
    m_page = 1 - m_page;
    initInfoView();
    notify("ShowDuGuideMsg");
}

void MagicalLayer::lookInfo(engine::Ref* sender, unsigned int) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (!button) return;
    GameCommand::send(kCardMsg, {std::to_string(m_stageId), std::to_string(button->getTag() - kPortraitTagBase)});
}

// The card gets this screen's stage id along with the record, since its fight request needs both.
// If the card cannot be made, nothing opens, but the notification has already gone out.
void MagicalLayer::showInfo(InputMessage* message) {
    if (!message) return;
    engine::Dictionary* card = StageRecords::opponentCard(jsonObject(message->value, {"m", "data"}));
    notify("ShowDuGuideMsg");
    if (MagicalInfoLayer* layer = MagicalInfoLayer::create(card, m_stageId)) MainMenuLayer::addLayer(layer, false);
}

void MagicalLayer::helpBut(engine::Ref*, unsigned int) { GameCommand::send(kHelpMsg, {}); }

void MagicalLayer::getHelpInfo(InputMessage* message) {
    if (!message) return;
    ServiceShowFAQInfoDialog* help = ServiceShowFAQInfoDialog::create();
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!help || !scene) return;
    help->showFAQInfo(engine::String::create(jsonString(message->value, {"m", "content"})));
    // The help goes on the running scene itself, not through the hub as the opponent's card does.
    scene->addChild(help);
}

void MagicalLayer::close(engine::Ref*) {
    notify("ShowDuGuideMsg");
    // removeLayer may drop the last reference to this screen while its own method is still
    // running. The extra reference keeps it alive until release(), after which no member may be
    // touched.
    retain();
    MainMenuLayer::removeLayer(this);
    release();
}

void MagicalLayer::closeBtnPressed(engine::Ref*, unsigned int) { close(); }
