/*
 * Builds the recruiting page, sends the player's draws to the server and shows what comes back.
 * init lays out the panel and asks for the kinds, and the first reply adds the cards, countdowns
 * and draw buttons. Tapping a card only sets m_kind, which either draw then sends. A draw reply is
 * kept in m_lastDraw, because for a single draw showGeneral and refreshPage read it later, from
 * inside the summoning animation. The routes deliver replies between onEnter and onExit.
 */
#include "store/GeneralStoreLayer.h"

#include <cstdio>

#include "MainMenuLayer.h"
#include "base/GlobalData.h"
#include "base/JsonRead.h"
#include "base/StrExt.h"
#include "engine/actions/Animate.h"
#include "engine/actions/CallFuncActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/sprites/Animation.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "general/GeneralInfoFrame.h"
#include "base/GeneralRecords.h"
#include "ui/Quality.h"
#include "base/RecordDict.h"
#include "service/ServiceShowFAQInfoDialog.h"
#include "base/ServerImage.h"
#include "socket/InputMessage.h"
#include "socket/MessageRoutes.h"
#include "socket/SocketDataAndLoad.h"
#include "store/BugTenGeneralDialog.h"
#include "store/SelectGeneralStoreLayer.h"
#include "socket/GameCommand.h"
#include "ui/AnimationHelper.h"
#include "ui/RadioGroup.h"

namespace {

// What differs between the kinds: the keys to read from the server's info and where the card sits.
struct KindLayout {
    const char* timerKey;
    const char* priceKey;  // null: no price shown
    const char* nameFrame;
    engine::Point card;    // in the info panel
};

// Indexed by kind - 1, so the rows must stay in the order of the Kind enum: kPlatinum (3) reads
// row 2.
const KindLayout kKinds[GeneralStoreLayer::kKindCount] = {
    {"freeNextSecond", nullptr, "0020_0012.png", {47, 110}},
    {"yuanbaoFreeNextSecond", "yuanbaoGold", "0020_0013.png", {172, 110}},
    {"baijinFreeNextSecond", "baijinGold", "0020_0014.png", {47, 73}},
    {"zhizhuenFreeNextSecond", "zhizhuenGold", "0020_0015.png", {172, 73}},
};

const engine::Color3B kCaptionColour(51, 153, 253);
const engine::Color3B kValueColour(255, 127, 0);
constexpr float kSummonDelay = 0.05f;
constexpr float kCardScale = 0.37f;
constexpr float kCardFadeIn = 0.8f;

// The summoning frames first to last ("General/buyGeneral00%02d.png"); the
// sprite shows its earlier frame again at the end.
engine::Animate* summoning(int first, int last) {
    engine::Array* files = engine::Array::create();
    for (int i = first; i <= last; ++i) files->addObject(engine::String::createWithFormat("General/buyGeneral00%02d.png", i));
    engine::Animation* animation = AnimationHelper::createWithFileArray(files, kSummonDelay);
    // A null result is allowed: getDrawResult leaves that half out of its sequence.
    if (!animation) return nullptr;
    animation->setRestoreOriginalFrame(true);
    return engine::Animate::create(animation);
}

// 1 for any id but the three others.
int kindOf(int id) { return id == GeneralStoreLayer::kGold || id == GeneralStoreLayer::kPlatinum ||
                                    id == GeneralStoreLayer::kSupreme
                                ? id
                                : GeneralStoreLayer::kNormal; }

// Adds a text label at z-order 1 and returns it, or null if it can't be made. The parent owns the
// label; pass a tag only if it must be found again with getChildByTag.
engine::LabelTTF* addLabelTo(engine::Node* parent, const std::string& text, float size, const engine::Point& anchor,
                             const engine::Point& at, int tag = -1) {
    engine::LabelTTF* label = engine::LabelTTF::create(text, "Thonburi", size);
    if (!label) return nullptr;
    label->setAnchorPoint(anchor);
    label->setPosition(at);
    parent->addChild(label, 1, tag);
    return label;
}

} // namespace

// The sheet has to be loaded before init, which already makes sprites from frame names.
GeneralStoreLayer::GeneralStoreLayer() { engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kSheet); }

GeneralStoreLayer::~GeneralStoreLayer() { engine::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(kSheet); }

