/*
 * Feeds chosen generals to one general and shows the result, driven by server replies.
 * sendMsgGetInfo fixes the general and asks for its data, and reflushData draws it. A slot or the
 * select button requests the candidates, the picker answers with a notification, and that answer
 * asks for a preview of gain, cost and pictures. startPromote then sends the feeding, after a
 * question if the preview asked for one, and a successful reply clears the choice and requests the
 * general's data again. The choice is held twice, as an array for the picker and as text for the
 * server, and both must change together.
 */
#include "general/PromoteLayer.h"

#include <algorithm>
#include <cstdio>

#include "GameLayerManager.h"
#include "MainMenuLayer.h"
#include "base/GeneralRecords.h"
#include "base/GlobalData.h"
#include "base/GuideNotices.h"
#include "base/JsonRead.h"
#include "base/RecordDict.h"
#include "base/ServerImage.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/sprites/Animation.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "general/General.h"
#include "general/GeneralMainLayer.h"
#include "general/GeneralUpgradeLayer.h"
#include "general/SuccessDialog.h"
#include "socket/GameCommand.h"
#include "socket/MessageRoutes.h"
#include "ui/AnimationHelper.h"
#include "ui/BaseButton.h"
#include "ui/GeneralNotioceDialog.h"
#include "ui/ScreenParts.h"
#include "ui/VariableLabelTTF.h"

using engine::Point;

namespace {
engine::NotificationCenter* notices() { return engine::NotificationCenter::getInstance(); }
// Marks the level's digits among the other children of m_content, so levelDigits can pick them
// out.
constexpr int kDigitTag = 62;
const engine::Color3B kGainGreen = engine::colors::green;

// Rounds to a whole number without decimals or exponent, so 1250.0 becomes "1250". The experience
// is kept as float but shown as an integer.
std::string wholeText(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.0f", value);
    return text;
}

BaseButton* wideButton(engine::Node* parent, const char* caption, const Point& at, engine::Ref* target,
                       engine::SEL_EventHandler handler, int id) {
    return ScreenParts::boldButton(parent, "0008_0060.png", "0008_0061.png", at, target, handler, id,
                                   ScreenParts::tr(caption), 11);
}
} // namespace

// Pairs with the loading of the same sheet in init.
PromoteLayer::~PromoteLayer() { engine::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(kSheet); }

engine::Array* PromoteLayer::animationFrames() {
    engine::Array* names = engine::Array::create();
    for (int i = 1; i <= kAnimationFrames; ++i) {
        char name[32];
        // Two formats keep the number five digits long: 7 gives wjsj_00007.png and 12 gives
        // wjsj_00012.png. This holds up to 99 frames.
        std::snprintf(name, sizeof name, i < 10 ? "wjsj_0000%d.png" : "wjsj_000%d.png", i);
        names->addObject(engine::String::create(name));
    }
    return names;
}

