/*
 * Runs the card flip as a loop between taps and two server messages. A tap or the help button lays
 * the cards face down, checks the counts kept from the last 24001 reply, starts a timer that
 * settles which card will turn, and sends 24002. The reply is held while fresh counts are asked
 * for, and on the next frame stopAction ends the timer and turns the chosen card. The silver is
 * read from the held reply halfway through the turn. m_turning blocks card taps until the turn
 * ends.
 */
#include "legacy/CaptureLayer.h"

#include <random>

#include "GameHeadLayer.h"
#include "MainMenuLayer.h"
#include "base/GlobalData.h"
#include "base/JsonRead.h"
#include "base/StrExt.h"
#include "engine/actions/Actions.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/render/Texture2D.h"
#include "engine/sprites/TextureCache.h"
#include "socket/GameCommand.h"
#include "socket/MessageRoutes.h"
#include "socket/SocketDataAndLoad.h"
#include "store/MoneyNoticeLayer.h"
#include "store/RechargeLayer.h"
#include "ui/ScreenParts.h"

namespace {

const engine::Color3B kGreen(0, 255, 0);
const engine::Color3B kYellow(255, 222, 0);

std::string tr(const char* text) { return ScreenParts::tr(text); }

// Shows the picture file on the sprite, whole.
void showPicture(engine::Sprite* sprite, const char* file) {
    engine::Texture2D* texture = engine::TextureCache::getInstance()->addImage(file);
    if (!sprite || !texture) return;
    sprite->setTexture(texture);
    const engine::Size s = texture->getContentSize();
    sprite->setTextureRect(engine::Rect(0, 0, s.width, s.height));
}

// After its half turn the card is seen from behind, which mirrors whatever lies on it. Viewing the
// child from behind as well mirrors it a second time, so the picture and text read the right way
// round.
void faceTheTurnedCard(engine::Node* node) {
    engine::Camera& camera = node->getCamera();
    camera.eyeX = 0;
    camera.eyeY = 0;
    camera.eyeZ = -1;
    camera.isDirty = true;
}

} // namespace

CaptureLayer::CaptureLayer() {
    // The generator sits behind a shared pointer so that copies of the function draw on from one
    // sequence; a generator captured by value would be copied too and repeat the same numbers.
    auto engine = std::make_shared<std::mt19937>(std::random_device{}());
    m_random = [engine] { return static_cast<unsigned int>((*engine)()); };
}

CaptureLayer::~CaptureLayer() { stopTimers(); }

