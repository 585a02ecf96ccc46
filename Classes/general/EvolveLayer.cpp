/*
 * Runs the rank-up of one general, which consumes two others placed in two slots. sendMsgGetInfo
 * comes first: it stores the general's id for all later requests, and its reply supplies the
 * picture and stone counts. The slots are filled by a picker or by automatic matching, and both
 * ways end in setSlot, which also updates the start button. A successful reply posts notifications
 * to other screens and plays a show on the running scene, whose last step removes this layer
 * together with its parent.
 */
#include "general/EvolveLayer.h"

#include <vector>

#include "GameLayerManager.h"
#include "MainMenuLayer.h"
#include "base/AnimatePacker.h"
#include "base/GeneralRecords.h"
#include "base/JsonRead.h"
#include "base/ServerImage.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/NotificationCenter.h"
#include "general/General.h"
#include "general/GeneralEquipmentLayer.h"
#include "general/GeneralUpgradeLayer.h"
#include "service/ServiceShowFAQInfoDialog.h"
#include "socket/GameCommand.h"
#include "socket/MessageRoutes.h"
#include "socket/SocketDataAndLoad.h"
#include "socket/TopLayer.h"
#include "ui/BaseButton.h"
#include "ui/ScreenParts.h"

using engine::Point;

namespace {
engine::NotificationCenter* notices() { return engine::NotificationCenter::getInstance(); }
// Shown when matching finds no general and also when it finds just one, since two are needed.
constexpr const char* kNoMatch = "缺少相同品质武将，无法匹配";
const engine::Color3B kCaptionBlue(127, 214, 255);

BaseButton* wideButton(engine::Node* parent, const char* caption, const Point& at, engine::Ref* target,
                       engine::SEL_EventHandler handler, int id) {
    return ScreenParts::boldButton(parent, "0008_0060.png", "0008_0061.png", at, target, handler, id,
                                   ScreenParts::tr(caption), 11);
}
} // namespace

EvolveLayer::~EvolveLayer() = default;

