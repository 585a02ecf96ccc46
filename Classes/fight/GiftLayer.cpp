/*
 * Builds a level-up window from a battle reply and closes it again. create passes the reply's
 * upgrade object to init, which lays out the board, the numbers, a row of reward buttons, the
 * close button and a looping glow. The rewards stay in m_rewards because a button carries just its
 * index there, which showGiftInfo turns back into a name. Entering the stage hides the guide
 * overlay on the main layer, and leaving shows it again.
 */
#include "fight/GiftLayer.h"

#include <cstdio>

#include "MainMenuLayer.h"
#include "base/JsonRead.h"
#include "base/ServerImage.h"
#include "base/SharedTags.h"
#include "engine/actions/Actions.h"
#include "engine/base/Values.h"
#include "engine/director/Director.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/labels/LabelAtlas.h"
#include "engine/labels/LabelTTF.h"
#include "engine/nodes/LayerColor.h"
#include "engine/sprites/Animation.h"
#include "engine/sprites/Scale9Sprite.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "platform/PlatformHelper.h"
#include "socket/InputMessage.h"
#include "ui/AnimationHelper.h"
#include "ui/BaseButton.h"

namespace {

constexpr int kGlowFirstFrame = 150001;
constexpr int kGlowFrames = 22;
constexpr float kGlowDelay = 0.05f;

void setGuideOverlayVisible(bool visible) {
    engine::Node* main = GameLayer::getMainLayer();
    if (engine::Node* overlay = main ? main->getChildByTag(SharedTags::kGuideOverlay) : nullptr)
        overlay->setVisible(visible);
}

} // namespace

// Runs before init, so the sheet's frames are cached by the time anything is built from them by
// name.
GiftLayer::GiftLayer() { engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kSheet); }

GiftLayer* GiftLayer::create(InputMessage* message) {
    if (!message) return nullptr;
    auto* layer = new GiftLayer();
    if (!layer->init(jsonObject(message->value, {"m", "upgrade"}))) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

// Keeps longer numbers in about the same room: with digits 14 wide, 57 takes 28 * 0.9 = 25.2, 120
// takes 42 * 0.6 = 25.2 and 1500 takes 56 * 0.4 = 22.4.
float GiftLayer::numberScale(int number) {
    if (number >= 10 && number <= 99) return 0.9f;
    if (number >= 100 && number <= 999) return 0.6f;
    if (number > 999) return 0.4f;
    return 1;
}

engine::LabelAtlas* GiftLayer::addNumber(int number, float x, float y) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", number);
    engine::LabelAtlas* label = engine::LabelAtlas::create(text, kDigits, 14, 18, '0');
    if (!label) return nullptr;
    label->setAnchorPoint(engine::Point(0.5f, 0.5f));
    label->setPosition(x, y);
    label->setScale(numberScale(number));
    addChild(label);
    return label;
}