bool CaptureLayer::init() {
    if (!PartVisibleLayer::init()) return false;
    const float w = m_winSize.width, h = m_winSize.height;
    GameHeadLayer::getInstance()->setInfoFontSprite(engine::Sprite::createWithSpriteFrameName("0009_0007.PNG"));

    m_frame = engine::Scale9Sprite::create("MainView/0008_0041.png");
    // Stands in for the frame's bounds when its picture is missing, so the layout below works
    // either way.
    engine::Rect frame(w / 2 - 150, h / 2 - 12 - 151, 300, 302);
    if (m_frame) {
        m_frame->setContentSize(engine::Size(300, 302));
        m_frame->setPosition(w / 2, h / 2 - 12);
        addChild(m_frame);
        frame = m_frame->boundingBox();
    }

    m_helpBtn = makeHelpButton();
    if (m_helpBtn) {
        const engine::Size b = m_helpBtn->getContentSize();
        m_helpPlace = engine::Point(w / 2 + frame.size.width / 2 - b.width / 2 - 15, h / 2 - 80 - b.height - 8);
        m_helpBtn->setPosition(m_helpPlace);
        // Off until the first 24001 reply shows that a help is left; reflushData then puts an
        // enabled button in its place.
        m_helpBtn->setIsTouch(false);
        addChild(m_helpBtn, 1);
    }

    const float line = h / 2 - 80;
    const float textX = w / 2 - 20;
    m_freeCount = addText("0/0", 0, line, kGreen);
    // The count is created at x 0 and then moved to the right edge of its caption, so the caption
    // has to exist first. The pairs below work the same way.
    follow(m_freeCount, addText(tr("今日免费:"), textX, line));
    m_vipCount = addText("0", 0, line, kGreen);
    if (m_vipCount) m_vipCount->setTag(kVipCountTag);
    follow(m_vipCount, addText(tr("VIP剩余免费次数:"), frame.getMinX() + 15, line));

    const float priceLine = m_helpPlace.y;
    engine::LabelTTF* cost = addText(tr("花费"), textX, priceLine);
    m_price = addText("0", 0, priceLine, kYellow);
    follow(m_price, cost);
    m_priceUnit = addText(tr("元宝"), 0, priceLine, kYellow);
    follow(m_priceUnit, m_price);
    engine::LabelTTF* invite = addText(tr("今日还可邀请仙人相助"), textX, priceLine - 27);
    m_helps = addText("0", 0, priceLine - 27, kGreen);
    follow(m_helps, invite);
    m_helpsUnit = addText(tr("次"), 0, priceLine - 27, kGreen);
    follow(m_helpsUnit, m_helps);

    for (int id = 1; id <= kCardCount; ++id) {
        BaseButton* card = BaseButton::create(kCardBack, false);
        if (!card) continue;
        // Three cards to a row: id 5 gives column 1 and row 1, the middle of the lower row, 78
        // below card 2.
        const int column = (id - 1) % 3, row = (id - 1) / 3;
        card->setID(id);
        // getCard finds a card by this tag, so other children must keep clear of 1 to 6.
        card->setTag(id);
        card->setTouchEvent(this, event_selector(CaptureLayer::setCardFlag));
        card->setPosition(w / 2 - 100 + 100 * static_cast<float>(column),
                          h / 2 + frame.size.height / 5 - 78 * static_cast<float>(row));
        addChild(card, 1);
    }

    if (BaseButton* recharge = BaseButton::create("0020_0050.png", "0020_0049.png", true)) {
        const engine::Size b = recharge->getContentSize();
        recharge->setTouchEvent(this, event_selector(CaptureLayer::rechargeLayer));
        recharge->setPosition(frame.getMinX() - 2 + b.width / 2, frame.getMinY() + 7 + b.height / 2);
        addChild(recharge, 1);
    }
    // The labels show zeros until this request is answered.
    sendCapture();
    return true;
}

// One table serves both onEnter and onExit, so what is registered is also what is removed. It is
// built on the first call and holds no instance; the layer is passed in each time.
const MessageRoutes& CaptureLayer::routes() {
    static const MessageRoutes r{{{kCountsMsg, msg_selector(CaptureLayer::reflushData)},
                                  {kDiceMsg, msg_selector(CaptureLayer::getDiceMsg)}}};
    return r;
}

void CaptureLayer::onEnter() {
    routes().enter(this);
    PartVisibleLayer::onEnter();
}

void CaptureLayer::onExit() {
    routes().leave(this);
    PartVisibleLayer::onExit();
}

engine::LabelTTF* CaptureLayer::addText(const std::string& text, float x, float y, const engine::Color3B& colour) {
    return ScreenParts::label(this, text, 11, engine::Point(x, y), colour, engine::Point(0, 0.5f), 1);
}

void CaptureLayer::follow(engine::LabelTTF* label, const engine::LabelTTF* after) {
    if (label && after) label->setPositionX(after->boundingBox().getMaxX());
}

BaseButton* CaptureLayer::makeHelpButton() {
    return ScreenParts::button(nullptr, "0008_0060.png", "0008_0061.png", engine::Point(), this,
                               event_selector(CaptureLayer::godHelpAction), 0, tr("仙人相助"), 12);
}

// The new button is made before the old one goes, so a failure keeps the old one on screen. A
// fresh button starts enabled, which is how the help is switched back on.
void CaptureLayer::replaceHelpButton() {
    BaseButton* fresh = makeHelpButton();
    if (!fresh) return;
    if (m_helpBtn) m_helpBtn->removeFromParentAndCleanup(true);
    m_helpBtn = fresh;
    fresh->setPosition(m_helpPlace);
    addChild(fresh, 1);
}

BaseButton* CaptureLayer::getCard(int id) const { return dynamic_cast<BaseButton*>(getChildByTag(id)); }