bool PromoteLayer::init() {
    if (!GameLayer::init()) return false;
    // Frames of this sheet can be found by name only once it is loaded, so this comes before the
    // sprites are made.
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kSheet);
    m_win = engine::Director::getInstance()->getWinSize();
    const float w = m_win.width, h = m_win.height;

    engine::Sprite* bg = engine::Sprite::create("MainView/0008_0041.png");
    const engine::Size bgSize = ScreenParts::sizeOf(bg);
    const float bgY = h / 2 + bgSize.height / 2 + 15;
    if (bg) {
        bg->setAnchorPoint(Point(0.5f, 1));
        bg->setPosition(w / 2, bgY);
        // The background is never seen, but its size and top edge still place the card frame and,
        // through it, the panel, bar and buttons.
        bg->setVisible(false);
        addChild(bg);
    }
    const engine::Size frameSize = ScreenParts::fileSize("MainView/0008_0027.png");
    const Point framePlace(w / 2 - bgSize.width / 2 + frameSize.width / 2 - 5, bgY - frameSize.height / 2 - 5);
    m_cardFrame = ScreenParts::fileSprite(this, "MainView/0008_0027.png", framePlace);
    engine::Sprite* panel = engine::Sprite::create("MainView/0008_0049.png");
    const engine::Size panelSize = ScreenParts::sizeOf(panel);
    // The panel's left edge overlaps the card frame's right edge by one point, which leaves no gap
    // between them.
    const Point panelPlace(framePlace.x + frameSize.width / 2 + panelSize.width / 2 - 1,
                           bgY - panelSize.height / 2 - 10);
    if (panel) {
        panel->setPosition(panelPlace);
        addChild(panel);
    }

    for (int i = 0; i < kSlotCount; ++i) {
        // Slots fill two columns row by row, so slot 5 is in row 2, column 1, counting from 0.
        // With buttons 40 wide the column centres lie 22 points either side of the panel's centre,
        // a gap of 4, and rows are 6 points apart.
        const int r = i / 2, c = i % 2;
        BaseButton* slot = BaseButton::create("0008_0034.png", "0008_0035.png", true);
        if (!slot) {
            engine::log("PromoteLayer: no slot button");
            continue;
        }
        const engine::Size b = slot->getContentSize();
        m_slotPlaces[i] = Point(panelPlace.x - b.width / 2 - 2 + c * (b.width + 4),
                                panelPlace.y + panelSize.height / 2 - b.height / 2 - 29 - r * (b.height + 6));
        // setSlotPicture uses the same number as the tag of the slot's picture, so the two
        // numberings must stay in step. A tap on a slot does the same as the select button.
        slot->setID(kFirstSlotId + i);
        slot->setTouchEvent(this, event_selector(PromoteLayer::selectBtn));
        slot->setPosition(m_slotPlaces[i]);
        addChild(slot);
        m_slots[i] = slot;
    }
    // Runs after the loop above because setSlotPicture reads m_slotPlaces. Null stands for the
    // empty-slot picture.
    for (int i = 0; i < kSlotCount; ++i) setSlotPicture(i, nullptr);

    engine::Sprite* barBack =
        ScreenParts::frameSprite(this, "0000_0101.png", Point(w / 2, panelPlace.y - panelSize.height / 2 - 10));
    // The bar's place is worked out even when its back picture is missing, since the experience
    // text, badge and buttons all hang on it.
    const Point barPlace = barBack ? barBack->getPosition() : Point(w / 2, panelPlace.y - panelSize.height / 2 - 10);
    const engine::Size barSize = ScreenParts::sizeOf(barBack);
    if (engine::Sprite* fill = engine::Sprite::createWithSpriteFrameName("0000_0103.png")) {
        m_expBar = engine::ProgressTimer::create(fill);
        if (m_expBar) {
            m_expBar->setType(engine::ProgressTimerType::Bar);
            // The midpoint at the left edge and a change rate along x alone make the bar grow from
            // left to right: at 50 percent its left half shows.
            m_expBar->setMidpoint(Point(0, 0.5f));
            m_expBar->setBarChangeRate(Point(1, 0));
            m_expBar->setPercentage(0);
            m_expBar->setPosition(barPlace);
            addChild(m_expBar);
        }
    }
    // Remembered because showExp builds a new label at each change and has to put it in the same
    // spot.
    m_expAt = Point(barPlace.x - barSize.width / 2 + 5, barPlace.y + barSize.height / 2 + 3);
    showExp("0", "(+0)", "/0");

    const engine::Size badgeSize = ScreenParts::frameSize("0008_0048.png");
    m_badge = ScreenParts::frameSprite(
        this, "0008_0048.png",
        Point(barPlace.x - barSize.width / 2 - badgeSize.width / 2, barPlace.y + badgeSize.height / 2 - 5));
    const Point badgePlace = m_badge ? m_badge->getPosition() : Point();

    engine::Sprite* strip = engine::Sprite::create("MainView/0008_0051.png");
    if (strip) {
        strip->setPosition(w / 2, badgePlace.y - badgeSize.height / 2 + strip->getContentSize().height / 2 - 3);
        addChild(strip);
    }

    const engine::Size buttonSize = ScreenParts::frameSize("0008_0060.png");
    const float buttonY = barPlace.y - buttonSize.height / 2 - 12;
    m_selectBtn = wideButton(this, "选择吞噬武将", Point(w / 2 - buttonSize.width / 2 - 7, buttonY), this,
                             event_selector(PromoteLayer::selectBtn), kSelectId);
    if (m_selectBtn) m_selectBtn->expansionTouchRect(0, -15, 0, 30);
    m_promoteBtn = wideButton(this, "武将升级", Point(w / 2 + buttonSize.width / 2 + 7, buttonY), this,
                              event_selector(PromoteLayer::startPromote), kPromoteId);
    if (m_promoteBtn) {
        m_promoteBtn->expansionTouchRect(0, -15, 0, 30);
        // Stays off until waitMultipleBtnPressMsg receives a choice that is not empty.
        m_promoteBtn->setIsTouch(false);
    }

    // Holds what an info reply replaces: portrait, level digits and cost. reflushData empties it
    // in one call, so anything meant to outlast a reply has to be a child of the layer itself.
    m_content = engine::Layer::create();
    if (!m_content) return false;
    addChild(m_content, 10);
    // The badge's digit until a reply shows the level.
    if (engine::Sprite* zero = ScreenParts::frameSprite(m_content, "0008_0062.png", badgePlace))
        zero->setTag(kDigitTag);
    return true;
}

