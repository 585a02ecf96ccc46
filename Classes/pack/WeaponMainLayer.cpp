/*
 * Shows a weapon in one of two views and drives its activation and tier raises by messages. A data
 * reply is stored in m_record, and m_viewFlag then picks the view: 1 for the tier raise, otherwise
 * the main view. Both views live in m_container and empty it before drawing, so their parts are
 * found by tag and not kept as pointers. A reply of status 3 also starts a countdown in m_ticks,
 * which floats the attribute values upwards and keeps the two advance buttons off until it ends.
 */
#include "pack/WeaponMainLayer.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "GameHeadLayer.h"
#include "MainMenuLayer.h"
#include "activity/SecretGiftLayer.h"
#include "base/AnimatePacker.h"
#include "base/JsonRead.h"
#include "base/ServerImage.h"
#include "base/TouchPriority.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/input/Touch.h"
#include "engine/labels/LabelTTF.h"
#include "engine/labels/ProgressTimer.h"
#include "engine/sprites/Animation.h"
#include "engine/sprites/Scale9Sprite.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "pack/ActivationWarnDialog.h"
#include "socket/GameCommand.h"
#include "socket/InputMessage.h"
#include "socket/MessageRoutes.h"
#include "socket/SocketDataAndLoad.h"
#include "ui/BaseButton.h"
#include "ui/CStrokeLabel.h"
#include "ui/GameLabelTTF.h"
#include "ui/GraySprite.h"
#include "ui/ScreenParts.h"

using engine::Point;

namespace {
constexpr engine::Color3B kGreyText{150, 150, 150};
constexpr engine::Color3B kText{225, 209, 128};
constexpr engine::Color3B kOrange{255, 159, 0};
constexpr int kSparkleFrames = 25;

// Pairs a caption with its key in the weapon record. kRows holds six of these; the main view's
// loop and the countdown in createSpriteAct both rely on indexes 0 to 5, so a row cannot be added
// or removed without changing them.
struct Attribute {
    const char* caption;
    const char* key;
};
// Rows of the main view, top to bottom.
constexpr Attribute kRows[] = {{"普攻", "noAgg"}, {"法攻", "jcAgg"}, {"技攻", "zfAgg"},
                               {"普防", "noDef"}, {"法防", "jcDef"}, {"技防", "zfDef"}};

engine::Size winSize() { return engine::Director::getInstance()->getWinSize(); }

// A sprite of a file or sprite frame, grey when asked.
engine::Sprite* panelSprite(const std::string& name, bool frame, bool grey) {
    if (grey) return frame ? GraySprite::createWithSpriteFrameName(name) : GraySprite::create(name);
    return frame ? engine::Sprite::createWithSpriteFrameName(name) : engine::Sprite::create(name);
}
} // namespace

WeaponMainLayer::~WeaponMainLayer() = default;

// The height is compared exactly: 568 gives a band from y 98 to 429, and any other height, such as
// 480, gives 60 to 380.
engine::Rect WeaponMainLayer::touchBand(const engine::Size& window) {
    if (window.height == 568) return engine::Rect(0, 98, window.width, 429 - 98);
    return engine::Rect(0, 60, window.width, 380 - 60);
}

bool WeaponMainLayer::init() {
    if (!GameLayer::init()) return false;
    const engine::Size win = winSize();
    if (GameHeadLayer* head = GameHeadLayer::m_instance)
        head->setInfoFontSprite(engine::Sprite::createWithSpriteFrameName("0034_0019.png"));
    if (engine::Scale9Sprite* back = engine::Scale9Sprite::create("MainView/0034_0002.jpg")) {
        const engine::Size o = back->getOriginalSize();
        back->setPreferredSize(engine::Size(o.width, o.height + 5));
        back->setPosition(win.width / 2, win.height / 2 - 20);
        addChild(back);
    }
    const Point stripAt(win.width / 2, win.height / 2 - 170);
    if (engine::Sprite* strip = ScreenParts::fileSprite(this, "MainView/0000_0113.png", stripAt))
        strip->setAnchorPoint(Point(0.5f, 1));
    // Both views are drawn into this node, so switching them means removing its children. The
    // backdrop and strips belong to the layer and stay.
    m_container = engine::Node::create();
    addChild(m_container, 1);
    if (engine::Sprite* strip = ScreenParts::fileSprite(this, "MainView/0000_0113.png", stripAt, 1))
        strip->setAnchorPoint(Point(0.5f, 1));

    setTouchPriority(TouchPriority::kScreen);
    // Swallowing works together with onTouchBegan: touches inside the band stop here, while those
    // above or below it are not claimed and travel on.
    setSwallowsTouches(true);
    setTouchEnabled(true);
    // The container stays empty until the reply arrives, and the handler for it is registered in
    // onEnter.
    GameCommand::send(kDataMsg);
    return true;
}

