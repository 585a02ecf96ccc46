/*
 * Runs a looping row of portraits that is dragged by touch, and decides which beauty the recruit
 * button acts on. init() builds the fixed parts and asks for the list; createBelle() stores the
 * answer, lays out the row and starts the timer for the fade. Each drag goes through
 * changeStatus(), which wraps and moves the portraits and sets m_current, the one index used for
 * both the portrait in the middle and the record to recruit. A successful recruitment asks for the
 * list again, so the row is rebuilt from the server's answer.
 */
#include "activity/BellSysLayer.h"

#include <cmath>
#include <cstdlib>

#include "MainMenuLayer.h"
#include "activity/BelleIntroDialog.h"
#include "base/JsonRead.h"
#include "base/ServerImage.h"
#include "engine/actions/Actions.h"
#include "engine/director/Director.h"
#include "engine/input/Touch.h"
#include "socket/GameCommand.h"
#include "socket/InputMessage.h"
#include "socket/MessageRoutes.h"
#include "socket/SocketDataAndLoad.h"

using engine::Point;

namespace {
engine::Size winSize() { return engine::Director::getInstance()->getWinSize(); }

// The recruit button's touch box: 20 points below it and 10 above.
void growRecruitBox(BaseButton* button) {
    // The box's origin drops by 20 and its height grows by 30, which leaves 30 - 20 = 10 above.
    if (button) button->expansionTouchRect(0, -20, 0, 30);
}
} // namespace

BellSysLayer* BellSysLayer::create() {
    auto* page = new BellSysLayer();
    if (!page->init()) {
        delete page;
        return nullptr;
    }
    page->autorelease();
    return page;
}

BellSysLayer::~BellSysLayer() = default;