bool EvolveLayer::init() {
    if (!GameLayer::init()) return false;
    m_win = engine::Director::getInstance()->getWinSize();
    const float w = m_win.width, h = m_win.height;

    engine::Sprite* bg = ScreenParts::fileSprite(this, "MainView/0008_0075.png", Point(w / 2, h / 2 + 15));
    const engine::Size bgSize = ScreenParts::sizeOf(bg);
    const Point bgPlace(w / 2, h / 2 + 15);

    const engine::Size slotSize = ScreenParts::frameSize("0008_0034.png");
    // Leaves 27 between the top edges of slot and background. With the background centred at y 255
    // and 300 tall, and a slot 60 tall, y is 255 + 150 - 30 - 27 = 348.
    m_mainPlace = Point(w / 2 - 1, bgPlace.y + bgSize.height / 2 - slotSize.height / 2 - 27);
    ScreenParts::frameSprite(this, "0008_0034.png", m_mainPlace);
    // Draws the empty-slot frame for now, as the picture name arrives only with the reply handled
    // by initLayer.
    replacePicture(&m_mainSprite, m_mainPlace, false);

    m_slot1Place = Point(w / 2 - slotSize.width / 2 - 60, h / 2 + 25);
    m_slot2Place = Point(w / 2 + slotSize.width / 2 + 56, h / 2 + 25);
    // Relies on the two slot ids being consecutive. A button that cannot be made is logged and
    // skipped, so its field stays null.
    for (int slot = kSlot1Id; slot <= kSlot2Id; ++slot) {
        BaseButton* b = BaseButton::create("0008_0034.png", "0008_0035.png", true);
        if (!b) {
            engine::log("EvolveLayer: no slot button");
            continue;
        }
        b->setID(slot);
        b->setTouchEvent(this, event_selector(EvolveLayer::popUpSelect));
        b->setPosition(slot == kSlot1Id ? m_slot1Place : m_slot2Place);
        addChild(b);
        (slot == kSlot1Id ? m_slot1Btn : m_slot2Btn) = b;
    }
    replacePicture(&m_slot1Sprite, m_slot1Place, false);
    replacePicture(&m_slot2Sprite, m_slot2Place, false);

    const Point stonePlace(w / 2 - 1, bgPlace.y - bgSize.height / 2 + slotSize.height / 2 + 27);
    ScreenParts::frameSprite(this, "0008_0034.png", stonePlace);
    // The needed count is a child of the stone picture, so it does not exist when the picture
    // fails to load. This is why later code checks the label before using it.
    if (engine::Sprite* stone = ScreenParts::fileSprite(this, "SC/4000004.jpg", stonePlace)) {
        // Anchored at its lower right corner, 2 in from the picture's right edge, so longer
        // numbers grow to the left.
        m_neededLabel = ScreenParts::label(stone, "", 10, Point(stone->getContentSize().width - 2, 0),
                                           engine::colors::white, Point(1, 0));
    }

    engine::LabelTTF* caption = ScreenParts::label(
        this, ScreenParts::tr("剩余祝福石数量: "), 11,
        Point(bgPlace.x - bgSize.width / 2 - 5, bgPlace.y + bgSize.height / 2 + 5), kCaptionBlue, Point(0, 0.5f));
    // Without a caption the count and the help button are still placed, using the background's
    // centre and a size taken from the null label.
    const Point captionAt = caption ? caption->getPosition() : bgPlace;
    const engine::Size captionSize = ScreenParts::sizeOf(caption);
    // Starts where the caption ends: the caption is anchored at its left edge, so its x plus its
    // width is its right end.
    m_stoneLabel = ScreenParts::label(this, "0", 11, Point(captionAt.x + captionSize.width, captionAt.y),
                                      engine::colors::white, Point(0, 0.5f));

    m_helpBtn = ScreenParts::button(this, "0008_0073.png", "0008_0072.png",
                                    Point(bgPlace.x + bgSize.width / 2 - 10, captionAt.y - captionSize.height / 2 - 5),
                                    this, event_selector(EvolveLayer::helpCallback), kHelpId);
    if (m_helpBtn) {
        m_helpBtn->setTopImg(engine::Sprite::createWithSpriteFrameName("0008_0074.png"));
        const engine::Size s = m_helpBtn->getContentSize();
        m_helpBtn->expansionTouchRect(-s.width / 2, -s.height / 2, 1.5f * s.width, 1.5f * s.height);
        m_helpBtn->setBtnTouchWay(kButtonTouchRelease);
    }

    const engine::Size buttonSize = ScreenParts::frameSize("0008_0060.png");
    const float buttonY = bgPlace.y - bgSize.height / 2 - 20;
    m_matchBtn = wideButton(this, "自动匹配", Point(w / 2 - buttonSize.width / 2 - 7, buttonY), this,
                            event_selector(EvolveLayer::autoCallback), kMatchId);
    m_startBtn = wideButton(this, "开始升阶", Point(w / 2 + buttonSize.width / 2 + 7, buttonY), this,
                            event_selector(EvolveLayer::startCallback), kStartId);
    // Disabled until showStartState finds both slots filled.
    if (m_startBtn) m_startBtn->setIsTouch(false);
    return true;
}

// One static table serves both entering and leaving, so what is registered and what is removed
// cannot differ. It joins three server replies with the picker's answer, which arrives as a
// notification.
const MessageRoutes& EvolveLayer::routes() {
    static const MessageRoutes r{{{kInfoMsg, msg_selector(EvolveLayer::initLayer)},
                                  {kMatchMsg, msg_selector(EvolveLayer::getMsgAutoSelect)},
                                  {kEvolveMsg, msg_selector(EvolveLayer::isEvolveSuccess)}},
                                 {{GeneralUpgradeLayer::kRadioAnswerMsg,
                                   callfuncO_selector(EvolveLayer::getMsgSelectCard)}}};
    return r;
}

void EvolveLayer::onEnter() {
    GameLayer::onEnter();
    routes().enter(this);
}

void EvolveLayer::onExit() {
    // Undoes onEnter in reverse order: the routes go before the base class leaves.
    routes().leave(this);
    GameLayer::onExit();
}