const MessageRoutes& WeaponMainLayer::routes() {
    static const MessageRoutes r{{{kDataMsg, msg_selector(WeaponMainLayer::getWeaponData)},
                                  {kActivateMsg, msg_selector(WeaponMainLayer::activationWeapon)},
                                  {kAdvanceMsg, msg_selector(WeaponMainLayer::jinjieWeapon)},
                                  {kBuyTokensMsg, msg_selector(WeaponMainLayer::reflushLayer)}}};
    return r;
}

void WeaponMainLayer::onEnter() {
    GameLayer::onEnter();
    if (GameHeadLayer* head = GameHeadLayer::m_instance) {
        if (head->getParent()) head->getParent()->reorderChild(head, 10);
    }
    routes().enter(this);
    // The result is remembered so that onExit unloads the sheet only after a successful load.
    m_sheetLoaded = engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kSheet);
}

void WeaponMainLayer::onExit() {
    routes().leave(this);
    if (m_sheetLoaded) engine::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(kSheet);
    m_sheetLoaded = false;
    GameLayer::onExit();
}

bool WeaponMainLayer::onTouchBegan(engine::Touch* touch) {
    return touchBand(winSize()).containsPoint(convertTouchToNodeSpace(touch));
}

// Read from the latest record at each use, so it follows the replies that replace m_record.
int WeaponMainLayer::weaponId() const { return jsonInt(m_record, {"shenbing", "id"}); }

void WeaponMainLayer::getWeaponData(InputMessage* msg) {
    m_record = jsonObject(msg->value, "m");
    // The flag outlives the reply: a refresh requested from the tier view comes back to the tier
    // view.
    if (m_viewFlag == 1)
        enterShengjieLayer();
    else
        enterMainLayer();
}

void WeaponMainLayer::addWeaponAnimation() {
    const std::string image = jsonString(m_record, {"shenbing", "image"});
    // The name picks a pack file: only a bare name may.
    if (!ServerImage::isBareName(image)) {
        engine::log("WeaponMainLayer: no animation for this weapon");
        return;
    }
    AnimatePacker* packer = AnimatePacker::getInstance();
    // The pack must be loaded before its sprite and animation can be looked up under the same
    // name.
    packer->loadAnimations("Base/" + image + ".xml");
    engine::Sprite* weapon = packer->getAnimateSpriteLoop(image, false);
    if (!weapon) {
        engine::log("WeaponMainLayer: no animation %s", image.c_str());
        return;
    }
    const engine::Size win = winSize();
    weapon->setPosition(win.width / 2 + 5, win.height / 2 - 15);
    weapon->setScale(2);
    if (engine::Animate* once = packer->getAnimate(image)) weapon->runAction(once);
    m_container->addChild(weapon, 2);
}

