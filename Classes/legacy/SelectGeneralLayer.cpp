/*
 * Cards are built from the reply to a request that init sends, so until initData sets m_built a
 * drag moves nothing. Cards are found by tag, numbered from left to right, while m_generals runs
 * from right to left: card k shows record n - 1 - k. A drag shifts and restyles the cards and
 * calls reflushProperty, which draws the panel and also sets m_selectedId, the id sureCallback
 * sends. Lifting the finger lets resetPositon settle the row, and a reply with status 1 to either
 * choice leaves the screen.
 */
#include "legacy/SelectGeneralLayer.h"

#include <cstdio>

#include "GameLayerManager.h"
#include "MainMenuLayer.h"
#include "base/JsonRead.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/input/Touch.h"
#include "engine/labels/LabelTTF.h"
#include "login/GeneralSprite.h"
#include "login/LoginBackLayer.h"
#include "socket/GameCommand.h"
#include "socket/InputMessage.h"
#include "socket/MessageRoutes.h"
#include "ui/BaseButton.h"
#include "ui/ScreenParts.h"

namespace {
// Points the card's camera at its origin from a chosen eye position. An eyeX of 0 looks straight
// on, while -30 and 30 view the card from one side or the other, which gives the row its slant.
// The dirty flag has to follow the new values so that the camera is worked out again.
void setEye(engine::Node* card, float eyeX, float eyeZ) {
    engine::Camera& camera = card->getCamera();
    camera.eyeX = eyeX;
    camera.eyeY = 0;
    camera.eyeZ = eyeZ;
    camera.centerX = camera.centerY = camera.centerZ = 0;
    camera.isDirty = true;
}
const engine::Color3B kGrey(100, 100, 100);
const engine::Color3B kBlue(127, 214, 255);
// Half the width of the centre zone. Both bounds are exclusive and cards stand kCardStep = 80
// apart, so two neighbours can't be inside it together.
constexpr float kCentreBand = 40;
constexpr float kDragStop = 35;
constexpr float kSnapEdge = 50;
std::string tr(const char* text) { return ScreenParts::tr(text); }
} // namespace

SelectGeneralLayer::SelectGeneralLayer() = default;

