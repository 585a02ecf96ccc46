/*
 * Builds the store screen and swaps the page under it. Creation loads the sprite sheet, then lays
 * out panel, buttons, captions, badges and tabs in that order, since each is placed from the one
 * before. It then runs the tab handler once by hand to open the first page. Page changes go
 * through addLayer, which drops the old page, and the two animated buttons are shown or hidden to
 * suit the new one. The badges depend on user defaults, which the button handlers write on a
 * press.
 */
#include "store/StoreMainLayer.h"

#include <initializer_list>

#include "MainMenuLayer.h"
#include "engine/actions/Animate.h"
#include "engine/actions/RepeatForever.h"
#include "engine/base/Values.h"
#include "engine/director/Director.h"
#include "engine/labels/LabelTTF.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/platform/UserDefault.h"
#include "engine/sprites/Animation.h"
#include "engine/sprites/Scale9Sprite.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "store/GeneralStoreLayer.h"
#include "store/GoodsStoreLayer.h"
#include "store/RechargeLayer.h"
#include "ui/AnimationHelper.h"
#include "ui/RadioGroup.h"

namespace {

constexpr int kFirstGoldFrame = 60001;
// Exclusive end: the loop takes 60001 to 60028, so 28 frames at 0.05 s give a 1.4 s cycle.
constexpr int kGoldFrameEnd = 60029;
constexpr float kGoldFrameDelay = 0.05f;
constexpr float kButtonY = 153;  // above the window centre

// The looping coin animation the two buttons carry.
engine::Sprite* goldAnimation(bool flipped) {
    engine::Array* names = engine::Array::create();
    for (int i = kFirstGoldFrame; i < kGoldFrameEnd; ++i) names->addObject(engine::String::createWithFormat("%d.png", i));
    engine::Animation* animation = AnimationHelper::createWithFrameArray(names, kGoldFrameDelay);
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName("60001.png");
    // Without a sprite this returns null; with a sprite but no animation the coin is shown
    // standing still.
    if (!sprite || !animation) return sprite;
    sprite->setFlipX(flipped);
    if (engine::Animate* animate = engine::Animate::create(animation))
        sprite->runAction(engine::RepeatForever::create(animate));
    return sprite;
}

// Null entries are skipped, because a button, caption or tab whose image could not be made stays
// null.
void showNodes(std::initializer_list<engine::Node*> nodes, bool visible) {
    for (engine::Node* n : nodes) {
        if (n) n->setVisible(visible);
    }
}

} // namespace

// The sheet is loaded here so its frames are cached before initWithPage looks up sprites by frame
// name.
StoreMainLayer::StoreMainLayer() { engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kSheet); }

StoreMainLayer::~StoreMainLayer() = default;