// Returns the name's position, from which both views measure the buttons or boxes they place below
// it.
Point WeaponMainLayer::addNameAndTier() {
    const engine::Size win = winSize();
    const Point name(win.width / 2 + 80.5f, win.height / 2 + 100);
    ScreenParts::frameSprite(m_container, jsonString(m_record, {"shenbing", "nameImage"}) + ".png", name);
    const int tier = jsonInt(m_record, {"shenbing", "level"});
    // The row of stars stops at kMaxStars, while the label behind it still gives the full tier. A
    // tier of zero or less draws neither.
    const int stars = std::min(tier, kMaxStars);
    float lastX = name.x;
    for (int i = 0; i < stars; ++i) {
        // Stars are 18 apart and centred 20 left of the name: with the name at x 100, three stars
        // stand at 62, 80 and 98. The label then starts 12 beyond the last, at 110.
        lastX = name.x - 9 * (stars - 1) + 18 * i - 20;
        if (!ScreenParts::frameSprite(m_container, "0003_0001.png", Point(lastX, name.y - 20))) break;
    }
    if (stars > 0) {
        char label[32];
        std::snprintf(label, sizeof label, "(%d阶)", tier);
        ScreenParts::label(m_container, label, 10, Point(lastX + 12, name.y - 23), engine::colors::red, Point(0, 0.5f));
    }
    return name;
}

void WeaponMainLayer::enterMainLayer() {
    m_container->removeAllChildren();
    addWeaponAnimation();
    const engine::Size win = winSize();
    // Status 1 turns the panel and its text grey and offers activation; any other status draws
    // them in colour and offers the tier raise.
    const bool dormant = jsonInt(m_record, "status") == 1;
    const engine::Color3B color = dormant ? kGreyText : kText;

    if (engine::Sprite* panel = panelSprite("MainView/0034_0002.png", false, dormant)) {
        panel->setPosition(win.width / 2 - 85, win.height / 2 - 15 - 65);
        m_container->addChild(panel);
        const engine::Size ps = panel->getContentSize();
        Point header(ps.width / 2, ps.height);
        if (engine::Sprite* h = panelSprite("MainView/0034_0001.png", false, dormant)) {
            // The header hangs 1 below the panel's top edge: for a panel 160 high and a header 20
            // high its centre is at 149. If the header picture fails to load, the top edge itself
            // is used.
            header.y = ps.height - h->getContentSize().height / 2 - 1;
            h->setPosition(header);
            panel->addChild(h);
        }
        if (engine::Sprite* mark = panelSprite("0034_0004.png", true, dormant)) {
            mark->setPosition(header);
            panel->addChild(mark);
        }
        const Json::Value& weapon = jsonObject(m_record, "shenbing");
        for (int i = 0; i < 6; ++i) {
            // The rows follow the header: from 149 the first is at 127 and the sixth, five steps
            // of 23 lower, at 12.
            const float y = header.y - 22 - 23 * i;
            ScreenParts::fileSprite(panel, "MainView/0034_0003.png", Point(header.x, y));
            ScreenParts::label(panel, ScreenParts::tr(kRows[i].caption), 10, Point(7, y), color, Point(0, 0.5f));
            ScreenParts::label(panel, "+" + std::to_string(jsonInt(weapon, kRows[i].key)), 10, Point(85, y), color,
                               Point(0, 0.5f));
        }
    } else {
        engine::log("WeaponMainLayer: no attribute panel");
    }

    const Point name = addNameAndTier();
    if (dormant)
        ScreenParts::button(m_container, "0034_0008.png", "0034_0009.png", Point(name.x, name.y - 65), this,
                            event_selector(WeaponMainLayer::unifBtnCallback), kActivateId);
    else
        ScreenParts::button(m_container, "0034_0021.png", "0034_0020.png", Point(name.x, name.y - 65), this,
                            event_selector(WeaponMainLayer::unifBtnCallback), kTierUpId);
}

