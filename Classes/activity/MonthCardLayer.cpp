/*
 * Shows the month card page and sends the player's presses back to the server. init makes the
 * frame and an empty content node, then asks for the page data; getPageData passes the reply to
 * build, which fills that node and keeps the card id. pressBtn sends this id with either request.
 * The buy and claim replies do not rebuild the page: they update the gold label, time line and
 * buttons in place, so these stay in fields that may be null until a page is built.
 */
#include "activity/MonthCardLayer.h"

#include <cstdio>

#include "base/JsonRead.h"
#include "base/ServerImage.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/sprites/Sprite.h"
#include "socket/GameCommand.h"
#include "socket/InputMessage.h"
#include "socket/MessageRoutes.h"
#include "socket/SocketDataAndLoad.h"
#include "ui/ScreenParts.h"

using engine::Point;

namespace {
constexpr const char* kFont = "Thonburi";
const engine::Color3B kOrange(255, 127, 0);
const engine::Color3B kYellow(255, 255, 0);
const engine::Color3B kGreen(0, 255, 0);
// Shorter than this, "surplus" means no running card.
constexpr std::size_t kSurplusMinBytes = 3;

Point centre() {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    return Point(win.width / 2, win.height / 2);
}

// The format must hold a single %d. Both callers' texts take 26 bytes in UTF-8 and an int at most
// 11 more, so 96 is enough; a longer text would be cut off, not overflow.
std::string goldText(const char* format, int gold) {
    char text[96];
    std::snprintf(text, sizeof text, format, gold);
    return text;
}
} // namespace

MonthCardLayer* MonthCardLayer::create() {
    auto* page = new MonthCardLayer();
    if (!page->init()) {
        delete page;
        return nullptr;
    }
    page->autorelease();
    return page;
}

MonthCardLayer::~MonthCardLayer() = default;

// The type check comes first because asString would turn a number into text; here a number counts
// as no running card.
std::string MonthCardLayer::surplusOf(const Json::Value& m) {
    const Json::Value& v = jsonAt(m, {"surplus"});
    return v.isString() ? v.asString() : std::string();
}

bool MonthCardLayer::init() {
    if (!GameLayer::init()) return false;
    const Point c = centre();
    m_frame = engine::Scale9Sprite::create("MainView/0008_0041.png");
    if (m_frame) {
        m_frame->setPreferredSize(engine::Size(295, 305));
        m_frame->setPosition(c.x, c.y - 15);
        addChild(m_frame);
    }
    // Kept apart from the frame so that build can clear everything it made and leave the frame
    // standing.
    m_content = engine::Node::create();
    addChild(m_content);
    GameCommand::send(kPageMsg);
    return true;
}

const MessageRoutes& MonthCardLayer::routes() {
    static const MessageRoutes r{{{kPageMsg, msg_selector(MonthCardLayer::getPageData)},
                                  {kBuyMsg, msg_selector(MonthCardLayer::getBuyData)},
                                  {kClaimMsg, msg_selector(MonthCardLayer::getClaimData)}}};
    return r;
}

// Joins the routes after the base class has entered; onExit undoes the two steps in reverse order.
void MonthCardLayer::onEnter() {
    GameLayer::onEnter();
    routes().enter(this);
}

void MonthCardLayer::onExit() {
    routes().leave(this);
    GameLayer::onExit();
}

void MonthCardLayer::getPageData(InputMessage* message) {
    if (message) build(jsonObject(message->value, "m"));
}