const MessageRoutes& PromoteLayer::routes() {
    // One table serves both entering and leaving, so what is registered and what is removed cannot
    // drift apart. Four entries are server replies and the last is the picker's answer.
    static const MessageRoutes r{{{kInfoMsg, msg_selector(PromoteLayer::reflushData)},
                                  {kCardsMsg, msg_selector(PromoteLayer::getGeneralPromoteListMsg)},
                                  {kPreviewMsg, msg_selector(PromoteLayer::getgetGeneralPromoteEXPMsg)},
                                  {kFeedMsg, msg_selector(PromoteLayer::isSucceedPromote)}},
                                 {{GeneralUpgradeLayer::kMultipleAnswerMsg,
                                   callfuncO_selector(PromoteLayer::waitMultipleBtnPressMsg)}}};
    return r;
}

void PromoteLayer::onEnter() {
    GameLayer::onEnter();
    routes().enter(this);
}

void PromoteLayer::onExit() {
    // Leaves the routes before the base class exits, the reverse of the order in onEnter.
    routes().leave(this);
    GameLayer::onExit();
}

void PromoteLayer::sendMsgGetInfo(int generalId) {
    // Must run before any choosing or feeding, because selectBtn, sendFeeding and isSucceedPromote
    // put this id in their requests.
    m_generalId = generalId;
    GameCommand::send(kInfoMsg, {std::to_string(generalId)});
}

// ---- the general ----------------------------------------------------------------------------

void PromoteLayer::showExp(const std::string& current, const std::string& gain, const std::string& needed) {
    // The three parts differ in colour, so the label is rebuilt rather than edited: "120", " (+35)
    // " and "/400" read as one line with the gain in green. It is a child of the layer, not of
    // m_content, so m_expLabel stays valid when reflushData clears that node.
    if (m_expLabel) removeChild(m_expLabel, true);
    m_expLabel = VariableLabelTTF::create();
    if (!m_expLabel) return;
    m_expLabel->addTTF(current, ScreenParts::kFont, 13);
    m_expLabel->addTTF(gain, ScreenParts::kFont, 13, kGainGreen);
    m_expLabel->addTTF(needed, ScreenParts::kFont, 13);
    m_expLabel->setPosition(m_expAt);
    addChild(m_expLabel, 1);
}

void PromoteLayer::showLevel(int level) {
    // The layouts below cover one to three digits, so a level outside 0 to 999 draws nothing. Old
    // digits are not removed here; the caller has to clear m_content first, as reflushData does.
    if (!m_badge || level < 0 || level >= 1000) return;
    const std::string digits = std::to_string(level);
    const Point at = m_badge->getPosition();
    std::vector<engine::Sprite*> sprites;
    for (char d : digits) {
        char name[32];
        // Digit pictures are numbered from 62 for zero: level 37 uses 0008_0065.png and
        // 0008_0069.png.
        std::snprintf(name, sizeof name, "0008_00%d.png", d - '0' + 62);
        engine::Sprite* s = engine::Sprite::createWithSpriteFrameName(name);
        // Sprites are added only after all of them exist, so a missing picture shows no level
        // rather than part of one.
        if (!s) return;
        s->setTag(kDigitTag);
        sprites.push_back(s);
    }
    const auto dw = [&](std::size_t i) { return sprites[i]->getContentSize().width; };
    if (sprites.size() == 1) {
        sprites[0]->setPosition(at);
    } else if (sprites.size() == 2) {
        // Two digits meet at the badge's centre, each moved one point inwards, so they overlap by
        // 2 points.
        sprites[0]->setPosition(at.x - dw(0) / 2 + 1, at.y);
        sprites[1]->setPosition(at.x + dw(1) / 2 - 1, at.y);
    } else {
        // The middle digit sits on the centre and the outer ones are set off by their own width
        // less one. With digits 10 wide the centres are at -9, 0 and +9.
        sprites[0]->setPosition(at.x - dw(0) + 1, at.y);
        sprites[1]->setPosition(at);
        sprites[2]->setPosition(at.x + dw(2) - 1, at.y);
    }
    for (engine::Sprite* s : sprites) m_content->addChild(s);
}

