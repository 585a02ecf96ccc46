/*
 * Plays report words on a card: doState maps a word to an hp change, a rage change, a short word
 * picture or a lasting loop, and then refreshes the info panel. init has to run first, because it
 * stores the owner, whose pack list the loops need, and builds the back that gestures and fades
 * run on. Damage sets hp at once, while the death check waits for the end of the hit gesture.
 * m_loops records which packs the card is using, so that adding and removing a loop stay paired
 * with one use and one release of its pack.
 */
#include "fight/FightRole.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "GameLayerManager.h"
#include "base/AnimatePacker.h"
#include "base/GlobalData.h"
#include "base/ServerImage.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/labels/LabelAtlas.h"
#include "engine/platform/MessageBox.h"
#include "engine/sprites/Sprite.h"
#include "fight/GameFight.h"
#include "fight/GameFightInfo.h"

using engine::FiniteTimeAction;
using engine::Sprite;

namespace {

const char* const kAssertFile = "jni/../../../Classes/fight/FightRole";
const char* const kBuffPackFormat = "fight/zhuangtai/jc_%s.xml";

// The buff words, compared whole; each has the pack "fight/zhuangtai/jc_<word>.xml"
// with the animation "jc_<word>".
const char* const kBuffWords[] = {
    "ST_TB", "ST_HL", "ST_JS", "ST_AYJS141011", "ST_DJ", "ST_CR", "ST_GDD", "ST_KB2",
    "ST_JG14103", "ST_JS2", "ST_KANGFEN", "ST_POFANG2", "ST_SHANBI", "ST_SH", "ST_SYJS14102", "ST_HL2",
};

bool isBuffWord(const std::string& word) {
    return std::any_of(std::begin(kBuffWords), std::end(kBuffWords), [&](const char* w) { return word == w; });
}

FiniteTimeAction* seq(std::initializer_list<FiniteTimeAction*> actions) {
    return engine::Sequence::create(std::vector<FiniteTimeAction*>(actions));
}

// Rage and hp arithmetic on server numbers stays inside int.
int saturatedAdd(int a, long long b) {
    const long long sum = static_cast<long long>(a) + b;
    return static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX));
}

} // namespace

std::string FightRole::buffPack(const std::string& word) {
    // Only words from the table reach the format; an unknown state yields an empty path, and
    // doState then plays nothing for it.
    if (!isBuffWord(word)) return std::string();
    char pack[96];
    std::snprintf(pack, sizeof pack, kBuffPackFormat, word.c_str());
    return pack;
}

FightRole* FightRole::create() {
    auto* role = new FightRole();
    // The qualified call is needed because FightRole::init(GameFight*) hides the base init, which
    // takes no argument.
    if (!role->engine::Node::init()) {
        delete role;
        return nullptr;
    }
    role->autorelease();
    return role;
}

Sprite* FightRole::getPortrait() const {
    return m_back ? dynamic_cast<Sprite*>(m_back->getChildByTag(kPortraitTag)) : nullptr;
}

engine::Node* FightRole::getHpBar() const {
    engine::Node* frame = getChildByTag(kHpFrameTag);
    return frame ? frame->getChildByTag(kHpBarTag) : nullptr;
}

void FightRole::clearChildren() {
    removeAllChildrenWithCleanup(true);
    // The back and the loops are children, so these pointers would dangle once the children are
    // gone.
    m_back = nullptr;
    m_loops.clear();
}

void FightRole::init(GameFight* owner) {
    m_owner = owner;
    // Rage goes to 0 together with the children, since the full-rage loop is one of them and must
    // agree with the number.
    m_rage = 0;
    clearChildren();
    stopAllActions();
    // A replay may have stopped the card half way through a gesture.
    setScale(1);
    setRotation(0);
    buildChildren();
}

