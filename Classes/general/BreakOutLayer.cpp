/*
 * Builds the fixed parts of the screen once in init and lets the server's replies drive everything
 * after that. sendMsgGetInfo stores the general whose id goes out with the later roll and settle
 * requests, and its reply creates the labels that showRoll, clearRoll and the settle handler write
 * to. setRollPending switches touch between the roll button and the keep/replace pair, so a roll
 * has to be settled before the next one starts. The settle handler reads nothing from its message:
 * it relies on m_choice from the last press and m_new from the last roll.
 */
#include "general/BreakOutLayer.h"

#include <vector>

#include "GameLayerManager.h"
#include "base/GameLanguageString.h"
#include "base/GeneralRecords.h"
#include "base/GuideNotices.h"
#include "base/JsonRead.h"
#include "base/ServerImage.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/sprites/Scale9Sprite.h"
#include "general/GeneralMainLayer.h"
#include "service/ServiceShowFAQInfoDialog.h"
#include "socket/GameCommand.h"
#include "socket/MessageRoutes.h"
#include "socket/SocketDataAndLoad.h"
#include "ui/BaseButton.h"
#include "ui/RadioButton.h"
#include "ui/RadioGroup.h"
#include "ui/ScreenParts.h"

using engine::Point;

namespace {
engine::NotificationCenter* notices() { return engine::NotificationCenter::getInstance(); }
// Indexed by mode number, the same index used for the button ids, the caption tags and the reply's
// "refreshmodel" array, so the order must not change on its own.
constexpr const char* kModeCaptions[BreakOutLayer::kModeCount] = {"0008_0081.png", "0008_0080.png", "0008_0079.png",
                                                                  "0008_0084.png"};
// These three key lists run in the same attribute order, so one index i picks matching values in
// the m_current, m_new and label arrays.
constexpr const char* kBaseKeys[BreakOutLayer::kAttributeCount] = {"baseTong", "baseYong", "baseZhi"};
constexpr const char* kAddKeys[BreakOutLayer::kAttributeCount] = {"addTong", "addYong", "addZhi"};
constexpr const char* kNewKeys[BreakOutLayer::kAttributeCount] = {"newTong", "newYong", "newZhi"};
constexpr const char* kEmptySlot = "0008_0052.png";
const engine::Color3B kYellow(255, 222, 0);
const engine::Color3B kRed(255, 48, 48);
const Point kLeftMiddle(0, 0.5f);

// Gives the right edge only for a node anchored at its left side, as the labels passed here are. A
// null node gives 0.
float rightOf(const engine::Node* n) { return n ? n->getPositionX() + n->getContentSize().width : 0; }

BaseButton* wideButton(engine::Node* parent, const char* caption, const Point& at, engine::Ref* target,
                       engine::SEL_EventHandler handler, int id, int z = 0) {
    return ScreenParts::boldButton(parent, "0008_0060.png", "0008_0061.png", at, target, handler, id,
                                   ScreenParts::tr(caption), 13, z);
}

// The sequence restarts without end, so whoever runs it has to call stopAllActions before changing
// the node's opacity for good.
engine::Action* forever(std::vector<engine::FiniteTimeAction*> steps) {
    return engine::RepeatForever::create(engine::Sequence::create(steps));
}
} // namespace

BreakOutLayer::~BreakOutLayer() = default;

engine::Color3B BreakOutLayer::decideTxtColor(int newValue, int currentValue) {
    if (newValue == currentValue) return kYellow;
    return newValue < currentValue ? kRed : engine::colors::green;
}

std::string BreakOutLayer::bonusText(int bonus) {
    // The half is an integer division: 25 gives "(+25)+12％". showRoll splits the same format over
    // two labels, and the settle handler joins them again.
    return "(+" + std::to_string(bonus) + ")+" + std::to_string(bonus / 2) + "％";
}