// Draws from m_record as it stands and sends nothing, so a caller with new values must store them
// first.
void WeaponMainLayer::enterShengjieLayer() {
    m_container->removeAllChildren();
    addWeaponAnimation();
    const engine::Size win = winSize();
    ScreenParts::button(m_container, "0002_0017.png", "0002_0018.png", Point(win.width / 2 - 135, win.height / 2 + 105),
                        this, event_selector(WeaponMainLayer::goback));
    const Point name = addNameAndTier();

    const struct {
        const char* head;
        const char* key;
        float dy;
    } boxes[] = {{"需要: ", "nextJjfCount", 40}, {"拥有: ", "jjfCount", 63}};
    for (const auto& b : boxes) {
        engine::Sprite* box = ScreenParts::fileSprite(m_container, "MainView/0034_0014.png", Point(name.x, name.y - b.dy));
        // The label is a child of its box, so a box that fails to load takes its count with it.
        if (!box) continue;
        const std::string text = ScreenParts::tr(b.head) + "<font color=\"#ffff00\">[进阶符]: </font>" +
                                 std::to_string(jsonInt(m_record, b.key));
        if (GameLabelTTF* label = GameLabelTTF::create(text, ScreenParts::kFont, 10, 0)) {
            label->setAnchorPoint(Point(0, 0.5f));
            label->setPosition(14, box->getContentSize().height / 2);
            box->addChild(label);
        }
    }

    // The tags on this button and the next are how setAdvanceButtonsOn finds them again after the
    // container has been rebuilt.
    if (BaseButton* advance = ScreenParts::button(m_container, "0034_0012.png", "0034_0013.png",
                                                  Point(win.width / 2 - 72, win.height / 2 - 75), this,
                                                  event_selector(WeaponMainLayer::unifBtnCallback), kAdvanceId))
        advance->setTag(kAdvanceTag);
    const float autoY = win.height / 2 - 120;
    if (BaseButton* automatic = ScreenParts::button(m_container, "0034_0010.png", "0034_0011.png",
                                                    Point(win.width / 2 - 72, autoY), this,
                                                    event_selector(WeaponMainLayer::unifBtnCallback), kAutoAdvanceId))
        automatic->setTag(kAutoAdvanceTag);
    // A redraw during the countdown creates new buttons, which have to be switched off again; the
    // last tick switches them on.
    if (m_ticks > 0) setAdvanceButtonsOn(false);
    addBlessingMeter(autoY);
}

void WeaponMainLayer::addBlessingMeter(float autoButtonY) {
    const engine::Size win = winSize();
    const Point bar(win.width / 2, autoButtonY - 35);
    ScreenParts::fileSprite(m_container, "MainView/0034_0006.png", bar);
    const double blessing = jsonDouble(m_record, "blessingValue");
    if (engine::Sprite* fill = engine::Sprite::create("MainView/0034_0005.png")) {
        if (engine::ProgressTimer* progress = engine::ProgressTimer::create(fill)) {
            progress->setType(engine::ProgressTimerType::Bar);
            // The bar fills from its left edge and changes in width only.
            progress->setMidpoint(Point(0, 0.5f));
            progress->setBarChangeRate(Point(1, 0));
            // Only the bar is clamped: a value of 120 fills it completely, while the text below
            // still reads 120.0.
            progress->setPercentage(static_cast<float>(std::clamp(blessing, 0.0, 100.0)));
            progress->setPosition(bar);
            m_container->addChild(progress);
        }
    }
    char text[64];
    std::snprintf(text, sizeof text, "锻造进度: %.1f％", blessing);
    if (CStrokeLabel* label = CStrokeLabel::create(text, ScreenParts::kFont, 10, kOrange)) {
        label->getLabel()->setDimensions(engine::Size(165, 0));
        label->getLabel()->setHorizontalAlignment(engine::TextHAlignment::Left);
        label->setStroke(0, engine::colors::black);
        label->showStroke(true);
        label->setPosition(win.width / 2 + 50, bar.y - 12);
        m_container->addChild(label);
    }
    // The sparkle needs more than 90; exactly 90 goes without it.
    if (blessing <= 90) return;
    std::vector<engine::SpriteFrame*> frames;
    char name[32];
    for (int i = 1; i <= kSparkleFrames; ++i) {
        // The names run from sb_20001.png to sb_20025.png. A frame that is not in the cache is
        // left out, which shortens the loop instead of stopping it.
        std::snprintf(name, sizeof name, "sb_200%02d.png", i);
        if (engine::SpriteFrame* f = engine::SpriteFrameCache::getInstance()->spriteFrameByName(name))
            frames.push_back(f);
    }
    // At 0.05 seconds a frame, the full 25 frames take 1.25 seconds per round. The empty check
    // also keeps front() from being called on an empty list.
    engine::Animation* animation = frames.empty() ? nullptr : engine::Animation::createWithSpriteFrames(frames, 0.05f);
    engine::Sprite* sparkle = frames.empty() ? nullptr : engine::Sprite::createWithSpriteFrame(frames.front());
    if (!animation || !sparkle) {
        engine::log("WeaponMainLayer: no sparkle frames");
        return;
    }
    sparkle->setPosition(bar);
    sparkle->setScale(2);
    sparkle->runAction(engine::RepeatForever::create(engine::Animate::create(animation)));
    m_container->addChild(sparkle, 1);
}