void MonthCardLayer::build(const Json::Value& m) {
    // A repeated reply builds the page again rather than over itself.
    m_content->removeAllChildrenWithCleanup(true);
    // These fields would still point to the removed controls, and showTimeLine would take the old
    // line for one on show.
    m_buyButton = nullptr;
    m_claimButton = nullptr;
    m_timeLine = nullptr;
    const Point c = centre();
    const Json::Value& data = jsonObject(m, "data");
    m_cardId = jsonInt(data, "id");
    // Without the frame picture the layout uses the same rectangle: 295 by 305, centred 15 below
    // the middle, so its bottom is at c.y - 15 - 152.5 = c.y - 167.5.
    const engine::Rect f = m_frame ? m_frame->boundingBox() : engine::Rect(c.x - 147.5f, c.y - 167.5f, 295, 305);

    engine::Sprite* back = ScreenParts::place(m_content, engine::Sprite::create("MainView/0012_0025.jpg"),
                                              Point(c.x, c.y - 15));
    const float backTop = back ? back->boundingBox().getMaxY() : f.getMaxY();
    m_goldLabel = ScreenParts::label(m_content, goldText("当前充值剩余元宝: %d", jsonInt(m, "useGold")), 15,
                                     Point(c.x, backTop + 15), kOrange);

    const float headY = f.getMaxY() - 32;
    ScreenParts::frameSprite(m_content, "0012_0038.png", Point(c.x, headY));
    const float lineY = headY - 43;
    showTimeLine(surplusOf(m), lineY);

    const Point priceAt(c.x, lineY - 15);
    ScreenParts::fileSprite(m_content, "MainView/0012_0037.png", priceAt);
    // Fixed text: unlike the gold label, this number is not read from the reply.
    ScreenParts::label(m_content, "300", 22, Point(priceAt.x + 29, priceAt.y), kGreen);

    const float rewardY = priceAt.y - 70;
    addReward(jsonObject(data, "strength"), Point(f.getMinX() + 50, rewardY), 0);
    // The picture is raised by 3 and its caption lowered by 3, as with 12 for the gold, so
    // captions of equally tall pictures stay on one line.
    addReward(jsonObject(data, "copper"), Point(c.x, rewardY + 3), 3);
    addReward(jsonObject(data, "gold"), Point(f.getMaxX() - 50, rewardY + 12), 12);
    const Point between(c.x + 50, rewardY + 23);
    ScreenParts::frameSprite(m_content, "0012_0036.png", Point(c.x - 50, between.y));
    ScreenParts::frameSprite(m_content, "0012_0036.png", between);

    const float oldPriceY = between.y - 70;
    ScreenParts::place(m_content, ServerImage::sprite("MainView/%s.png", jsonString(data, "oldPriceImage")),
                       Point(f.getMinX() + 5, oldPriceY), Point(0, 0.5f));
    // The price picture and the ingot take their places from this label, so without it both are
    // left out.
    if (engine::LabelTTF* only = engine::LabelTTF::create("仅需", "Helvetica-Bold", 25)) {
        only->setColor(kGreen);
        only->setPosition(between.x + 10, between.y - 55);
        m_content->addChild(only);
        ScreenParts::place(m_content, ServerImage::sprite("MainView/%s.png", jsonString(data, "buyGoldImage")),
                           Point(only->getPositionX(), only->getPositionY() - 30));
        if (engine::Sprite* gold = ScreenParts::frameSprite(
                m_content, "yk_yuanbao.png",
                Point(only->getPositionX() + only->getContentSize().width / 2 + 15, only->getPositionY() - 8))) {
            gold->setFlipX(true);
            gold->setScale(0.6f);
        }
    }

    const float buttonY = oldPriceY - 60;
    m_buyButton = ScreenParts::button(m_content, "0020_0023.png", "0020_0024.png", Point(c.x - 60, buttonY), this,
                                      event_selector(MonthCardLayer::pressBtn), kBuyId);
    m_claimButton = ScreenParts::button(m_content, "0012_0027.png", "0012_0026.png", Point(c.x + 60, buttonY), this,
                                        event_selector(MonthCardLayer::pressBtn), kClaimId);
    // Must come last, since it skips buttons that have not been made yet.
    enableButtons(m);
}