void FightRole::buildChildren() {
    const bool bossSide = !GlobalData::Instance()->getTeamShowFaultResult() && m_isAtt == 1;
    char path[64];
    std::snprintf(path, sizeof path, "fight/F_Back%u.png", static_cast<unsigned>(m_quality));
    m_back = Sprite::create(bossSide ? "fight/BOSSbjt.png" : path);
    // Without its picture the card still shakes, fades and carries its portrait.
    if (!m_back) m_back = Sprite::create();
    addChild(m_back, 0, kBackTag);
    const engine::Size backSize = m_back->getContentSize();

    float portraitWidth = 0;
    if (Sprite* portrait = ServerImage::sprite("WJ/ZD/zs_%s.jpg", m_image)) {
        portrait->setPosition(backSize.width / 2, backSize.height / 2);
        // The portrait lies under the back in z order. Its tag 1 equals the hp bar's tag, but they
        // do not clash because the two have different parents.
        m_back->addChild(portrait, -1, kPortraitTag);
        portraitWidth = portrait->getContentSize().width;
    }

    const bool sideB = m_isAtt == 1;
    Sprite* frame = Sprite::create(sideB ? "fight/3.png" : "fight/4.png");
    if (!frame) return;
    addChild(frame, 0, kHpFrameTag);
    Sprite* bar = Sprite::create(sideB ? "fight/2.png" : "fight/1.png");
    if (bar) {
        // Anchored at its lower left corner, the bar shrinks towards the left when its x scale
        // follows the hp ratio.
        bar->setAnchorPoint(engine::Point(0, 0));
        bar->setPosition(0, sideB ? -0.5f : -1.0f);
        frame->addChild(bar, 1, kHpBarTag);
    }
    // With this flag set the bar starts at full length whatever the hp, and takes the real ratio
    // only at the first hp change.
    if (GlobalData::Instance()->getTeamShowFaultResult()) {
        frame->setPosition(0, -29);
        if (sideB) frame->setScaleX(0.7f);
        return;
    }
    // A team-dungeon battle: the bar shows the hp the fight starts with.
    if (bar) bar->setScaleX(hpRatio());
    if (!sideB) {
        frame->setPosition(0, -28);
        return;
    }
    frame->setPosition(0, -(backSize.height * 0.475f) + 0.5f);
    const float frameWidth = frame->getContentSize().width;
    // The frame becomes 62% as wide as the portrait: a portrait of 100 and a frame of 50 give 100
    // / 50 * 0.62 = 1.24.
    frame->setScaleX(frameWidth > 0 ? portraitWidth / frameWidth * 0.62f : 0.62f);
    frame->setScaleY(1.2f);
}

float FightRole::hpRatio() const {
    // A maximum of 0 gives an empty bar instead of a division by zero; otherwise 150 of 200 gives
    // 0.75.
    if (m_hpMax <= 0) return 0;
    return std::clamp(m_hp / static_cast<float>(m_hpMax), 0.0f, 1.0f);
}

// ---- states ---------------------------------------------------------------------------

void FightRole::doState(const std::string& state, int value) {
    engine::log("受攻击%s", state.c_str());
    // The card may be taken off by what the state starts; it ends this call first.
    retain();
    if (state == "FI_SH") {
        GameLayerManager::playSoundEffects("Music/M_BJ.ogg");
        changeHp(value, false);
    } else if (state == "FI_TJSB") {
        GameLayerManager::playSoundEffects("Music/M_TJSB.ogg");
        changeHp(value, true);
    } else if (state == "FI_SQ") {
        addMp(value);
    } else if (state == "FI_SQJS") {
        subMp(value);
    } else if (state == "FI_FJ") {
        // The zero-length ScaleTo steps snap the word back to full size, so each pulse starts from
        // the same scale.
        showWord("fight/0010_0005.png",
                 seq({engine::FadeIn::create(0.5f), engine::DelayTime::create(0.5f), engine::ScaleTo::create(0.2f, 0.6f),
                      engine::ScaleTo::create(0, 1), engine::ScaleTo::create(0.2f, 0.8f), engine::ScaleTo::create(0, 1),
                      engine::FadeOut::create(0.5f)}),
                 1, true);
    } else if (state == "FI_BJ") {
        showWord("fight/0010_0004.png",
                 seq({engine::FadeIn::create(0.2f), engine::ScaleTo::create(0.3f, 1.2f), engine::ScaleTo::create(0, 1),
                      engine::ScaleTo::create(0.2f, 1.3f), engine::ScaleTo::create(0, 1), engine::FadeOut::create(0.5f)}),
                 1, true);
    } else if (state == "FI_HB") {
        showWord("fight/0010_0008.png",
                 seq({engine::FadeIn::create(0.5f), engine::ScaleTo::create(0.2f, 1.2f), engine::ScaleTo::create(0, 1),
                      engine::FadeOut::create(0.5f)}),
                 1, true);
    } else if (state == "FI_DD") {
        showWord("fight/0010_0006.png",
                 seq({engine::ScaleTo::create(0.8f, 1.2f), engine::ScaleTo::create(0, 1), engine::FadeOut::create(0.5f)}),
                 0.5f, false);
    } else if (state == "FI_SB") {
        showWord("fight/0010_0009.png", seq({engine::FadeIn::create(0.8f), engine::FadeOut::create(1)}), 1, true);
    } else if (const std::string pack = buffPack(state); !pack.empty()) {
        // A non-zero value starts the word's loop and 0 ends it; the report's "FI_CS" is parsed to
        // 0. All buffs share kBuffTag, so the pack name tells them apart.
        if (value != 0) {
            addBuffEffect(pack, "jc_" + state, kBuffTag, true);
        } else {
            removeBuffEffect(pack, kBuffTag);
        }
    }
    refreshInfo();
    release();
}

