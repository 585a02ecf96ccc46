/*
 * Runs a two-tab screen that shows one page at a time, held in m_page. The prestige page is never
 * patched with new figures: a tab tap, an investment or a successful re-roll ends in a fresh
 * kPrestigeMsg request, and the reply builds a whole new page that replaces the old one. The one
 * change made in place is the invest button, which setButtonWork swaps when the countdown ends.
 * The members pointing into the page are plain pointers, so they must be reset or re-aimed
 * whenever the page is replaced.
 */
#include "user/ParentLayer.h"

#include <cstdio>

#include "base/GlobalData.h"
#include "base/GuideNotices.h"
#include "base/JsonRead.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/labels/LabelTTF.h"
#include "engine/views/ScrollView.h"
#include "socket/GameCommand.h"
#include "socket/InputMessage.h"
#include "socket/MessageRoutes.h"
#include "socket/SocketDataAndLoad.h"
#include "ui/CountDownLabel.h"
#include "ui/RadioButton.h"
#include "ui/ScreenParts.h"
#include "ui/VariableLabelTTF.h"
#include "user/OfficialLayer.h"

using engine::Point;

namespace {

const engine::Color3B kCaptionColour(107, 129, 225);
const engine::Color3B kGreen(0, 255, 0);
const Point kLeft(0, 0.5f);
constexpr float kViewHeight = 290;

// The cast reinterprets a negative number instead of printing a minus sign: -1 comes out as
// 4294967295.
std::string unsignedText(int v) { return std::to_string(static_cast<unsigned>(v)); }

// A caption and its value 5 points after it.
void captioned(engine::Node* page, const char* caption, float x, float y, const std::string& value,
               const engine::Color3B& colour = engine::colors::white) {
    engine::LabelTTF* c = ScreenParts::label(page, ScreenParts::tr(caption), 13, Point(x, y), kCaptionColour, kLeft);
    // The value is placed from the measured caption: at x 25 with a caption 60 wide it starts at
    // 90. A caption that could not be made counts as width 0.
    const float after = x + (c ? c->getContentSize().width : 0) + 5;
    ScreenParts::label(page, value, 13, Point(after, y), colour, kLeft);
}

} // namespace

ParentLayer* ParentLayer::create() {
    auto* screen = new ParentLayer();
    if (!screen->init()) {
        delete screen;
        return nullptr;
    }
    screen->autorelease();
    return screen;
}

bool ParentLayer::init() {
    if (!GameBackLayer::init()) return false;
    const engine::Size w = engine::Director::getInstance()->getWinSize();
    if (m_titleBar) {
        if (engine::Sprite* title = engine::Sprite::createWithSpriteFrameName("0003_0000.png")) {
            title->setPosition(w.width / 2, title->getContentSize().height / 2 + 3);
            m_titleBar->addChild(title);
        }
    }
    // Builds one tab at an offset from the window's centre. Both tabs pass the same radio group,
    // and either may come back null, so the result is checked before use.
    auto tab = [this, &w](int id, const char* caption, float dx, engine::SEL_EventHandler handler) {
        RadioButton* t = RadioButton::create("0002_0002.png", "0002_0001.png", true, kRadioGroup);
        if (!t) return t;
        t->setID(id);
        t->setBtnName(ScreenParts::tr(caption), ScreenParts::kFont, 15);
        t->setPosition(w.width / 2 + dx, w.height / 2 + 170);
        t->setTouchEvent(this, handler);
        addChild(t);
        return t;
    };
    m_tab0 = tab(0, "威望封号", -120, event_selector(ParentLayer::sendPrestigeMsg));
    if (m_tab0) m_tab0->recoverBtnDisFrame();
    // Asks for the first page at once, so tab 0 has its content on the way without a tap.
    GameCommand::send(kPrestigeMsg);
    m_tab1 = tab(1, "官职委托", -27, event_selector(ParentLayer::createOfficialLayer));
    return true;
}

const MessageRoutes& ParentLayer::routes() {
    // A function-local static: the table is built on the first call and shared by later instances,
    // which is why enter and leave are handed the instance.
    static const MessageRoutes r{{{kPrestigeMsg, msg_selector(ParentLayer::prestigeMsg)},
                                  {kReRollMsg, msg_selector(ParentLayer::getMsgReflush)},
                                  {kInvestMsg, msg_selector(ParentLayer::InvestMsg)}}};
    return r;
}