StoreMainLayer* StoreMainLayer::create(int page) {
    auto* layer = new StoreMainLayer();
    if (!layer->initWithPage(page)) {
        // The layer is not in the autorelease pool yet, so a failed one is deleted directly.
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool StoreMainLayer::initWithPage(int page) {
    if (!GameBackLayer::init()) return false;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    // The panel comes first because addAnimatedButton measures its frame to place the buttons.
    replacePanel(engine::Scale9Sprite::create("MainView/0020_0000.png"), engine::Point(win.width / 2, win.height / 2 + 20));
    // The store has no close button of its own.
    if (m_closeButton) m_closeButton->removeFromParentAndCleanup(true);
    m_closeButton = nullptr;
    addTitle("0020_0038.png", 5);

    m_rechargeBtn = addAnimatedButton("0020_0017.png", "0020_0018.png", true, false,
                                      event_selector(StoreMainLayer::gotoRecharge));
    m_secondBtn = addAnimatedButton("0020_0019.png", "0020_0020.png", false, true,
                                    event_selector(StoreMainLayer::gotoVipLayer));
    m_rechargeCaption = addCaption("0020_0025.png", m_rechargeBtn, 5);
    m_secondCaption = addCaption("0020_0026.png", m_secondBtn, -5);
    // The badge positions are in the caption's own coordinates, as each badge is a child of its
    // caption.
    m_rechargeBadge = addBadge(m_rechargeCaption, engine::Point(33, 25), kRechargeSeenKey);
    m_secondBadge = addBadge(m_secondCaption, engine::Point(-3, 25), kItemsSeenKey);

    // The tabs hang from the recharge button's top edge; if that button is missing, its intended
    // centre height is used instead.
    const float buttonTop = m_rechargeBtn ? m_rechargeBtn->boundingBox().getMaxY() : win.height / 2 + kButtonY;
    // The edges lie 4 either side of the middle, leaving a gap of 8: on a 320 wide window tab 0
    // ends at 156 and tab 1 starts at 164.
    m_tab0 = addTab(0, win.width / 2 - 4, buttonTop + 1, "0020_0006.png", m_tabCaption0);
    m_tab1 = addTab(1, win.width / 2 + 4, buttonTop + 1, "0020_0008.png", m_tabCaption1);

    // Any page but 0 picks tab 1. The direct handler call below stands in for a press and creates
    // the first page; without the chosen tab no page is opened.
    RadioButton* chosen = page != kRecruitPage ? m_tab1 : m_tab0;
    if (chosen) {
        chosen->recoverBtnDisFrame();
        selectStoreLayer(chosen, BaseButton::kButtonEvent);
    }
    // The tabs stay hidden: the page chosen here stays.
    showNodes({m_tab0.get(), m_tab1.get(), m_tabCaption0.get(), m_tabCaption1.get()}, false);
    return true;
}

BaseButton* StoreMainLayer::addAnimatedButton(const char* normal, const char* pressed, bool right, bool flipped,
                                              engine::SEL_EventHandler handler) {
    BaseButton* button = BaseButton::create(normal, pressed, true);
    if (!button) return nullptr;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const float half = button->getContentSize().width / 2;
    float x = 0;
    if (m_panel) {
        const engine::Rect frame = m_panel->boundingBox();
        // Keeps the button's outer edge 20 inside the panel: with a right edge at 300 and a half
        // width of 40, the centre is at 240. Without a panel the window edges serve the same way.
        x = right ? frame.getMaxX() - 20 - half : frame.getMinX() + 20 + half;
    } else {
        x = right ? win.width - 20 - half : 20 + half;
    }
    button->setPosition(x, win.height / 2 + kButtonY);
    button->setTouchEvent(this, handler);
    button->addTopImg(goldAnimation(flipped));
    addChild(button, 1);
    return button;
}

// Needs the button already placed, since the caption takes its position from it, shifted by dx and
// 10 up.
engine::Sprite* StoreMainLayer::addCaption(const char* frame, BaseButton* button, float dx) {
    engine::Sprite* caption = engine::Sprite::createWithSpriteFrameName(frame);
    if (!caption || !button) return nullptr;
    caption->setPosition(button->getPositionX() + dx, button->getPositionY() + 10);
    addChild(caption, 2);
    return caption;
}

engine::Sprite* StoreMainLayer::addBadge(engine::Sprite* caption, const engine::Point& at, const char* seenKey) {
    // Any stored text under the key means the button was pressed before, so no badge is made.
    // Without a caption there is nothing to carry one.
    if (!caption || !engine::UserDefault::getInstance()->getStringForKey(seenKey).empty()) return nullptr;
    engine::Sprite* badge = engine::Sprite::createWithSpriteFrameName("0028_0020.png");
    if (!badge) return nullptr;
    badge->setPosition(at);
    if (engine::LabelTTF* one = engine::LabelTTF::create("1", "Thonburi", 12)) {
        one->setColor(engine::Color3B(255, 127, 0));
        one->setPosition(badge->getContentSize().width / 2, badge->getContentSize().height / 2);
        badge->addChild(one);
    }
    caption->addChild(badge);
    return badge;
}

// The new caption is handed back through the reference, which is left untouched when the tab
// itself cannot be made.
RadioButton* StoreMainLayer::addTab(int id, float edge, float top, const char* captionFrame,
                                    engine::RefPtr<engine::Sprite>& caption) {
    RadioButton* tab = RadioButton::create("0020_0004.png", "0020_0003.png", true, RadioGroup::kGameStore);
    if (!tab) return nullptr;
    const engine::Size s = tab->getContentSize();
    // Tab 0 ends at the edge, tab 1 starts there.
    tab->setPosition(id == 0 ? edge - s.width / 2 : edge + s.width / 2, top - s.height / 2);
    tab->setID(id);
    tab->expansionTouchRect(0, -10, 0, 30);
    tab->setTouchEvent(this, event_selector(StoreMainLayer::selectStoreLayer));
    addChild(tab, 1);
    caption = engine::Sprite::createWithSpriteFrameName(captionFrame);
    if (caption) {
        caption->setPosition(tab->getPosition());
        addChild(caption, 2);
    }
    return tab;
}

void StoreMainLayer::onExit() {
    engine::NotificationCenter::getInstance()->postNotification(kLeaveMsg);
    GameBackLayer::onExit();
}

// The old page is removed before the new one is added, so two never overlap. A null page just
// leaves the store empty. Order 0 keeps the page below the buttons (1) and captions (2).
void StoreMainLayer::addLayer(GameLayer* page) {
    if (m_page) m_page->removeFromParentAndCleanup(true);
    m_page = page;
    if (page) addChild(page, 0);
}

void StoreMainLayer::setButtonsVisible(bool visible) {
    // The badges need no entry here: they are children of the captions and vanish with them.
    showNodes({m_rechargeBtn.get(), m_secondBtn.get(), m_rechargeCaption.get(), m_secondCaption.get()}, visible);
}

void StoreMainLayer::showGeneralStoreLayer(engine::Ref*, unsigned int) {
    addLayer(GeneralStoreLayer::create());
    setButtonsVisible(true);
}

void StoreMainLayer::showNormalStoreLayer() {
    addLayer(GoodsStoreLayer::create(this, event_selector(StoreMainLayer::showGeneralStoreLayer)));
    setButtonsVisible(false);
}

void StoreMainLayer::selectStoreLayer(engine::Ref* sender, unsigned int) {
    auto* tab = dynamic_cast<BaseButton*>(sender);
    if (!tab) return;
    const bool items = tab->getID() == kItemPage;
    // Each caption has two frames, one for its tab being chosen and one for not: on the item page
    // they are 0006 and 0007, on the recruiting page 0005 and 0008.
    if (m_tabCaption0) m_tabCaption0->setDisplayFrame(engine::SpriteFrameCache::getInstance()->spriteFrameByName(
                           items ? "0020_0006.png" : "0020_0005.png"));
    if (m_tabCaption1) m_tabCaption1->setDisplayFrame(engine::SpriteFrameCache::getInstance()->spriteFrameByName(
                           items ? "0020_0007.png" : "0020_0008.png"));
    if (items) {
        showNormalStoreLayer();
    } else {
        showGeneralStoreLayer();
    }
}

void StoreMainLayer::markSeen(const char* key) {
    engine::UserDefault* defaults = engine::UserDefault::getInstance();
    // addBadge only tests for non-empty text, so the "0" is just a marker. The flush writes it out
    // at once, so the badge stays gone after a restart.
    defaults->setStringForKey(key, "0");
    defaults->flush();
}

void StoreMainLayer::gotoRecharge(engine::Ref*, unsigned int) {
    if (m_rechargeBadge) m_rechargeBadge->removeFromParentAndCleanup(true);
    // Cleared so that a second press does not remove the badge again.
    m_rechargeBadge = nullptr;
    markSeen(kRechargeSeenKey);
    MainMenuLayer::addLayer(RechargeLayer::create(), true);
}

void StoreMainLayer::gotoVipLayer(engine::Ref*, unsigned int) {
    if (m_secondBadge) m_secondBadge->removeFromParentAndCleanup(true);
    m_secondBadge = nullptr;
    markSeen(kItemsSeenKey);
    // Creates the page itself instead of calling showNormalStoreLayer, because it must be raised
    // before it is added. Its callback leads back to the recruiting page, which shows the buttons
    // again.
    GoodsStoreLayer* items = GoodsStoreLayer::create(this, event_selector(StoreMainLayer::showGeneralStoreLayer));
    if (items) items->setPositionY(kRaisedItemPageY);
    addLayer(items);
    setButtonsVisible(false);
}
