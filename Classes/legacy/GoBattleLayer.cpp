/*
 * Shows a 3 x 3 formation as the server describes it and turns button presses and drags into
 * placement requests. The player's actions do not change the formation locally: a request goes
 * out, its reply makes the screen ask for the formation again, and that answer replaces the
 * portraits. Choosing from the picker and dragging share m_touchedSeat, set by a choose button or
 * by the start of a touch. Seats and portraits are children of the layer found by tag, and a seat
 * counts as open when it has a child of its own, the choose button.
 */
#include "legacy/GoBattleLayer.h"

#include <cstdio>
#include <string>

#include "GameLayerManager.h"
#include "MainMenuLayer.h"
#include "base/GeneralRecords.h"
#include "base/GuideNotices.h"
#include "base/JsonRead.h"
#include "base/TouchPriority.h"
#include "engine/base/Log.h"
#include "engine/base/Values.h"
#include "engine/director/Director.h"
#include "engine/input/Touch.h"
#include "engine/labels/LabelTTF.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/sprites/Sprite.h"
#include "general/GeneralUpgradeLayer.h"
#include "socket/GameCommand.h"
#include "socket/MessageRoutes.h"
#include "ui/BaseButton.h"
#include "ui/Quality.h"
#include "ui/ScreenParts.h"

using engine::Point;

namespace {
constexpr const char* kSeatFrame = "0008_0020.png";
constexpr const char* kFormationKind = "9";
constexpr float kGap = 3;
constexpr float kBandTop = 40;
constexpr int kPortraitZ = 10;

engine::NotificationCenter* notices() { return engine::NotificationCenter::getInstance(); }
} // namespace

GoBattleLayer* GoBattleLayer::create(engine::Ref* target, int formationId, engine::SEL_EventHandler back) {
    auto* s = new GoBattleLayer();
    if (!s->init(target, formationId, back)) {
        delete s;
        return nullptr;
    }
    s->autorelease();
    return s;
}

GoBattleLayer::~GoBattleLayer() = default;

bool GoBattleLayer::inBand(float y, const engine::Size& window) {
    // Both ends belong to the band: y from 98 to 528 in a 568 high window, from 60 to 440 in a 480
    // high one.
    const float bottom = window.height == 568 ? 98 : 60;
    return y >= bottom && y <= window.height - kBandTop;
}

int GoBattleLayer::portraitGeneral(const engine::Node* portrait) {
    if (!portrait) return kNoGeneral;
    // The first text label among the children is taken as the name, so another label added before
    // it would break the lookup. A tag of 1057 gives general 57.
    for (const engine::Node* c : portrait->getChildren()) {
        if (dynamic_cast<const engine::LabelTTF*>(c)) return c->getTag() - kNameTagBase;
    }
    return kNoGeneral;
}

bool GoBattleLayer::init(engine::Ref* target, int formationId, engine::SEL_EventHandler back) {
    if (!GameLayer::init()) return false;
    m_formationId = formationId;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const float cx = win.width / 2;
    const float cy = win.height / 2;
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            engine::Sprite* seat = engine::Sprite::createWithSpriteFrameName(kSeatFrame);
            if (!seat) {
                engine::log("GoBattleLayer: no seat %s", kSeatFrame);
                return false;
            }
            const engine::Size s = seat->getContentSize();
            // The middle column (c = 1) lands exactly on cx, because the seat width and gap taken
            // off at the start are added back once. Rows go downwards as r grows.
            seat->setPosition(cx - s.width - kGap + c * (s.width + kGap), cy + s.height - 16 - r * (s.height + kGap));
            // Tags follow the reading order: r = 1, c = 2 gives 6, the last seat of the second
            // row.
            addChild(seat, 0, 3 * r + c + 1);
        }
    }
    m_backBtn = ScreenParts::button(this, "0002_0017.png", "0002_0018.png", Point(cx + 132, cy + 185), target, back);
    engine::LabelTTF* caption = ScreenParts::label(this, ScreenParts::tr("当前上阵:"), 12, Point(cx - 143, cy + 182),
                                                   engine::colors::white, Point(0, 0.5f));
    // Each text starts from the right edge of the one before it; when a label could not be made,
    // the next falls back to that label's own start.
    const float countX = caption ? caption->boundingBox().getMaxX() : cx - 143;
    m_countLabel = ScreenParts::label(this, "0/9", 12, Point(countX, cy + 182), engine::colors::green, Point(0, 0.5f));
    const float textX = (m_countLabel ? m_countLabel->boundingBox().getMaxX() : countX) + 25;
    m_textLabel = ScreenParts::label(this, ScreenParts::tr("角色升级到40级可以上阵4人"), 12, Point(textX, cy + 182),
                                     engine::colors::white, Point(0, 0.5f));
    setTouchPriority(TouchPriority::kScreen);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    sendMsgFormation();
    return true;
}