// In the main view neither tag exists, the casts give null and nothing happens, so the countdown
// may end after the player has gone back.
void WeaponMainLayer::setAdvanceButtonsOn(bool on) {
    for (int tag : {kAdvanceTag, kAutoAdvanceTag}) {
        if (auto* b = dynamic_cast<BaseButton*>(m_container->getChildByTag(tag))) b->setIsTouch(on);
    }
}

void WeaponMainLayer::goback(engine::Ref*, unsigned int) {
    // Clearing the flag makes later data replies draw the main view too. The redraw uses the
    // record already held, without a new request.
    m_viewFlag = 0;
    enterMainLayer();
}

void WeaponMainLayer::unifBtnCallback(engine::Ref* sender, unsigned int) {
    auto* button = dynamic_cast<BaseButton*>(sender);
    if (!button) return;
    const std::string id = std::to_string(weaponId());
    switch (button->getID()) {
    case kActivateId:
        engine::log("激活");
        GameCommand::send(kActivateMsg, {id});
        break;
    case kTierUpId:
        engine::log("升阶");
        // Opening the tier view is local and sends nothing; the flag makes the next data reply
        // redraw this view and not the main one.
        m_viewFlag = 1;
        enterShengjieLayer();
        break;
    case kAdvanceId:
        engine::log("进阶");
        engine::log("神兵id:%d", weaponId());
        GameCommand::send(kAdvanceMsg, {id, "1"});
        break;
    case kAutoAdvanceId:
        engine::log("自动进阶");
        // A single and an automatic advance share one message and differ in the second argument,
        // "1" against "2".
        GameCommand::send(kAdvanceMsg, {id, "2"});
        break;
    default:
        break;
    }
}

void WeaponMainLayer::activationWeapon(InputMessage* msg) {
    switch (jsonInt(msg->value, {"m", "status"})) {
    case 1:
        SocketDataAndLoad::popMessage(ScreenParts::tr("激活神兵成功！"), 10);
        // The new state is not taken from this reply: the data is requested again and
        // getWeaponData redraws the view.
        GameCommand::send(kDataMsg);
        break;
    case 2:
        // Accepting the offer leads to gotoGetActionFu, which leaves this screen for the gift
        // layer.
        if (ActivationWarnDialog* panel = ActivationWarnDialog::create(
                this, callfunc_selector(WeaponMainLayer::gotoGetActionFu),
                ScreenParts::tr("花费2元宝购买神秘大礼包既可获得神兵激活符，是否前往获得？")))
            addChild(panel, 2);
        break;
    default:
        break;
    }
}

void WeaponMainLayer::jinjieWeapon(InputMessage* msg) {
    const Json::Value& m = jsonObject(msg->value, "m");
    switch (jsonInt(m, "status")) {
    case 1:
        // The flag is set before the request, so the data reply draws the tier view. Until it
        // arrives the old drawing stays on screen.
        m_viewFlag = 1;
        m_record = m;
        GameCommand::send(kDataMsg);
        break;
    case 2: {
        // The panel's callback takes no arguments, so the prop id and count are kept here for
        // gotoGetJinjieFu to send.
        m_tokenPropId = jsonInt(m, "propId");
        m_tokenCount = jsonInt(m, "num");
        const std::string text = "您进阶所需要<font color=\"#00ff00\">" + std::to_string(m_tokenCount) +
                                 "</font>个进阶符，要花费<font color=\"#00ff00\">" + std::to_string(jsonInt(m, "gold")) +
                                 "</font>元宝，确定购买吗？";
        // A panel still open from an earlier reply is removed first, so offers do not pile up
        // under this tag.
        removeChildByTag(kTokenPanelTag);
        if (ActivationWarnDialog* panel =
                ActivationWarnDialog::create(this, callfunc_selector(WeaponMainLayer::gotoGetJinjieFu), text))
            addChild(panel, 2, kTokenPanelTag);
        break;
    }
    case 3:
        // The count has to be set before the view is drawn, because enterShengjieLayer switches
        // the new buttons off only while it is above zero. The record comes first as well, as the
        // view and the ticks read from it.
        m_ticks = kAttributeTicks;
        m_record = m;
        enterShengjieLayer();
        schedule(schedule_selector(WeaponMainLayer::createSpriteAct), kTickSeconds);
        break;
    default:
        break;
    }
}