bool GiftLayer::init(const Json::Value& upgrade) {
    if (!GameLayer::init()) return false;
    setTouchEnabled(true);
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const float w = win.width;
    const float h = win.height;
    if (engine::LayerColor* dimmer = engine::LayerColor::create(engine::Color4B(0, 0, 0, 150))) addChild(dimmer);

    engine::Sprite* board = engine::Sprite::create("MainView/0001_0028.png");
    const engine::Point boardPos(w / 2, h / 2 + 20);
    // Without the picture the height counts as 0, and the close button lands 47 above the board's
    // centre.
    const float boardH = board ? board->getContentSize().height : 0;
    if (board) {
        board->setPosition(boardPos);
        addChild(board);
    }

    // An upgrade without a level still opens the window, with the close button but no numbers or
    // rewards.
    if (upgrade.isMember("level")) {
        m_level = addNumber(jsonInt(upgrade, "level"), w / 2 + 49, h / 2 + 116);
        addNumber(jsonInt(upgrade, "formationSize"), w / 2 + 49 - 2, h / 2 + 116 - 33);
        const float nextY = h / 2 - 14;
        addNumber(jsonInt(upgrade, "nextLevel"), w / 2 - 54, nextY);
        m_rewards = jsonArray(upgrade, "rewards");
        for (Json::ArrayIndex i = 0; i < m_rewards.size(); ++i) {
            const std::string path = ServerImage::path("HD/%s.jpg", jsonString(m_rewards[i], "pic"));
            BaseButton* button = path.empty() ? nullptr : BaseButton::create(path.c_str(), false);
            // A reward whose button can't be made is skipped but keeps its place: x and the id
            // both come from i, so the ids still match m_rewards. With buttons 50 wide, index 2 is
            // placed at -80 + 2 * 55 = 30 right of the board's centre.
            if (!button) continue;
            const engine::Size size = button->getContentSize();
            button->setID(static_cast<int>(i));
            button->setTouchEvent(this, event_selector(GiftLayer::showGiftInfo));
            button->setPosition(boardPos.x - 80 + static_cast<float>(i) * (size.width + 5), nextY - size.height / 2 - 20);
            addChild(button);
        }
    }

    if (BaseButton* close = BaseButton::create("0020_0009.png", "0020_0003.png", true)) {
        close->setBtnName("关闭窗口", "Thonburi", 11);
        close->setTouchEvent(this, event_selector(GiftLayer::closeAction));
        close->setPosition(w / 2, boardPos.y - boardH / 2 + 47);
        addChild(close);
    }

    engine::Array* names = engine::Array::create();
    for (int n = kGlowFirstFrame; n < kGlowFirstFrame + kGlowFrames; ++n) {
        char name[16];
        std::snprintf(name, sizeof name, "%d.png", n);
        names->addObject(engine::String::create(name));
    }
    engine::Animation* glowAnimation = AnimationHelper::createWithFrameArray(names, kGlowDelay);
    // front() needs at least one frame, so an empty animation shows no glow.
    if (glowAnimation && !glowAnimation->getFrames().empty()) {
        if (engine::Sprite* glow = engine::Sprite::createWithSpriteFrame(glowAnimation->getFrames().front())) {
            glow->setScale(2);
            glow->setPosition(w / 2, h / 2 + 50);
            glow->runAction(engine::RepeatForever::create(engine::Animate::create(glowAnimation)));
            addChild(glow);
        }
    }
    return true;
}

void GiftLayer::onEnter() {
    GameLayer::onEnter();
    setGuideOverlayVisible(false);
}

void GiftLayer::onExit() {
    GameLayer::onExit();
    setGuideOverlayVisible(true);
}

// Registers with swallowing on; as onTouchBegan accepts each touch, whatever lies behind the
// window at a later priority gets none.
void GiftLayer::registerWithTouchDispatcher() {
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority, true);
}

bool GiftLayer::onTouchBegan(engine::Touch*) { return true; }

void GiftLayer::showGiftInfo(engine::Ref* sender, unsigned int) {
    auto* button = dynamic_cast<BaseButton*>(sender);
    if (!button) return;
    if (m_bubble) removeChild(m_bubble, true);
    if (m_nameLabel) removeChild(m_nameLabel, true);
    m_bubble = nullptr;
    m_nameLabel = nullptr;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const engine::Point at(win.width / 2, win.height / 2 + 40);
    m_shownName = jsonString(jsonItem(m_rewards, static_cast<Json::ArrayIndex>(button->getID())), "name");
    m_bubble = engine::Scale9Sprite::createWithSpriteFrameName("0016_0020.png");
    m_nameLabel = engine::LabelTTF::create(m_shownName, "Thonburi", 15);
    // The bubble is added before the name, so the text draws on top of it, but sized after it: a
    // name of 60 by 18 gets a bubble of 95 by 24.
    if (m_bubble) {
        m_bubble->setPosition(at);
        addChild(m_bubble);
    }
    if (m_nameLabel) {
        m_nameLabel->setPosition(at);
        addChild(m_nameLabel);
        const engine::Size size = m_nameLabel->getContentSize();
        if (m_bubble) m_bubble->setContentSize(engine::Size(size.width + 35, size.height + 6));
    }
}

void GiftLayer::closeAction(engine::Ref*, unsigned int) {
    // Removal can drop the last reference while this method still runs, so the layer holds itself
    // until the end. A child of the main menu leaves through removeLayer, any other through its
    // parent.
    retain();
    if (MainMenuLayer::existing() && getParent() == MainMenuLayer::existing()) {
        MainMenuLayer::removeLayer(this);
    } else {
        removeFromParentAndCleanup(true);
    }
    release();
}

void GiftLayer::shareOrYes() { PlatformHelper::SharedInstance()->Share(); }
