/*
 * Plays a battle from the server's reply as a queue of timed operations. The reply is parsed, the
 * cards are filled and placed, and then play() takes one operation at a time, starts its animation
 * and books its own next call, until the queue is empty and the result is shown or the layer
 * closes. What an operation does to the cards is applied by onHurtEffect(), usually at the end of
 * its animation and so independently of the queue. Skipping and replaying both restage the layer
 * and feed the kept reply through the same path again. The cards are created once and outlive a
 * restage; everything else on the layer is rebuilt.
 */
#include "fight/GameFight.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>

#include "GameLayerManager.h"
#include "MainMenuLayer.h"
#include "base/AnimatePacker.h"
#include "base/GlobalData.h"
#include "base/ServerImage.h"
#include "base/SharedTags.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/base/Values.h"
#include "engine/director/Director.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/render/Texture2D.h"
#include "engine/scheduler/Scheduler.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/TextureCache.h"
#include "fight/FightRole.h"
#include "fight/GameFightInfo.h"
#include "fight/GameFightResult.h"
#include "fight/GiftLayer.h"
#include "socket/InputMessage.h"
#include "store/FirstRechargeNoticeLayer.h"
#include "ui/BaseButton.h"

using engine::FiniteTimeAction;
using engine::Point;
using engine::Sprite;

namespace {

const char* const kGesturePack = "fight/ptgj/ptgj.xml";
const char* const kSparkPack = "fight/ptgj/ptbj.xml";
const char* const kTacticPack = "fight/zhanfa/zf_SK_zfgj.xml";
constexpr int kOverlayZ = 100;

// Card places on both sides: x, and the distance from the middle of the screen.
constexpr float kCardX[FightReport::kPlacesPerSide] = {82, 162, 242, 82, 162, 242, 82, 162, 242};
constexpr float kCardYOffset[FightReport::kPlacesPerSide] = {43, 43, 43, 123, 123, 123, 203, 203, 203};

// An attack whose gesture is the plain one ("FI_BJ" adds its word).
bool isPlainAttack(const std::string& skill) { return skill == "SK_PT" || skill == "FI_BJ"; }

std::string namedSkillPack(const std::string& skill) { return ServerImage::path("fight/ptgj/%s.xml", skill); }

std::string stratagemPack(const std::string& skill) { return ServerImage::path("fight/jice/jc_%s.xml", skill); }

// One operation with its cards, carried by value to the end of its animation.
class FightStep : public engine::Ref {
public:
    // The copy matters: play() overwrites m_current with the next operation, possibly while the
    // animation of this one still has its states to apply.
    static FightStep* create(const FightOperation& op) {
        auto* step = new FightStep();
        step->op = op;
        step->autorelease();
        return step;
    }
    FightOperation op;
};

void post(const char* name, engine::Ref* object = nullptr) {
    engine::NotificationCenter::getInstance()->postNotification(name, object);
}

// start() tags the lower side's cards 11 to 19 and the upper side's 21 to 29, so 20 divides them.
bool isSideA(int place) { return place < 20; }

engine::Size winSize() { return engine::Director::getInstance()->getWinSize(); }

engine::Node* runningSceneChild(int tag) {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    return scene ? scene->getChildByTag(tag) : nullptr;
}

engine::Node* guideOverlay() {
    engine::Node* main = GameLayer::getMainLayer();
    return main ? main->getChildByTag(SharedTags::kGuideOverlay) : nullptr;
}

void setVisibleIfAny(engine::Node* node, bool visible) {
    if (node) node->setVisible(visible);
}

// Degrees clockwise that turn the projectile from the actor to the target.
float projectileRotation(int actorPlace, const Point& from, const Point& to) {
    const float dx = to.x - from.x;
    const float dy = to.y - from.y;
    const float d = std::hypot(dx, dy);
    // Actor and target on the same point give no direction, and the divisions below need a
    // distance above zero.
    if (!(d > 0)) return 0;
    constexpr float kDegrees = 180.0f / 3.14159265358979f;
    // Unturned, the picture is taken to point up for side A. A target 80 to the right and 80 up
    // gives a = 45 and a turn of 45; one 80 to the left and 80 up gives -45; straight up gives 0.
    if (isSideA(actorPlace)) {
        const float a = std::asin(std::clamp(dy / d, -1.0f, 1.0f)) * kDegrees;
        return dx > 0 ? 90 - a : a - 90;
    }
    // Side B shoots downwards, so 0 means straight down. A target 80 to the right and 80 down
    // gives -45, a turn against the clock.
    return -std::asin(std::clamp(dx / d, -1.0f, 1.0f)) * kDegrees;
}

} // namespace