bool BellSysLayer::init() {
    if (!GameLayer::init()) return false;
    const engine::Size win = winSize();
    m_background = engine::Scale9Sprite::create("MainView/0008_0041.png");
    // createBelle() reads this sprite's place without a test, so there is no page without it; the
    // frame, button and caption below may be missing.
    if (!m_background) return false;
    m_background->setPreferredSize(engine::Size(295, 330));
    m_background->setPosition(win.width / 2, win.height / 2 - 7);
    addChild(m_background);

    float frameBottom = m_background->getPositionY() - 10;
    if (engine::Sprite* frame = engine::Sprite::create("MainView/0025_0017.png")) {
        frame->setPosition(win.width / 2, m_background->getPositionY() - 10);
        addChild(frame);
        frameBottom = frame->boundingBox().getMinY();
    }
    // Kept in a member because showRecruitButton() puts each new button at the same point.
    m_recruitAt = Point(win.width / 2, frameBottom + 45);
    m_recruitButton = BaseButton::create("0025_0009.png", "0025_0010.png", true);
    if (m_recruitButton) {
        m_recruitButton->setPosition(m_recruitAt);
        m_recruitButton->setTouchEvent(this, event_selector(BellSysLayer::getAward));
        growRecruitBox(m_recruitButton);
        addChild(m_recruitButton, 1);
    }
    m_caption = engine::Sprite::createWithSpriteFrameName("0025_0027.png");
    if (m_caption) {
        m_caption->setPosition(m_recruitAt.x, m_recruitAt.y + 2);
        addChild(m_caption, 2);
    }

    setTouchPriority(kTouchPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    GameCommand::send(kListMsg);
    return true;
}

const MessageRoutes& BellSysLayer::routes() {
    static const MessageRoutes r{{{kListMsg, msg_selector(BellSysLayer::createBelle)},
                                  {kRecruitMsg, msg_selector(BellSysLayer::getMsgZhaomu)}}};
    return r;
}

void BellSysLayer::onEnter() {
    GameLayer::onEnter();
    routes().enter(this);
}

void BellSysLayer::onExit() {
    // The mirror of onEnter(): the routes are joined after the base class enters and left before
    // it exits.
    routes().leave(this);
    GameLayer::onExit();
}

BaseButton* BellSysLayer::getPortrait(int i) const {
    return i >= 0 && i < getCount() ? m_portraits[static_cast<std::size_t>(i)].get() : nullptr;
}

const Json::Value& BellSysLayer::record(int index) const {
    // The sign is tested before the cast, since -1 as an unsigned index would become a huge one.
    return index >= 0 ? jsonItem(m_list, static_cast<Json::ArrayIndex>(index)) : Json::Value::nullSingleton();
}

// ---- the carousel ------------------------------------------------------------------------------

void BellSysLayer::createBelle(InputMessage* message) {
    if (!message) return;
    // A copy, because the records are still read by touches long after this message.
    m_list = jsonArray(message->value, {"m", "list"});
    for (auto& portrait : m_portraits) portrait->removeFromParentAndCleanup(true);
    m_portraits.clear();
    // Back to none, so that changeStatus() sees a change and rebuilds the button even when the
    // same index becomes current with a new state.
    m_current = -1;

    const engine::Size win = winSize();
    const int n = static_cast<int>(m_list.size());
    // The integer half puts portrait (n - 1) / 2 in the centre: five stand at -160 to 160 around
    // it, four at -80 to 160.
    const float first = win.width / 2 - static_cast<float>((n - 1) / 2) * kSpacing;
    const float y = m_background->getPositionY();
    for (int i = 0; i < n; ++i) {
        const std::string image = ServerImage::pathOrMissing("MainView/%s.png", jsonString(record(i), "beautyImage"));
        BaseButton* portrait = BaseButton::create(image.c_str(), false);
        // Without its picture a beauty keeps her place in the row.
        if (!portrait) portrait = BaseButton::create();
        if (!portrait) continue;
        const float h = portrait->getContentSize().height;
        portrait->setID(i);
        portrait->setTouchEvent(this, event_selector(BellSysLayer::ClickBelle));
        portrait->setIsTouch(false);
        // Takes 20 off each side of the touch box and 50 off its bottom.
        portrait->expansionTouchRect(20, 50, -40, -50);
        portrait->setXYTouch(30, h - 50);
        portrait->setPosition(first + static_cast<float>(i) * kSpacing, y);
        addChild(portrait);
        m_portraits.emplace_back(portrait);
    }
    m_swipeArea = engine::Rect(0, m_background->boundingBox().getMinY() + 50, win.width, 250);
    // Five portraits get the limits -240 and 320 from the centre with a row of 400, so one that
    // passes 320 comes back near -80, a step before the portrait then at 0.
    m_leftLimit = first - kSpacing;
    m_rightLimit = win.width / 2 + static_cast<float>((n + 1) / 2) * kSpacing + kSpacing;

    // A zero move wraps nothing; it only finds the portrait in the centre and lets it take
    // touches.
    changeStatus(Point(0, 0));
    // A change of the current beauty has rebuilt it already.
    if (m_current == -1) showRecruitButton();
    chageAcion(0);
    // The timer also keeps the fade right during the glide after a swipe, when the portraits move
    // by actions and changeStatus() is not called.
    schedule(schedule_selector(BellSysLayer::chageAcion), kTickSeconds);
}

void BellSysLayer::changeStatus(const Point& delta) {
    const float centre = winSize().width / 2;
    const float row = static_cast<float>(m_portraits.size()) * kSpacing;
    const int before = m_current;
    for (auto& portrait : m_portraits) {
        float x = portrait->getPositionX();
        // A portrait wraps only in the direction of travel, so one just brought to the other end
        // is not sent straight back.
        if (x < m_leftLimit && delta.x < 0) x += row;
        if (x > m_rightLimit && delta.x > 0) x -= row;
        portrait->setPosition(x + delta.x, portrait->getPositionY() + delta.y);
    }
    for (std::size_t i = 0; i < m_portraits.size(); ++i) {
        // Neighbours are 80 apart, so two cannot both be nearer than 40. At exactly 40 on both
        // sides none matches and the previous beauty stays current.
        if (std::fabs(m_portraits[i]->getPositionX() - centre) < kCurrentReach) {
            m_current = static_cast<int>(i);
            break;
        }
    }
    for (std::size_t i = 0; i < m_portraits.size(); ++i) {
        if (static_cast<int>(i) != m_current) m_portraits[i]->setIsTouch(false);
    }
    if (BaseButton* current = getPortrait(m_current)) {
        reorderChild(current, 0);
        current->setIsTouch(true);
    }
    // The button is rebuilt only on a change, not on each small step of a drag.
    if (m_current != before) showRecruitButton();
}

void BellSysLayer::chageAcion(float) {
    const float w = winSize().width;
    // Guards the divisions by the width below.
    if (!(w > 0)) return;
    for (auto& portrait : m_portraits) {
        const float d = std::fabs(portrait->getPositionX() - w / 2);
        // The first term only decides visibility, the second gives the value. At width 320 a
        // portrait 80 away gets 255 - 87.5, rounded to 168, and scale 0.8; from 160 away, half the
        // width, it is invisible.
        const float opacity = 255 - 510 * d / w > 0 ? 255 - 350 * d / w : 0;
        portrait->setOpacity(static_cast<uint8_t>(std::lround(std::fmax(0.0f, std::fmin(255.0f, opacity)))));
        portrait->setScale(1 - 0.8f * d / w);
    }
}

void BellSysLayer::showRecruitButton() {
    if (m_recruitButton) m_recruitButton->removeFromParentAndCleanup(true);
    // With no current beauty the record is a null value; getAward() then stops at its object test.
    const bool recruited = jsonInt(record(m_current), "button") == kRecruited;
    m_recruitButton = recruited ? BaseButton::create("0025_0028.png", true)
                                : BaseButton::create("0025_0009.png", "0025_0010.png", true);
    // The caption belongs to the recruit picture, so it is hidden while the recruited picture is
    // shown.
    if (m_caption) m_caption->setVisible(!recruited);
    if (!m_recruitButton) return;
    if (recruited) {
        m_recruitButton->setIsTouch(false);
    } else {
        m_recruitButton->setTouchEvent(this, event_selector(BellSysLayer::getAward));
    }
    growRecruitBox(m_recruitButton);
    m_recruitButton->setPosition(m_recruitAt);
    addChild(m_recruitButton, 1);
}

// ---- touches ------------------------------------------------------------------------------------

bool BellSysLayer::onTouchBegan(engine::Touch* touch) {
    m_lastPoint = touch->getLocation();
    return m_swipeArea.containsPoint(m_lastPoint);
}

void BellSysLayer::onTouchMoved(engine::Touch* touch) {
    const Point p = touch->getLocation();
    // Outside the area the last point stays as it was, so a finger that comes back is measured
    // from where it left.
    if (!m_swipeArea.containsPoint(p)) return;
    // Half speed: 20 points of finger move the row by 10.
    changeStatus(Point((p.x - m_lastPoint.x) / 2, 0));
    m_lastPoint = p;
}

void BellSysLayer::onTouchEnded(engine::Touch*) {
    BaseButton* current = getPortrait(m_current);
    if (!current) return;
    // The current portrait's offset from the centre, applied to the whole row so the spacing
    // holds: at 25 right of the centre, all glide 25 left.
    const Point back(winSize().width / 2 - current->getPositionX(), 0);
    for (auto& portrait : m_portraits) portrait->runAction(engine::MoveBy::create(kGlideSeconds, back));
}

// ---- recruiting ---------------------------------------------------------------------------------

void BellSysLayer::getAward(engine::Ref*, unsigned int) {
    const Json::Value& beauty = record(m_current);
    if (!beauty.isObject()) return;
    switch (jsonInt(beauty, "button")) {
    case kRecruitable:
        GameCommand::send(kRecruitMsg, {std::to_string(jsonInt(beauty, "id"))});
        break;
    case kConditionNotMet:
        openIntro(m_current);
        break;
    default:
        break;
    }
}

void BellSysLayer::ClickBelle(engine::Ref* sender, unsigned int) {
    // The ID is the list index given in createBelle().
    if (auto* portrait = dynamic_cast<BaseButton*>(sender)) openIntro(portrait->getID());
}

void BellSysLayer::openIntro(int index) {
    const Json::Value& beauty = record(index);
    if (!beauty.isObject()) return;
    MainMenuLayer::addLayer(BelleIntroDialog::create(beauty), false);
}

void BellSysLayer::getMsgZhaomu(InputMessage* message) {
    // Any status but 1 ends here, with no message shown and the list left alone.
    if (!message || jsonInt(message->value, {"m", "status"}) != 1) return;
    SocketDataAndLoad::popMessage(jsonString(message->value, {"m", "message"}), 10);
    GameCommand::send(kListMsg);
}