std::string PromoteLayer::levelDigits() const {
    std::string out;
    // Reads the digits back in child order, which is the order showLevel added them. Before the
    // first reply it finds the zero placed by init.
    for (engine::Node* c : m_content->getChildren()) {
        auto* s = dynamic_cast<engine::Sprite*>(c);
        if (!s || s->getTag() != kDigitTag) continue;
        out += (out.empty() ? "" : " ") + s->getImageName();
    }
    return out;
}

void PromoteLayer::reflushData(InputMessage* msg) {
    const Json::Value& general = jsonObject(msg->value, {"m", "general"});
    m_content->removeAllChildren();
    // Both nodes went with the children just removed, so the pointers are reset before anything
    // can use them.
    m_copperLabel = nullptr;
    m_portrait = nullptr;
    // Kept beyond this call because showLevelUpDialog hands it to the success dialog.
    m_record = RecordDict::build(general, {{"hp", RecordDict::Int, "ming"},
                                           {"tong", RecordDict::Int, nullptr},
                                           {"yong", RecordDict::Int, nullptr},
                                           {"zhi", RecordDict::Int, nullptr},
                                           {"generalname", RecordDict::Text, "name"},
                                           {"generallevel", RecordDict::Int, "level"},
                                           {"type", RecordDict::Int, nullptr}});

    const Point cardPlace = m_cardFrame ? m_cardFrame->getPosition() : Point();
    const engine::Size cardSize = ScreenParts::sizeOf(m_cardFrame);
    const std::string card = ServerImage::path(GeneralRecords::kCardFormat, jsonString(general, "bigPic"));
    // Without a card picture m_portrait stays null, and isSucceedPromote then skips the level-up
    // animation.
    if (!card.empty()) {
        m_portrait = ScreenParts::fileSprite(m_content, card, Point(cardPlace.x - 1, cardPlace.y + 2));
    }

    // Both numbers are stored because the preview redraws the experience text without a new info
    // reply.
    m_current = static_cast<float>(jsonDouble(general, "exp"));
    m_needed = static_cast<float>(jsonDouble(general, "nextExp"));
    showExp(std::to_string(jsonInt(general, "exp")), " (+0) ", "/" + std::to_string(jsonInt(general, "nextExp")));
    // No experience needed (the top level): the bar is full.
    const float percent = m_needed > 0 ? m_current / m_needed * 100 : 100;
    // Experience may exceed the need: 450 of 300 gives 150 percent and is shown as 100.
    if (m_expBar) m_expBar->setPercentage(std::min(100.0f, std::max(0.0f, percent)));
    showLevel(jsonInt(general, "generallevel"));

    const float bottom = cardPlace.y - cardSize.height / 2;
    ScreenParts::fileSprite(m_content, "MainView/0008_0016.png", Point(cardPlace.x, bottom + 30));
    if (engine::Sprite* coin = ScreenParts::frameSprite(m_content, "0008_0055.png", Point(cardPlace.x, bottom + 27)))
        coin->setAnchorPoint(Point(1, 0.5f));
    // Starts 5 points right of the card's centre, where the coin picture ends. It reads 0 until a
    // preview brings the cost.
    m_copperLabel = ScreenParts::label(m_content, "0", 13, Point(cardPlace.x + 5, bottom + 27), engine::colors::white,
                                       Point(0, 0.5f));
    // Posted for each info reply, including the one requested after a feeding.
    notices()->postNotification(GeneralMainLayer::kRefreshCoinMsg);
}

// ---- choosing cards ----------------------------------------------------------------------------

void PromoteLayer::selectBtn(engine::Ref*, unsigned int) {
    engine::log("选择武将");
    // Taps are ignored while the level-up animation plays, so the picker cannot open over it.
    if (m_busy) return;
    GameCommand::send(kCardsMsg, {std::to_string(m_generalId)});
    GuideNotices::postWhileGuiding();
}

