/*
 * Builds a modal popup for one equipment record and runs its actions. init creates the fixed
 * widgets and fails when one that setViewValue uses unchecked is missing, so setViewValue needs a
 * successful init. setViewValue copies the record into m_record and refreshes labels, picture and
 * rows from it. A row button leads to barBtnPress, which sends the item's id; strengthen and
 * downgrade replies return through routes, active between onEnter and onExit, and show the new
 * record through setViewValue again. m_changed remembers such a reply until closeBtnPress decides
 * whether to request the list.
 */
#include "pack/EquipmentInfo.h"

#include <cstdio>
#include <vector>

#include "GameLayerManager.h"
#include "base/GlobalData.h"
#include "base/GuideNotices.h"
#include "base/JsonRead.h"
#include "base/TouchPriority.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/base/Values.h"
#include "engine/director/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/labels/LabelTTF.h"
#include "engine/nodes/LayerColor.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/sprites/Animation.h"
#include "engine/sprites/Scale9Sprite.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/views/TableViewCell.h"
#include "base/EquipRecords.h"
#include "ui/Quality.h"
#include "pack/EquipButton.h"
#include "pack/EquipmentInfoMsgBar.h"
#include "pack/MsgButton.h"
#include "pack/SellWarnDialog.h"
#include "socket/GameCommand.h"
#include "socket/InputMessage.h"
#include "socket/MessageRoutes.h"
#include "ui/ScreenParts.h"
#include "ui/VariableLabelTTF.h"

using engine::Point;

namespace {
constexpr engine::Color3B kValueGreen{0, 255, 0};
constexpr engine::Color3B kIntroColor{113, 234, 181};
constexpr float kFrameWidth = 300;
constexpr float kFrameHeight = 295;
constexpr float kTextSize = 12;

std::string unsignedText(int value) { return GameCommand::unsignedArg(value); }

engine::NotificationCenter* notices() { return engine::NotificationCenter::getInstance(); }
} // namespace

EquipmentInfo* EquipmentInfo::create(int kind) {
    auto* p = new EquipmentInfo();
    // A failed popup is not yet autoreleased, so it is deleted here. The destructor copes with a
    // half-built one, because m_sheetLoaded stays false until init has loaded the sheet.
    if (!p->init(kind)) {
        delete p;
        return nullptr;
    }
    p->autorelease();
    return p;
}

EquipmentInfo::~EquipmentInfo() {
    if (m_sheetLoaded) engine::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(kSheet);
}