// The result may be null even for a known id, if that button could not be created.
BaseButton* EvolveLayer::getButton(int id) const {
    switch (id) {
    case kSlot1Id: return m_slot1Btn;
    case kSlot2Id: return m_slot2Btn;
    case kMatchId: return m_matchBtn;
    case kStartId: return m_startBtn;
    case kHelpId: return m_helpBtn;
    default: return nullptr;
    }
}

void EvolveLayer::sendMsgGetInfo(int generalId) {
    // Kept because the requests for candidates, matching and the rank-up all send this id again.
    m_generalId = generalId;
    GameCommand::send(kInfoMsg, {std::to_string(generalId)});
}

// Takes the address of the sprite field so that one routine can serve the main picture and both
// slots. With portrait set it draws m_mainPicture, so a filled slot shows the main general's
// portrait and not one looked up by the chosen id.
void EvolveLayer::replacePicture(engine::Sprite** sprite, const Point& at, bool portrait) {
    // The old sprite must go before the field is overwritten, or it would stay on screen with
    // nothing pointing to it.
    if (*sprite) removeChild(*sprite, true);
    *sprite = portrait ? ServerImage::sprite(GeneralRecords::kPortraitFormat, m_mainPicture) : nullptr;
    // Covers both an empty slot and a portrait that could not be provided. If this fails too, the
    // field is null and the next call has nothing to remove.
    if (!*sprite) *sprite = engine::Sprite::createWithSpriteFrameName(kEmptySlot);
    if (!*sprite) return;
    (*sprite)->setPosition(at);
    // Depth 1 keeps the picture above the slot frames and buttons, which are added at the default
    // depth.
    addChild(*sprite, 1);
}

void EvolveLayer::initLayer(InputMessage* msg) {
    const Json::Value& m = jsonObject(msg->value, "m");
    // Must be stored before replacePicture below, which reads it to build the portrait.
    m_mainPicture = jsonString(m, {"mainCard", "pic"});
    if (m_stoneLabel) m_stoneLabel->setString(std::to_string(jsonInt(m, "stone")));
    if (m_neededLabel) {
        m_neededLabel->setString(std::to_string(jsonInt(m, "needNum")));
        // The count is filled in now but stays hidden until both slots are filled, when
        // showStartState reveals it.
        m_neededLabel->setVisible(false);
    }
    replacePicture(&m_mainSprite, m_mainPlace, true);
}

// ---- the sacrifices -----------------------------------------------------------------------------

void EvolveLayer::popUpSelect(engine::Ref* sender, unsigned int) {
    auto* button = dynamic_cast<BaseButton*>(sender);
    if (!button) return;
    GeneralUpgradeLayer* picker = GeneralUpgradeLayer::create();
    if (!picker) return;
    // One general is picked at a time, because each slot is filled separately.
    picker->generalUpgrade(GeneralUpgradeLayer::kSingle);
    if (button->getID() == kSlot1Id) {
        engine::log("选择了第1个框");
        // The picker for one slot is given the id held by the other slot as its mask; the branch
        // below does the reverse.
        picker->setMaskID(m_slot2);
        // The answer carries just a general's id, so the slot it belongs to has to be remembered
        // here.
        m_currentSlot = kSlot1Id;
    } else {
        engine::log("选择了第2个框");
        picker->setMaskID(m_slot1);
        m_currentSlot = kSlot2Id;
    }
    MainMenuLayer::addLayer(picker, true);
    // Sent after the picker has been added, so the screen that shows the candidates is already in
    // place when the reply comes.
    GameCommand::send(kSacrificesMsg, {std::to_string(m_generalId)});
}

void EvolveLayer::getMsgSelectCard(engine::Ref* idText) {
    // Another screen's picker: not ours to take.
    if (m_currentSlot != kSlot1Id && m_currentSlot != kSlot2Id) return;
    auto* text = dynamic_cast<engine::String*>(idText);
    // An answer that is not a string counts as id 0, which setSlot shows as an empty slot.
    const int id = text ? jsonToInt(Json::Value(text->getString())) : 0;
    const int slot = m_currentSlot;
    // Cleared so that a further answer, with no new press on a slot, is ignored by the check
    // above.
    m_currentSlot = 0;
    setSlot(slot, id);
}