// Called before each new request and on destruction. It also drops a stopAction that is still
// waiting for its frame.
void CaptureLayer::stopTimers() {
    unschedule(schedule_selector(CaptureLayer::updatePic));
    unschedule(schedule_selector(CaptureLayer::stopAction));
}

// ---- requests and replies ------------------------------------------------------------------------

void CaptureLayer::sendCapture(engine::Ref*, unsigned int) { GameCommand::send(kCountsMsg); }

void CaptureLayer::reflushData(InputMessage* msg) {
    if (!msg) return;
    const Json::Value& m = jsonObject(msg->value, "m");
    const int vip = jsonInt(m, "vipCount");
    if (m_freeCount)
        m_freeCount->setString(std::to_string(jsonInt(m, "freeNum")) + "/" + std::to_string(jsonInt(m, "maxFreeNum")));
    if (m_vipCount) m_vipCount->setString(std::to_string(vip));
    // Free and VIP flips count as one pool for the checks: freeNum 2 and vipCount 1 allow three
    // flips, though the labels show them apart.
    m_flipsLeft = jsonInt(m, "freeNum") + vip;
    if (m_price) m_price->setString(std::to_string(jsonInt(m, "gold")));
    m_helpsLeft = jsonInt(m, "extraNum");
    if (m_helps) m_helps->setString(std::to_string(m_helpsLeft));
    // Only the first reply enables the button here. Later replies can arrive just before or during
    // a turn, and setBtnUse enables it when the turn is over.
    if (m_countReplies == 0 && m_helpsLeft >= 1) replaceHelpButton();
    // The numbers may have become wider or narrower, so the units after them are moved again.
    follow(m_priceUnit, m_price);
    follow(m_helpsUnit, m_helps);
    ++m_countReplies;
}

void CaptureLayer::getDiceMsg(InputMessage* msg) {
    if (!msg) return;
    // Kept because objectReset needs the silver only when the card is edge-on, after this handler
    // has returned.
    m_lastDice = msg;
    sendCapture();
    // A delay of 0 puts the turn on the next frame instead of inside the message handler.
    scheduleOnce(schedule_selector(CaptureLayer::stopAction), 0);
}

// ---- taps ------------------------------------------------------------------------------------------

void CaptureLayer::setCardFlag(engine::Ref* sender, unsigned int) {
    auto* card = dynamic_cast<BaseButton*>(sender);
    if (!card) return;
    // The hint does not end the tap: sendDiceMsg still lays the cards face down, and with no flips
    // left it sends nothing.
    if (m_flipsLeft == 0) {
        SocketDataAndLoad::popMessage(m_helpsLeft != 0 ? tr("免费翻牌次数已用完，使用仙人相助可继续寻宝")
                                                       : tr("免费翻牌次数以及仙人相助次数已用完"),
                                      10);
    }
    if (m_turning) return;
    m_paid = false;
    stopTimers();
    m_picked = card->getID();
    sendDiceMsg();
}

void CaptureLayer::godHelpAction(engine::Ref*, unsigned int) {
    m_paid = true;
    stopTimers();
    sendDiceMsg();
}

// A free flip with no card named; when m_picked is 0 the timer draws one at random.
void CaptureLayer::findBtnAction(engine::Ref*, unsigned int) {
    m_paid = false;
    stopTimers();
    sendDiceMsg();
}

void CaptureLayer::sendDiceMsg(engine::Ref*, unsigned int) {
    // Comes before the checks, so even a refused request clears the last result from the cards.
    setCardPicInit();
    if (m_paid) {
        if (m_helpsLeft <= 0) return;
        // The price is kept nowhere but in its label, so that text must stay a plain number. With
        // a price of 20, a player holding 19 gets the money prompt and one holding 20 goes on.
        const int price = m_price ? StrExt::stringToNum<int>(m_price->getString()) : 0;
        if (GlobalData::getUserGold() < price) {
            if (MoneyNoticeLayer* prompt = MoneyNoticeLayer::create()) MainMenuLayer::addLayer(prompt, true);
            return;
        }
        schedule(schedule_selector(CaptureLayer::updatePic), kCardSeconds);
        GameCommand::send(kDiceMsg, {"1"});
        return;
    }
    if (m_flipsLeft <= 0) return;
    schedule(schedule_selector(CaptureLayer::updatePic), kCardSeconds);
    GameCommand::send(kDiceMsg, {"0"});
    if (GlobalData::Instance()->getlevel() <= MainMenuLayer::kStoryGuideMaxLevel)
        engine::NotificationCenter::getInstance()->postNotification("ShowDuGuideMsg");
}