GameFight* GameFight::create() {
    auto* fight = new GameFight();
    if (!fight->init()) {
        delete fight;
        return nullptr;
    }
    fight->autorelease();
    return fight;
}

bool GameFight::init() {
    if (!GameLayer::init()) return false;
    setTouchEnabled(true);
    // Keeps the two lowest random bits, a number from 0 to 3 (13 gives 1). It is drawn here and
    // not in onEnter(), so a restage for a skip or a replay shows the same background.
    m_backgroundIndex = static_cast<int>(std::random_device{}() & 3u);
    // All cards exist from here on, filled or not, so the rest of the code can use m_cards without
    // null checks. One card that fails makes the whole layer fail.
    for (engine::RefPtr<FightRole>& card : m_cards) {
        card = FightRole::create();
        if (!card) return false;
        card->setVisible(false);
    }
    return true;
}

GameFight::~GameFight() = default;

// ---- the scene ---------------------------------------------------------------------------

void GameFight::onEnter() {
    GameLayer::onEnter();
    GameLayerManager::playFightMusic();
    char background[40];
    std::snprintf(background, sizeof background, "fight/beijing%d.jpg", m_backgroundIndex);
    if (Sprite* bg = Sprite::create(background)) {
        const engine::Size win = winSize();
        bg->setPosition(win.width / 2, win.height / 2);
        addChild(bg, kBackgroundZ);
    }
    // The chat button and the guide overlay belong to other nodes and stay hidden for the whole
    // battle; leaveCleanup() shows them again.
    setVisibleIfAny(runningSceneChild(SharedTags::kChatButton), false);
    setVisibleIfAny(guideOverlay(), false);
    GlobalData::Instance()->setIsFightLayer(true);
}

void GameFight::onExit() {
    GameLayer::onExit();
    GameLayerManager::playBackgroundMusic();
    leaveCleanup();
}

// Undoes onEnter() and drops all that was built for this stay. The new m_stay number makes picture
// loads still under way stale. Child pointers are cleared together with the children, and the
// sprites go before the packs they were made from are freed. The cards leave the layer but stay
// held in m_cards.
void GameFight::leaveCleanup() {
    ++m_stay;
    m_preloaded.clear();
    removeAllChildrenWithCleanup(true);
    m_skip = nullptr;
    m_info = nullptr;
    m_result = nullptr;
    m_packs.freeAll();
    for (const engine::RefPtr<FightRole>& card : m_cards) card->clearChildren();
    setVisibleIfAny(runningSceneChild(SharedTags::kChatButton), true);
    setVisibleIfAny(guideOverlay(), true);
    GlobalData::Instance()->setIsFightLayer(false);
    // Whatever ends the battle (a logout too), the game's clock runs normally again.
    setTimeScale(1.0f);
}

// Runs leaving and entering by hand to get an empty stage with the layer still in its parent. The
// kept reply, the queue and the flags are untouched, so the callers reset those they need reset.
void GameFight::restage() {
    if (isRunning()) {
        onExit();
        onEnter();
    } else {
        leaveCleanup();
    }
}

void GameFight::registerWithTouchDispatcher() {
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority, true);
}