bool EquipmentInfo::init(int kind) {
    if (!GameLayer::init()) return false;
    m_sheetLoaded = engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kSheet);
    m_kind = kind;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const float cx = win.width / 2;
    const float cy = win.height / 2;
    engine::Size b;
    // This sprite is measured and not added to the popup; its size places the frame, the currency
    // line and the close button. If it cannot be loaded, b keeps its default value.
    if (engine::Sprite* measure = engine::Sprite::create("MainView/0001_0011.png")) b = measure->getContentSize();

    if (engine::LayerColor* dim = engine::LayerColor::create(engine::Color4B(0, 0, 0, 100))) addChild(dim);
    setTouchPriority(TouchPriority::kDialog);
    setSwallowsTouches(true);
    setTouchEnabled(true);

    m_frame = engine::Scale9Sprite::create("Login/0019_0009.png");
    if (!m_frame) return false;
    m_frame->setPreferredSize(engine::Size(kFrameWidth, kFrameHeight));
    m_frame->setPosition(cx, cy + b.height / 2 - 15);
    addChild(m_frame);
    const float frameTop = m_frame->getPositionY() + kFrameHeight / 2;
    // The title's height is known once it exists, so it is created at the frame's top edge and
    // then lowered until its own top is 2 points below that edge.
    if (engine::Sprite* title = ScreenParts::frameSprite(this, "0008_0087.png", Point(cx, frameTop)))
        title->setPositionY(frameTop - 2 - title->getContentSize().height / 2);

    // The currency line.
    const float lineY = cy + kFrameHeight / 2 - 30;
    const float iconX = cx - b.width / 2 + 30;
    // x is a pen that moves right along the currency line, and addIcon advances it by the icon's
    // width, or leaves it in place when the icon is missing. From 30, an icon 20 wide moves it to
    // 50 and the gap puts the gold at 55; a "0" 7 wide plus 7 puts the copper icon at 69.
    float x = iconX;
    auto addIcon = [&](const char* frame) {
        engine::Sprite* icon = ScreenParts::frameSprite(this, frame, Point(x, lineY));
        if (!icon) return;
        icon->setAnchorPoint(Point(0, 0.5f));
        x += icon->getContentSize().width;
    };
    addIcon("0000_0115.png");
    x += 5;
    m_gold = ScreenParts::label(this, "0", kTextSize, Point(x, lineY), engine::colors::white, Point(0, 0.5f));
    x += (m_gold ? m_gold->getContentSize().width : 0) + 7;
    addIcon("0000_0114.png");
    x += 5;
    m_copper = ScreenParts::label(this, "0", kTextSize, Point(x, lineY), engine::colors::white, Point(0, 0.5f));

    if (BaseButton* close = ScreenParts::closeButton(this, event_selector(EquipmentInfo::closeBtnPress))) {
        close->setTouchPriority(TouchPriority::kDialog);
        close->expansionTouchRect(-20, -20, 30, 40);
        close->setPosition(b.width / 2 + 135, lineY + 20);
        addChild(close);
    }

    // The picture with its frame and the three captions beside it.
    m_qualityFrame = ScreenParts::frameSprite(this, "0002_0010.png", Point(iconX, lineY - 30), 1);
    if (!m_qualityFrame) return false;
    m_qualityFrame->setAnchorPoint(Point(0, 0.5f));
    const engine::Size q = m_qualityFrame->getContentSize();
    const float captionX = iconX + q.width + 15;
    const float centreY = m_qualityFrame->getPositionY();
    const char* captions[] = {"级别:", "限制:", "属性:"};
    // The captions are spread around the picture's centre line: for a frame 50 high they stand 19
    // above it, on it and 19 below it.
    const float captionYs[] = {centreY + 0.38f * q.height, centreY, centreY - 0.38f * q.height};
    float valueX[3] = {};
    for (int i = 0; i < 3; ++i) {
        engine::LabelTTF* c = ScreenParts::label(this, ScreenParts::tr(captions[i]), kTextSize,
                                                 Point(captionX, captionYs[i]), engine::colors::yellow, Point(0, 0.5f));
        // Each value starts 5 points after the right edge of its own caption, so translated
        // captions of different widths do not run into the values. Without a caption label its
        // left edge is used instead.
        valueX[i] = (c ? c->boundingBox().getMaxX() : captionX) + 5;
    }
    m_levelLabel = ScreenParts::label(this, "", kTextSize, Point(valueX[0], captionYs[0]), engine::colors::white,
                                      Point(0, 0.5f));
    m_limitLabel = ScreenParts::label(this, "", kTextSize, Point(valueX[1], captionYs[1]), engine::colors::white,
                                      Point(0, 0.5f));
    m_attribute = VariableLabelTTF::create();
    if (!m_attribute) return false;
    // The order matters: setViewValue finds the attribute's name as label 0 and the bonus as label
    // 1. Both texts here are placeholders until it runs.
    m_attribute->addTTF(getEquipAttribute(2), ScreenParts::kFont, kTextSize);
    m_attribute->addTTF("+30", ScreenParts::kFont, kTextSize, kValueGreen);
    // Its labels stand on the node's origin: 8 points under the caption's line.
    m_attribute->setPosition(valueX[2], captionYs[2] - 8);
    addChild(m_attribute);

    const float introY = lineY - 137;
    if (engine::LabelTTF* head = engine::LabelTTF::create(ScreenParts::tr("简介："), ScreenParts::kFont, kTextSize,
                                                          engine::Size(0.9f * kFrameWidth, 150),
                                                          engine::TextHAlignment::Left)) {
        head->setColor(kIntroColor);
        head->setPosition(cx, introY);
        addChild(head);
    }
    // The heading's box is 270 wide around cx, from cx - 135 to cx + 135. This one is 230 wide
    // around cx + 20, from cx - 95 to cx + 135. Both are 150 high at the same y, so the
    // description starts level with the heading, 40 points to its right, and ends at the same
    // edge.
    m_intro = engine::LabelTTF::create("", ScreenParts::kFont, kTextSize, engine::Size(0.9f * kFrameWidth - 40, 150),
                                       engine::TextHAlignment::Left);
    if (!m_intro) return false;
    m_intro->setColor(kIntroColor);
    m_intro->setPosition(cx + 20, introY);
    addChild(m_intro);

    if (engine::Scale9Sprite* panel = engine::Scale9Sprite::create("MainView/0019_0010.png")) {
        panel->setPreferredSize(engine::Size(panel->getOriginalSize().width, 120));
        panel->setPosition(cx, cy - 54);
        addChild(panel);
    }

    m_table = ScreenParts::table(nullptr, this, engine::Size(282, 110), Point(20, cy - 110),
                                 engine::ScrollViewDirection::Vertical);
    if (!m_table) return false;
    // Three rows of 35 need 105 points and the view is 110 high, so there is nothing to scroll.
    // Presses are taken by the buttons in the rows.
    m_table->setTouchEnabled(false);
    addChild(m_table, 2);
    return true;
}