bool BreakOutLayer::init() {
    if (!GameLayer::init()) return false;
    m_win = engine::Director::getInstance()->getWinSize();
    const float w = m_win.width, h = m_win.height;

    const engine::Size bgSize = ScreenParts::fileSize("MainView/0008_0082.png");
    // The centre is placed so that the background's bottom edge lies 18 below the middle of the
    // screen, whatever the image's height.
    const Point bgPlace(w / 2, h / 2 + bgSize.height / 2 - 18);
    ScreenParts::fileSprite(this, "MainView/0008_0082.png", bgPlace);

    const engine::Size slotSize = ScreenParts::frameSize("0008_0034.png");
    // Leaves 10 between slot and background on the left and 14 at the top. The point is kept
    // because each 23008 reply puts a new portrait there and measures the attribute rows from it.
    m_picturePlace = Point(w / 2 - bgSize.width / 2 + slotSize.width / 2 + 10,
                           bgPlace.y + bgSize.height / 2 - slotSize.height / 2 - 14);
    ScreenParts::frameSprite(this, "0008_0034.png", m_picturePlace);
    m_picture = ScreenParts::frameSprite(this, kEmptySlot, m_picturePlace, 1);

    m_rollBtn = wideButton(this, "开始突破", Point(w / 2, h / 2 - 145), this, event_selector(BreakOutLayer::btnCallback),
                           kRollId, 1);
    if (m_rollBtn) {
        m_rollBtn->expansionTouchRect(0, -20, 0, 20);
        // All three buttons start without touch. The first 23008 reply tells whether a roll is
        // pending and setRollPending then enables the right ones.
        m_rollBtn->setIsTouch(false);
    }
    const engine::Size buttonSize = ScreenParts::frameSize("0008_0060.png");
    // Puts the buttons' lower edge 7 above the background's bottom, measured at full size before
    // they are shrunk below.
    const float settleY = bgPlace.y - bgSize.height / 2 + buttonSize.height / 2 + 7;
    m_keepBtn = wideButton(this, "维持", Point(w / 2 - (buttonSize.width / 2 + 7), settleY), this,
                           event_selector(BreakOutLayer::btnCallback), kKeepId);
    m_replaceBtn = wideButton(this, "替换", Point(w / 2 + (buttonSize.width / 2 + 7), settleY), this,
                              event_selector(BreakOutLayer::btnCallback), kReplaceId);
    for (BaseButton* b : {m_keepBtn, m_replaceBtn}) {
        if (!b) continue;
        ScreenParts::shrink(b, 0.7f);
        b->expansionTouchRect(-10, -20, 20, 40);
        b->setIsTouch(false);
    }

    const engine::Size modesSize = ScreenParts::frameSize("0008_0085.png");
    const Point modesPlace(bgPlace.x - bgSize.width / 2 + modesSize.width / 2 + 10, bgPlace.y - bgSize.height / 2 - 20);
    ScreenParts::frameSprite(this, "0008_0085.png", modesPlace);
    if (engine::Scale9Sprite* panel = engine::Scale9Sprite::create("MainView/0008_0047.png")) {
        const engine::Size s = panel->getContentSize();
        panel->setPreferredSize(engine::Size(s.width, s.height + 20));
        panel->setAnchorPoint(Point(0.5f, 1));
        panel->setPosition(w / 2, modesPlace.y - modesSize.height / 2 - 3);
        addChild(panel);
    }
    const Point mode0(modesPlace.x - 5, modesPlace.y - 35);
    // A grid of two by two, 125 apart across and 40 apart down, filled row by row: modes 0 and 1
    // on top, 2 and 3 beneath.
    const Point modePlaces[kModeCount] = {mode0, Point(mode0.x + 125, mode0.y), Point(mode0.x, mode0.y - 40),
                                          Point(mode0.x + 125, mode0.y - 40)};
    for (int i = 0; i < kModeCount; ++i) {
        RadioButton* mode = RadioButton::create("0008_0078.png", "0008_0077.png", true, RadioGroup::kBreakOutLayer);
        if (!mode) {
            engine::log("BreakOutLayer: no mode button");
            continue;
        }
        // The id is the mode number itself; pressModeBtn copies it into m_mode, which is sent with
        // the roll.
        mode->setID(i);
        mode->setTouchEvent(this, event_selector(BreakOutLayer::pressModeBtn));
        mode->expansionTouchRect(-20, -5, 40, 10);
        mode->setPosition(modePlaces[i]);
        addChild(mode, 1);
        m_modes[i] = mode;
        if (engine::Sprite* caption = ScreenParts::frameSprite(
                this, kModeCaptions[i], Point(modePlaces[i].x + mode->getContentSize().width / 2 + 3, modePlaces[i].y),
                1)) {
            caption->setAnchorPoint(kLeftMiddle);
            // The tag is how initLayerData finds the caption again to place the cost under it,
            // mode 2 for example by tag 1002.
            caption->setTag(kFirstCaptionTag + i);
        }
    }
    // m_mode starts at 1, so the second button is shown as chosen and agrees with what a roll
    // sends if no mode is pressed.
    if (m_modes[m_mode]) m_modes[m_mode]->recoverBtnDisFrame();

    m_helpBtn = ScreenParts::button(this, "0008_0072.png", "0008_0073.png", Point(40, h / 2 + 160), this,
                                    event_selector(BreakOutLayer::pressHelpBtn));
    if (m_helpBtn) {
        m_helpBtn->setTopImg(engine::Sprite::createWithSpriteFrameName("0008_0074.png"));
        const engine::Size s = m_helpBtn->getContentSize();
        m_helpBtn->expansionTouchRect(-s.width / 2, -s.height / 2, 1.5f * s.width, 0);
        m_helpBtn->setBtnTouchWay(kButtonTouchRelease);
    }

    // Holds what a 23008 reply creates, apart from the portrait, so one call clears it all. init
    // fails without it because initLayerData uses it with no null test.
    m_replyNode = engine::Node::create();
    if (!m_replyNode) return false;
    addChild(m_replyNode, 1);
    return true;
}