bool GameFight::onTouchBegan(engine::Touch* touch) {
    // Every path returns true, so the layer claims each touch that reaches it. Once the result is
    // shown, cards no longer open the info panel.
    if (m_resultShown || !touch) return true;
    const Point p = convertTouchToNodeSpace(touch);
    for (FightRole* card : m_cards) {
        // A card that is hidden or not on the layer keeps an old position, which must not catch
        // touches.
        if (!card->isVisible() || card->getParent() != this) continue;
        const Point c = card->getPosition();
        const engine::Rect box(c.x - kCardTouchHalf, c.y - kCardTouchHalf, 2 * kCardTouchHalf, 2 * kCardTouchHalf);
        if (!box.containsPoint(p)) continue;
        if (m_info) {
            m_info->setVisible(true);
            m_info->setGeneralInfo(card);
            m_info->setPosition(p);
        }
        engine::log("%s", card->getName().c_str());
        return true;
    }
    // A touch beside all cards closes the info panel.
    if (m_info && m_info->isVisible()) m_info->setVisible(false);
    return true;
}

// ---- loading ---------------------------------------------------------------------------------

void GameFight::onFightInitMsg(InputMessage* message, bool first) {
    if (!message) return;
    m_first = first;
    // A replay passes the kept reply: it stays held once.
    m_reply = message;
    FightReport report = FightReport::parse(message->value, message->getMsgId());
    fillCards(report);
    // Operations are appended to whatever is still queued. A caller that wants the battle from its
    // beginning has to empty the queue first, as replayEvent() does.
    for (FightOperation& op : report.operations) m_operations.push_back(std::move(op));
    m_resultData = report.result;
    m_attackerName = report.attackerName;
    m_attackerLevel = report.attackerLevel;
    m_defenderName = report.defenderName;
    m_defenderLevel = report.defenderLevel;
    m_isCharge = report.isCharge;

    if (m_result) removeChild(m_result, true);
    // The result panel is built now but stays hidden and without touches until showResult(). A
    // panel from an earlier reply has been removed just before, so there is one at most.
    m_result = GameFightResult::create(m_resultData, this, event_selector(GameFight::replayEvent),
                                       event_selector(GameFight::close));
    if (m_result) {
        m_result->setVisible(false);
        m_result->setTouchEnabled(false);
        addChild(m_result, kResultZ, kResultTag);
    }
    if (m_info) removeChild(m_info, true);
    m_info = GameFightInfo::create();
    if (m_info) {
        m_info->setVisible(false);
        addChild(m_info, kInfoZ);
    }
    m_cardsPlaced = true;
    // Not in the reply's own frame, which is busy enough.
    scheduleOnce(schedule_selector(GameFight::preloadPacks), 0);
    start();
}

// Collects the packs the queued operations will need, following the same choices as play() and
// showStateEffect(), and loads their pictures in the background so that the first use need not
// wait. A new kind of effect should be added here too. After a skip the queue is already empty
// when this runs, and nothing is loaded.
void GameFight::preloadPacks(float) {
    std::vector<std::string> packs;
    auto add = [&packs](const std::string& pack) {
        // Keeps each pack once and drops empty paths, which the path helpers may return for a
        // skill.
        if (!pack.empty() && std::find(packs.begin(), packs.end(), pack) == packs.end()) packs.push_back(pack);
    };
    for (const FightOperation& op : m_operations) {
        if (op.type == "FI_GJ") {
            add(isPlainAttack(op.skill) ? kGesturePack : namedSkillPack(op.skill));
            add(kSparkPack);
        } else if (op.type == "FI_ZF") {
            add(kTacticPack);
            add(kSparkPack);
        } else if (op.type == "FI_JC") {
            // A stratagem starts with the plain gesture on the actor and then shows its own effect
            // on the cards it touches, so it needs both packs.
            add(kGesturePack);
            add(stratagemPack(op.skill));
        } else if (op.type == "FI_ZT") {
            add(FightRole::buffPack(op.skill));
        }
        for (const FightState& state : op.states) {
            add(FightRole::buffPack(state.state));
            if (state.state == "FI_SQ") add(FightRole::kFullRagePack);
        }
    }
    engine::TextureCache* textures = engine::TextureCache::getInstance();
    for (const std::string& pack : packs) {
        for (const std::string& picture : AnimatePacker::getInstance()->packPictures(pack)) {
            // The callback holds a reference, so the layer is still there when a late picture
            // arrives. The stay number tells whether it is still wanted: a load begun in stay 2
            // that ends in stay 3 is not kept. Kept textures are held until leaveCleanup().
            textures->addImageAsync(picture, [fight = engine::RefPtr<GameFight>(this), stay = m_stay](engine::Texture2D* t) {
                if (t && fight->m_stay == stay) fight->m_preloaded.emplace_back(t);
            });
        }
    }
}

