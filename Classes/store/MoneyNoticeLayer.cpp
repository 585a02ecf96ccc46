/*
 * Asks the player to recharge or cancel, with pictures of the gifts listed in the player data.
 * init builds the buttons and the gift sprites, which createGiftSprites collects and layOutGifts
 * spreads in a row. pressBtn closes the prompt for either button, and opens the recharge page only
 * for kRecharge.
 */
#include "store/MoneyNoticeLayer.h"

#include <cstdio>
#include <string>

#include "MainMenuLayer.h"
#include "base/GlobalData.h"
#include "base/JsonRead.h"
#include "base/ServerImage.h"
#include "base/TouchPriority.h"
#include "engine/base/Values.h"
#include "engine/director/Director.h"
#include "engine/labels/LabelTTF.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/sprites/Sprite.h"
#include "store/RechargeLayer.h"
#include "ui/BaseButton.h"

MoneyNoticeLayer* MoneyNoticeLayer::create() {
    auto* layer = new MoneyNoticeLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

MoneyNoticeLayer::~MoneyNoticeLayer() { engine::safeRelease(m_gifts); }

// Returns null when the picture has no usable path or cannot be loaded, and createGiftSprites then
// leaves that gift out, so the row closes up without a gap.
engine::Sprite* MoneyNoticeLayer::createGiftSprite(const Json::Value& gift) {
    const std::string path = ServerImage::path("SC/%s.jpg", jsonString(gift, "pic"));
    if (path.empty()) return nullptr;
    engine::Sprite* sprite = engine::Sprite::create(path);
    if (!sprite) return nullptr;
    sprite->setScale(0.7f);
    char text[512];
    // Text beyond 511 bytes is cut to fit the buffer.
    std::snprintf(text, sizeof text, "%s%s", jsonString(gift, "desc1").c_str(), jsonString(gift, "desc2").c_str());
    if (engine::LabelTTF* label = engine::LabelTTF::create(text, "Thonburi", 12)) {
        label->setAnchorPoint(engine::Point(0.5f, 1));
        // The label is a child of the sprite, so the 0.7 scale applies to it too: the size 12 text
        // appears at about 8.4.
        label->setPosition(sprite->getContentSize().width / 2, -2);
        sprite->addChild(label);
    }
    return sprite;
}

void MoneyNoticeLayer::createGiftSprites(engine::Array* out) {
    if (!out) return;
    for (const Json::Value& gift : jsonArray(GlobalData::Instance()->playerData, "gifts")) {
        if (engine::Sprite* sprite = createGiftSprite(gift)) out->addObject(sprite);
    }
}

// For three gifts, centre 160 and span 220, the step is 110 and left is 50, giving x 50, 160 and
// 270. The span runs between the centres of the outer sprites, not their edges.
void MoneyNoticeLayer::layOutGifts(engine::Array* sprites, float centre, float span, float y) {
    if (!sprites || sprites->empty()) return;
    const std::size_t n = sprites->count();
    // One gift has no step to spread by: it takes the middle.
    const float step = n > 1 ? span / static_cast<float>(n - 1) : 0;
    const float left = n > 1 ? centre - span / 2 : centre;
    for (std::size_t i = 0; i < n; ++i) {
        if (auto* sprite = sprites->objectAt<engine::Sprite>(i)) {
            sprite->setPosition(left + static_cast<float>(i) * step, y);
        }
    }
}

bool MoneyNoticeLayer::init() {
    if (!BaseDialogLayer::init()) return false;
    m_winSize = engine::Director::getInstance()->getWinSize();
    const float w = m_winSize.width;
    const float h = m_winSize.height;
    setTitleName("0050_0008.png");

    struct ButtonLayout {
        const char* text;
        int id;
        float x;
    };
    const ButtonLayout buttons[] = {{"取  消", kCancel, w / 2 + 65}, {"充   值", kRecharge, w / 2 - 65}};
    for (const ButtonLayout& layout : buttons) {
        BaseButton* button = BaseButton::create("0008_0060.png", "0008_0061.png", true);
        if (!button) continue;
        button->setBtnName(layout.text, "Thonburi", 14);
        button->setID(layout.id);
        button->setTouchPriority(TouchPriority::kDialog);
        button->setTouchEvent(this, event_selector(MoneyNoticeLayer::pressBtn));
        button->setPosition(layout.x, h / 2 - 55);
        addChild(button);
    }
    if (engine::Sprite* picture = engine::Sprite::create("MainView/0017_0004.png")) {
        picture->setPosition(w / 2, h / 2 + 40);
        addChild(picture);
    }

    m_gifts = engine::Array::create();
    // Keeps the array beyond this call; the destructor releases it.
    m_gifts->retain();
    createGiftSprites(m_gifts);
    for (std::size_t i = 0; i < m_gifts->count(); ++i) addChild(m_gifts->objectAt<engine::Sprite>(i));
    layOutGifts(m_gifts, w / 2, 220, h / 2 - 10);
    return true;
}

// The caller must hold a reference: leaving a parent other than the hub may drop the last one, and
// this is still passed to removeLayer afterwards.
void MoneyNoticeLayer::close() {
    MainMenuLayer* hub = MainMenuLayer::existing();
    if (getParent() && getParent() != hub) removeFromParentAndCleanup(true);
    if (hub) MainMenuLayer::removeLayer(this);
}

void MoneyNoticeLayer::pressBtn(engine::Ref* sender, unsigned int event) {
    auto* button = dynamic_cast<BaseButton*>(sender);
    if (!button) return;
    // Closing drops the prompt's last reference; it finishes this call first.
    retain();
    close();
    // The button is a child of the prompt, so the retain above keeps it alive for this test after
    // closing.
    if (button->getID() == kRecharge) {
        MainMenuLayer::addLayer(RechargeLayer::create(), true);
        engine::NotificationCenter::getInstance()->postNotification("WarningLayer_delete_Msg");
    }
    // May destroy the prompt, so it stays last.
    release();
}