const MessageRoutes& BreakOutLayer::routes() {
    // Built on first use and shared by all instances, so onEnter and onExit work on the same
    // table.
    static const MessageRoutes r{{{kInfoMsg, msg_selector(BreakOutLayer::initLayerData)},
                                  {kRollMsg, msg_selector(BreakOutLayer::getMsgBreakOutScan)},
                                  {kSettleMsg, msg_selector(BreakOutLayer::getMsgSureBreakOut)},
                                  {kHelpMsg, msg_selector(BreakOutLayer::getBreakOutInfoMsg)}}};
    return r;
}

void BreakOutLayer::onEnter() {
    GameLayer::onEnter();
    routes().enter(this);
}

void BreakOutLayer::onExit() {
    // Runs before the base class exits, the reverse of the order in onEnter.
    routes().leave(this);
    GameLayer::onExit();
}

// Takes the ids that init gave the buttons. The result is null for other ids and also for a button
// that could not be created.
BaseButton* BreakOutLayer::getButton(int id) const {
    switch (id) {
    case kRollId: return m_rollBtn;
    case kKeepId: return m_keepBtn;
    case kReplaceId: return m_replaceBtn;
    default: return nullptr;
    }
}

void BreakOutLayer::sendMsgGetInfo(int generalId) {
    // Stored before the request goes out, since btnCallback sends this id again with each roll and
    // settle.
    m_generalId = generalId;
    GameCommand::send(kInfoMsg, {GameCommand::unsignedArg(generalId)});
}

// The roll button and the settle pair always get opposite states, so a pending roll must be kept
// or taken before another can be made.
void BreakOutLayer::setRollPending(bool pending) {
    if (m_rollBtn) m_rollBtn->setIsTouch(!pending);
    if (m_keepBtn) m_keepBtn->setIsTouch(pending);
    if (m_replaceBtn) m_replaceBtn->setIsTouch(pending);
}

