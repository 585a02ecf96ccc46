/*
 * Shows the first-recharge gifts over a background picture, with a button that leads to the
 * recharge screen. init places the background and the button, then makes one frame per entry of
 * the player data's gifts through addGift. The frames are collected in m_gifts because their
 * places depend on how many there are, so they are laid out together after the last one is added.
 * Drawing order is the background at 0, the buttons at 1 and the gifts at 2.
 */
#include "activity/ActivityFirstRechargeLayer.h"

#include "MainMenuLayer.h"
#include "base/GlobalData.h"
#include "base/JsonRead.h"
#include "base/ServerImage.h"
#include "engine/director/Director.h"
#include "engine/labels/LabelTTF.h"
#include "engine/sprites/Sprite.h"
#include "store/MoneyNoticeLayer.h"
#include "store/RechargeLayer.h"
#include "ui/BaseButton.h"

using engine::Point;

ActivityFirstRechargeLayer* ActivityFirstRechargeLayer::create() {
    auto* page = new ActivityFirstRechargeLayer();
    if (!page->init()) {
        delete page;
        return nullptr;
    }
    page->autorelease();
    return page;
}

ActivityFirstRechargeLayer::~ActivityFirstRechargeLayer() = default;

bool ActivityFirstRechargeLayer::init() {
    if (!GameLayer::init()) return false;
    m_winSize = engine::Director::getInstance()->getWinSize();
    const Point c(m_winSize.width / 2, m_winSize.height / 2);

    if (engine::Sprite* back = engine::Sprite::create("MainView/0013_0006.jpg")) {
        back->setPosition(c.x, c.y - 7);
        addChild(back);
    }
    const Point buttonAt(c.x + 30, c.y - 115);
    // The plate has no touch event; it is the backing of the recharge button. Both share one point
    // and one z order, so the plate must be added first to be drawn underneath.
    if (BaseButton* plate = BaseButton::create("0026_0009.png", "0026_0010.png", true)) {
        plate->setScaleX(1.2f);
        plate->setPosition(buttonAt);
        addChild(plate, 1);
    }
    m_rechargeButton = BaseButton::create("0013_0002.png", "0013_0001.png", true);
    if (m_rechargeButton) {
        m_rechargeButton->setPosition(buttonAt);
        m_rechargeButton->setTouchEvent(this, event_selector(ActivityFirstRechargeLayer::pressRecharge));
        addChild(m_rechargeButton, 1);
    }

    // The array has to exist before the loop, since addGift appends to it. The RefPtr member keeps
    // it alive after the autorelease pool lets it go.
    m_gifts = engine::Array::create();
    for (const Json::Value& gift : jsonArray(GlobalData::Instance()->playerData, "gifts")) addGift(gift);
    // One gift has nothing to spread over: it takes the middle.
    MoneyNoticeLayer::layOutGifts(m_gifts, c.x, kGiftSpan, c.y + 85);
    return true;
}

void ActivityFirstRechargeLayer::addGift(const Json::Value& gift) {
    engine::Sprite* frame = engine::Sprite::createWithSpriteFrameName("0008_0034.png");
    // Without its frame the gift still shows its picture and text.
    if (!frame) frame = engine::Sprite::create();
    if (!frame) return;
    const engine::Size s = frame->getContentSize();
    // Picture and text are each optional: a failure of one leaves the other in place, and the
    // frame still takes its slot in the row.
    if (engine::Sprite* picture = ServerImage::sprite("SC/%s.jpg", jsonString(gift, "pic"))) {
        picture->setScale(0.7f);
        picture->setPosition(s.width / 2, s.height / 2);
        frame->addChild(picture);
    }
    const std::string text = jsonString(gift, "desc1") + jsonString(gift, "desc2");
    if (engine::LabelTTF* label = engine::LabelTTF::create(text, "Thonburi", 10)) {
        // The anchor is the label's top centre and y is 0, so the text hangs below the frame's
        // lower edge, centred on it.
        label->setAnchorPoint(Point(0.5f, 1));
        label->setPosition(s.width / 2, 0);
        frame->addChild(label);
    }
    addChild(frame, 2);
    // Each frame goes both into the scene and into m_gifts; one missing from the array would be
    // drawn but left out of the layout.
    m_gifts->addObject(frame);
}

void ActivityFirstRechargeLayer::pressRecharge(engine::Ref*, unsigned int) {
    MainMenuLayer::addLayer(RechargeLayer::create(), true);
}