const MessageRoutes& GoBattleLayer::routes() {
    // A pushed formation and a requested one are drawn by the same handler, so both must carry the
    // same fields.
    static const MessageRoutes r{{{kPushedMsg, msg_selector(GoBattleLayer::reflushFormation)},
                                  {kFormationMsg, msg_selector(GoBattleLayer::reflushFormation)},
                                  {kPlaceMsg, msg_selector(GoBattleLayer::getMsgUpDown)}},
                                 {{kChosenMsg, callfuncO_selector(GoBattleLayer::getGeneralId)}}};
    return r;
}

void GoBattleLayer::onEnter() {
    GameLayer::onEnter();
    routes().enter(this);
}

void GoBattleLayer::onExit() {
    // The routes are left before the notice is posted, so its listeners run when this layer has
    // already given up its own messages.
    routes().leave(this);
    notices()->postNotification(kLeaveMsg);
    GameLayer::onExit();
}

void GoBattleLayer::sendMsgFormation() { GameCommand::send(kFormationMsg, {std::to_string(m_formationId)}); }

void GoBattleLayer::sendMsgUpDown(int seat, int generalId) {
    GameCommand::send(kPlaceMsg, {kFormationKind, std::to_string(seat), std::to_string(generalId)});
}

engine::Rect GoBattleLayer::seatBox(int seat) const {
    const engine::Node* s = getSeat(seat);
    if (!s) return engine::Rect();
    const engine::Size size = s->getContentSize();
    // A seat's position is its centre, so half the size is taken off each way. The box is in the
    // layer's coordinates, the same space the touch points are converted to.
    return engine::Rect(s->getPositionX() - size.width / 2, s->getPositionY() - size.height / 2, size.width, size.height);
}

Point GoBattleLayer::home(int seat) const {
    const engine::Node* s = getSeat(seat);
    // Portraits rest 5 above the seat's centre, both when drawn and when a drag puts them back.
    return s ? Point(s->getPositionX(), s->getPositionY() + 5) : Point();
}

int GoBattleLayer::seatAt(const Point& p) const {
    // Seats stand kGap apart, so their boxes do not overlap and the order of the search does not
    // matter; a point in a gap gives 0.
    for (int seat = 1; seat <= kSeatCount; ++seat) {
        if (seatBox(seat).containsPoint(p)) return seat;
    }
    return 0;
}

void GoBattleLayer::removePortraits() {
    for (engine::RefPtr<engine::Node>& p : m_portraits) {
        // A reply can arrive in the middle of a drag. m_dragged is a plain pointer, so it is
        // cleared before its node goes, and the rest of that touch then finds nothing to move or
        // place.
        if (p == m_dragged) m_dragged = nullptr;
        p->removeFromParentAndCleanup(true);
    }
    m_portraits.clear();
    m_moved = false;
}

void GoBattleLayer::reflushFormation(InputMessage* msg) {
    m_lastReply = msg;
    // Every reply draws the whole formation: the portraits drawn before go.
    removePortraits();
    const Json::Value& m = jsonObject(msg->value, "m");
    // The choose buttons are made from the first reply only and stay through later redraws. Seats
    // whose key p1 to p9 is 0 get none, and onTouchEnded reads that lack of a child as a closed
    // seat, so nothing else may be added to a seat.
    if (m_buttonsPending) {
        const Json::Value& seats = jsonItem(jsonArray(m, "formationdto"), 1);
        for (int seat = 1; seat <= kSeatCount; ++seat) {
            char key[8];
            std::snprintf(key, sizeof key, "p%d", seat);
            engine::Node* s = getSeat(seat);
            if (!s || jsonInt(seats, key) == 0) continue;
            const engine::Size size = s->getContentSize();
            ScreenParts::button(s, "0008_0019.png", nullptr, Point(size.width / 2, size.height / 2), this,
                                event_selector(GoBattleLayer::selectGeneral), seat, ScreenParts::tr("选择武将"), 10);
        }
        m_buttonsPending = false;
    }
    const Json::Value& formation = jsonObject(m, "formation");
    for (const Json::Value& general : jsonArray(formation, "generals")) addPortrait(general);
    char count[32];
    std::snprintf(count, sizeof count, "%d/%d", jsonInt(formation, "size"), jsonInt(formation, "maxSize"));
    if (m_countLabel) m_countLabel->setString(count);
    if (m_textLabel) m_textLabel->setString(jsonString(formation, "intro"));
}

