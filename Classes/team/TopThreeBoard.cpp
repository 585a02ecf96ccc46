/*
 * Shows the top three players as places that a swipe moves round in a ring. The reply fills
 * m_podium with records by rank and m_carousel with the places in screen order. A swipe passes
 * from onTouchBegan through onTouchMoved to rotate, which starts the animations; becomeReady later
 * brings the array into the new screen order and allows the next turn. Between those two the array
 * still holds the old order, and m_ready keeps another turn from starting on it. Presses on a
 * place or the list button leave as page notices for the leaderboard's main layer.
 */
#include "team/TopThreeBoard.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "base/JsonRead.h"
#include "base/PartVisibleLayer.h"
#include "base/TouchPriority.h"
#include "engine/actions/Actions.h"
#include "engine/director/Director.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/sprites/Sprite.h"
#include "base/RecordDict.h"
#include "socket/InputMessage.h"
#include "socket/MessageRoutes.h"
#include "socket/SocketDataAndLoad.h"
#include "team/AssaultInfoBar.h"
#include "team/BestboardMainLayer.h"
#include "socket/GameCommand.h"
#include "team/TopThreeBoardPlayerSprite.h"
#include "ui/ScreenParts.h"

namespace {

// A podium position before any turn: the rank it shows, its picture, its offset from the window's
// middle and its resting scale.
struct Place {
    int rank;
    const char* image;
    float dx;
    float scale;
};
// Screen order left to right.
const Place kPlaces[] = {
    {2, "MainView/0026_0003.jpg", -90, TopThreeBoard::kSideScale},
    {1, "MainView/0026_0001.jpg", 0, 1},
    {3, "MainView/0026_0002.jpg", 90, TopThreeBoard::kSideScale},
};

// Moves, scales and orbits a place at the same time, all in kTurnSeconds. The full 360 degrees
// leave it facing forward again; the sign gives the direction of the spin.
engine::Action* turnTo(const engine::Point& to, float scale, float turn) {
    const float t = TopThreeBoard::kTurnSeconds;
    return engine::Spawn::create(std::vector<engine::FiniteTimeAction*>{
        engine::MoveTo::create(t, to), engine::ScaleTo::create(t, scale),
        engine::OrbitCamera::create(t, 1, 0, 0, turn, 0, 0)});
}

} // namespace

TopThreeBoard::~TopThreeBoard() = default;

bool TopThreeBoard::init() {
    if (!engine::Layer::init()) return false;
    m_winSize = engine::Director::getInstance()->getWinSize();
    m_podium = engine::Dictionary::create();
    m_carousel = engine::Array::create();
    setTouchEnabled(true);

    m_listButton = BaseButton::create("0026_0017.png", "0026_0016.png", true);
    if (m_listButton) {
        m_listButton->setTouchPriority(TouchPriority::kDialog);
        m_listButton->setTouchEvent(this, event_selector(TopThreeBoard::pesssRankingBtn));
        ScreenParts::place(this, m_listButton, engine::Point(m_winSize.width / 2 - 145, m_winSize.height / 2 + 75));
    }
    // Holds all that a reply creates, so the next reply can clear it in one call while the list
    // button stays.
    m_places = engine::Node::create();
    addChild(m_places);
    GameCommand::send(kTopThreeMsg);
    return true;
}

const MessageRoutes& TopThreeBoard::routes() {
    static const MessageRoutes r{{{kTopThreeMsg, msg_selector(TopThreeBoard::getAssaultTopThreeMsg)}}};
    return r;
}

void TopThreeBoard::onEnter() {
    engine::Layer::onEnter();
    routes().enter(this);
}

void TopThreeBoard::onExit() {
    routes().leave(this);
    engine::Layer::onExit();
}

void TopThreeBoard::registerWithTouchDispatcher() {
    // The last argument makes the layer swallow each touch that onTouchBegan accepts, so delegates
    // asked after it do not get that touch.
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, TouchPriority::kScreen, true);
}

// ---- the podium ---------------------------------------------------------------------------------

