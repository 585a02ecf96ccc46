/*
 * Lays out a scrolling card of caption and value rows from a fixed table, then fills it from a
 * server reply. init builds the labels once and keeps them in two arrays indexed by the header's
 * enums; initUserInfo only rewrites their contents, so it relies on create having run init.
 * Between onEnter and onExit the card is also registered for the kStatusMsg reply, which opens a
 * dialog, and createVipPowerLayer sends the request for it.
 */
#include "user/UserInfoLayer.h"

#include <cstdio>

#include "MainMenuLayer.h"
#include "base/JsonRead.h"
#include "base/TouchPriority.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/sprites/Sprite.h"
#include "socket/GameCommand.h"
#include "socket/InputMessage.h"
#include "socket/MessageRoutes.h"
#include "socket/SocketDataAndLoad.h"
#include "store/VipMainLayer.h"
#include "ui/BaseButton.h"
#include "ui/ScreenParts.h"
#include "ui/ScrollTouch.h"
#include "user/AddStatusDialog.h"

using engine::Point;

namespace {

const engine::Color3B kCaptionColour(107, 129, 225);
constexpr float kCaptionX = 32;
constexpr float kViewHeight = 280;

// Exactly one of value and countdown must be non-negative: init tests value first and otherwise
// uses countdown as an array index without a check.
struct Row {
    const char* caption;
    float y;
    int value;      // a plain value, or -1
    int countdown;  // a countdown, or -1
    const char* icon;
};

// Listed from the bottom up: y is the height of a row's lower edge in the container, so the name
// at 280 is the top row. That 280 is repeated in init's content height, so the two have to change
// together.
const Row kRows[] = {
    {"精力完全恢复时间:", 0, -1, UserInfoLayer::kAllEnergy, nullptr},
    {"下次精力恢复时间:", 20, -1, UserInfoLayer::kNextEnergy, nullptr},
    {"精力:", 40, UserInfoLayer::kEnergy, -1, nullptr},
    {"体力完全恢复时间:", 80, -1, UserInfoLayer::kAllStrength, nullptr},
    {"下次体力恢复时间:", 100, -1, UserInfoLayer::kNextStrength, nullptr},
    {"体力:", 120, UserInfoLayer::kStrength, -1, nullptr},
    {"威望      :", 160, UserInfoLayer::kPrestige, -1, "0000_0156.png"},
    {"银币      :", 180, UserInfoLayer::kCopper, -1, "0000_0114.png"},
    {"元宝      :", 200, UserInfoLayer::kGold, -1, "0000_0115.png"},
    {"所属势力:", 240, UserInfoLayer::kNation, -1, nullptr},
    {"角色等级:", 260, UserInfoLayer::kLevel, -1, nullptr},
    {"角色名称:", 280, UserInfoLayer::kName, -1, nullptr},
};

// Gives the text a row shows until initUserInfo runs; name, level and nation start empty.
const char* initialText(int value) {
    switch (value) {
    case UserInfoLayer::kGold:
    case UserInfoLayer::kCopper:
    case UserInfoLayer::kPrestige: return "0";
    case UserInfoLayer::kStrength:
    case UserInfoLayer::kEnergy: return "0/0";
    default: return "";
    }
}

// Converts through unsigned, so a negative number prints as its wrapped value: with a 32-bit int,
// -1 becomes 4294967295.
std::string unsignedText(int v) { return std::to_string(static_cast<unsigned>(v)); }

} // namespace

UserInfoLayer* UserInfoLayer::create(InputMessage*) {
    auto* card = new UserInfoLayer();
    if (!card->init()) {
        delete card;
        return nullptr;
    }
    // From here the autorelease pool holds the creation reference, so a caller has to retain the
    // card or add it to a parent to keep it.
    card->autorelease();
    return card;
}

bool UserInfoLayer::init() {
    if (!engine::Layer::init()) return false;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    engine::Layer* container = engine::Layer::create();
    float nameHeight = 0;
    for (const Row& row : kRows) {
        engine::LabelTTF* caption =
            ScreenParts::label(container, ScreenParts::tr(row.caption), 13, Point(kCaptionX, row.y), kCaptionColour,
                               Point(0, 0));
        const engine::Size cs = caption ? caption->getContentSize() : engine::Size();
        if (row.value == kName) nameHeight = cs.height;
        // Values start 7 points after their own caption, not in a common column: a caption 80 wide
        // puts its value at 32 + 80 + 7 = 119.
        const float x = kCaptionX + cs.width + 7;
        if (row.value >= 0) {
            m_values[row.value] = ScreenParts::label(container, ScreenParts::tr(initialText(row.value)), 13,
                                                     Point(x, row.y), engine::colors::white, Point(0, 0));
        } else if (CountDownLabel* c = CountDownLabel::create(0, nullptr, nullptr, 13)) {
            engine::LabelTTF* text = c->getLabel();
            // The countdown text is anchored at its centre, so the node moves right by half the
            // initial text's width to make that text begin at x. The shift is measured only once,
            // here.
            float half = 0;
            if (text) {
                text->setAnchorPoint(Point(0.5f, 0));
                half = text->getContentSize().width / 2;
            }
            c->setAnchorPoint(Point(0, 0));
            c->setPosition(x + half, row.y);
            container->addChild(c);
            m_countdowns[row.countdown] = c;
        }
        if (row.icon) {
            if (engine::Sprite* icon = ScreenParts::frameSprite(
                    container, row.icon, Point(kCaptionX + cs.width - 5, row.y + cs.height / 2))) {
                // With the anchor on its right edge, the icon ends 5 points before the caption
                // does, over the blanks that the icon rows' captions have before their colon.
                icon->setAnchorPoint(Point(1, 0.5f));
            }
        }
    }
    // The top row starts at 280, so the content needs one more caption height to contain it.
    const engine::Size content(300, 280 + nameHeight);
    container->setContentSize(content);
    m_view = engine::ScrollView::create(engine::Size(300, kViewHeight), container);
    if (!m_view) return false;
    m_view->setDirection(engine::ScrollViewDirection::Vertical);
    m_view->setContentSize(content);
    m_view->setClippingToBounds(true);
    m_view->setTouchEnabled(true);
    m_view->setPosition(0, win.height / 2 - 141);
    // Starts the list at its top. The offset equals minus the name's height: a 16-point name gives
    // 296 - 280, so -16, and the lowest 16 points stay hidden until the card is dragged.
    m_view->setContentOffset(Point(0, -(content.height - kViewHeight)));
    // The role screen swallows its band; the card still drags.
    ScrollTouch::registerInside(m_view, TouchPriority::kScreen);
    addChild(m_view);
    return true;
}