void PromoteLayer::getGeneralPromoteListMsg(InputMessage* msg) {
    GeneralUpgradeLayer* picker = GeneralUpgradeLayer::create();
    if (!picker) return;
    // The earlier choice and the mode are set before the list is filled, and the filled picker is
    // pushed last. On the first visit m_chosen is null, which the picker accepts.
    picker->alreadySelectedID(m_chosen);
    picker->generalUpgrade(GeneralUpgradeLayer::kMultiple);
    picker->reflushFormation(msg);
    MainMenuLayer::addLayer(picker, true);
}

void PromoteLayer::forgetChoice() {
    // Clears both forms together. An empty m_chosenText is also what makes startPromote do
    // nothing.
    m_chosen = nullptr;
    m_chosenText.clear();
}

void PromoteLayer::waitMultipleBtnPressMsg(engine::Ref* object) {
    m_busy = false;
    engine::Array* chosen = engine::Array::create();
    std::string text;
    // Copies the ids into a new array and joins them with commas, so "12", "7" and "30" become
    // "12,7,30". Entries that are not strings are skipped and do not count towards the limit. A
    // null object or one of another type counts as an empty choice.
    if (auto* ids = dynamic_cast<engine::Array*>(object)) {
        for (engine::Ref* r : *ids) {
            auto* id = dynamic_cast<engine::String*>(r);
            if (!id) continue;
            if (chosen->count() == static_cast<std::size_t>(GeneralUpgradeLayer::kMaxChosen)) break;
            chosen->addObject(engine::String::create(id->getString()));
            text += (text.empty() ? "" : ",") + id->getString();
        }
    }
    // An empty answer withdraws the earlier choice and sends no preview request.
    if (chosen->count() == 0) {
        if (m_promoteBtn) m_promoteBtn->setIsTouch(false);
        forgetChoice();
        return;
    }
    if (m_promoteBtn) m_promoteBtn->setIsTouch(true);
    m_chosen = chosen;
    m_chosenText = text;
    // The old cost and gain belong to the previous choice, so both return to zero until the
    // preview reply fills them.
    if (m_copperLabel) m_copperLabel->setString("0");
    showExp(wholeText(m_current), " (+0) ", "/" + wholeText(m_needed));
    GameCommand::send(kPreviewMsg, {m_chosenText});
}

engine::Sprite* PromoteLayer::getSlotPicture(int i) const {
    return dynamic_cast<engine::Sprite*>(getChildByTag(kFirstSlotId + i));
}

void PromoteLayer::setSlotPicture(int i, engine::Sprite* picture) {
    // The old picture goes first so that the tag keeps naming a single child. A null picture falls
    // back to the empty slot, and if that is missing too the slot has no picture.
    if (engine::Node* old = getChildByTag(kFirstSlotId + i)) removeChild(old, true);
    if (!picture) picture = engine::Sprite::createWithSpriteFrameName(kEmptySlot);
    if (!picture) return;
    picture->setPosition(m_slotPlaces[i]);
    picture->setTag(kFirstSlotId + i);
    addChild(picture, 0);
}

void PromoteLayer::getgetGeneralPromoteEXPMsg(InputMessage* msg) {
    const Json::Value& m = jsonObject(msg->value, "m");
    // The gain is only shown: m_current and the bar stay as they are until an info reply brings
    // new values.
    showExp(wholeText(m_current), " (+" + std::to_string(jsonInt(m, "totalExp")) + ") ", "/" + wholeText(m_needed));
    if (m_copperLabel) m_copperLabel->setString(std::to_string(jsonInt(m, "copper")));
    const Json::Value& pics = jsonArray(m, "pics");
    for (int i = 0; i < kSlotCount; ++i) {
        engine::Sprite* picture = nullptr;
        // Slots beyond the end of the list are reset to empty: three pictures fill slots 0 to 2
        // and clear the rest, including what an earlier choice left there.
        if (static_cast<Json::ArrayIndex>(i) < pics.size())
            picture = ServerImage::sprite(GeneralRecords::kPortraitFormat, jsonToString(pics[i]));
        setSlotPicture(i, picture);
    }
    // Decides in startPromote whether this choice needs a question first.
    m_warn = jsonInt(m, "warn");
}

// ---- feeding --------------------------------------------------------------------------------------

void PromoteLayer::sendFeeding() {
    // Shared by the direct path and the dialog's button, so both send the same general and the
    // same joined ids.
    GameCommand::send(kFeedMsg, {std::to_string(m_generalId), m_chosenText});
    GuideNotices::postWhileGuiding();
}