void TopThreeBoard::getAssaultTopThreeMsg(InputMessage* msg) {
    if (!msg) return;
    // A second answer replaces the first, a turn under way included.
    unschedule(schedule_selector(TopThreeBoard::becomeReady));
    // The pending becomeReady has just been cancelled, so without this line a reply during a turn
    // would leave the board locked.
    m_ready = true;
    // Places, screen order and records are emptied together; a leftover in one would no longer
    // match the other two.
    m_places->removeAllChildren();
    m_carousel->removeAllObjects();
    m_podium->removeAllObjects();
    for (const Json::Value& entry : jsonArray(msg->value, {"m", "data"})) {
        if (engine::Dictionary* record = AssaultInfoBar::recordFrom(entry))
            m_podium->setObject(record, RecordDict::text(record, "rank"));
    }
    const float w = m_winSize.width, h = m_winSize.height;
    ScreenParts::place(m_places, engine::Sprite::createWithSpriteFrameName("0000_0108.png"),
                       engine::Point(w / 2 - 140, h / 2 - 20));
    ScreenParts::place(m_places, engine::Sprite::createWithSpriteFrameName("0000_0107.png"),
                       engine::Point(w / 2 + 140, h / 2 - 20));

    // Places are added from left to right, so carousel indexes 0, 1 and 2 mean left, centre and
    // right, which rotate and becomeReady rely on. A rank without a record still gets a place,
    // under the name "未知" and without a touch event, because a turn needs three.
    for (const Place& p : kPlaces) {
        auto* record = m_podium->objectFor<engine::Dictionary>(std::to_string(p.rank));
        TopThreeBoardPlayerSprite* place = TopThreeBoardPlayerSprite::create(p.image, false, record != nullptr);
        if (!place) continue;
        // The rank travels with the place as its ID, so getPlace and pressUserBtn find the right
        // player wherever turns have moved it.
        place->setID(p.rank);
        place->setScale(p.scale);
        if (record) {
            place->setSpriteData(RecordDict::text(record, "playerName"));
            place->setTouchEvent(this, event_selector(TopThreeBoard::pressUserBtn));
        } else {
            place->setSpriteData("未知");
        }
        ScreenParts::place(m_places, place, engine::Point(w / 2 + p.dx, h / 2 - 45));
        m_carousel->addObject(place);
    }
}

TopThreeBoardPlayerSprite* TopThreeBoard::getPlace(int rank) const {
    for (engine::Ref* o : *m_carousel) {
        auto* place = dynamic_cast<TopThreeBoardPlayerSprite*>(o);
        if (place && place->getID() == rank) return place;
    }
    return nullptr;
}

void TopThreeBoard::pressUserBtn(engine::Ref* sender, unsigned int) {
    auto* place = dynamic_cast<BaseButton*>(sender);
    if (!place) return;
    char rank[16];
    // Writes the rank the way m_podium's keys are written, "2" for rank 2; 16 characters hold any
    // 32-bit number.
    std::snprintf(rank, sizeof rank, "%d", place->getID());
    auto* record = m_podium->objectFor<engine::Dictionary>(rank);
    if (!record) return;
    engine::NotificationCenter::getInstance()->postNotification(BestboardMainLayer::kPageNotice,
                                                                BestboardMainLayer::pageMessage("1", record));
}

void TopThreeBoard::pesssRankingBtn(engine::Ref*, unsigned int) {
    engine::NotificationCenter::getInstance()->postNotification(BestboardMainLayer::kPageNotice,
                                                                BestboardMainLayer::pageMessage("2"));
}

// ---- the carousel ---------------------------------------------------------------------------------

engine::Point TopThreeBoard::inParent(engine::Touch* touch) const {
    // The strips tested in onTouchBegan are measured in the parent's space; without a parent the
    // world point is used as it is.
    const engine::Point world = touch->getLocation();
    return getParent() ? getParent()->convertToNodeSpace(world) : world;
}

