/*
 * Shows an offer sent by the server as a page and rebuilds that page after an exchange attempt.
 * init() makes the content node and sends the offer request; the replies reach the page through
 * routes(), which is entered in onEnter() and left in onExit(). An offer reply goes to showInfo(),
 * which empties m_content and fills it again. Pressing the button sends the exchange, and its
 * reply asks for the offer once more, so what is drawn comes from the server's last answer. The
 * two button pointers point into m_content and last only until the next rebuild.
 */
#include "activity/SexyGeneralLayer.h"

#include <cstdio>

#include "base/GeneralRecords.h"
#include "base/JsonRead.h"
#include "engine/director/Director.h"
#include "engine/labels/LabelTTF.h"
#include "engine/sprites/Scale9Sprite.h"
#include "engine/sprites/Sprite.h"
#include "socket/GameCommand.h"
#include "socket/InputMessage.h"
#include "socket/MessageRoutes.h"
#include "socket/SocketDataAndLoad.h"
#include "ui/BaseButton.h"
#include "ui/ScreenParts.h"

using engine::Point;

namespace {
engine::Size winSize() { return engine::Director::getInstance()->getWinSize(); }

// With the anchor at (0, 0.5) the given point is the left edge at half height, so texts of
// different lengths start at the same x.
engine::LabelTTF* leftText(engine::Node* parent, const std::string& text, float size, const Point& at, int z = 0) {
    return ScreenParts::label(parent, text, size, at, engine::colors::white, Point(0, 0.5f), z);
}
} // namespace

SexyGeneralLayer* SexyGeneralLayer::create() {
    // Until autorelease() the page has no other owner, so a failed init() has to delete it here.
    auto* page = new SexyGeneralLayer();
    if (!page->init()) {
        delete page;
        return nullptr;
    }
    page->autorelease();
    return page;
}

SexyGeneralLayer::~SexyGeneralLayer() = default;

// The switch comes right after kPlainScoreMax: 9999 gives "9999" and 10000 gives "1.0000万". Four
// decimals keep every single point visible, as in 12345, which gives "1.2345万".
std::string SexyGeneralLayer::scoreText(int score) {
    char text[64];
    if (score <= kPlainScoreMax) {
        std::snprintf(text, sizeof text, "%d", score);
    } else {
        std::snprintf(text, sizeof text, "%0.4f万", score / 10000.0);
    }
    return text;
}

// Has no plain form for small amounts: 3000 gives "讨伐积分0.3万" and 50000 gives "讨伐积分5.0万". With one
// decimal, 12345 shows as 1.2, so the text is not exact.
std::string SexyGeneralLayer::priceText(int price) {
    char text[64];
    std::snprintf(text, sizeof text, "讨伐积分%0.1f万", price / 10000.0);
    return text;
}

bool SexyGeneralLayer::init() {
    if (!GameLayer::init()) return false;
    // The node must exist before an offer is handled, because showInfo() uses m_content without
    // checking it.
    m_content = engine::Node::create();
    addChild(m_content);
    sendWJDHInfoMsg(nullptr);
    return true;
}

const MessageRoutes& SexyGeneralLayer::routes() {
    static const MessageRoutes r{{{kOfferMsg, msg_selector(SexyGeneralLayer::getWJDHInfoMsg)},
                                  {kExchangeMsg, msg_selector(SexyGeneralLayer::getWJDHMsg)}}};
    return r;
}

void SexyGeneralLayer::onEnter() {
    GameLayer::onEnter();
    routes().enter(this);
}

void SexyGeneralLayer::onExit() {
    routes().leave(this);
    GameLayer::onExit();
}

void SexyGeneralLayer::sendWJDHInfoMsg(engine::Ref*) { GameCommand::send(kOfferMsg); }

void SexyGeneralLayer::sendWJDHMsg(engine::Ref*) { GameCommand::send(kExchangeMsg); }

void SexyGeneralLayer::getWJDHInfoMsg(InputMessage* message) {
    if (message) showInfo(jsonObject(message->value, "m"));
}

