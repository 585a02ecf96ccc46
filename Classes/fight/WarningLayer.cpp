/*
 * Shows a stamina or energy panel from the server's record and drives using or buying a pill.
 * showWaringInfo builds the fixed parts as children of the layer; buildChanging fills m_container
 * from m_record, and refleshData empties and refills it for each new record. m_kind fixes the
 * texts and pictures, while m_type, m_propId and m_price follow the chosen offer. Using sends a
 * message whose reply brings the next record; buying opens a WarningLayerDialog, whose closing
 * notice makes the panel ask for a record.
 */
#include "fight/WarningLayer.h"

#include <algorithm>
#include <cstdio>

#include "base/JsonRead.h"
#include "base/SharedTags.h"
#include "engine/base/RetainScope.h"
#include "engine/base/Values.h"
#include "engine/director/Director.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/labels/LabelTTF.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/sprites/Scale9Sprite.h"
#include "engine/sprites/Sprite.h"
#include "fight/WarningLayerDialog.h"
#include "socket/GameCommand.h"
#include "socket/InputMessage.h"
#include "socket/MessageRoutes.h"
#include "ui/BaseButton.h"
#include "ui/CountDownLabel.h"
#include "ui/RadioButton.h"
#include "ui/RadioGroup.h"
#include "ui/ScreenParts.h"

namespace {

const char* const kFont = "Thonburi";
const engine::Color3B kYellow(255, 255, 0);
constexpr float kMainButtonDy = -150;
constexpr float kDailyLimitDy = kMainButtonDy - 40;

// The texts and pictures of a stamina or an energy panel.
struct Look {
    // kStamina and kEnergy fill these in this order, so a field added or moved here must be
    // matched in both. valueFormat takes two ints, the value and then the maximum.
    const char* pill;
    const char* emptyHeader;
    const char* header;
    const char* bar;
    const char* cap;
    const char* valueFormat;
    const char* nextPoint;
    const char* dailyLimit;
};
const Look kStamina{"体力丹",          "MainView/0016_0017.png", "MainView/0016_0016.png", "0016_0013.png",
                    "0016_0012.png",   "体力:%d/%d",             "下次体力回复:",          "今日还可购买体力丹:"};
const Look kEnergy{"精力丹",          "MainView/0016_0022.png", "MainView/0016_0021.png", "0016_0014.png",
                   "0016_0018.png",   "精力:%d/%d",             "下次精力回复:",          "今日还可购买精力丹:"};

void showChatButton(bool visible) {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (engine::Node* button = scene ? scene->getChildByTag(SharedTags::kChatButton) : nullptr) button->setVisible(visible);
}

engine::LabelTTF* addLabel(engine::Node* parent, const std::string& text, float size, float x, float y) {
    return ScreenParts::label(parent, text, size, engine::Point(x, y));
}

engine::Sprite* addSprite(engine::Node* parent, engine::Sprite* sprite, float x, float y) {
    return ScreenParts::place(parent, sprite, engine::Point(x, y));
}

} // namespace

WarningLayer* WarningLayer::create() {
    // The new panel has just its background and an empty container; showWaringInfo must follow to
    // give it content.
    auto* layer = new WarningLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool WarningLayer::init() {
    if (!GameLayer::init()) return false;
    setTouchEnabled(true);
    m_winSize = engine::Director::getInstance()->getWinSize();
    addSprite(this, engine::Sprite::create("MainView/0016_0009.png"), m_winSize.width / 2, m_winSize.height / 2);
    m_container = engine::Node::create();
    // At z 1 the rebuilt parts draw over the fixed ones, which are added at the default 0, and
    // under the dialog at 2.
    addChild(m_container, kContainerZ);
    showChatButton(false);
    return true;
}

// Tied to the object's life and not to onExit: while something retains the panel, the chat button
// stays hidden.
WarningLayer::~WarningLayer() { showChatButton(true); }

const MessageRoutes& WarningLayer::routes() {
    // Both replies bring a record, so one handler serves them. The table is built once and shared;
    // enter and leave connect and disconnect a given panel.
    static const MessageRoutes r{{{kUseMsg, msg_selector(WarningLayer::onUseMsg)},
                                  {kRefreshMsg, msg_selector(WarningLayer::onUseMsg)}},
                                 {{kRefreshNotice, callfuncO_selector(WarningLayer::waitRefleshMsg)},
                                  {kDeleteNotice, callfuncO_selector(WarningLayer::waitDeleteMsg)}}};
    return r;
}

void WarningLayer::onEnter() {
    GameLayer::onEnter();
    routes().enter(this);
}

void WarningLayer::onExit() {
    // Disconnecting comes first: a dialog still open as a child posts kRefreshNotice as it exits,
    // and a leaving panel should not answer that with a new request. The two notices go out last,
    // after the base class has finished its exit.
    routes().leave(this);
    engine::NotificationCenter* nc = engine::NotificationCenter::getInstance();
    GameLayer::onExit();
    nc->postNotification("REFLESH_ASSAULT_LAYER_MSG");
    nc->postNotification("MissionMainLayerRefleshTiLiMsg");
}

void WarningLayer::registerWithTouchDispatcher() {
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority, true);
}