void BreakOutLayer::initLayerData(InputMessage* msg) {
    const Json::Value& m = jsonObject(msg->value, "m");
    const Json::Value& dto = jsonObject(m, "generaldto");
    const Json::Value& modes = jsonArray(m, "refreshmodel");
    // A general of level 40 gets a cap of 60. showRoll compares with this value, so it has to be
    // set before the call at the end.
    m_cap = jsonInt(m, "generalLevel") + kCapAboveLevel;

    // The portrait is a direct child of the layer, so clearing m_replyNode would not remove it.
    // The old one goes first because the pointer is overwritten next.
    if (m_picture) removeChild(m_picture, true);
    m_picture = ServerImage::sprite(GeneralRecords::kPortraitFormat, jsonString(dto, "bigPic"));
    // Without a usable portrait the slot shows the empty picture again.
    if (!m_picture) m_picture = engine::Sprite::createWithSpriteFrameName(kEmptySlot);
    if (m_picture) {
        m_picture->setPosition(m_picturePlace);
        addChild(m_picture, 1);
    }

    m_replyNode->removeAllChildren();
    // The labels went away with the children, so the pointers are cleared at once. m_freeLabel in
    // particular is set again only if the first mode has a caption.
    m_freeLabel = nullptr;
    for (int i = 0; i < kAttributeCount; ++i) m_currentLabels[i] = m_newLabels[i] = m_percentLabels[i] = nullptr;
    for (int i = 0; i < kAttributeCount; ++i) m_markers[i] = nullptr;

    // Under each mode's caption: the free uses, or the cost in gold.
    for (int i = 0; i < kModeCount; ++i) {
        const engine::Node* caption = getChildByTag(kFirstCaptionTag + i);
        if (!caption) continue;
        const Point at(caption->getPositionX() + 3, caption->getPositionY() - 10);
        const Json::Value& mode = jsonItem(modes, static_cast<Json::ArrayIndex>(i));
        if (i == 0) {
            engine::LabelTTF* free =
                ScreenParts::label(m_replyNode, ScreenParts::tr("免费次数:"), 12, at, engine::colors::white, kLeftMiddle);
            // Starts where the caption text ends and reads "3/5" for a freeCount of 3 and a
            // todayFreeCount of 5. Only this label is kept, as the roll reply updates it.
            m_freeLabel = ScreenParts::label(
                m_replyNode,
                std::to_string(jsonInt(mode, "freeCount")) + "/" + std::to_string(jsonInt(mode, "todayFreeCount")), 12,
                Point(free ? rightOf(free) : at.x, at.y), engine::colors::white, kLeftMiddle);
        } else {
            engine::LabelTTF* cost = ScreenParts::label(m_replyNode, std::to_string(jsonInt(mode, "cost")), 12, at,
                                                        engine::colors::white, kLeftMiddle);
            if (engine::Sprite* gold =
                    ScreenParts::frameSprite(m_replyNode, "0000_0115.png", Point(rightOf(cost) + 3, at.y)))
                gold->setAnchorPoint(kLeftMiddle);
        }
    }

    const float x = m_win.width / 2 - 32;
    // The "bingli" row lies 18 above the portrait's centre, and the three attributes follow 30
    // apart, at 12, 42 and 72 below it.
    float y = m_picturePlace.y + 18;
    ScreenParts::label(m_replyNode, std::to_string(jsonInt(dto, "bingli")), 14, Point(x, y), engine::colors::white,
                       kLeftMiddle);
    for (int i = 0; i < kAttributeCount; ++i) {
        y -= 30;
        // This is the bonus alone, not the base value shown to its left; new rolls are coloured by
        // comparison with it.
        m_current[i] = jsonInt(dto, kAddKeys[i]);
        engine::LabelTTF* base = ScreenParts::label(m_replyNode, std::to_string(jsonInt(dto, kBaseKeys[i])), 14,
                                                    Point(x, y), engine::colors::white, kLeftMiddle);
        m_currentLabels[i] = ScreenParts::label(m_replyNode, bonusText(m_current[i]), 14,
                                                Point(base ? rightOf(base) : x, y), kYellow, kLeftMiddle);
        const float newX = m_win.width / 2 + 80;
        m_newLabels[i] = ScreenParts::label(m_replyNode, "", 14, Point(newX, y), engine::colors::white, kLeftMiddle);
        // Shares its x with the label before it while both are empty. showRoll moves it once the
        // width of the new bonus is known.
        m_percentLabels[i] = ScreenParts::label(m_replyNode, "", 14, Point(newX, y), engine::colors::white, kLeftMiddle);
        m_markers[i] = ScreenParts::frameSprite(m_replyNode, "0008_0101.png", Point(newX + 55, y));
        // The marker stays in place but invisible until a rolled bonus reaches the cap.
        if (m_markers[i]) m_markers[i]->setOpacity(0);
    }

    // No "refreshable" counts as nothing pending, so a bare reply never offers to replace with zeros.
    const bool pending = jsonInt(m, "refreshable", 1) == 0;
    setRollPending(pending);
    // Has to come last, since showRoll writes to the labels made above and reads m_cap and
    // m_current.
    if (pending) showRoll(jsonObject(m, "newattr"));
}