bool TopThreeBoard::onTouchBegan(engine::Touch* touch) {
    if (!touch) return false;
    const engine::Point p = inParent(touch);
    // The rectangle is a full window high but starts at three quarters, so it runs past the upper
    // edge: in a window 480 high it begins at y 360.
    const engine::Rect top(0, 0.75f * m_winSize.height, m_winSize.width, m_winSize.height);
    if (top.containsPoint(p)) return false;
    // The bottom menu's strip stays the menu's: the board asks before it and swallows.
    if (p.y < PartVisibleLayer::touchRect(m_winSize).origin.y) return false;
    // A touch that begins during a turn is still accepted, yet stays unarmed: it is kept from
    // others and cannot turn the board, even if the turn ends while the finger is down.
    m_armed = m_ready;
    if (m_ready) m_downPoint = p;
    return true;
}

void TopThreeBoard::onTouchMoved(engine::Touch* touch) {
    if (!touch || !m_ready || !m_armed) return;
    m_lastPoint = inParent(touch);
    // Positive when the finger moved left. From x 200 to 170 gives 30 and turns left; to 180 gives
    // 20 and does nothing, as does exactly 25.
    const float dx = m_downPoint.x - m_lastPoint.x;
    if (std::fabs(dx) <= kSwipe) return;
    // Both flags drop before rotate is called, since rotate sets m_ready again when there is
    // nothing to turn. m_armed stays false, so the same touch cannot turn the board a second time.
    m_ready = false;
    m_armed = false;
    rotate(dx > 0);
}

void TopThreeBoard::onTouchEnded(engine::Touch*) { m_armed = false; }

// On a left turn the centre goes left, the right one comes to the centre and the left one crosses
// to the right; a right turn mirrors this. The place arriving at the centre grows to full scale,
// the others take the side scale.
void TopThreeBoard::rotate(bool left) {
    if (m_carousel->count() != 3) {
        // Nothing to turn (no reply yet, or a place could not be made).
        m_ready = true;
        return;
    }
    auto* l = m_carousel->objectAt<engine::Node>(0);
    auto* c = m_carousel->objectAt<engine::Node>(1);
    auto* r = m_carousel->objectAt<engine::Node>(2);
    // All three positions are copied before any action starts, as each place heads for the spot
    // another one is leaving.
    const engine::Point pL = l->getPosition(), pC = c->getPosition(), pR = r->getPosition();
    // Remembered for becomeReady, which reorders the array only after the animation.
    m_turnedLeft = left;
    if (left) {
        // The place crossing the whole board is drawn at the back and the one coming to the centre
        // in front, so they overlap in that order.
        m_places->reorderChild(l, 1);
        m_places->reorderChild(c, 2);
        m_places->reorderChild(r, 3);
        l->runAction(turnTo(pR, kSideScale, -360));
        c->runAction(turnTo(pL, kSideScale, -360));
        r->runAction(turnTo(pC, 1, -360));
    } else {
        m_places->reorderChild(l, 3);
        m_places->reorderChild(c, 2);
        m_places->reorderChild(r, 1);
        l->runAction(turnTo(pC, 1, 360));
        c->runAction(turnTo(pR, kSideScale, 360));
        r->runAction(turnTo(pL, kSideScale, 360));
    }
    // The wait of 1.1 seconds outlasts the 1-second actions, so the next turn reads resting
    // positions and not points on the way.
    scheduleOnce(schedule_selector(TopThreeBoard::becomeReady), kReadyAfter);
}

void TopThreeBoard::becomeReady(float) {
    m_ready = true;
    if (m_carousel->count() != 3) return;
    // The RefPtrs keep the places alive while the array lets go of them.
    engine::RefPtr<engine::Ref> l = m_carousel->objectAtIndex(0);
    engine::RefPtr<engine::Ref> c = m_carousel->objectAtIndex(1);
    engine::RefPtr<engine::Ref> r = m_carousel->objectAtIndex(2);
    m_carousel->removeAllObjects();
    // The new order from left to right. Starting from ranks 2, 1, 3, a left turn gives 1, 3, 2 and
    // a right turn gives 3, 2, 1.
    engine::Ref* const left[] = {c, r, l};
    engine::Ref* const right[] = {r, l, c};
    for (engine::Ref* o : m_turnedLeft ? left : right) m_carousel->addObject(o);
}