bool WarningLayer::onTouchBegan(engine::Touch*) { return true; }

// ---- layout ------------------------------------------------------------------------------------

void WarningLayer::takeRecord(const Json::Value& m) {
    // Puts the choice back on the record's own pill, whatever offer was chosen before. A type
    // other than kEnergyPill counts as stamina, even kLargeStaminaPill.
    m_record = m;
    m_kind = jsonInt(m, "type") == kEnergyPill ? kEnergyPill : kStaminaPill;
    m_type = m_kind;
    m_propId = jsonInt(m, "propId");
    m_price = jsonInt(m, "price");
    m_buyLimit = jsonInt(m, "buyLimit");
}

float WarningLayer::fillRatio() const {
    // A maximum of 0 or less gives an empty bar and avoids the division. 30 of 120 gives 0.25, so
    // a bar of 38.5 out of 154; 130 of 120 is cut to 1.
    const int max = jsonInt(m_record, "maxValue");
    if (max <= 0) return 0;
    return std::clamp(static_cast<float>(jsonInt(m_record, "value")) / static_cast<float>(max), 0.0f, 1.0f);
}

void WarningLayer::showWaringInfo(const Json::Value& m) {
    // A second call would add the fixed parts again, so later records go to refleshData.
    takeRecord(m);
    const float cx = m_winSize.width / 2;
    const float cy = m_winSize.height / 2;
    const Look& look = isEnergy() ? kEnergy : kStamina;

    m_picture = addSprite(this, engine::Sprite::create("MainView/0017_0000.png"), cx - 105, cy + 45);
    if (m_picture) {
        const engine::Size size = m_picture->getContentSize();
        addSprite(m_picture, engine::Sprite::createWithSpriteFrameName("0016_0010.png"), size.width / 2 + 24,
                  size.height / 2 + 62);
    }
    m_mainButton = BaseButton::create("0008_0060.png", "0008_0061.png", true);
    if (m_mainButton) {
        m_mainButton->setID(kUse);
        m_mainButton->setTouchPriority(kTouchPriority);
        m_mainButton->setBtnName(look.pill, kFont, 14);
        m_mainButton->setTouchEvent(this, event_selector(WarningLayer::pressBtn));
        m_mainButton->setPosition(cx - 80, cy + kMainButtonDy);
        addChild(m_mainButton);
        const engine::Size size = m_mainButton->getContentSize();
        engine::Sprite* badge = engine::Sprite::createWithSpriteFrameName("0016_0015.png");
        if (badge) {
            badge->setPosition(size.width - 10, size.height / 2 + 5);
            m_mainButton->addChild(badge, 1);
            const engine::Size b = badge->getContentSize();
            m_countLabel = addLabel(badge, "", 12, b.width / 2, b.height / 2);
            if (m_countLabel) m_countLabel->setColor(kYellow);
        }
    }
    if (BaseButton* close = BaseButton::create("0008_0060.png", "0008_0061.png", true)) {
        close->setID(kClose);
        close->setTouchPriority(kTouchPriority);
        close->setBtnName("关  闭", kFont, 14);
        close->setTouchEvent(this, event_selector(WarningLayer::pressBtn));
        close->setPosition(cx + 80, cy + kMainButtonDy);
        addChild(close);
    }
    addSprite(this, engine::Sprite::create("MainView/0016_0011.png"), cx + 50, cy + 10);
    addSprite(this, engine::Sprite::createWithSpriteFrameName(look.cap), cx - 39, cy + 10.5f);
    addLabel(this, look.nextPoint, 14, cx + 10, cy - 50);
    // Comes last because it writes to m_countLabel and m_mainButton, made above.
    buildChanging(false);
}