// Copies the report's places into the cards by index, the first kPlacesPerSide being side A. An
// empty place is emptied and hidden, and its filled flag makes playingCard() return null for it.
void GameFight::fillCards(const FightReport& report) {
    for (int i = 0; i < FightReport::kPlaces; ++i) {
        const FightPlace& place = report.places[static_cast<std::size_t>(i)];
        FightRole* card = m_cards[i].get();
        card->setFilled(place.filled);
        if (!place.filled) {
            card->clearChildren();
            card->setVisible(false);
            continue;
        }
        card->setVisible(true);
        card->setIsAtt(i < FightReport::kPlacesPerSide ? 0 : 1);
        card->setName(place.name);
        card->setImage(place.image);
        card->setLevel(place.level);
        card->setId(place.id);
        card->setHpMax(place.hpMax);
        card->setHp(static_cast<float>(place.hp));
        card->setQuality(place.quality);
        card->init(this);
    }
}

void GameFight::start() {
    const engine::Size win = winSize();
    // The skip button appears when the reply carries a result to skip to. The tag check prevents a
    // second button if start() runs again without a restage.
    if (!getChildByTag(kSkipTag) && m_resultData.isResult == 1) {
        if (BaseButton* skip = BaseButton::create("0010_0017.png", "0010_0016.png", true)) {
            skip->setTouchPriority(kTouchPriority);
            skip->setBtnName("", "Thonburi", 12);
            skip->setPosition(win.width / 2 + 135, win.height / 2 - 200);
            skip->setTouchEvent(this, event_selector(GameFight::fastShowResult));
            addChild(skip, kSkipZ, kSkipTag);
            m_skip = skip;
        }
    }
    if (m_cardsPlaced) {
        for (int k = 0; k < FightReport::kPlacesPerSide; ++k) {
            for (int side = 0; side < 2; ++side) {
                FightRole* card = m_cards[side * FightReport::kPlacesPerSide + k].get();
                // Side A stands below the middle of the screen and side B mirrors it above. On a
                // screen 480 high, k = 4 gives x 162 for both sides, y 117 and tag 15 for side A,
                // y 363 and tag 25 for side B.
                const float dy = side == 0 ? -kCardYOffset[k] : kCardYOffset[k];
                card->setPosition(kCardX[k], win.height / 2 + dy);
                card->setTag(10 * (side + 1) + k + 1);
                // A reply that arrives without a restage finds the cards already on the layer, and
                // a node must not be added to a parent twice.
                if (card->getParent() != this) addChild(card, kCardZ);
            }
        }
    }
    // This changes the clock of the whole game, not just of this layer, so each way out of the
    // battle has to set it back to 1.
    setTimeScale(kTimeScale);
    if (!m_resultShown) scheduleCall(kFirstDelay, callfunc_selector(GameFight::play));
}

// ---- playing ------------------------------------------------------------------------------