void SexyGeneralLayer::showInfo(const Json::Value& m) {
    // The buttons are children of the content and go with it, so both raw pointers are cleared at
    // once; otherwise the getters could hand out destroyed buttons if the new ones fail to load.
    m_content->removeAllChildrenWithCleanup(true);
    m_exchangeButton = nullptr;
    m_plateButton = nullptr;
    const engine::Size win = winSize();
    const float cx = win.width / 2;
    const float cy = win.height / 2;
    const Json::Value& general = jsonObject(m, "general");

    if (engine::Scale9Sprite* back = engine::Scale9Sprite::create("MainView/0008_0041.png")) {
        back->setPreferredSize(engine::Size(310, 315));
        back->setPosition(cx, cy - 5);
        m_content->addChild(back);
    }
    ScreenParts::fileSprite(m_content, "MainView/0032_0010.png", Point(cx, cy - 120));
    addCard(m, Point(cx - 58, cy + 10));

    ScreenParts::fileSprite(m_content, "MainView/0008_0049.png", Point(cx + 98, cy));
    ScreenParts::frameSprite(m_content, "0032_0004.png", Point(cx + 70, cy + 102));
    leftText(m_content, jsonString(general, "troopname"), 12, Point(cx + 95, cy + 102));
    ScreenParts::frameSprite(m_content, "0022_0016.png", Point(cx + 70, cy + 72));
    // The width is fixed at 100 and the height left at 0, so the text wraps and takes the height
    // it needs. The top left anchor makes longer texts grow downwards from cy + 60.
    if (engine::LabelTTF* intro = engine::LabelTTF::create(jsonString(general, "intro"), "Thonburi", 12,
                                                           engine::Size(100, 0), engine::TextHAlignment::Left)) {
        intro->setAnchorPoint(Point(0, 1));
        intro->setPosition(cx + 50, cy + 60);
        m_content->addChild(intro);
    }

    ScreenParts::frameSprite(m_content, "0032_0005.png", Point(cx - 110, cy - 140));
    leftText(m_content, priceText(jsonInt(m, "exchangeScore")), 13, Point(cx - 75, cy - 140));

    const Point buttonAt(cx + 80, cy - 140);
    // The plate lies under the exchange button at the same point and has neither target nor
    // handler. Presses are handled by the exchange button, whose touch area is widened to the
    // plate's box below, so that a press on the plate's rim counts too.
    m_plateButton = ScreenParts::button(m_content, "0026_0009.png", "0026_0010.png", buttonAt, nullptr, nullptr);
    m_exchangeButton = ScreenParts::button(m_content, "0032_0003.png", "0032_0002.png", buttonAt, this,
                                           event_selector(SexyGeneralLayer::pressBtn));
    if (m_exchangeButton && m_plateButton) m_exchangeButton->expansionTouchRectTo(m_plateButton->boundingBox());
    // An "exchange" of 0 turns off touch on both buttons but leaves them drawn, so the offer can
    // still be looked at.
    if (jsonInt(m, "exchange") == 0) {
        for (BaseButton* b : {m_plateButton, m_exchangeButton}) {
            if (b) b->setIsTouch(false);
        }
    }
}

// The parts are children of the card and placed in its own coordinates, measured from its lower
// left corner or its centre c, so they move with it. Without the card picture nothing is added.
// The z values stack the plate (1) under its mark (2), and the score strip with its caption and
// number (3) on top.
void SexyGeneralLayer::addCard(const Json::Value& m, const Point& at) {
    const Point middle(0.5f, 0.5f);
    const Point corner(0, 0);
    engine::Sprite* card =
        ScreenParts::place(m_content, engine::Sprite::create("MainView/0032_0009.png"), at, middle, 1);
    if (!card) return;
    const engine::Size s = card->getContentSize();
    const Point c(s.width / 2, s.height / 2);
    ScreenParts::place(card, GeneralRecords::cardSprite(jsonString(jsonObject(m, "general"), "bigPic")), c);
    if (engine::Sprite* plate =
            ScreenParts::place(card, engine::Sprite::create("MainView/0008_0004.png"), Point(11, 10), corner, 1))
        plate->setScale(0.8f);
    ScreenParts::place(card, engine::Sprite::createWithSpriteFrameName("0008_0005.png"), Point(17, 20), corner, 2);
    ScreenParts::place(card, engine::Sprite::create("MainView/0008_0016.png"), Point(c.x, c.y - 100), middle, 3);
    ScreenParts::place(card, engine::Sprite::createWithSpriteFrameName("0032_0006.png"), Point(c.x - 20, c.y - 100),
                       middle, 3);
    leftText(card, scoreText(jsonInt(m, "score")), 12, Point(c.x + 15, c.y - 100), 3);
    ScreenParts::place(card, engine::Sprite::createWithSpriteFrameName("0032_0008.png"), Point(170, 240));
    ScreenParts::place(card, engine::Sprite::createWithSpriteFrameName("0032_0001.png"), Point(170, 240));
}

void SexyGeneralLayer::pressBtn(engine::Ref*, unsigned int) { sendWJDHMsg(nullptr); }

// A status of 1 is the sole success; other values show the failure text. The offer is asked for
// again in both cases, since a refusal may mean that the page on show is out of date.
void SexyGeneralLayer::getWJDHMsg(InputMessage* message) {
    if (!message) return;
    const bool done = jsonInt(message->value, {"m", "status"}) == 1;
    SocketDataAndLoad::popMessage(done ? "兑换成功!" : "兑换失败!", 10);
    sendWJDHInfoMsg(nullptr);
}