// The returned layer is autoreleased, so the caller must add it to a parent or retain it. A failed
// init gives null.
GeneralStoreLayer* GeneralStoreLayer::create() {
    auto* layer = new GeneralStoreLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool GeneralStoreLayer::init() {
    if (!GameLayer::init()) return false;
    // One dictionary serves the whole life of the page; each single draw empties and refills it.
    m_record = engine::Dictionary::create();
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const engine::Point c(win.width / 2, win.height / 2);

    // The page works without this sprite: getDrawResult then shows the general at once, with no
    // animation.
    m_summoning = engine::Sprite::create("General/buyGeneral0001.png");
    if (m_summoning) {
        m_summoning->setPosition(c.x, c.y + 103);
        addChild(m_summoning);
    }
    m_panel = engine::Sprite::create("MainView/0020_0001.png");
    // The panel is required, since the labels and kind cards are added to it without further
    // checks.
    if (!m_panel) return false;
    m_panel->setPosition(c.x, c.y - 10);
    addChild(m_panel);

    if (BaseButton* help = BaseButton::create("0020_0010.png", "0020_0011.png", true)) {
        const engine::Size s = help->getContentSize();
        help->setBtnTouchWay(kButtonTouchRelease);
        help->expansionTouchRect(-s.width / 2, -s.height / 2, s.width, s.height);
        help->setPosition(m_panel->getPositionX() - 130, c.y - 115);
        help->addTopImg(engine::Sprite::createWithSpriteFrameName("0008_0074.png"));
        help->setTouchEvent(this, event_selector(GeneralStoreLayer::sendHelpMsg));
        addChild(help, 2);
    }
    if (engine::Sprite* banner = engine::Sprite::create("MainView/0021_0055.png")) {
        banner->setPosition(c.x, c.y + 163);
        addChild(banner);
    }

    if (engine::Sprite* coins = engine::Sprite::create("MainView/0020_0051.png")) {
        coins->setPosition(35, 10);
        m_panel->addChild(coins);
    }
    // The amount starts at the icon's right edge, or at 60, the icon's own place, if the icon is
    // missing.
    float goldX = 60;
    if (engine::Sprite* icon = engine::Sprite::createWithSpriteFrameName("0000_0115.png")) {
        icon->setAnchorPoint(engine::Point(0, 0.5f));
        icon->setPosition(60, 10);
        m_panel->addChild(icon);
        goldX = icon->boundingBox().getMaxX();
    }
    m_goldLabel = addLabelTo(m_panel, "", 13, engine::Point(0, 0.5f), engine::Point(goldX, 10));
    showGold();

    // The three rows step 22 down and 15 to the right, giving x 30, 45 and 60. Their values stay
    // empty until the first single draw fills them in refreshPage.
    const float firstY = m_panel->getContentSize().height / 2 + 45;
    m_nameLabel = addCaption("名字: ", 30, firstY);
    m_troopLabel = addCaption("兵种: ", 45, firstY - 22);
    m_typeLabel = addCaption("类型: ", 60, firstY - 44);

    // The answer comes back through the routes to getStoreInfo, so the cards and draw buttons
    // don't exist yet when init returns.
    GameCommand::send(kInfoMsg);
    return true;
}

// Adds a fixed caption with an empty value label starting at its right edge, and returns the value
// label, not the caption. Null means there is nothing to fill in, which refreshPage checks for.
engine::LabelTTF* GeneralStoreLayer::addCaption(const char* text, float x, float y) {
    engine::LabelTTF* caption = addLabelTo(m_panel, text, 11, engine::Point(0, 0.5f), engine::Point(x, y));
    if (!caption) return nullptr;
    caption->setColor(kCaptionColour);
    engine::LabelTTF* value =
        addLabelTo(m_panel, "", 11, engine::Point(0, 0.5f), engine::Point(caption->boundingBox().getMaxX(), y));
    if (value) value->setColor(kValueColour);
    return value;
}

// The table is built on the first call and shared by all instances; enter and leave are given the
// layer it should serve.
const MessageRoutes& GeneralStoreLayer::routes() {
    static const MessageRoutes r{{{kInfoMsg, msg_selector(GeneralStoreLayer::getStoreInfo)},
                                  {kDrawMsg, msg_selector(GeneralStoreLayer::getDrawResult)},
                                  {kHelpMsg, msg_selector(GeneralStoreLayer::popUpHelpDialog)}},
                                 {{kRefreshMsg, callfuncO_selector(GeneralStoreLayer::askStoreInfo)}}};
    return r;
}

void GeneralStoreLayer::onEnter() {
    GameLayer::onEnter();
    routes().enter(this);
}

void GeneralStoreLayer::onExit() {
    // Leaves the routes before the base class exits, the reverse of the order in onEnter.
    routes().leave(this);
    GameLayer::onExit();
}

// Repeats the request made by init. The reply has an effect only while the page is still unbuilt.
void GeneralStoreLayer::askStoreInfo(engine::Ref*) { GameCommand::send(kInfoMsg); }

// Kinds run from 1 to 4 and the array from 0, so kind 4 is m_cards[3]. Gives null for a kind out
// of range, and before the cards are built.
RadioButton* GeneralStoreLayer::getKindCard(int kind) const {
    return kind >= kNormal && kind <= kSupreme ? m_cards[kind - 1].get() : nullptr;
}

CountDownLabel* GeneralStoreLayer::getCountdown(int kind) const {
    return kind >= kNormal && kind <= kSupreme ? m_countdowns[kind - 1].get() : nullptr;
}

void GeneralStoreLayer::showGold() {
    // The leading space keeps the number clear of the icon it follows.
    if (m_goldLabel) m_goldLabel->setString(" " + std::to_string(GlobalData::getUserGold()));
}

// ---- the kinds --------------------------------------------------------------------------

void GeneralStoreLayer::getStoreInfo(InputMessage* msg) {
    // Only the first answer builds; later ones change nothing.
    if (!msg || m_built) return;
    // A second build would stack another set of cards and buttons on the first, so the flag goes
    // up before the work starts.
    m_built = true;
    buildKinds(jsonObject(msg->value, {"m", "info"}));
}

void GeneralStoreLayer::buildKinds(const Json::Value& info) {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const engine::Point c(win.width / 2, win.height / 2);
    // The draw buttons are made only now, so no draw can be sent from them before the kinds are
    // known.
    m_singleBtn = BaseButton::create("0028_0056.png", "0028_0057.png", true);
    if (m_singleBtn) {
        m_singleBtn->setPosition(c.x + 100, c.y);
        m_singleBtn->setTouchEvent(this, event_selector(GeneralStoreLayer::buyGeneral));
        addChild(m_singleBtn, 2);
    }
    m_tenBtn = BaseButton::create("0028_0063.png", "0028_0064.png", true);
    if (m_tenBtn) {
        m_tenBtn->setPosition(c.x + 35, c.y + 25);
        m_tenBtn->setTouchEvent(this, event_selector(GeneralStoreLayer::buyTenGeneral));
        addChild(m_tenBtn, 2);
    }
    // refreshFreeState has to follow buildKind, which creates the countdown and the tagged labels
    // it switches.
    for (int kind = kNormal; kind <= kSupreme; ++kind) {
        buildKind(kind, info);
        refreshFreeState(kind);
    }
    // The guide starts on platinum, normal play on supreme. m_kind is what a draw sends, so a
    // player who taps no card draws this kind.
    const bool guided = GlobalData::Instance()->getguideStep() > 0;
    m_kind = guided ? kPlatinum : kSupreme;
    if (RadioButton* card = getKindCard(m_kind)) card->recoverBtnDisFrame();
}

// Builds one kind: its card, then a plate beside it with the countdown, name and price. If the
// card or plate can't be made it stops early and the later slots stay null, which getKindCard and
// getCountdown pass on to callers that check.
void GeneralStoreLayer::buildKind(int kind, const Json::Value& info) {
    const KindLayout& layout = kKinds[kind - 1];
    RadioButton* card = RadioButton::create("0008_0078.png", "0008_0077.png", true, RadioGroup::kGeneralStoreLayer);
    if (!card) return;
    // selectKind reads this id back to learn which kind was tapped.
    card->setID(kind);
    card->expansionTouchRect(-20, -5, 40, 10);
    card->setPosition(layout.card);
    card->setTouchEvent(this, event_selector(GeneralStoreLayer::selectKind));
    m_panel->addChild(card, 2);
    m_cards[kind - 1] = card;

    engine::Sprite* plate = engine::Sprite::createWithSpriteFrameName("0020_0039.png");
    if (!plate) return;
    plate->setAnchorPoint(engine::Point(0, 0));
    // The plate is anchored at its bottom left, so half its height is taken off to centre it on
    // the card's y.
    plate->setPosition(card->boundingBox().getMaxX() + 5, layout.card.y - plate->getContentSize().height / 2);
    m_panel->addChild(plate, 1);

    // The server sends the seconds left until the free draw. At the end the label calls
    // onCountdownEnd, which swaps the texts.
    CountDownLabel* countdown = CountDownLabel::create(jsonInt(info, layout.timerKey), this,
                                                       callfuncO_selector(GeneralStoreLayer::onCountdownEnd), 10);
    if (countdown) {
        countdown->setPosition(20, -8);
        plate->addChild(countdown, 1);
        m_countdowns[kind - 1] = countdown;
        // The waiting and free texts are children of the countdown, so refreshFreeState can find
        // them by tag.
        if (engine::LabelTTF* wait =
                addLabelTo(countdown, "后可免费", 9, engine::Point(0.5f, 0.5f), engine::Point(40, 0), kWaitTag))
            wait->setColor(kValueColour);
        // The supreme kind shows a text from the server in place of the fixed one; refreshPage
        // replaces it after each single draw.
        if (kind == kSupreme) {
            addLabelTo(countdown, jsonString(info, "zhizhuenText"), 9, engine::Point(0.5f, 0.5f),
                       engine::Point(10, 0), kFreeTag);
        } else {
            addLabelTo(countdown, "免费一次", 9, engine::Point(0.5f, 0.5f), engine::Point(3, 0), kFreeTag);
        }
    }

    engine::Sprite* name = engine::Sprite::createWithSpriteFrameName(layout.nameFrame);
    if (name) {
        name->setAnchorPoint(engine::Point(0, 0));
        name->setPosition(3, 2);
        plate->addChild(name, 1);
    }
    // The normal kind ends here: with no price to alternate with, its name stays in view without
    // fading.
    if (!layout.priceKey) return;
    engine::LabelTTF* price = engine::LabelTTF::create(std::to_string(jsonInt(info, layout.priceKey)), "Thonburi", 12);
    engine::Sprite* icon = engine::Sprite::createWithSpriteFrameName("0000_0115.png");
    if (price) {
        price->setAnchorPoint(engine::Point(0, 0.5f));
        price->setPosition(3, price->getContentSize().height / 2 + 3);
        plate->addChild(price, 1);
        if (icon) {
            icon->setAnchorPoint(engine::Point(0, 0.5f));
            icon->setPosition(price->boundingBox().getMaxX() + 3, price->getPositionY());
            plate->addChild(icon, 1);
        }
    }
    // Name and price take turns, four seconds a round.
    if (name) {
        // The name fades out during second 0 to 1, stays hidden until 3 and is back at 4. The
        // price waits until 1, is full at 2, gone at 3 and waits until 4. Both rounds must keep
        // the same total length, or they drift apart and overlap.
        name->runAction(engine::RepeatForever::create(engine::Sequence::create(
            {engine::FadeOut::create(1), engine::DelayTime::create(2), engine::FadeIn::create(1)})));
    }
    for (engine::Node* node : {static_cast<engine::Node*>(price), static_cast<engine::Node*>(icon)}) {
        if (!node) continue;
        // The sequence opens with a delay, so without this the price would cover the name for the
        // first second.
        node->setOpacity(0);
        node->runAction(engine::RepeatForever::create(engine::Sequence::create(
            {engine::DelayTime::create(1), engine::FadeIn::create(1), engine::FadeOut::create(1),
             engine::DelayTime::create(1)})));
    }
}

// Shows either the running time with its waiting text, or the free text. It changes labels only
// and does not limit which draws can be sent.
void GeneralStoreLayer::refreshFreeState(int kind) {
    CountDownLabel* countdown = getCountdown(kind);
    if (!countdown) return;
    // Zero or less counts as free; one second left still waits.
    const bool free = countdown->getRemainingSeconds() < 1;
    if (engine::LabelTTF* text = countdown->getLabel()) text->setVisible(!free);
    if (engine::Node* wait = countdown->getChildByTag(kWaitTag)) wait->setVisible(!free);
    if (engine::Node* freeLabel = countdown->getChildByTag(kFreeTag)) freeLabel->setVisible(free);
}

// The callback passes the label and not its kind, so the kind is found by comparing pointers.
void GeneralStoreLayer::onCountdownEnd(engine::Ref* countdown) {
    for (int kind = kNormal; kind <= kSupreme; ++kind) {
        if (m_countdowns[kind - 1].get() == countdown) refreshFreeState(kind);
    }
}

void GeneralStoreLayer::selectKind(engine::Ref* sender, unsigned int) {
    // Sends nothing to the server. An id that is none of the known kinds falls back to normal
    // through kindOf.
    if (auto* card = dynamic_cast<BaseButton*>(sender)) m_kind = kindOf(card->getID());
}

// ---- draws ---------------------------------------------------------------------------------

void GeneralStoreLayer::sendDraw(const char* count) { GameCommand::send(kDrawMsg, {std::to_string(m_kind), count}); }

void GeneralStoreLayer::buyGeneral(engine::Ref*, unsigned int) {
    // While the guide is running it is told of the press before the draw goes out.
    if (GlobalData::Instance()->getguideStep() > 0) engine::NotificationCenter::getInstance()->postNotification("GuideMsg");
    sendDraw("1");
}

// The second argument picks the type of draw and is not a number of generals: "2" asks for the ten
// draw.
void GeneralStoreLayer::buyTenGeneral(engine::Ref*, unsigned int) { sendDraw("2"); }

// The buttons are null until buildKinds has run, hence the checks.
void GeneralStoreLayer::setDrawButtonsOn(bool on) {
    if (m_singleBtn) m_singleBtn->setIsTouch(on);
    if (m_tenBtn) m_tenBtn->setIsTouch(on);
}

// Can be called with no card present. The pointer is cleared too, so getCardButton doesn't return
// a button that has left the page.
void GeneralStoreLayer::removeCard() {
    if (m_cardBtn) m_cardBtn->removeFromParentAndCleanup(true);
    m_cardBtn = nullptr;
}

// Handles the reply to both draws. The previous card goes first in either case, so an old general
// is not left beside a new result.
void GeneralStoreLayer::getDrawResult(InputMessage* msg) {
    if (!msg) return;
    // Copied because showGeneral and refreshPage take no message and usually run after this method
    // has returned.
    m_lastDraw = msg->value;
    removeCard();
    if (jsonInt(msg->value, {"m", "status"}) != kSingleStatus) {
        if (BugTenGeneralDialog* dialog = BugTenGeneralDialog::create()) {
            dialog->showInfo(m_lastDraw);
            SocketDataAndLoad::Instance()->addChild(dialog);
        }
        // A ten draw refreshes only the gold here; the name, troop, type and countdowns keep their
        // values.
        showGold();
        return;
    }
    // Off until refreshPage, so that a second press can't replace m_lastDraw while the first half
    // of the animation is playing.
    setDrawButtonsOn(false);
    if (!m_summoning) {
        showGeneral();
        refreshPage();
        return;
    }
    // The buttons come back on before the second half ends, so a quick next draw can find the
    // sprite still animating.
    m_summoning->stopAllActions();
    std::vector<engine::FiniteTimeAction*> steps;
    // The card and texts appear between the halves: 20 frames at 0.05 seconds make about 1 second
    // before the general shows, and 14 more make about 0.7 after. If a half can't be loaded it is
    // skipped, but the two calls still run and the buttons come back on.
    if (engine::Animate* first = summoning(1, 20)) steps.push_back(first);
    steps.push_back(engine::CallFunc::create(this, callfunc_selector(GeneralStoreLayer::showGeneral)));
    steps.push_back(engine::CallFunc::create(this, callfunc_selector(GeneralStoreLayer::refreshPage)));
    if (engine::Animate* second = summoning(21, 34)) steps.push_back(second);
    m_summoning->runAction(engine::Sequence::create(steps));
}

void GeneralStoreLayer::fillDrawnRecord(engine::Dictionary* record, const Json::Value& general) {
    if (!record) return;
    using K = RecordDict::Kind;
    // Each row gives the key in the reply, the type and the key in the record: the reply's "name"
    // is stored as "generalname", its "hp" as "bingli". A new field needs a row here to reach the
    // card popup.
    RecordDict::fill(record, general,
                     {{"hp", K::Int, "bingli"},
                      {"id", K::Int, "generalid"},
                      {"level", K::Int, "generallevel"},
                      {"name", K::Text, "generalname"},
                      {"image", K::Text, "pic"},
                      {"quality", K::Int, "quality"},
                      {"starLv", K::Int, "starLv"},
                      {"tong", K::Int, "tong"},
                      {"yong", K::Int, "yong"},
                      {"zhi", K::Int, "zhi"},
                      {"growthValueType", K::Int, "growth"},
                      {"troopintro", K::Text, "soldierType"},
                      {"skillintro", K::Text, "skillInfo"},
                      {"troopName", K::Text, "soldierName"},
                      {"zhanFaName", K::Text, "skillName"},
                      {"type", K::Int, "type"}});
}

void GeneralStoreLayer::showGeneral() {
    const Json::Value& general = jsonObject(m_lastDraw, {"m", "general"});
    // Emptied first so that a field absent from this reply can't keep the previous general's
    // value.
    m_record->removeAllObjects();
    fillDrawnRecord(m_record, general);
    const std::string path = ServerImage::path("WJ/KP/b_%s.jpg", jsonString(general, "image"));
    // Without a picture no card is added, though the record is already filled and refreshPage
    // still runs.
    if (path.empty()) return;
    // Keeps at most one card on the page, whatever happened since the reply came in.
    removeCard();
    m_cardBtn = BaseButton::create(path.c_str(), false);
    if (!m_cardBtn) return;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    m_cardBtn->setScale(kCardScale);
    // The same point as the summoning sprite, with a higher z-order, so the card fades in over the
    // animation.
    m_cardBtn->setPosition(win.width / 2, win.height / 2 + 103);
    m_cardBtn->setTouchEvent(this, event_selector(GeneralStoreLayer::openCard));
    m_cardBtn->setOpacity(0);
    m_cardBtn->runAction(engine::FadeIn::create(kCardFadeIn));
    addChild(m_cardBtn, 3);
}

// Brings the page up to date after a single draw, from m_lastDraw. It also ends the lock on the
// draw buttons, so each path that turns them off must lead here.
void GeneralStoreLayer::refreshPage() {
    setDrawButtonsOn(true);
    showGold();
    const Json::Value& m = jsonObject(m_lastDraw, "m");
    const Json::Value& general = jsonObject(m, "general");
    const Json::Value& info = jsonObject(m, "info");
    if (m_nameLabel) {
        m_nameLabel->setString(jsonString(general, "name"));
        const int quality = jsonInt(general, "quality");
        // Only qualities 2 to 7 take their own colour; 1, 8 or a missing value gives white.
        m_nameLabel->setColor(quality >= 2 && quality <= 7 ? qualityColor(quality) : engine::colors::white);
    }
    if (m_troopLabel) m_troopLabel->setString(jsonString(general, "troopName"));
    if (m_typeLabel) m_typeLabel->setString(GeneralRecords::attackTypeName(jsonInt(general, "type")));
    // A draw may have used up a free turn, so each countdown restarts from the times in this
    // reply.
    for (int kind = kNormal; kind <= kSupreme; ++kind) {
        if (CountDownLabel* countdown = getCountdown(kind))
            countdown->setCountDownLabel(jsonInt(info, kKinds[kind - 1].timerKey));
    }
    if (CountDownLabel* supreme = getCountdown(kSupreme)) {
        // The old label is removed before the new one gets the same tag, otherwise two texts would
        // overlap and getChildByTag could return the old one.
        if (engine::Node* old = supreme->getChildByTag(kFreeTag)) old->removeFromParentAndCleanup(true);
        addLabelTo(supreme, jsonString(info, "zhizhuenText"), 9, engine::Point(0.5f, 0.5f), engine::Point(10, 0),
                   kFreeTag);
    }
    // Must come last: the new supreme label starts out visible and is hidden here if that kind is
    // still waiting.
    for (int kind = kNormal; kind <= kSupreme; ++kind) refreshFreeState(kind);
}

void GeneralStoreLayer::openCard(engine::Ref*, unsigned int) {
    // The card button exists only after showGeneral has filled m_record, so the popup has a
    // general to show.
    MainMenuLayer::addLayer(GeneralInfoFrame::create(m_record), false);
}

// ---- help and the blessing recruit ---------------------------------------------------------------

void GeneralStoreLayer::sendHelpMsg(engine::Ref*, unsigned int) {
    engine::log("--------点击帮助------------");
    GameCommand::send(kHelpMsg);
}

void GeneralStoreLayer::popUpHelpDialog(InputMessage* msg) {
    if (!msg) return;
    std::string content = jsonString(msg->value, {"m", "content"});
    // The server's text carries line breaks as a backslash followed by an n; these become real
    // line breaks before display.
    StrExt::replace_all_distinct(content, "\\n", "\n");
    ServiceShowFAQInfoDialog::popUp(content);
}

void GeneralStoreLayer::pressZhufuBtn(engine::Ref*, unsigned int) {
    MainMenuLayer::addLayer(SelectGeneralStoreLayer::create(), true);
}