void FightRole::refreshInfo() {
    GameFightInfo* info = m_owner ? m_owner->getInfo() : nullptr;
    if (info && info->getShownCard() == this) info->setGeneralInfo(this);
}

void FightRole::showWord(const char* image, FiniteTimeAction* sequence, float startScale, bool fadeIn) {
    Sprite* word = Sprite::create(image);
    if (!word || !sequence) return;
    word->setPosition(20, 25);
    word->setScale(startScale);
    if (fadeIn) word->setOpacity(0);
    addChild(word, 0);
    word->runAction(engine::Sequence::createWithTwoActions(sequence, engine::RemoveSelf::create()));
}

// ---- hp ------------------------------------------------------------------------------------

void FightRole::changeHp(int value, bool heal) {
    if (heal) {
        m_hp = std::min(m_hp + static_cast<float>(value), static_cast<float>(m_hpMax));
        checkIsDie();
    } else {
        m_hp = std::max(m_hp - static_cast<float>(value), 0.0f);
        if (m_back) {
            if (Sprite* portrait = getPortrait()) portrait->stopAllActions();
            // The hit gesture lasts 0.15 + 0.15 + 0.05 = 0.35 seconds and only then checks for
            // death. A hit during the fade-out cancels the fade, but the check at the end of the
            // new gesture starts it again while hp is still 0.
            m_back->stopAllActions();
            m_back->runAction(
                seq({engine::Spawn::createWithTwoActions(engine::RotateTo::create(0.15f, 30),
                                                         engine::ScaleTo::create(0.15f, 0.9f)),
                     engine::Spawn::createWithTwoActions(engine::RotateTo::create(0.15f, -10),
                                                         engine::ScaleTo::create(0.1f, 1)),
                     engine::RotateTo::create(0.05f, 0), engine::CallFunc::create(this, callfunc_selector(FightRole::checkIsDie))}));
        } else {
            checkIsDie();
        }
    }
    showNumber(value, heal);
    updateHpBar();
}

void FightRole::showNumber(int value, bool heal) {
    engine::Node* parent = getParent();
    if (!parent) return;
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    engine::LabelAtlas* number =
        engine::LabelAtlas::create(text, heal ? "fight/zd_hp_n1.png" : "fight/zd_hp_n2.png", 13, 13, '0');
    if (!number) return;
    number->setAnchorPoint(engine::Point(0.5f, 0.5f));
    number->setScale(0.1f);
    number->setPosition(getPosition());
    // Added to the card's parent at the card's own position, so hiding or moving the card does not
    // take the number with it.
    parent->addChild(number, kNumberZ, kNumberTag);
    number->runAction(seq({engine::ScaleTo::create(0.3f, 1.2f), engine::ScaleTo::create(0.3f, 1),
                           engine::RemoveSelf::create()}));
}