const MessageRoutes& UserInfoLayer::routes() {
    // Built on the first call and shared by all cards; the instance is passed separately to enter
    // and leave.
    static const MessageRoutes r{{{kStatusMsg, msg_selector(UserInfoLayer::popUpAddStatusDialog)}}};
    return r;
}

void UserInfoLayer::onEnter() {
    routes().enter(this);
    engine::Layer::onEnter();
}

void UserInfoLayer::onExit() {
    routes().leave(this);
    engine::Layer::onExit();
}

void UserInfoLayer::initUserInfo(InputMessage* message) {
    // A null message reads as a null JSON value, so the fields below go through the same helpers
    // either way.
    const Json::Value& p = message ? jsonObject(message->value, {"m", "player"}) : Json::Value::nullSingleton();
    auto set = [this](Value v, const std::string& text) {
        if (m_values[v]) m_values[v]->setString(text);
    };
    set(kName, jsonString(p, "playerName"));
    set(kLevel, unsignedText(jsonInt(p, "playerLevel")));
    set(kNation, jsonString(p, "cnation"));
    set(kGold, unsignedText(jsonInt(p, "gold")));
    set(kCopper, unsignedText(jsonInt(p, "copper")));
    // Ranks up to 99 are shown exactly and higher ones as a group: prestige 500 gives "500(7)" at
    // rank 7 and "500(100+)" at rank 100.
    const int rank = jsonInt(p, "prestigeRank");
    const std::string prestige = unsignedText(jsonInt(p, "prestige"));
    set(kPrestige, rank <= 99 ? prestige + "(" + std::to_string(rank) + ")" : prestige + "(100+)");
    set(kStrength, unsignedText(jsonInt(p, "strength")) + "/" + unsignedText(jsonInt(p, "maxStrength")));
    set(kEnergy, unsignedText(jsonInt(p, "energy")) + "/" + unsignedText(jsonInt(p, "maxEnergy")));
    const struct {
        Countdown c;
        const char* key;
    } times[] = {{kNextStrength, "nextStrengthTime"},
                 {kAllStrength, "allStrengthTime"},
                 {kNextEnergy, "nextEnergyTime"},
                 {kAllEnergy, "allEnergyTime"}};
    for (const auto& t : times) {
        const int seconds = jsonInt(p, t.key);
        // A negative time is passed on as zero.
        if (m_countdowns[t.c]) m_countdowns[t.c]->setCountDownLabel(seconds < 0 ? 0 : seconds);
    }
    const unsigned vip = static_cast<unsigned>(jsonInt(p, "vipLevel"));
    char badge[40];
    // Pads the level to four digits: 7 gives "0001_0007.png" and 12 gives "0001_0012.png". Even a
    // ten-digit number fits the buffer.
    std::snprintf(badge, sizeof badge, vip <= 9 ? "0001_000%u.png" : "0001_00%u.png", vip);
    m_vipBadge = badge;
}

void UserInfoLayer::popUpAddStatusDialog(InputMessage* message) {
    if (AddStatusDialog* dialog = AddStatusDialog::create(message)) MainMenuLayer::addLayer(dialog, false);
}

void UserInfoLayer::createVipPowerLayer(engine::Ref* sender, unsigned int) {
    // A null sender, or one that is not a BaseButton, is ignored.
    auto* button = dynamic_cast<BaseButton*>(sender);
    if (!button) return;
    switch (button->getID()) {
    case 0:
        if (VipMainLayer* vip = VipMainLayer::create()) MainMenuLayer::addLayer(vip, false);
        break;
    case 1:
        engine::log("道具加成");
        // Nothing opens at once: the dialog appears when the reply reaches popUpAddStatusDialog,
        // which requires the card to be still registered.
        GameCommand::send(kStatusMsg);
        break;
    default: break;
    }
}