// ---- rolling ---------------------------------------------------------------------------------------

void BreakOutLayer::showRoll(const Json::Value& newattr) {
    for (int i = 0; i < kAttributeCount; ++i) {
        const int v = jsonInt(newattr, kNewKeys[i]);
        // Kept so that a later replace can make it the current bonus without help from the reply.
        m_new[i] = v;
        engine::LabelTTF* label = m_newLabels[i];
        engine::LabelTTF* percent = m_percentLabels[i];
        engine::Sprite* marker = m_markers[i];
        const engine::Color3B colour = decideTxtColor(v, m_current[i]);
        if (label) {
            label->setString("(+" + std::to_string(v) + ")");
            label->setColor(colour);
        }
        if (percent) {
            percent->setString("+" + std::to_string(v / 2) + "％");
            percent->setColor(colour);
            if (label) percent->setPositionX(rightOf(label));
            // A fade left from an earlier roll would go on changing the opacity set below.
            percent->stopAllActions();
        }
        if (marker) marker->stopAllActions();
        // With a cap of 60, a bonus of 59 is shown steadily and 60 blinks. The percent text gets
        // full opacity back because a stopped fade can leave it half transparent.
        if (v < m_cap) {
            if (percent) percent->setOpacity(255);
            if (marker) marker->setOpacity(0);
            continue;
        }
        if (marker) {
            // Marker and percent text share one spot and take turns in cycles of four seconds. The
            // marker fades out in the first second and returns in the fourth; the text is fully
            // visible at the end of the second and gone after the third. A fade to the opacity
            // already reached serves as a pause.
            marker->setOpacity(255);
            marker->runAction(forever({engine::FadeTo::create(1, 0), engine::FadeTo::create(2, 0),
                                       engine::FadeTo::create(1, 255)}));
        }
        if (percent) {
            percent->setOpacity(0);
            percent->runAction(forever({engine::FadeTo::create(1, 0), engine::FadeTo::create(1, 255),
                                        engine::FadeTo::create(1, 0), engine::FadeTo::create(1, 0)}));
        }
    }
}

// Empties the texts but leaves m_new as it is. A percent label's fade may run on over the empty
// text until showRoll stops it.
void BreakOutLayer::clearRoll() {
    for (int i = 0; i < kAttributeCount; ++i) {
        if (m_newLabels[i]) m_newLabels[i]->setString("");
        if (m_percentLabels[i]) m_percentLabels[i]->setString("");
        if (m_markers[i]) {
            m_markers[i]->stopAllActions();
            m_markers[i]->setOpacity(0);
        }
    }
}