// Single entry point for slot changes, so id, picture and start state stay in step. An id of 1 or
// more draws a portrait, a lower one the empty frame; any slot other than kSlot1Id is treated as
// the second.
void EvolveLayer::setSlot(int slot, int id) {
    if (slot == kSlot1Id) {
        m_slot1 = id;
        replacePicture(&m_slot1Sprite, m_slot1Place, id >= 1);
    } else {
        m_slot2 = id;
        replacePicture(&m_slot2Sprite, m_slot2Place, id >= 1);
    }
    showStartState();
}

// The button and the needed count follow the same condition, so emptying a slot disables the one
// and hides the other again.
void EvolveLayer::showStartState() {
    if (m_startBtn) m_startBtn->setIsTouch(bothFilled());
    if (m_neededLabel) m_neededLabel->setVisible(bothFilled());
}

void EvolveLayer::autoCallback(engine::Ref*, unsigned int) {
    engine::log("自动匹配\n");
    GameCommand::send(kMatchMsg, {std::to_string(m_generalId)});
}

// Acts on the number of generals found. None leaves the slots as they are, and more than two
// matches no case and changes nothing.
void EvolveLayer::getMsgAutoSelect(InputMessage* msg) {
    const Json::Value& generals = jsonArray(msg->value, {"m", "generals"});
    switch (generals.size()) {
    case 0:
        SocketDataAndLoad::popMessage(ScreenParts::tr(kNoMatch), 10);
        break;
    case 1:
        // A general without an id in the reply gives kEmpty, so its slot shows as empty and the
        // start button stays disabled.
        setSlot(kSlot1Id, jsonInt(generals[0], "generalid", kEmpty));
        // Clears an earlier choice, so the second slot does not keep a general that this match did
        // not return.
        setSlot(kSlot2Id, kEmpty);
        SocketDataAndLoad::popMessage(ScreenParts::tr(kNoMatch), 10);
        break;
    case 2:
        setSlot(kSlot1Id, jsonInt(generals[0], "generalid", kEmpty));
        setSlot(kSlot2Id, jsonInt(generals[1], "generalid", kEmpty));
        break;
    default:
        break;
    }
}

// ---- the rank-up ---------------------------------------------------------------------------------

void EvolveLayer::startCallback(engine::Ref*, unsigned int) {
    engine::log("开始升阶\n");
    // Repeats the condition behind the button's state, so no request goes out with an empty slot
    // however this handler is called.
    if (!bothFilled()) return;
    GameCommand::send(kEvolveMsg, {std::to_string(m_generalId), std::to_string(m_slot1), std::to_string(m_slot2)});
}

void EvolveLayer::isEvolveSuccess(InputMessage* msg) {
    const Json::Value& m = jsonObject(msg->value, "m");
    if (jsonInt(m, "status") != 1) {
        // Nothing happened: the player keeps the slots and may try again.
        const std::string message = jsonString(m, "message");
        SocketDataAndLoad::popMessage(message.empty() ? ScreenParts::tr("升阶失败") : message, 10);
        return;
    }
    GameLayerManager::playSoundEffects("Music/gUp.ogg");
    if (m_stoneLabel) m_stoneLabel->setString(std::to_string(jsonInt(m, "stone")));
    if (m_neededLabel) m_neededLabel->setVisible(false);
    // Without the new id the detail would switch to general 0: it reloads instead.
    const int newId = jsonInt(m, "generalId");
    if (newId >= 1)
        notices()->postNotification(GeneralEquipmentLayer::kPromotedMsg, engine::String::create(std::to_string(newId)));
    // Posted whether or not the reply held a new id, and after the promotion notice, so observers
    // learn of the new id first.
    notices()->postNotification(General::kUpgradedMsg);
    // Uses the picture name stored by initLayer; the success reply is not read for another one.
    resultAction(ServerImage::path(GeneralRecords::kCardFormat, m_mainPicture));
}