void GoBattleLayer::addPortrait(const Json::Value& general) {
    const int seat = jsonInt(general, "location");
    if (seat < 1 || seat > kSeatCount) {
        engine::log("GoBattleLayer: general outside the grid");
        return;
    }
    engine::Sprite* portrait = GeneralRecords::portraitSprite(jsonString(general, "pic"));
    if (!portrait) {
        engine::log("GoBattleLayer: no portrait");
        return;
    }
    const engine::Size ps = portrait->getContentSize();
    const int quality = jsonInt(general, "quality");
    // This tag is where the portrait keeps its general's id; portraitGeneral reads it back when a
    // drag ends.
    if (engine::LabelTTF* name = ScreenParts::label(portrait, jsonString(general, "generalname"), 13,
                                                    Point(ps.width / 2, -10), qualityColor(quality)))
        name->setTag(jsonInt(general, "generalid") + kNameTagBase);
    ScreenParts::frameSprite(portrait, qualityFrameName(quality), Point(ps.width / 2, ps.height / 2));
    portrait->setPosition(home(seat));
    // Portrait tags run from 10 to 90 and seat tags from 1 to 9, so the two lookups among the same
    // children cannot meet; the range check above keeps it so.
    addChild(portrait, kPortraitZ, kPortraitTagStep * seat);
    m_portraits.emplace_back(portrait);
}

// The reply's content is not read: whatever the outcome, the formation is asked for again and
// drawn as the server has it.
void GoBattleLayer::getMsgUpDown(InputMessage*) { sendMsgFormation(); }

void GoBattleLayer::selectGeneral(engine::Ref* sender, unsigned int) {
    // The seat is remembered here because the picker's answer, handled in getGeneralId, carries
    // only a general id.
    if (auto* button = dynamic_cast<BaseButton*>(sender)) m_touchedSeat = button->getID();
    if (GeneralUpgradeLayer* picker = GeneralUpgradeLayer::create()) {
        picker->generalUpgrade(GeneralUpgradeLayer::kSingle);
        MainMenuLayer::addLayer(picker, true);
    }
    GameCommand::send(kPickerMsg);
    GuideNotices::postWhileGuiding();
}

void GoBattleLayer::getGeneralId(engine::Ref* idText) {
    auto* text = dynamic_cast<engine::String*>(idText);
    if (!text) return;
    const int id = text->intValue();
    // onTouchBegan also writes m_touchedSeat, with 0 for a touch beside the seats, so an answer
    // without a valid seat is dropped.
    if (id == kNoGeneral || m_touchedSeat < 1 || m_touchedSeat > kSeatCount) return;
    m_chosenGeneral = id;
    sendMsgUpDown(m_touchedSeat, id);
    GameLayerManager::playSoundEffects("Music/Generals_1.ogg");
}

bool GoBattleLayer::onTouchBegan(engine::Touch* touch) {
    // The band is checked in window coordinates, while the seats are searched in the layer's own.
    if (!inBand(touch->getLocation().y, engine::Director::getInstance()->getWinSize())) return false;
    m_touchPoint = convertTouchToNodeSpace(touch);
    m_touchedSeat = seatAt(m_touchPoint);
    m_dragged = m_touchedSeat ? getPortrait(m_touchedSeat) : nullptr;
    if (m_dragged) reorderChild(m_dragged, kPortraitZ);
    // The touch is claimed even when it hit no portrait; m_dragged is then null and the later
    // steps do nothing.
    return true;
}

void GoBattleLayer::onTouchMoved(engine::Touch* touch) {
    // A touch that began on no portrait drags nothing.
    if (!m_dragged) return;
    m_dragged->setPosition(convertTouchToNodeSpace(touch));
    // Without this mark the end of the touch counts as a tap and sends nothing.
    m_moved = true;
}

void GoBattleLayer::onTouchEnded(engine::Touch* touch) {
    if (!m_moved || !m_dragged) {
        m_moved = false;
        m_dragged = nullptr;
        return;
    }
    const Point p = convertTouchToNodeSpace(touch);
    bool placed = false;
    const int target = seatAt(p);
    if (target) {
        engine::Node* seat = getSeat(target);
        // Open seat: a portrait tagged 20 dropped on seat 5 has own = 2, goes back to seat 2 and
        // sends seat 5 with its general's id. It appears on seat 5 only with the next formation
        // reply. Dropped on its own seat, it sends nothing.
        if (seat && seat->getChildrenCount() > 0) {
            const int own = m_dragged->getTag() / kPortraitTagStep;
            m_dragged->setPosition(home(own));
            m_chosenGeneral = portraitGeneral(m_dragged);
            if (target != own) sendMsgUpDown(target, m_chosenGeneral);
            placed = true;
        } else {
            // Closed seat: the seat the drag began on is sent with -1, which takes its general
            // out.
            sendMsgUpDown(m_touchedSeat, kNoGeneral);
        }
    }
    // Reached after a drop on a closed seat or outside the grid. The portrait goes home in both
    // cases; outside the grid no request was sent, so it simply stays there.
    if (!placed) {
        m_dragged->setPosition(home(m_touchedSeat));
        m_dragged->setTag(kPortraitTagStep * m_touchedSeat);
    }
    m_moved = false;
    m_dragged = nullptr;
}