FightRole* GameFight::cardAt(int place) const {
    // placeIndex() gives a negative index for a number that is no place, so bad places in a report
    // end as null here.
    const int index = FightReport::placeIndex(place);
    return index < 0 ? nullptr : m_cards[index].get();
}

FightRole* GameFight::playingCard(int place) const {
    FightRole* card = cardAt(place);
    return card && card->isFilled() ? card : nullptr;
}

void GameFight::setTimeScale(float scale) { engine::Director::getInstance()->getScheduler()->setTimeScale(scale); }

// The delay is an action of this layer, so stopAllActions() cancels the pending call. Skip and
// replay depend on that to avoid two chains of play() running side by side.
void GameFight::scheduleCall(float delay, engine::SEL_CallFunc call) {
    runAction(engine::Sequence::createWithTwoActions(engine::DelayTime::create(delay), engine::CallFunc::create(this, call)));
}

void GameFight::pulse(FightRole* card) {
    card->runAction(engine::Sequence::createWithTwoActions(engine::ScaleTo::create(0.2f, 1.5f),
                                                           engine::ScaleTo::create(0.2f, 1)));
}

// Performs one operation and books the next call. The pause is fixed and not tied to the end of
// the animation, and an operation that is skipped still uses up its pause.
void GameFight::play() {
    if (m_operations.empty()) {
        endOfList();
        return;
    }
    // Copied before the pop, which destroys the queue's element; op below refers to this copy.
    m_current = m_operations.front();
    m_operations.pop_front();
    const FightOperation& op = m_current;
    FightRole* actor = playingCard(op.actor);
    FightRole* target = playingCard(op.target);
    const bool attack = op.type == "FI_GJ";
    const bool named = attack && !isPlainAttack(op.skill);
    FightStep* step = FightStep::create(op);

    // The order of the checks matters: an unknown type is logged as such before any card is asked
    // for, and the branches after the second check can rely on an actor. A target is required for
    // "FI_ZF" alone, because its projectile flies to it.
    if (op.type != "FI_ZT" && !attack && op.type != "FI_ZF" && op.type != "FI_JC") {
        engine::log("发动未知攻击类型:%s", op.type.c_str());
    } else if (!actor || (op.type == "FI_ZF" && !target)) {
        // Names the place that is empty: the target's when the actor exists, otherwise the
        // actor's.
        engine::log("跳过%s:位置%d没有武将", op.type.c_str(), actor ? op.target : op.actor);
    } else if (op.type == "FI_ZT") {
        actor->doState(op.skill, op.value);
    } else if (attack) {
        GameLayerManager::playSoundEffects("Music/M_GJ.ogg");
        if (named) {
            playNamedSkill(step, op, actor);
        } else {
            if (op.skill == "FI_BJ") actor->doState("FI_BJ", op.value);
            attackGesture(step, actor);
        }
    } else if (op.type == "FI_ZF") {
        playTactic(step, op, actor, target);
    } else {
        GameLayerManager::playSoundEffects("Music/M_JC.ogg");
        attackGesture(step, actor);
    }
    scheduleCall(named ? kNamedSkillPause : kPause, callfunc_selector(GameFight::play));
}

// Plays the animation, fades the sprite, then applies the step's states and removes the sprite.
// Without a step it is decoration and changes no card.
void GameFight::runEffect(Sprite* sprite, engine::Animate* animate, engine::Ref* step) {
    std::vector<FiniteTimeAction*> actions{animate, engine::FadeOut::create(0.1f)};
    if (step) actions.push_back(engine::CallFuncO::create(this, callfuncO_selector(GameFight::onHurtEffect), step));
    actions.push_back(engine::RemoveSelf::create());
    sprite->runAction(engine::Sequence::create(actions));
}