void BreakOutLayer::btnCallback(engine::Ref* sender, unsigned int) {
    auto* button = dynamic_cast<BaseButton*>(sender);
    if (!button) return;
    const std::string id = GameCommand::unsignedArg(m_generalId);
    switch (button->getID()) {
    case kRollId:
        engine::log("按下突破");
        GuideNotices::postAtLowLevel();
        GameCommand::send(kRollMsg, {id, std::to_string(m_mode)});
        break;
    case kKeepId:
        engine::log("按下维持");
        // Remembered before sending, because getMsgSureBreakOut has no other way to know which of
        // the two was chosen.
        m_choice = kKeep;
        GameCommand::send(kSettleMsg, {id, "0"});
        break;
    case kReplaceId:
        engine::log("按下替换");
        m_choice = kReplace;
        GuideNotices::postAtLowLevel();
        GameCommand::send(kSettleMsg, {id, "1"});
        break;
    default:
        break;
    }
}

void BreakOutLayer::pressModeBtn(engine::Ref* sender, unsigned int) {
    if (auto* button = dynamic_cast<BaseButton*>(sender)) m_mode = button->getID();
}

void BreakOutLayer::getMsgBreakOutScan(InputMessage* msg) {
    const Json::Value& m = jsonObject(msg->value, "m");
    // The count is updated before the roll is checked, so a refused roll can refresh it too. A
    // reply without "freeCount" leaves the old text instead of showing 0/0.
    if (!jsonAt(m, {"freeCount"}).isNull() && m_freeLabel)
        m_freeLabel->setString(std::to_string(jsonInt(m, "freeCount")) + "/" +
                               std::to_string(jsonInt(m, "todayFreeCount")));
    const Json::Value& newattr = jsonObject(m, "newattr");
    // No "newTong" means that no roll took place. The server's message is shown, localized where a
    // text is found, and the buttons keep their state.
    if (jsonAt(newattr, {"newTong"}).isNull()) {
        engine::String* text = GameLanguageString::localization(jsonString(m, "message").c_str());
        SocketDataAndLoad::popMessage(text ? text->getString() : jsonString(m, "message"), 10);
        return;
    }
    showRoll(newattr);
    setRollPending(true);
    // Posted after each successful roll, free ones included.
    notices()->postNotification(GeneralMainLayer::kRefreshCoinMsg);
}

void BreakOutLayer::getMsgSureBreakOut(InputMessage*) {
    setRollPending(false);
    if (m_choice == kReplace) {
        for (int i = 0; i < kAttributeCount; ++i) {
            // "(+30)" and "+15％" join to "(+30)+15％", the same text that bonusText(30) gives. The
            // label keeps its yellow colour.
            if (m_currentLabels[i] && m_newLabels[i] && m_percentLabels[i])
                m_currentLabels[i]->setString(m_newLabels[i]->getString() + m_percentLabels[i]->getString());
            // The next roll is then coloured against the bonus just taken.
            m_current[i] = m_new[i];
        }
        GameLayerManager::playSoundEffects("Music/gUp.ogg");
    }
    // Must follow the copying above, as it empties the labels the text is taken from.
    clearRoll();
}

// ---- help -------------------------------------------------------------------------------------------

void BreakOutLayer::pressHelpBtn(engine::Ref*, unsigned int) { GameCommand::send(kHelpMsg); }

void BreakOutLayer::getBreakOutInfoMsg(InputMessage* msg) {
    ServiceShowFAQInfoDialog* help = ServiceShowFAQInfoDialog::create();
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    // The dialog goes onto the running scene, not this layer. If either is null nothing is shown,
    // but the guide notice below is still posted.
    if (help && scene) {
        help->showFAQInfo(engine::String::create(jsonString(msg->value, {"m", "content"})));
        scene->addChild(help);
    }
    GuideNotices::postAtLowLevel();
}