void ParentLayer::onEnter() {
    routes().enter(this);
    GameBackLayer::onEnter();
}

void ParentLayer::onExit() {
    // Undoes the enter made in onEnter with the same table and the same object; the two calls must
    // stay paired.
    routes().leave(this);
    GameBackLayer::onExit();
}

bool ParentLayer::isPanelVisible() const { return m_panel && m_panel->isVisible(); }

void ParentLayer::sendPrestigeMsg(engine::Ref*, unsigned int) { GameCommand::send(kPrestigeMsg); }

void ParentLayer::prestigeMsg(InputMessage* message) {
    // createOfficialLayer hides the background, so coming back to this page has to show it again.
    setBgVisible(true);
    // The argument is evaluated first: the new page is built, and the part pointers aimed at it,
    // while the old page is still attached. Only then does addLayer remove the old one, so those
    // pointers need no clearing here.
    addLayer(prestigeLayer(message));
}

// Swaps the current page for the given one. The old page is removed even when the new one is null,
// which leaves the screen with no page and m_page null.
void ParentLayer::addLayer(engine::Node* layer) {
    if (m_page) {
        removeChild(m_page, true);
        m_page = nullptr;
    }
    if (!layer) return;
    addChild(layer);
    m_page = layer;
}

BaseButton* ParentLayer::pageButton(const char* caption, int id, engine::SEL_EventHandler handler) {
    // Made with no parent and at the origin, because the callers place it by its own width and
    // then add it to the page themselves.
    BaseButton* b = ScreenParts::button(nullptr, "0008_0060.png", "0008_0061.png", Point(), this, handler, id,
                                        ScreenParts::tr(caption), 13);
    ScreenParts::squeezeX(b, 0.6f);
    return b;
}