void WarningLayer::refleshData(const Json::Value& m) {
    // m_record must be replaced before the rebuild, which reads it. Emptying the container also
    // drops the old countdown, offers and limit line; the fixed parts stay.
    takeRecord(m);
    m_container->removeAllChildrenWithCleanup(true);
    if (jsonInt(m, "value") >= 1 && m_picture) m_picture->removeAllChildrenWithCleanup(true);
    buildChanging(true);
}

// Header, bar, value line, countdown, daily limit, offers and the button's mode.
void WarningLayer::buildChanging(bool refreshed) {
    const float cx = m_winSize.width / 2;
    const float cy = m_winSize.height / 2;
    const Look& look = isEnergy() ? kEnergy : kStamina;
    const int value = jsonInt(m_record, "value");
    // The first layout has the empty header even if a point is left; a refresh with a value of 1
    // or more switches to the other.
    const char* header = refreshed && value >= 1 ? look.header : look.emptyHeader;
    addSprite(m_container, engine::Sprite::create(header), cx + 65, cy + 70);

    if (value > 0) {
        if (engine::Scale9Sprite* bar = engine::Scale9Sprite::createWithSpriteFrameName(look.bar)) {
            // Anchored at its left end, the bar grows to the right from cx - 20, up to cx + 134
            // when full.
            bar->setAnchorPoint(engine::Point(0, 0.5f));
            bar->setContentSize(engine::Size(fillRatio() * kBarWidth, bar->getContentSize().height));
            bar->setPosition(cx - 20, cy + 10);
            m_container->addChild(bar);
        }
    }
    char text[64];
    std::snprintf(text, sizeof text, look.valueFormat, value, jsonInt(m_record, "maxValue"));
    if (engine::LabelTTF* line = addLabel(m_container, text, 12, cx + 55, cy - 12)) line->setColor(kYellow);
    if (CountDownLabel* countdown = CountDownLabel::create(jsonInt(m_record, "allTime"), this,
                                                           callfuncO_selector(WarningLayer::countDownCallBack), 14)) {
        countdown->setPosition(cx + 90, cy - 50);
        m_container->addChild(countdown);
    }
    if (m_buyLimit == 1) showDailyLimit(jsonInt(m_record, "buyLimitCount"));
    // A second pill is offered for stamina alone, and just when the record's result list has an
    // entry, which selectGoods reads.
    if (!isEnergy() && !jsonArray(m_record, "result").empty()) addOffers(refreshed);
    if (m_countLabel) {
        std::snprintf(text, sizeof text, "%d", jsonInt(m_record, "count"));
        m_countLabel->setString(text);
    }
    setMainButtonMode();
}

void WarningLayer::addOffers(bool refreshed) {
    const float cx = m_winSize.width / 2;
    const float cy = m_winSize.height / 2;
    struct Offer {
        int id;
        float x, y, labelX, labelY;
        const char* label;
    };
    // When the panel opens, the labels stand to the right of their buttons, by 40 and 60; after a
    // refresh they stand 23 below them.
    const Offer first = refreshed ? Offer{1, -80, -100, -80, -123, "体力丹"} : Offer{1, -105, -112, -65, -112, "体力丹"};
    const Offer second = refreshed ? Offer{2, 80, -100, 80, -123, "大型体力丹"} : Offer{2, 50, -112, 110, -112, "超级体力丹"};
    RadioButton* chosen = nullptr;
    for (const Offer& o : {first, second}) {
        RadioButton* button = RadioButton::create("0008_0002.png", "0008_0001.png", true, RadioGroup::kWarnLayerSelect);
        if (!button) continue;
        button->setID(o.id);
        button->setTouchPriority(kTouchPriority);
        button->expansionTouchRect(-15, -10, 20, 30);
        button->setTouchEvent(this, event_selector(WarningLayer::selectGoods));
        button->setPosition(cx + o.x, cy + o.y);
        m_container->addChild(button);
        addLabel(m_container, o.label, 16, cx + o.labelX, cy + o.labelY);
        if (!chosen) chosen = button;
    }
    if (!chosen) return;
    chosen->recoverBtnDisFrame();
    // No touch has happened, so the handler is called by hand to make type, prop id, price and
    // limit line match the preselected button. That is offer 1, or offer 2 if the first button
    // could not be made.
    selectGoods(chosen, BaseButton::kButtonEvent);
}