const MessageRoutes& EquipmentInfo::routes() {
    // Built once on first use and shared by the popups; enter and leave are given the instance to
    // register or remove.
    static const MessageRoutes r{{{kDowngradeMsg, msg_selector(EquipmentInfo::demotionEquip)},
                                  {kUpgradeMsg, msg_selector(EquipmentInfo::upEquip)}},
                                 {{"CloseBaseDialogLayerMsg", callfuncO_selector(EquipmentInfo::waitCloseDialogMsg)}}};
    return r;
}

void EquipmentInfo::onEnter() {
    GameLayer::onEnter();
    routes().enter(this);
}

void EquipmentInfo::onExit() {
    // Unregistered before the base class exits, the reverse of onEnter, so a popup that has left
    // the scene gets no replies. The closing notice goes out last, whichever way the popup was
    // removed.
    routes().leave(this);
    GameLayer::onExit();
    // The bag's list below, if any, asks again and keeps its place.
    notices()->postNotification(kClosedMsg);
}

// Claiming each touch, together with the swallowing set in init, keeps touches from reaching the
// screen below.
bool EquipmentInfo::onTouchBegan(engine::Touch*) { return true; }

void EquipmentInfo::showCurrency() {
    if (m_gold) m_gold->setString(unsignedText(GlobalData::getUserGold()));
    if (m_copper) m_copper->setString(unsignedText(GlobalData::getUserCopper()));
}

void EquipmentInfo::setViewValue(const Json::Value& record) {
    // A record that is not an object becomes an empty object, so the lookups below have an object
    // to read from. They read the copy, which lets the caller's record, such as one inside a
    // reply, go away afterwards.
    m_record = record.isObject() ? record : Json::Value(Json::objectValue);
    if (m_levelLabel) m_levelLabel->setString(unsignedText(jsonInt(m_record, "level")) + ScreenParts::tr("级"));
    if (m_limitLabel)
        m_limitLabel->setString(ScreenParts::tr("武将") + unsignedText(jsonInt(m_record, "limitLv")) +
                                ScreenParts::tr("级可穿戴"));
    if (engine::LabelTTF* caption = m_attribute->getLabelByID(0))
        caption->setString(getEquipAttribute(jsonInt(m_record, "equiptype")));
    if (engine::LabelTTF* bonus = m_attribute->getLabelByID(1))
        bonus->setString("+" + unsignedText(jsonInt(m_record, "attribute")));
    // Done after both texts are set, because the place of the bonus depends on the width of the
    // name before it.
    m_attribute->refreshPosition();
    m_intro->setString(jsonString(m_record, "intro"));

    // The button is rebuilt for each record. Removing it with cleanup also takes down a sparkle
    // still running on it, as that is its child.
    if (m_equipBtn) {
        removeChild(m_equipBtn, true);
        m_equipBtn = nullptr;
    }
    const std::string image = EquipRecords::equipButtonImage(jsonString(m_record, "pic"));
    // The flag is false because the picture is an image file and not a sprite frame.
    m_equipBtn = EquipButton::create(image.c_str(), false);
    if (m_equipBtn) {
        m_equipBtn->setAnchorPoint(Point(0, 0.5f));
        m_equipBtn->setPosition(m_qualityFrame->getPosition());
        m_equipBtn->setEquipInfo(m_record);
        // setEquipInfo creates both labels on each call, so they have to be hidden after it.
        if (m_equipBtn->getNameLabel()) m_equipBtn->getNameLabel()->setVisible(false);
        if (m_equipBtn->getWearerLabel()) m_equipBtn->getWearerLabel()->setVisible(false);
        addChild(m_equipBtn);
    } else {
        engine::log("EquipmentInfo: no picture %s", image.c_str());
    }
    // When the cache has no frame for this quality, the picture keeps the frame it already shows.
    if (engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance()->spriteFrameByName(
            qualityFrameName(jsonInt(m_record, "quality"))))
        m_qualityFrame->setDisplayFrame(frame);
    // The rows take their texts and enabled state from m_record, so they are reloaded after it has
    // been replaced. Gold and copper are read again because this method also shows the records
    // from strengthen and downgrade replies.
    m_table->reloadData();
    showCurrency();
}