// Lays the page out from the bottom up: each row's y is the one below plus a fixed gap, so
// changing one gap moves every row above it. The gaps add up to 269; with yA at 8 the gold and
// silver row sits at 277. A null message reads from an empty JSON value, and the page is still
// built.
engine::ScrollView* ParentLayer::prestigeLayer(InputMessage* message) {
    const Json::Value& m = message ? jsonObject(message->value, "m") : Json::Value::nullSingleton();
    const engine::Size w = engine::Director::getInstance()->getWinSize();
    engine::Layer* page = engine::Layer::create();

    // A: the cool-down.
    engine::LabelTTF* wait = ScreenParts::label(page, ScreenParts::tr("距离下次投资:"), 13, Point());
    const float yA = wait ? wait->getContentSize().height / 2 : 0;
    const float waitHalf = wait ? wait->getContentSize().width / 2 : 0;
    // The caption starts 15 points left of the window's centre and the countdown goes at its right
    // end. In a 320-point window with a caption 90 wide, the caption is centred on 190 and the
    // countdown starts at 235.
    if (wait) wait->setPosition(w.width / 2 + waitHalf - 15, yA);
    const int cooldown = jsonInt(m, "investCD");
    m_countdown = CountDownLabel::create(cooldown, this, callfuncO_selector(ParentLayer::setButtonWork), 13);
    if (m_countdown) {
        if (engine::LabelTTF* text = m_countdown->getLabel()) {
            // Anchored at its left edge, so a change in the number of digits moves the right end
            // and not the gap to the caption.
            text->setAnchorPoint(kLeft);
            text->setColor(engine::Color3B(255, 0, 0));
        }
        m_countdown->setPosition((wait ? wait->getPositionX() : 0) + waitHalf, yA);
        page->addChild(m_countdown);
    }

    // B: the investment.
    const float yB = yA + 30;
    if (VariableLabelTTF* offer = VariableLabelTTF::create(VariableLabelTTF::kAlignRight)) {
        offer->addTTF(ScreenParts::tr("投资"), ScreenParts::kFont, 13, engine::colors::white);
        offer->addTTF(unsignedText(jsonInt(m, "investCopper")), ScreenParts::kFont, 13, kGreen);
        offer->addTTF(ScreenParts::fill("银币，获得%d威望", {std::to_string(jsonInt(m, "investPrestige"))}),
                      ScreenParts::kFont, 13, engine::colors::white);
        // The piece added first, measured so that the line can be lowered by half its text height
        // from yB.
        const engine::LabelTTF* first = offer->getLabelByID(0);
        offer->setPosition(-95, yB - (first ? first->getContentSize().height / 2 : 0));
        page->addChild(offer);
    }
    m_investButton = pageButton("投资", kInvestButton, event_selector(ParentLayer::sendInvestMsg));
    if (m_investButton) {
        m_investButton->setPosition(m_investButton->getContentSize().width / 2 + 210, yB);
        m_investButton->expansionTouchRect(-10, -15, 20, 30);
        // The button stays dead until the countdown calls setButtonWork, which puts a new one in
        // its place.
        if (cooldown > 0) m_investButton->setIsTouch(false);
        page->addChild(m_investButton);
    }

    // C: the rate and the re-roll price.
    const float yC = yB + 35;
    const double rate = jsonDouble(m, "currentRate");
    char rateText[64];
    std::snprintf(rateText, sizeof rateText, "%.2f", rate);
    captioned(page, "当前投资倍率:", 95, yC, rateText);
    if (engine::LabelTTF* price = ScreenParts::label(
            page, ScreenParts::fill("%d元宝", {std::to_string(jsonInt(m, "reFreshGold"))}), 13, Point(0, yC)))
        price->setPositionX(price->getContentSize().width / 2 + 234);

    // D: the stars and the re-roll.
    const float yD = yC + 30;
    // The whole part of the rate gives the full stars, and any remainder above 0 gives one half
    // star. A rate of 2.5 draws two full, one half and two empty; 5.5 needs a sixth slot. A zero
    // or negative rate draws five empty ones.
    const int full = rate > 0 ? static_cast<int>(rate) : 0;
    const bool half = rate - full > 0;
    const int slots = std::max(5, full + (half ? 1 : 0));
    for (int i = 0; i < slots; ++i) {
        const char* frame = i < full ? "0003_0001.png" : (i == full && half ? "0003_0003.png" : "0003_0002.png");
        engine::Sprite* star = ScreenParts::frameSprite(page, frame, Point(0, yD));
        // Spaced by the picture's own width, known only once it is made: at 20 wide, the stars
        // stand at 127, 152, 177 and so on.
        if (star) star->setPositionX(static_cast<float>(i) * (star->getContentSize().width + 5) + 127);
    }
    if (BaseButton* refresh = pageButton("刷新", kRefreshButton, event_selector(ParentLayer::sendReflushInvest))) {
        refresh->setPosition(refresh->getContentSize().width / 2 + 210, yD);
        page->addChild(refresh);
    }

    // E to H: the titles.
    const float yE = yD + 52;
    captioned(page, "需要威望:", 25, yE, unsignedText(jsonInt(m, "nextPrestige")));
    captioned(page, "获得武将:", 175, yE, jsonString(m, "gerenal"), engine::Color3B(255, 222, 0));
    const float yF = yE + 20;
    captioned(page, "下一称号:", 25, yF, jsonString(m, "nextOfficer"));
    captioned(page, "解锁官职:", 175, yF, unsignedText(jsonInt(m, "nextOfficerNum")) + ScreenParts::tr("个"));
    const float yG = yF + 57;
    captioned(page, "对应封号:", 25, yG, jsonString(m, "officer"));
    captioned(page, "解锁官职:", 175, yG, unsignedText(jsonInt(m, "officerNum")) + ScreenParts::tr("个"));
    const float yH = yG + 20;
    captioned(page, "当前威望:", 25, yH, unsignedText(jsonInt(m, "prestige")));
    captioned(page, "每日降低:", 175, yH, unsignedText(jsonInt(m, "reducePrestige")));

    // I: the player's gold and silver.
    const float yI = yH + 25;
    // These fallbacks keep the row usable when the gold picture is missing: the amount then starts
    // at 40 and the icon adds nothing to the page height.
    float goldHalf = 0;
    float x = 35;
    engine::Sprite* gold = ScreenParts::frameSprite(page, "0000_0115.png", Point(35, yI));
    m_goldIcon = gold;
    if (gold) {
        goldHalf = gold->getContentSize().height / 2;
        x = gold->boundingBox().getMaxX();
    }
    engine::LabelTTF* goldText =
        ScreenParts::label(page, unsignedText(GlobalData::getUserGold()), 13, Point(x + 5, yI), engine::colors::white, kLeft);
    // The row is chained from measured widths, as the amounts vary in length. If the gold amount
    // ends at 100 and the silver icon is 20 wide, the icon is centred on 120, ends at 130, and its
    // amount starts at 135.
    const float goldEnd = x + 5 + (goldText ? goldText->getContentSize().width : 0);
    engine::Sprite* copper = ScreenParts::frameSprite(page, "0000_0114.png", Point(goldEnd, yI));
    float copperEnd = goldEnd;
    if (copper) {
        copper->setPositionX(goldEnd + copper->getContentSize().width);
        copperEnd = copper->boundingBox().getMaxX();
    }
    ScreenParts::label(page, unsignedText(GlobalData::getUserCopper()), 13, Point(copperEnd + 5, yI),
                       engine::colors::white, kLeft);

    // The page ends at the top of the gold icon. This height decides the scroll offset below: 320
    // gives 290 - 320 = -30, which hides the lowest 30 points.
    const float height = yI + goldHalf;
    page->setContentSize(engine::Size(320, height));
    // Kept so that setButtonWork can add the new button to the same parent as the old one.
    m_pageContainer = page;
    engine::log("containerHeight:%f\n", height);
    engine::ScrollView* view = engine::ScrollView::create(engine::Size(320, kViewHeight), page);
    if (!view) return nullptr;
    view->setDirection(engine::ScrollViewDirection::Vertical);
    view->setContentSize(page->getContentSize());
    // With touch scrolling off, the offset set below decides which part of the page is seen.
    view->setTouchEnabled(false);
    view->setClippingToBounds(true);
    view->setPosition(0, w.height / 2 - 145);
    // Top-aligned: a taller page loses its lowest rows.
    view->setContentOffset(Point(0, kViewHeight - height));
    return view;
}