// Runs every 0.1 seconds until the reply comes. A tapped card wins; 0 means none was tapped, and
// each tick then draws again, so a draw of 13 gives 13 % 6 + 1 = 2.
void CaptureLayer::updatePic(float) {
    m_chosen = m_picked;
    if (m_chosen == 0) m_chosen = static_cast<int>(m_random() % kCardCount) + 1;
}

void CaptureLayer::stopAction(float) {
    stopTimers();
    if (BaseButton* card = getCard(m_chosen)) resultAction(card);
    // Forgets the tap, so that the next request without one gets a random card.
    m_picked = 0;
}

// ---- the turn ----------------------------------------------------------------------------------------

void CaptureLayer::resultAction(engine::Node* card) {
    if (!card) return;
    // godHelpAction does not look at m_turning; the disabled button is what holds it back during a
    // turn.
    if (m_helpBtn) m_helpBtn->setIsTouch(false);
    m_turning = true;
    // Two quarter turns of 0.1 seconds each, from 0 to 90 and from 90 to 180 degrees. The face is
    // swapped in between them, when the card is edge-on and the change cannot be seen.
    card->runAction(engine::Sequence::create(std::vector<engine::FiniteTimeAction*>{
        engine::OrbitCamera::create(kCardSeconds, 1, 0, 0, 90, 0, 0),
        engine::CallFuncN::create(this, callfuncN_selector(CaptureLayer::objectReset)),
        engine::OrbitCamera::create(kCardSeconds, 1, 0, 90, 90, 0, 0),
        engine::CallFunc::create(this, callfunc_selector(CaptureLayer::setBtnUse))}));
}

void CaptureLayer::objectReset(engine::Node* node) {
    auto* card = dynamic_cast<engine::Sprite*>(node);
    if (!card) return;
    showPicture(card, kCardFace);
    card->removeAllChildrenWithCleanup(true);
    // Read after the picture is swapped, so the reward is placed by the size of the face and not
    // of the back.
    const engine::Size s = card->getContentSize();
    if (engine::Sprite* silver = ScreenParts::fileSprite(card, "XB/5000001.jpg", engine::Point(s.width / 2, s.height / 2 + 10)))
        faceTheTurnedCard(silver);
    const int copper = m_lastDice ? jsonInt(m_lastDice->value, {"m", "copper"}) : 0;
    char text[64];
    // The translated text is the format string, so every translation must keep exactly one %d.
    // Copper 500 gives "银币500"; without a held reply the card shows 0.
    std::snprintf(text, sizeof text, tr("银币%d").c_str(), copper);
    if (engine::LabelTTF* won = ScreenParts::label(card, text, 9, engine::Point(s.width / 2, 12), engine::colors::white,
                                                   engine::Point(0.5f, 0)))
        faceTheTurnedCard(won);
    // Shown: the reply need not live on.
    m_lastDice = nullptr;
}

// Ends the turn: the help button returns only if a help is left, while card taps are accepted
// again in either case.
void CaptureLayer::setBtnUse() {
    if (m_helpsLeft > 0) replaceHelpButton();
    m_turning = false;
}

void CaptureLayer::setCardPicInit() {
    for (int id = 1; id <= kCardCount; ++id) {
        BaseButton* card = getCard(id);
        if (!card) continue;
        showPicture(card, kCardBack);
        card->removeAllChildrenWithCleanup(true);
    }
}

void CaptureLayer::rechargeLayer(engine::Ref*, unsigned int) {
    if (RechargeLayer* page = RechargeLayer::create()) MainMenuLayer::addLayer(page, true);
}