void WeaponMainLayer::createSpriteAct(float) {
    // Counting down comes before the lookup: a count of 3 becomes 2 and shows row 5 - 2 = 3. While
    // more than five ticks remain, the placeholder caption and "+0" are shown.
    --m_ticks;
    const engine::Size win = winSize();
    const Point at(win.width / 2 - 30, win.height / 2 - 80);
    std::string caption = "无";
    std::string value = "+0";
    if (m_ticks >= 0 && m_ticks <= 5) {
        // Five ticks left shows the first row, none left the last.
        const Attribute& row = kRows[5 - m_ticks];
        caption = row.caption;
        value = "+" + std::to_string(jsonInt(m_record, {"shenbing", row.key}));
    }
    // These labels are children of the layer and not of the container, so redrawing or switching
    // the view does not cut them off.
    engine::LabelTTF* labels[] = {ScreenParts::label(this, ScreenParts::tr(caption.c_str()), 15, at, kOrange,
                                                     Point(0.5f, 0.5f), 2),
                                  ScreenParts::label(this, value, 15, Point(at.x + 40, at.y), kOrange, Point(0, 0.5f), 2)};
    for (engine::LabelTTF* label : labels) {
        if (!label) continue;
        // Each label fades out while rising by 100 over 2 seconds and then removes itself, so no
        // list of them is needed.
        label->runAction(engine::Sequence::createWithTwoActions(
            engine::Spawn::createWithTwoActions(engine::FadeTo::create(2, 0), engine::MoveBy::create(2, Point(0, 100))),
            engine::RemoveSelf::create()));
    }
    // The last value has been shown by now, so the timer stops and the advance buttons work again
    // if the tier view is open.
    if (m_ticks <= 0) {
        m_ticks = 0;
        unschedule(schedule_selector(WeaponMainLayer::createSpriteAct));
        setAdvanceButtonsOn(true);
    }
}

void WeaponMainLayer::reflushLayer(InputMessage* msg) {
    const int count = jsonInt(msg->value, {"m", "count"});
    if (count != 0) {
        char text[96];
        std::snprintf(text, sizeof text, "购买成功,获得%d个进阶符!", count);
        SocketDataAndLoad::popMessage(text, 10);
    } else {
        SocketDataAndLoad::popMessage(ScreenParts::tr("元宝不足!"), 10);
    }
    // Both outcomes close the offer and reload the data into the tier view, so the count of tokens
    // owned is drawn afresh.
    removeChildByTag(kTokenPanelTag);
    m_viewFlag = 1;
    GameCommand::send(kDataMsg);
}

void WeaponMainLayer::gotoGetActionFu() {
    MainMenuLayer::addLayer(SecretGiftLayer::create(), false);
    // The gift layer is added first and this layer removed last, since removal may destroy it and
    // nothing may use its members afterwards.
    MainMenuLayer::removeLayer(this);
}

void WeaponMainLayer::gotoGetJinjieFu() {
    // Sends the prop id and count kept from the status 2 reply that opened the panel; the answer
    // arrives in reflushLayer.
    GameCommand::send(kBuyTokensMsg, {GameCommand::unsignedArg(m_tokenPropId), std::to_string(m_tokenCount)});
}