void ParentLayer::createOfficialLayer(engine::Ref*, unsigned int) {
    setBgVisible(false);
    // The prestige page's parts go with it.
    m_investButton = nullptr;
    // Null here is also what makes setButtonWork return early once the prestige page is gone.
    m_pageContainer = nullptr;
    m_goldIcon = nullptr;
    m_countdown = nullptr;
    addLayer(OfficialLayer::create());
    GuideNotices::postAtLowLevel();
}

void ParentLayer::sendInvestMsg(engine::Ref*, unsigned int) {
    GuideNotices::postAtLowLevel();
    GameCommand::send(kInvestMsg);
}

void ParentLayer::InvestMsg(InputMessage* message) {
    // The new figures are not taken from this reply; the page is requested again and rebuilt from
    // that answer.
    GameCommand::send(kPrestigeMsg);
    if (!message || jsonInt(message->value, {"m", "investCD"}) <= 0) GameCommand::send(kPrestigeMsg);
}

void ParentLayer::sendReflushInvest(engine::Ref*, unsigned int) { GameCommand::send(kReRollMsg); }

void ParentLayer::getMsgReflush(InputMessage* message) {
    // Any state other than "ok" leaves the current page as it stands.
    if (message && jsonString(message->value, {"m", "state"}) == "ok") GameCommand::send(kPrestigeMsg);
}

// Replaces the invest button instead of re-enabling it. The position must be read before the old
// button is removed, and the member is cleared at once so that it does not point at a removed
// button if the new one cannot be made.
void ParentLayer::setButtonWork(engine::Ref*) {
    if (!m_pageContainer) return;
    Point at;
    if (m_investButton) {
        at = m_investButton->getPosition();
        ScreenParts::removeHeld(m_investButton);
        m_investButton = nullptr;
    }
    BaseButton* b = BaseButton::create("0008_0060.png", "0008_0061.png", true);
    if (!b) return;
    b->setID(kInvestButton);
    b->setTouchEvent(this, event_selector(ParentLayer::sendInvestMsg));
    b->setBtnName(ScreenParts::tr("投资"), ScreenParts::kFont, 13);
    if (b->getBtnName()) b->getBtnName()->setColor(engine::colors::white);
    ScreenParts::squeezeX(b, 0.6f);
    // With no old button to copy from, this is still the page's origin.
    b->setPosition(at);
    m_pageContainer->addChild(b);
    m_investButton = b;
}