engine::Size EquipmentInfo::cellSizeForTable(engine::TableView*) { return engine::Size(282, kRowHeight); }

int EquipmentInfo::numberOfCellsInTableView(engine::TableView*) { return kRowCount; }

engine::TableViewCell* EquipmentInfo::tableCellAtIndex(engine::TableView* table, int idx) {
    engine::TableViewCell* cell = ScreenParts::emptyCell(table);
    // The row index becomes the bar's id, setBtn passes it on to the button, and barBtnPress reads
    // it back to choose the action.
    EquipmentInfoMsgBar* bar = EquipmentInfoMsgBar::create(this, event_selector(EquipmentInfo::barBtnPress), 0, idx);
    if (!bar) {
        engine::log("EquipmentInfo: no row picture");
        return cell;
    }
    bar->setAnchorPoint(Point(0, 0));
    cell->addChild(bar);

    VariableLabelTTF* text = VariableLabelTTF::create();
    // The row's sentence is put together from pieces: plain adds translated words and value adds a
    // number in green. With a salePrice of 500 the sell row becomes "卖出获得", "500", "银币".
    auto plain = [&](const char* t) { text->addTTF(ScreenParts::tr(t), ScreenParts::kFont, kTextSize); };
    auto value = [&](int v) { text->addTTF(unsignedText(v), ScreenParts::kFont, kTextSize, kValueGreen); };
    const char* caption = "";
    bool enabled = true;
    switch (idx) {
    case kSellRow:
        caption = "出售";
        // A wearer's name in the record means the item is in use, which blocks the sale.
        enabled = jsonString(m_record, "generalName").empty();
        if (enabled) {
            plain("卖出获得");
            value(jsonInt(m_record, "salePrice"));
            plain("银币");
        } else {
            plain("武将已装备，无法出售");
        }
        break;
    case kDowngradeRow:
        caption = "降级";
        // The copper paid back also tells whether a downgrade is possible: 1 or more enables the
        // row, and 0 shows the text for a level 1 item.
        enabled = jsonInt(m_record, "degradecoppercost") >= 1;
        if (enabled) {
            plain("降级获得");
            value(jsonInt(m_record, "degradecoppercost"));
            plain("银币");
        } else {
            plain("1级装备无法降级");
        }
        break;
    // Serves kUpgradeRow, the remaining index. With coppercost 200 and upgrade 5 it reads
    // "花费200银币，增加5点" followed by the attribute's name. A fragment, chip 1, keeps this text but
    // gets a disabled button.
    default:
        caption = "强化";
        enabled = jsonInt(m_record, "chip") != 1;
        plain("花费");
        value(jsonInt(m_record, "coppercost"));
        plain("银币，增加");
        value(jsonInt(m_record, "upgrade"));
        plain("点");
        text->addTTF(getEquipAttribute(jsonInt(m_record, "equiptype")), ScreenParts::kFont, kTextSize);
        break;
    }
    bar->setTextMsg(text, 100);
    MsgButton* button = MsgButton::create("0008_0060.png", "0008_0061.png", true, m_record);
    if (!button) {
        engine::log("EquipmentInfo: no row button");
        return cell;
    }
    button->setIsPlayDefaultEffect(false);
    button->setTouchPriority(TouchPriority::kDialog);
    bar->setBtn(button, ScreenParts::tr(caption), 95);
    // A disabled row keeps its button in place; in the sell and downgrade rows the text beside it
    // says why.
    if (!enabled) button->setIsTouch(false);
    return cell;
}

void EquipmentInfo::barBtnPress(engine::Ref* sender, unsigned int) {
    auto* button = dynamic_cast<BaseButton*>(sender);
    if (!button) return;
    const int row = button->getID();
    engine::log("---*** 按下的是第%d个按钮***---", row);
    // The id is read at the time of the press, so after a reply it comes from the record now
    // shown.
    const std::string id = unsignedText(jsonInt(m_record, "id"));
    switch (row) {
    case kDowngradeRow:
        // Nothing changes on the popup yet; demotionEquip updates it when the answer arrives.
        // Strengthening works the same way through upEquip.
        GameCommand::send(kDowngradeMsg, {id});
        break;
    case kUpgradeRow:
        GameCommand::send(kUpgradeMsg, {id});
        GuideNotices::postWhileGuiding();
        break;
    case kSellRow:
        // Quality 5 and above opens a warning that is handed the item's id, and no sale is sent
        // from here. Quality 4 and below is sold at once.
        if (jsonInt(m_record, "quality") > 4) {
            engine::Array* ids = GameCommand::args({id});
            if (SellWarnDialog* warn = SellWarnDialog::create(ids)) {
                if (engine::Scene* scene = engine::Director::getInstance()->getRunningScene()) scene->addChild(warn);
            }
        } else {
            GameCommand::send(kSellMsg, {id});
        }
        break;
    default:
        break;
    }
}