void GameFight::attackGesture(engine::Ref* step, FightRole* actor) {
    m_packs.use(kGesturePack);
    AnimatePacker* packer = AnimatePacker::getInstance();
    Sprite* sprite = packer->getAnimateSprite("ptgj");
    engine::Animate* animate = sprite ? packer->getAnimate("ptgj") : nullptr;
    pulse(actor);
    // Missing artwork must not change the battle: the states are applied at once, without the
    // animation. The other two attack methods do the same.
    if (!animate) {
        engine::log("技能资源找不到:%s", "ptgj");
        onHurtEffect(step);
        return;
    }
    sprite->setScale(2);
    sprite->setPosition(0, 0);
    // As a child of the card, the gesture grows and shrinks with its pulse.
    actor->addChild(sprite, FightRole::kGestureZ);
    runEffect(sprite, animate, step);
}

void GameFight::playNamedSkill(engine::Ref* step, const FightOperation& op, FightRole* actor) {
    const bool centred = op.centred != 0;
    const std::string pack = namedSkillPack(op.skill);
    // A centred skill has one animation for both sides, the others one for each direction: "SK_A"
    // from place 13 plays "SK_A_ON", from place 23 "SK_A_DOWN".
    const std::string name = centred ? op.skill : op.skill + (op.actor <= 20 ? "_ON" : "_DOWN");
    Sprite* sprite = nullptr;
    engine::Animate* animate = nullptr;
    if (!pack.empty()) {
        m_packs.use(pack);
        AnimatePacker* packer = AnimatePacker::getInstance();
        sprite = packer->getAnimateSprite(name);
        animate = sprite ? packer->getAnimate(name) : nullptr;
    }
    pulse(actor);
    if (!animate) {
        engine::log("技能资源找不到:%s", op.skill.c_str());
        onHurtEffect(step);
        return;
    }
    const engine::Size win = winSize();
    const bool sideA = isSideA(op.actor);
    if (centred) {
        // A centred skill of side A appears 160 above the middle, among the opponent's cards, and
        // one of side B 70 below it. The others start 40 from the middle, on the actor's own half.
        sprite->setPosition(win.width / 2, win.height / 2 + (sideA ? 160.0f : -70.0f));
        engine::log("中");
    } else {
        sprite->setPosition(win.width / 2, win.height / 2 + (sideA ? -40.0f : 40.0f));
        engine::log("动");
    }
    sprite->setScale(2);
    addChild(sprite, kEffectZ);
    runEffect(sprite, animate, step);
}

// Sends a projectile from the actor's card to the target's. Both must exist, which play() has
// checked.
void GameFight::playTactic(engine::Ref* step, const FightOperation& op, FightRole* actor, FightRole* target) {
    GameLayerManager::playSoundEffects("Music/M_ZF.ogg");
    if (op.skill == "FI_BJ") actor->doState("FI_BJ", op.value);
    actor->doState("FI_SQJS", actor->getRage());
    m_packs.use(kTacticPack);
    AnimatePacker* packer = AnimatePacker::getInstance();
    Sprite* sprite = packer->getAnimateSprite("zf_SK_zfqs");
    engine::Animate* rise = sprite ? packer->getAnimate("zf_SK_zfqs") : nullptr;
    // The flying part depends on the actor's side and may be missing; then the rising part alone
    // accompanies the flight.
    engine::Animate* fly = rise ? packer->getAnimate(op.actor <= 20 ? "zf_SK_zfon" : "zf_SK_zfdown") : nullptr;
    pulse(actor);
    if (!rise) {
        engine::log("技能资源找不到:%s", "zf_SK_zfqs");
        onHurtEffect(step);
        return;
    }
    const Point from = actor->getPosition();
    const Point to = target->getPosition();
    sprite->setScale(2);
    sprite->setPosition(from);
    sprite->setRotation(projectileRotation(op.actor, from, to));
    addChild(sprite, kEffectZ);
    FiniteTimeAction* animation = fly ? static_cast<FiniteTimeAction*>(engine::Sequence::createWithTwoActions(rise, fly))
                                      : static_cast<FiniteTimeAction*>(rise);
    // Runs beside the animation and decides when the hit lands: 0.3 s of waiting, 0.3 s of flight
    // and 0.1 s of fading put the states at 0.7 s on the scaled clock. The sprite is removed right
    // after, even if its animation is longer.
    FiniteTimeAction* flight = engine::Sequence::create(std::vector<FiniteTimeAction*>{
        engine::DelayTime::create(0.3f), engine::MoveTo::create(0.3f, to), engine::FadeOut::create(0.1f),
        engine::CallFuncO::create(this, callfuncO_selector(GameFight::onHurtEffect), step), engine::RemoveSelf::create()});
    sprite->runAction(engine::Spawn::createWithTwoActions(animation, flight));
}