// Plays the result on the running scene and not inside this layer. The card, the glow and the
// merge animation all hang below one tagged blocker, so removing that node ends the whole show.
void EvolveLayer::resultAction(const std::string& image) {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    TopLayer* blocker = scene ? TopLayer::create() : nullptr;
    if (!blocker) return;
    blocker->setTag(kBlockerTag);
    scene->addChild(blocker, 0);
    const Point centre(m_win.width / 2, m_win.height / 2 + 50);

    // The card carries the show's clock: without its picture an empty sprite keeps the time.
    engine::Sprite* card = image.empty() ? nullptr : engine::Sprite::create(image);
    if (!card) card = engine::Sprite::create();
    card->setScale(0.28f);
    card->setPosition(centre);
    blocker->addChild(card, 1);
    // Waits 1.5 seconds, grows for 1 second and holds for 2, so close runs after 4.5 seconds.
    // Growing by a factor of 4 takes the scale from 0.28 to 1.12.
    card->runAction(engine::Sequence::create(std::vector<engine::FiniteTimeAction*>{
        engine::DelayTime::create(1.5f), engine::ScaleBy::create(1, 4), engine::DelayTime::create(2),
        engine::CallFunc::create(this, callfunc_selector(EvolveLayer::close))}));

    AnimatePacker* packer = AnimatePacker::getInstance();
    // Each animation file is loaded before its sprite is requested by name.
    packer->loadAnimations("General/wjrh.xml");
    engine::Sprite* merge = packer->getAnimateSpriteLoop("wjrh", false);
    if (merge) {
        merge->setPosition(centre);
        blocker->addChild(merge);
    }
    packer->loadAnimations("General/wjfg.xml");
    if (engine::Sprite* glow = packer->getAnimateSpriteLoop("wjfg", false)) {
        glow->setScaleY(0.85f);
        // The glow is a child of the card, so its place is given in the card's own coordinates,
        // near the middle, and it grows along with the card.
        glow->setPosition(card->getContentSize().width / 2 + 1, card->getContentSize().height / 2 + 1);
        card->addChild(glow, 2);
        // Collected in a vector because the merge sprite and the animation may be missing; a
        // missing one is left out so that no null enters the sequence.
        std::vector<engine::FiniteTimeAction*> steps;
        if (merge) steps.push_back(engine::CallFuncO::create(this, callfuncO_selector(EvolveLayer::replayMerge), merge));
        steps.push_back(engine::DelayTime::create(5));
        if (engine::Animate* once = packer->getAnimate("wjfg")) steps.push_back(once);
        steps.push_back(engine::FadeOut::create(0));
        glow->runAction(engine::Sequence::create(steps));
    }
}

// Receives the merge sprite as the object of the call action, runs its animation once, then hides
// it with a fade of zero length. If the sprite or the animation is missing, nothing is started.
void EvolveLayer::replayMerge(engine::Ref* object) {
    auto* merge = dynamic_cast<engine::Sprite*>(object);
    engine::Animate* once = AnimatePacker::getInstance()->getAnimate("wjrh");
    if (!merge || !once) return;
    merge->runAction(engine::Sequence::createWithTwoActions(once, engine::FadeOut::create(0)));
}

void EvolveLayer::close() {
    // Removing the parent also removes this layer, which could free it in the middle of this
    // method, so a reference is held until the end.
    retain();
    if (engine::Scene* scene = engine::Director::getInstance()->getRunningScene())
        scene->removeChildByTag(kBlockerTag, true);
    // Straight off its parent, not through the hub: the head bar stays as the detail below wants it.
    engine::Node* training = getParent();
    if (training && training->getParent()) training->removeFromParentAndCleanup(true);
    release();
}

// ---- help -------------------------------------------------------------------------------------------

void EvolveLayer::helpCallback(engine::Ref*, unsigned int) {
    ServiceShowFAQInfoDialog* help = ServiceShowFAQInfoDialog::create();
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!help || !scene) return;
    // The text is set before the dialog is added to the scene. The dialog belongs to the scene and
    // not to this layer, so it is not a part of this layer's tree.
    help->showFAQInfo(engine::String::create(ScreenParts::tr(kHelpText)));
    scene->addChild(help);
}