void PromoteLayer::startPromote(engine::Ref*, unsigned int) {
    if (m_chosenText.empty()) return;
    // A warning of 1 means asking first, and the feeding then waits for pressDialogEnsureBtn. Any
    // other value sends it at once.
    if (m_warn != 1) {
        sendFeeding();
        return;
    }
    GeneralNotioceDialog* dialog = GeneralNotioceDialog::create();
    // Without the dialog nothing is sent, so the question cannot be skipped.
    if (!dialog) return;
    if (engine::LabelTTF* body =
            engine::LabelTTF::create(ScreenParts::tr("升级所选包含红色以上品质的武将，确认要用于升级消耗吗？"),
                                     ScreenParts::kFont, 12, engine::Size(0.8f * m_win.width, 0),
                                     engine::TextHAlignment::Center)) {
        body->setPosition(m_win.width / 2, m_win.height / 2 + 10);
        dialog->addTTF(body);
    }
    dialog->addBtn(this, event_selector(PromoteLayer::pressDialogEnsureBtn));
    MainMenuLayer::addLayer(dialog, false);
}

void PromoteLayer::pressDialogEnsureBtn(engine::Ref* sender, unsigned int) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    // The parent is removed only if it really is the question dialog; the feeding is sent in
    // either case.
    if (button && dynamic_cast<GeneralNotioceDialog*>(button->getParent()))
        ScreenParts::removeHeld(button->getParent());
    sendFeeding();
}

void PromoteLayer::isSucceedPromote(InputMessage* msg) {
    const Json::Value& m = jsonObject(msg->value, "m");
    // On status 0 nothing changes here: the choice, the slots and the promote button stay as they
    // were.
    if (jsonInt(m, "status") == 0) return;
    GameCommand::send(kInfoMsg, {std::to_string(m_generalId)});
    if (m_promoteBtn) m_promoteBtn->setIsTouch(false);
    GameLayerManager::playSoundEffects("Music/gUp.ogg");
    // The generals just fed must not be offered as the earlier choice or sent again, so the choice
    // and the slot pictures are cleared together.
    forgetChoice();
    for (int i = 0; i < kSlotCount; ++i) setSlotPicture(i, nullptr);

    // A change in hp between the two states stands for a gained level: 500 before and 520 after
    // plays the animation, equal values do not.
    const bool levelGained = jsonInt64(m, {"before", "hp"}) != jsonInt64(m, {"after", "hp"});
    // The animation also needs guide step 0 and a portrait, whose position it takes.
    if (levelGained && GlobalData::Instance()->getguideStep() == 0 && m_portrait) {
        engine::Animation* animation = AnimationHelper::createWithFrameArray(animationFrames(), kFrameDelay);
        engine::Sprite* show = engine::Sprite::create();
        if (animation && show) {
            animation->setRestoreOriginalFrame(true);
            // Set only once the animation and its sprite exist, because showLevelUpDialog, which
            // runs at the end of the sequence, is what clears it.
            m_busy = true;
            show->setPosition(m_portrait->getPosition());
            show->setScale(2);
            // The sprite carries the reply to showLevelUpDialog, which reads it back when the
            // animation has ended.
            show->setUserObject(msg);
            // A child of the layer, not of m_content: the info reply requested above may arrive
            // during the animation and empties that node. Removing the sprite then would stop the
            // sequence and leave m_busy set. Order 100 draws it above the content at 10.
            addChild(show, 100);
            show->runAction(engine::Sequence::createWithTwoActions(
                engine::Animate::create(animation),
                engine::CallFuncN::create(this, callfuncN_selector(PromoteLayer::showLevelUpDialog))));
        }
    }
    // Sent after each successful feeding, whether or not a level was gained.
    notices()->postNotification(General::kUpgradedMsg);
}

void PromoteLayer::showLevelUpDialog(engine::Node* sprite) {
    // The reply is reached through the sprite, so it is used before the sprite is removed below.
    auto* reply = sprite ? dynamic_cast<InputMessage*>(sprite->getUserObject()) : nullptr;
    if (reply) {
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        if (SuccessDialog* dialog = SuccessDialog::create(m_record, reply)) {
            if (scene) scene->addChild(dialog);
        }
    }
    ScreenParts::removeHeld(sprite);
    // Cleared even if no dialog could be shown; otherwise selectBtn would go on ignoring taps.
    m_busy = false;
}