void GameFight::onHurtEffect(engine::Ref* stepObject) {
    auto* step = dynamic_cast<FightStep*>(stepObject);
    if (!step) return;
    // The states may end the battle's last card; the playback finishes this call first.
    retain();
    // The step is normally held by the action that made this call, and that action may be stopped
    // while the states are applied.
    step->retain();
    for (const FightState& state : step->op.states) {
        FightRole* card = playingCard(state.place);
        // A state for an empty place is logged and skipped; the remaining states still apply.
        if (!card) {
            engine::log("忽略%s:位置%d没有武将", state.state.c_str(), state.place);
            continue;
        }
        showStateEffect(step->op, state, card);
        card->doState(state.state, state.value);
    }
    step->release();
    release();
}

void GameFight::showStateEffect(const FightOperation& op, const FightState& state, FightRole* card) {
    AnimatePacker* packer = AnimatePacker::getInstance();
    // Attacks and tactics put a spark on each card they affect except the actor's own, since a
    // state on the actor is a side effect and not a hit.
    if ((op.type == "FI_GJ" || op.type == "FI_ZF") && state.place != op.actor) {
        m_packs.use(kSparkPack);
        Sprite* spark = packer->getAnimateSprite("ptbj");
        engine::Animate* animate = spark ? packer->getAnimate("ptbj") : nullptr;
        if (!animate) return;
        spark->setScale(2);
        spark->setPosition(card->getPosition());
        addChild(spark, kEffectZ);
        // No step is passed, because the states are being applied already and would otherwise be
        // applied once more for each spark.
        runEffect(spark, animate, nullptr);
    } else if (op.type == "FI_JC") {
        // This stratagem shows its effect for "FI_SQ" states alone; its other states still reach
        // the cards through onHurtEffect().
        if (op.skill == "SK_GW" && state.state != "FI_SQ") return;
        const std::string pack = stratagemPack(op.skill);
        if (!pack.empty()) m_packs.use(pack);
        const std::string name = "jc_" + op.skill;
        Sprite* effect = pack.empty() ? nullptr : packer->getAnimateSprite(name);
        engine::Animate* animate = effect ? packer->getAnimate(name) : nullptr;
        if (!animate) {
            engine::log("计策资源找不到:%s", op.skill.c_str());
            return;
        }
        effect->setScale(2);
        effect->setPosition(card->getPosition());
        addChild(effect, kEffectZ);
        runEffect(effect, animate, nullptr);
    }
}

// ---- the end ---------------------------------------------------------------------------------

void GameFight::endOfList() {
    engine::log("战斗结束");
    // The flag chooses between two endings: the result panel, at once after a skip and otherwise
    // after a delay, or a message to the team layer followed by closing without a result.
    if (GlobalData::Instance()->getTeamShowFaultResult()) {
        if (m_info) m_info->setVisible(false);
        if (m_skipped) {
            showResult();
        } else {
            scheduleCall(kResultDelay, callfunc_selector(GameFight::showResult));
        }
        m_skipped = false;
        return;
    }
    post("TeamMainLayerHideOrShowMsg", engine::String::create("1"));
    close(nullptr, 0);
    setTimeScale(1.0f);
}