void FightRole::updateHpBar() {
    engine::Node* bar = getHpBar();
    if (!bar) return;
    // Stopping the earlier scaling lets the bar go from its current length straight to the newest
    // ratio when hits follow quickly.
    bar->stopAllActions();
    bar->runAction(engine::ScaleTo::create(0.5f, hpRatio(), 1));
}

void FightRole::checkIsDie() {
    if (m_hp > 0) return;
    stopAndRunAction(engine::Sequence::createWithTwoActions(engine::FadeOut::create(2),
                                                            engine::CallFunc::create(this, callfunc_selector(FightRole::hide))));
}

void FightRole::hide() { setVisible(false); }

void FightRole::stopAndRunAction(FiniteTimeAction* action) {
    if (!action) {
        char text[256];
        std::snprintf(text, sizeof text, "%s function:%s line:%d", kAssertFile, "stopAndRunAction", 305);
        engine::messageBox(text, "Assert error");
        return;
    }
    if (!m_back) return;
    Sprite* portrait = getPortrait();
    m_back->stopAllActions();
    if (portrait) {
        portrait->stopAllActions();
        // An action instance drives one node, so the portrait needs a clone. A final hide
        // therefore runs twice, which changes nothing.
        portrait->runAction(action->clone());
    }
    m_back->runAction(action);
}

bool FightRole::isInTextField(engine::Touch* touch) const {
    if (!m_back || !touch) return false;
    // The touch is converted to the card's space because the back's bounding box is expressed in
    // its parent's coordinates.
    return m_back->boundingBox().containsPoint(convertTouchToNodeSpace(touch));
}

// ---- rage -------------------------------------------------------------------------------

void FightRole::addMp(int value) {
    // Rage is not capped at 100: from 130, losing 20 leaves 110 and the full-rage loop stays;
    // subMp removes it once rage falls below 100.
    m_rage = saturatedAdd(m_rage, value);
    if (m_rage > kFullRage - 1 && !getChildByTag(kFullRageTag))
        addBuffEffect(kFullRagePack, kFullRageAnimation, kFullRageTag, true);
}

void FightRole::subMp(int value) {
    // Negated as long long, because -INT_MIN does not fit in int.
    m_rage = saturatedAdd(m_rage, -static_cast<long long>(value));
    if (m_rage < kFullRage && getChildByTag(kFullRageTag)) removeBuffEffect(kFullRagePack, kFullRageTag);
}

// ---- lasting animations ---------------------------------------------------------------------

void FightRole::addBuffEffect(const std::string& pack, const std::string& name, int tag, bool loop) {
    if (!m_owner || m_loops.count(pack)) return;
    FightPackList& packs = m_owner->packs();
    // The pack has to be loaded before its animation can be looked up; when the name is not found,
    // the release below undoes this use.
    packs.use(pack);
    AnimatePacker* packer = AnimatePacker::getInstance();
    Sprite* sprite = loop ? packer->getAnimateSpriteLoop(name, false)
                          : packer->getAnimateSpriteEx(name, engine::CallFuncN::create(this, callfuncN_selector(FightRole::onLoopEnd)));
    if (!sprite) {
        engine::log("动画资源找不到:%s", name.c_str());
        packs.release(pack);
        return;
    }
    sprite->setScale(2);
    sprite->setPosition(0, 0);
    addChild(sprite, 1, tag);
    m_loops[pack] = sprite;
}

void FightRole::removeBuffEffect(const std::string& pack, int tag) {
    auto it = m_loops.find(pack);
    if (it == m_loops.end() || it->second->getTag() != tag) return;
    engine::Node* loop = it->second;
    // The entry goes first, then the sprite, and the pack last, so the animation data is not given
    // back while the loop is still on the card.
    m_loops.erase(it);
    removeChild(loop, true);
    if (m_owner) m_owner->packs().release(pack);
}

void FightRole::onLoopEnd(engine::Node* loop) {
    for (auto it = m_loops.begin(); it != m_loops.end(); ++it) {
        if (it->second == loop) {
            // A copy is needed: removeBuffEffect erases this entry and still uses the pack name
            // afterwards, when a reference to it->first would dangle.
            const std::string pack = it->first;
            removeBuffEffect(pack, loop->getTag());
            return;
        }
    }
}