// The picture stands with its bottom centre on the point. Its caption is a child placed in the
// picture's own coordinates, so without a picture there is no caption.
void MonthCardLayer::addReward(const Json::Value& reward, const Point& at, float textDrop) {
    engine::Sprite* picture =
        ScreenParts::place(m_content, ServerImage::frameSprite("%s.png", jsonString(reward, "image")), at,
                           Point(0.5f, 0));
    if (!picture) return;
    const engine::Size s = picture->getContentSize();
    ScreenParts::place(picture, ServerImage::frameSprite("%s.png", jsonString(reward, "textImage")),
                       Point(s.width / 2, s.height / 2 - textDrop));
}

void MonthCardLayer::showTimeLine(const std::string& surplus, float y) {
    if (m_timeLine) m_timeLine->removeFromParentAndCleanup(true);
    m_timeLine = VariableLabelTTF::create();
    if (!m_timeLine) return;
    // size() counts bytes, not characters: "30" has 2 and gives the purchase text, while "30天" has
    // 5 in UTF-8 and is shown as the remaining time.
    if (surplus.size() < kSurplusMinBytes) {
        m_timeLine->addTTF("购买月卡", kFont, 13);
        m_timeLine->addTTF("30", kFont, 13, kYellow);
        m_timeLine->addTTF("天内，每日登陆可领取", kFont, 13);
    } else {
        m_timeLine->addTTF(surplus, kFont, 13, kYellow);
        m_timeLine->addTTF("，每日登陆可领取", kFont, 13);
    }
    m_timeLine->addTTF("以下", kFont, 13, kYellow);
    m_timeLine->addTTF("奖励!", kFont, 13);
    // The width is complete only once the last part is added. With a centre of 240 and a width of
    // 200 the line starts at 140.
    m_timeLine->setPosition(centre().x - m_timeLine->getTotalWidth() / 2, y);
    m_content->addChild(m_timeLine);
}

// Any value other than 1 disables the button.
void MonthCardLayer::enableButtons(const Json::Value& m) {
    if (m_buyButton) m_buyButton->setIsTouch(jsonInt(m, "buyButton") == 1);
    if (m_claimButton) m_claimButton->setIsTouch(jsonInt(m, "getButton") == 1);
}

// A sender that is not a BaseButton also counts as buying. The card id goes out as text.
void MonthCardLayer::pressBtn(engine::Ref* sender, unsigned int) {
    auto* button = dynamic_cast<BaseButton*>(sender);
    const std::string card = std::to_string(m_cardId);
    if (button && button->getID() == kClaimId) {
        engine::log("领取按钮");
        GameCommand::send(kClaimMsg, {card});
        return;
    }
    engine::log("购买按钮");
    GameCommand::send(kBuyMsg, {card});
}

void MonthCardLayer::getBuyData(InputMessage* message) {
    if (!message) return;
    const Json::Value& m = jsonObject(message->value, "m");
    // A refused purchase leaves the gold, buttons and time line as they were.
    if (jsonInt(m, "status") != 1) {
        SocketDataAndLoad::popMessage("购买失败", 10);
        return;
    }
    if (m_goldLabel) m_goldLabel->setString(goldText("当前剩余充值元宝: %d", jsonInt(m, "useGold")));
    SocketDataAndLoad::popMessage(jsonString(m, "message"), 10);
    enableButtons(m);
    // The new line takes over the old one's height, which is read before showTimeLine removes it.
    if (m_timeLine) showTimeLine(surplusOf(m), m_timeLine->getPositionY());
}

void MonthCardLayer::getClaimData(InputMessage* message) {
    // A failed claim shows no message and leaves the button enabled, unlike a failed purchase.
    if (!message || jsonInt(message->value, {"m", "status"}) != 1) return;
    SocketDataAndLoad::popMessage(jsonString(message->value, {"m", "message"}), 10);
    // Stays off until a later page or buy reply sets the buttons again.
    if (m_claimButton) m_claimButton->setIsTouch(false);
}