bool SelectGeneralLayer::init() {
    if (!GameLayer::init()) return false;
    m_winSize = engine::Director::getInstance()->getWinSize();
    const float w = m_winSize.width, h = m_winSize.height;
    if (engine::Sprite* plate = ScreenParts::fileSprite(this, "MainView/0000_0141.png", engine::Point(w / 2, h / 2 + 205), 1)) {
        plate->setAnchorPoint(engine::Point(0.5f, 0));
        if (engine::Sprite* title = engine::Sprite::createWithSpriteFrameName("0014_0113.png")) {
            // The plate is anchored at its bottom edge, so its y is that edge, and half the
            // title's height plus 3 puts the title's bottom 3 above it.
            title->setPosition(w / 2, plate->getPositionY() + title->getContentSize().height / 2 + 3);
            addChild(title, 1);
        }
    }
    ScreenParts::fileSprite(this, "MainView/0014_0106.jpg", engine::Point(w / 2, h / 2 + 20));
    if (engine::Sprite* bottom = ScreenParts::fileSprite(this, "MainView/0000_0113.png", engine::Point(w / 2, h / 2 - 165)))
        bottom->setAnchorPoint(engine::Point(0.5f, 1));
    // Both panels share one frame, size and place. The info panel is added second and so lies over
    // the other; it alone is emptied and refilled by reflushProperty.
    for (engine::RefPtr<engine::Scale9Sprite>* panel : {&m_underPanel, &m_infoPanel}) {
        *panel = engine::Scale9Sprite::createWithSpriteFrameName("0014_0109.png");
        if (!*panel) continue;
        (*panel)->setContentSize(engine::Size(270, 87));
        (*panel)->setPosition(w / 2, h / 2 - 117);
        addChild(*panel);
    }
    setTouchPriority(kTouchPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    sendSelectInitGeneralListMsg();
    return true;
}

const MessageRoutes& SelectGeneralLayer::routes() {
    // One table serves all instances. Both ways of choosing a general share a handler, since their
    // replies are judged by the same status field.
    static const MessageRoutes r{{{kCandidatesMsg, msg_selector(SelectGeneralLayer::getSelectInitGeneralListMsg)},
                                  {kServerChoiceMsg, msg_selector(SelectGeneralLayer::getEnsureGeneralMsg)},
                                  {kTakeGeneralMsg, msg_selector(SelectGeneralLayer::getEnsureGeneralMsg)}}};
    return r;
}

void SelectGeneralLayer::onEnter() {
    GameLayer::onEnter();
    routes().enter(this);
}

void SelectGeneralLayer::onExit() {
    routes().leave(this);
    GameLayer::onExit();
}

void SelectGeneralLayer::sendSelectInitGeneralListMsg() { GameCommand::send(kCandidatesMsg); }

void SelectGeneralLayer::sendEnsureGeneralMsg(const std::string& gmId) { GameCommand::send(kTakeGeneralMsg, {gmId}); }

void SelectGeneralLayer::getSelectInitGeneralListMsg(InputMessage* msg) {
    if (!msg) return;
    // The assignment copies the array into the member, so the records can still be read during
    // later drags, after the message is gone.
    m_generals = jsonArray(msg->value, {"m", "generals"});
    initData();
}

GeneralSprite* SelectGeneralLayer::cardAt(int k) const {
    return dynamic_cast<GeneralSprite*>(getChildByTag(kFirstCardTag + k));
}

// Gives a card its slant and tint. The portrait is tinted separately from the card, and a lit card
// is raised to order 1 so that it lies over its neighbours. A null card is accepted, as cardAt may
// return one.
void SelectGeneralLayer::styleCard(GeneralSprite* card, float eyeX, float eyeZ, bool lit) {
    if (!card) return;
    setEye(card, eyeX, eyeZ);
    const engine::Color3B& colour = lit ? engine::colors::white : kGrey;
    card->setColor(colour);
    if (engine::Sprite* portrait = card->getPortrait()) portrait->setColor(colour);
    if (lit) reorderChild(card, 1);
}

void SelectGeneralLayer::initData() {
    const int n = getCardCount();
    const float w = m_winSize.width, h = m_winSize.height;
    for (int i = 0; i < n; ++i) {
        GeneralSprite* card = GeneralSprite::create(m_generals[static_cast<Json::ArrayIndex>(i)]);
        if (!card) continue;
        // Record 0 goes furthest right. With n = 5, i = 0 stands 160 right of centre with tag 1004
        // and i = 4 stands 160 left with tag 1000, which is what lets cardAt count from the left.
        card->setPosition(w / 2 + static_cast<float>(n / 2 - i) * kCardStep, h / 2 + 63);
        addChild(card, 0, n - i + 999);
        setEye(card, 30, 50);
    }
    // Cards were added from right to left, so the left half is queued again from the outside in, k
    // = 0 first. Within the same order, the card nearer the centre then comes later on both sides.
    for (int k = 0; k < n / 2; ++k) {
        if (GeneralSprite* card = cardAt(k)) reorderChild(card, 0);
    }
    // Record n / 2 is the one placed exactly at the centre, so the panel and the selection agree
    // with the row from the start. With no records this only empties the panel and leaves
    // kNoGeneral selected.
    reflushProperty(n / 2);
    const float y = h / 2 - 210;
    if (BaseButton* sure = ScreenParts::button(this, "0008_0060.png", "0008_0061.png", engine::Point(), this,
                                               event_selector(SelectGeneralLayer::sureCallback), 0, tr("确定"), 14)) {
        sure->setTouchPriority(kButtonPriority);
        sure->setPosition(w / 2 - sure->getContentSize().width / 2 - 10, y);
    }
    if (BaseButton* random = ScreenParts::button(this, "0008_0060.png", "0008_0061.png", engine::Point(), this,
                                                 event_selector(SelectGeneralLayer::randomCallback), 1, tr("听天由命"), 14)) {
        random->setTouchPriority(kButtonPriority);
        random->setPosition(w / 2 + random->getContentSize().width / 2 + 10, y);
    }
    // Must be set before resetPositon, which returns at once while it is false.
    m_built = true;
    resetPositon(1);
}

// The index is a position in m_generals, not a card number. An index out of range empties the
// panel but keeps the previous selection.
void SelectGeneralLayer::reflushProperty(int index) {
    if (!m_infoPanel) return;
    m_infoPanel->removeAllChildrenWithCleanup(true);
    if (index < 0 || index >= getCardCount()) return;
    const Json::Value& record = m_generals[static_cast<Json::ArrayIndex>(index)];
    const float p = m_infoPanel->getContentSize().height;
    const engine::Point left(0, 0.5f);
    // Returns the right edge of the new label so the next one can start beyond it, whatever the
    // width of the translated text. If no label was made, the start x is returned unchanged.
    auto add = [&](const std::string& text, const engine::Color3B& colour, float x, float y) {
        engine::LabelTTF* l = ScreenParts::label(m_infoPanel, text, 13, engine::Point(x, y), colour, left);
        return l ? l->boundingBox().getMaxX() : x;
    };
    char buf[64];
    float x = add(tr("属性:"), kBlue, 25, p * 4 / 5);
    std::snprintf(buf, sizeof buf, tr("统%d").c_str(), jsonInt(record, "tong"));
    x = add(buf, engine::Color3B(113, 234, 181), x + 10, p * 4 / 5);
    std::snprintf(buf, sizeof buf, tr("勇%d").c_str(), jsonInt(record, "yong"));
    x = add(buf, engine::Color3B(255, 48, 48), x + 15, p * 4 / 5);
    std::snprintf(buf, sizeof buf, tr("智%d").c_str(), jsonInt(record, "zhi"));
    add(buf, kBlue, x + 15, p * 4 / 5);
    x = add(tr("能力:"), kBlue, 25, p * 3 / 5);
    const std::string intro = jsonString(record, "troopintro");
    // The size is in bytes, so an intro of none or one byte counts as having no ability, while a
    // single Chinese character in UTF-8 already passes.
    add(intro.size() < 2 ? tr("无") : jsonString(record, "troopname") + "(" + intro + ")", engine::Color3B(255, 222, 0),
        x + 10, p * 3 / 5);
    // A record without gmId falls back to kNoGeneral, which makes the confirm button do nothing.
    m_selectedId = jsonInt(record, "gmId", kNoGeneral);
}

void SelectGeneralLayer::sureCallback(engine::Ref*, unsigned int) {
    engine::log("-------确定－－－－－－－");
    // No candidate has been shown: there is nobody to take.
    if (m_selectedId == kNoGeneral) return;
    sendEnsureGeneralMsg(std::to_string(m_selectedId));
}

void SelectGeneralLayer::randomCallback(engine::Ref*, unsigned int) {
    engine::log("-------听天由命－－－－－－－");
    GameCommand::send(kServerChoiceMsg);
}

void SelectGeneralLayer::getEnsureGeneralMsg(InputMessage* msg) {
    // Any status but 1 leaves the screen up, so the player can choose again.
    if (!msg || jsonInt(msg->value, {"m", "status"}) != 1) return;
    // The hub is put up first, because clean takes this screen away and has to stay the last step.
    GameLayerManager::addLayer(MainMenuLayer::getInstance());
    // Removes this screen with the login background.
    LoginBackLayer::clean();
}

// ---- the card row ------------------------------------------------------------------------------

bool SelectGeneralLayer::onTouchBegan(engine::Touch* touch) {
    engine::log("-------begin touch--------");
    if (touch) m_lastTouch = touch->getLocation();
    return true;
}

void SelectGeneralLayer::onTouchMoved(engine::Touch* touch) {
    if (!m_built || !touch) return;
    const engine::Point at = touch->getLocation();
    // Measured from the previous move event, not from where the touch began, so m_lastTouch must
    // be updated on each move. A step of 10 shifts the cards by 5.
    const float dx = at.x - m_lastTouch.x;
    const int n = getCardCount();
    const float mid = m_winSize.width / 2;
    GeneralSprite* leftmost = cardAt(0);
    GeneralSprite* rightmost = cardAt(n - 1);
    for (int k = 0; k < n; ++k) {
        GeneralSprite* card = cardAt(k);
        if (!card) continue;
        // The row stops once its end card is more than 35 past the centre. The sign of dx is part
        // of the test so that dragging back is still possible.
        const bool heldLeft = rightmost && rightmost->getPositionX() < mid - kDragStop && dx < 0;
        const bool heldRight = leftmost && leftmost->getPositionX() > mid + kDragStop && dx > 0;
        if (!heldLeft && !heldRight) card->setPositionX(card->getPositionX() + dx / 2);
        const float x = card->getPositionX();
        if (x > mid - kCentreBand && x < mid + kCentreBand) {
            styleCard(card, 0, 1, true);
            reflushProperty(n - 1 - k);
        } else if (x <= mid - kCentreBand && card != rightmost) {
            styleCard(card, -30, 50, false);
        } else if (x >= mid + kCentreBand && card != leftmost) {
            styleCard(card, 30, 50, false);
        }
    }
    m_lastTouch = at;
}

void SelectGeneralLayer::onTouchEnded(engine::Touch*) { resetPositon(0); }

// Settles the row on one card, at once when immediate is nonzero and otherwise over kSnapSeconds.
// It leaves the panel alone, which keeps the candidate shown last by initData or onTouchMoved.
void SelectGeneralLayer::resetPositon(int immediate) {
    if (!m_built) return;
    const int n = getCardCount();
    const float mid = m_winSize.width / 2;
    GeneralSprite* leftmost = cardAt(0);
    // Fallback for when no card is in the centre zone: a leftmost card more than 50 left of centre
    // selects the last card, anything else the first. With the centre at 160 and the leftmost card
    // at 210, the row returns to card 0.
    int centre = leftmost && leftmost->getPositionX() < mid - kSnapEdge ? n - 1 : 0;
    for (int k = 0; k < n; ++k) {
        GeneralSprite* card = cardAt(k);
        if (card && card->getPositionX() > mid - kCentreBand && card->getPositionX() < mid + kCentreBand) centre = k;
    }
    for (int k = 0; k < n; ++k) {
        GeneralSprite* card = cardAt(k);
        if (!card) continue;
        // Targets are counted from the chosen card, not from current positions, which restores
        // even spacing: with centre = 2, card 0 goes to 160 left of the middle.
        const engine::Point to(mid + static_cast<float>(k - centre) * kCardStep, card->getPositionY());
        if (immediate) {
            card->setPosition(to);
        } else {
            card->runAction(engine::MoveTo::create(kSnapSeconds, to));
        }
        // Styled by index and not by x, because cards that are still gliding have not reached
        // their places yet.
        if (k < centre) {
            styleCard(card, -30, 50, false);
        } else if (k > centre) {
            styleCard(card, 30, 50, false);
        } else {
            styleCard(card, 0, 1, true);
        }
    }
}