void EquipmentInfo::upEquip(InputMessage* msg) {
    GameLayerManager::playSoundEffects("Music/Improved.ogg");
    m_changed = true;
    const Json::Value& equip = jsonObject(msg->value, {"m", "equip"});
    // A reply without a filled "equip" object leaves the shown record as it is, though it still
    // counts as a change and still plays the animation.
    if (equip.isObject() && !equip.empty()) setViewValue(equip);
    // Must follow setViewValue, which replaces m_equipBtn: a sparkle started earlier would be
    // removed together with the old button.
    playUpgradeAnimation();
}

void EquipmentInfo::demotionEquip(InputMessage* msg) {
    GameLayerManager::playSoundEffects("Music/split.ogg");
    m_changed = true;
    const Json::Value& equip = jsonObject(msg->value, {"m", "equip"});
    // The shown record is replaced under the same condition as in upEquip, but no sparkle is
    // played.
    if (equip.isObject() && !equip.empty()) setViewValue(equip);
}

void EquipmentInfo::playUpgradeAnimation() {
    if (!m_equipBtn) return;
    std::vector<engine::SpriteFrame*> frames;
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    char name[32];
    for (int i = 1; i <= kAnimationFrames; ++i) {
        // The number is padded to five digits: 7 gives "wjsj_00007.png" and 12 gives
        // "wjsj_00012.png". Frames missing from the cache are skipped, so the animation may be
        // shorter than kAnimationFrames.
        std::snprintf(name, sizeof name, i < 10 ? "wjsj_0000%d.png" : "wjsj_000%d.png", i);
        if (engine::SpriteFrame* f = cache->spriteFrameByName(name)) frames.push_back(f);
    }
    if (frames.empty()) {
        engine::log("EquipmentInfo: no strengthen frames");
        return;
    }
    engine::Sprite* sparkle = engine::Sprite::createWithSpriteFrame(frames.front());
    // At 0.05 seconds a frame, the full 21 frames last 1.05 seconds.
    engine::Animation* animation = engine::Animation::createWithSpriteFrames(frames, 0.05f);
    if (!sparkle || !animation) return;
    animation->setRestoreOriginalFrame(true);
    const engine::Size s = m_equipBtn->getContentSize();
    // The sparkle is a child of the button, so its place is in the button's own coordinates: half
    // the content size is the middle of the picture. kAnimationZ puts it above the button's labels
    // and marks, which are at 2.
    sparkle->setPosition(s.width / 2, s.height / 2);
    m_equipBtn->addChild(sparkle, kAnimationZ);
    // The second action runs when the frames have been played and hands the sparkle itself to
    // removeAnimation, so no pointer to it has to be kept.
    sparkle->runAction(engine::Sequence::createWithTwoActions(
        engine::Animate::create(animation), engine::CallFuncN::create(this, callfuncN_selector(EquipmentInfo::removeAnimation))));
}

void EquipmentInfo::removeAnimation(engine::Node* node) {
    if (node) node->removeFromParentAndCleanup(true);
}

void EquipmentInfo::removeSelf() { ScreenParts::removeHeld(this); }

void EquipmentInfo::sellEquip() {
    // Set before closeBtnPress, which reads it to decide on the list request.
    m_changed = true;
    GameLayerManager::playSoundEffects("Music/buy.ogg");
    closeBtnPress();
}

void EquipmentInfo::closeBtnPress(engine::Ref*, unsigned int) {
    GuideNotices::postWhileGuiding();
    // The list is requested again just for a kind 0 popup whose item changed; with m_equipType 2
    // the arguments are "2", "0", "100".
    if (m_changed && m_kind == 0)
        GameCommand::send(kListMsg, {unsignedText(m_equipType), "0", "100"});
    notices()->postNotification("Talent_Layer_Reflesh_Msg");
    // Kept last because removal may release the popup, after which its members must not be
    // touched.
    removeSelf();
}

// Closes without the list request and refresh notice of closeBtnPress; onExit still posts
// kClosedMsg.
void EquipmentInfo::waitCloseDialogMsg(engine::Ref*) { removeSelf(); }