void WarningLayer::showDailyLimit(int left) {
    // The tag finds the line written before, so changing the offer replaces it and does not stack
    // a second one.
    m_container->removeChildByTag(kDailyLimitTag, true);
    char text[96];
    std::snprintf(text, sizeof text, "%s%d", (isEnergy() ? kEnergy : kStamina).dailyLimit, left);
    // Starting 30 points in: centred there the line would run off the left edge.
    const engine::Point at(m_winSize.width / 2 - 130, m_winSize.height / 2 + kDailyLimitDy);
    if (engine::LabelTTF* line =
            ScreenParts::label(m_container, text, 14, at, engine::colors::white, engine::Point(0, 0.5f)))
        line->setTag(kDailyLimitTag);
}

void WarningLayer::setMainButtonMode() {
    if (!m_mainButton) return;
    const Look& look = isEnergy() ? kEnergy : kStamina;
    // Owning a pill comes first, whatever the limit. With none left, m_buyLimit 1 and
    // buyLimitCount 0 lock the button and leave its caption as it was; buyLimitCount 3, or no
    // limit, turns it into the buy button. setIsTouch(true) also undoes the lock that pressBtn
    // sets on use.
    if (jsonInt(m_record, "count") >= 1) {
        m_mainButton->setID(kUse);
        m_mainButton->setBtnName(look.pill, kFont, 14);
        m_mainButton->setIsTouch(true);
    } else if (m_buyLimit == 1 && jsonInt(m_record, "buyLimitCount") < 1) {
        m_mainButton->setID(kUse);
        m_mainButton->setIsTouch(false);
    } else {
        m_mainButton->setID(kBuy);
        m_mainButton->setBtnName("购买", kFont, 14);
        m_mainButton->setIsTouch(true);
    }
}

// ---- buttons and replies ---------------------------------------------------------------------

void WarningLayer::selectGoods(engine::Ref* sender, unsigned int) {
    auto* button = dynamic_cast<BaseButton*>(sender);
    if (!button) return;
    int left = 0;
    // Offer 2 is the first entry of result and has its own price and daily count. m_kind is left
    // alone, so the panel keeps its stamina look.
    if (button->getID() == 2) {
        const Json::Value& offer = jsonItem(jsonArray(m_record, "result"), 0);
        m_propId = jsonInt(offer, "propId");
        m_price = jsonInt(offer, "price");
        m_type = kLargeStaminaPill;
        left = jsonInt(offer, "buyLimitCount");
    } else {
        m_propId = jsonInt(m_record, "propId");
        m_price = jsonInt(m_record, "price");
        m_type = m_kind;
        left = jsonInt(m_record, "buyLimitCount");
    }
    if (m_buyLimit == 1) showDailyLimit(left);
}

void WarningLayer::send(int id) {
    // The one argument is the chosen prop id as decimal text. A refresh sends it too, so after
    // offer 2 is chosen it carries that pill's id.
    engine::Array* args = engine::Array::create();
    char text[16];
    std::snprintf(text, sizeof text, "%d", m_propId);
    args->addObject(engine::String::create(text));
    GameCommand::send(id, args);
}

void WarningLayer::pressBtn(engine::Ref* sender, unsigned int) {
    auto* button = dynamic_cast<BaseButton*>(sender);
    if (!button) return;
    switch (button->getID()) {
    case kUse:
        // Locked before sending, so a second tap cannot use another pill while the reply is on its
        // way; the rebuild settles the button again.
        button->setIsTouch(false);
        send(kUseMsg);
        break;
    case kClose:
        // This may destroy the panel, so nothing after it may touch a member.
        removeFromParentAndCleanup(true);
        break;
    case kBuy:
        if (WarningLayerDialog* dialog = WarningLayerDialog::create()) {
            // The dialog gets the choice as it stands now; picking another offer later does not
            // change what it buys.
            dialog->showBuyAndUseDialog(m_type, m_propId, m_price);
            addChild(dialog, kDialogZ);
        }
        break;
    default:
        break;
    }
}

void WarningLayer::countDownCallBack(engine::Ref*) {
    // The flag is not reset, so a panel sends at most one refresh from a countdown; countdowns
    // made by later rebuilds send nothing more.
    if (m_countdownFired) return;
    m_countdownFired = true;
    send(kRefreshMsg);
}

void WarningLayer::onUseMsg(InputMessage* message) {
    if (!message) return;
    refleshData(jsonObject(message->value, "m"));
}

// WarningLayerDialog posts this notice as it exits, bought or not, so the panel catches up with
// the server.
void WarningLayer::waitRefleshMsg(engine::Ref*) { send(kRefreshMsg); }

void WarningLayer::waitDeleteMsg(engine::Ref*) {
    engine::RetainScope keep(this);
    removeFromParentAndCleanup(true);
}