void GameFight::showResult() {
    if (GlobalData::Instance()->getguideStep() > 0) post("ShowGuid");
    GameLayerManager::playSoundEffects("Music/win.ogg");
    // A second call finds the panel visible and neither restarts the counters nor adds another
    // overlay.
    if (m_result && !m_result->isVisible()) {
        m_result->setVisible(true);
        if (m_skip) m_skip->setIsTouch(false);
        m_result->startCounters();
        if (m_isCharge == 1) {
            if (FirstRechargeNoticeLayer* overlay = FirstRechargeNoticeLayer::create()) {
                // The overlay lies over the result, and its touch event closes the whole battle,
                // not just the overlay.
                overlay->setTouchEvent(this, event_selector(GameFight::close));
                m_result->addChild(overlay, kOverlayZ);
            }
        }
        m_resultShown = true;
    }
    setTimeScale(1.0f);
}

void GameFight::fastShowResult(engine::Ref*, unsigned int) {
    if (!m_reply) return;
    GlobalData::Instance()->setIsbowGuide(true);
    restage();
    m_cardsPlaced = false;
    m_skipped = true;
    // Rebuilds the stage from the kept reply, which also queues all operations and books play().
    // Both are undone right after, so the direct call of play() finds an empty queue and goes
    // straight to the ending. Clearing before this call would leave the new queue to be played.
    onFightInitMsg(m_reply, false);
    m_operations.clear();
    stopAllActions();
    play();
}

void GameFight::replayEvent(engine::Ref*, unsigned int) {
    if (!m_reply) return;
    restage();
    m_cardsPlaced = false;
    // start() books play() only while no result is shown, so this has to be reset before the reply
    // is fed in.
    m_resultShown = false;
    // Here the clearing comes first, the reverse of fastShowResult(): the new queue and the newly
    // booked play() must survive.
    m_operations.clear();
    stopAllActions();
    onFightInitMsg(m_reply, false);
    if (m_skip) m_skip->setIsTouch(true);
    GlobalData::Instance()->setIsbowGuide(true);
}

void GameFight::close(engine::Ref*, unsigned int) {
    // Several callers can ask for closing, among them the result panel, its overlay and the end of
    // the queue. The first one wins, so the messages below are posted once.
    if (m_closed) return;
    m_closed = true;
    // Taking the playback off the hub may drop its last reference; what
    // follows still reads the kept reply.
    retain();
    MainMenuLayer* hub = MainMenuLayer::existing();
    // A layer on the hub is taken off through the hub's own removal; under another parent it
    // removes itself.
    if (hub && getParent() == hub) {
        MainMenuLayer::removeLayer(this);
    } else if (getParent()) {
        removeFromParentAndCleanup(true);
    }
    GlobalData* data = GlobalData::Instance();
    data->setIsbowGuide(true);
    if (data->getguideStep() > 0 && data->getIsCopyGuide() == 0) post("GuideMsg");
    if (data->getIsCopyGuide() == 0) {
        post("ShowDuGuideMsg");
    } else if (data->getIsCopyGuide() == 1) {
        post("ShowGuid");
    }
    // The upgrade gift is offered when the battle raised the level and no guide is in progress. It
    // is put on the hub, so without a hub it is left out.
    if (data->getpassStep() != 1 && m_resultData.isUpgrade > 0 && data->getguideStep() == 0 &&
        data->getIsTJSBGuide() == 0 && hub) {
        if (GiftLayer* gift = GiftLayer::create(m_reply)) MainMenuLayer::addLayer(gift, false);
    }
    post("ShowTJGuide");
    release();
}

// Moves the card to the given point of its parent in 0.45 s and leaves it there; a shake takes
// further calls, the last of them with the original position.
void GameFight::shake1(FightRole* card, const Point& point) {
    if (card) card->runAction(engine::MoveTo::create(0.45f, point));
}
