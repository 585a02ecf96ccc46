#include "ui/MultipleButton.h"

#include "engine/base/Log.h"
#include "engine/base/Values.h"
#include "engine/labels/LabelTTF.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/sprites/RenderTexture.h"
#include "engine/sprites/Sprite.h"

MultipleButton* MultipleButton::create(const char* image, bool frameFlag) {
    auto* b = new MultipleButton();
    if (b->initWithTarget(image, frameFlag)) {
        b->autorelease();
        return b;
    }
    delete b;
    return nullptr;
}

void MultipleButton::setTopImgName(const char* name, bool frameFlag) {
    m_topImageName = name ? name : "";
    m_topFrameFlag = frameFlag;
}

void MultipleButton::setBtnStatus(bool ticked) {
    m_selected = ticked;
    if (!ticked || m_topImageName.empty()) {
        setTopImg(nullptr);
        return;
    }
    engine::Sprite* tick = m_topFrameFlag ? engine::Sprite::createWithSpriteFrameName(m_topImageName)
                                          : engine::Sprite::create(m_topImageName);
    setTopImg(tick);
}

void MultipleButton::setBtnTouchWay(_ButtonTouchWay) { m_touchWay = kButtonTouchTap; }

void MultipleButton::runTouchEvent() {
    if (!m_target || !m_selector) return;
    retain();
    bool go = true;
    if (m_selected) {
        setBtnStatus(false);
    } else if (m_currentCount >= m_maxCount) {
        engine::NotificationCenter::getInstance()->postNotification(
            kWarnMsg, engine::String::createWithFormat("%d", m_maxCount));
        go = false;
    } else {
        setBtnStatus(true);
    }
    if (go) {
        callBack();
        postSoundEffect();
    }
    release();
}

void MultipleButton::resetTouch() {
    unregisterTouch();
    if (m_enabled) {
        showEnabled();
        return;
    }
    showGreyCopy();
}

void MultipleButton::showGreyCopy() {
    engine::Sprite* source = m_frameFlag ? engine::Sprite::createWithSpriteFrameName(m_normalName)
                                         : engine::Sprite::create(m_normalName);
    if (!source) return;
    source->setAnchorPoint(engine::Point(0, 0));
    source->setPosition(0, 0);
    engine::Rect box = source->boundingBox();
    const int w = static_cast<int>(box.size.width);
    const int h = static_cast<int>(box.size.height);
    engine::RenderTexture* rt = engine::RenderTexture::create(w, h);
    if (!rt) return;
    rt->beginWithClear(engine::Color4B(0, 0, 0, 0));
    rt->drawNode(source);
    rt->end();
    engine::Image pixels = rt->newImage();
    if (pixels.isEmpty()) return;
    uint8_t* p = pixels.getData();
    for (std::size_t i = 0; i < pixels.getDataLength(); i += 4) {
        double grey = 0.2 * p[i] + 0.4 * p[i + 1] + 0.3 * p[i + 2];
        auto g = static_cast<uint8_t>(grey);
        p[i] = p[i + 1] = p[i + 2] = g;
    }
    engine::Texture2D* grey = engine::Texture2D::createWithImage(pixels, "grey copy of " + m_normalName);
    if (!grey) return;
    setTexture(grey);
    setTextureRect(engine::Rect(0, 0, static_cast<float>(w), static_cast<float>(h)));
}

void MultipleButton::waitChangeCurrentCountMsg(engine::Ref* countString) {
    if (auto* s = dynamic_cast<engine::String*>(countString)) m_currentCount = s->intValue();
}

void MultipleButton::waitPushMsg(engine::Ref* valueString) {
    auto* s = dynamic_cast<engine::String*>(valueString);
    setBtnStatus(s && s->intValue() == 1);
}

void MultipleButton::waitSelectPushMsg(engine::Ref* idString) {
    auto* s = dynamic_cast<engine::String*>(idString);
    if (s && s->intValue() == getID()) setBtnStatus(true);
}

void MultipleButton::onEnter() {
    BaseButton::onEnter();
    auto* nc = engine::NotificationCenter::getInstance();
    nc->addObserver(this, callfuncO_selector(MultipleButton::waitChangeCurrentCountMsg), kCountMsg);
    nc->addObserver(this, callfuncO_selector(MultipleButton::waitPushMsg), kPushMsg);
    nc->addObserver(this, callfuncO_selector(MultipleButton::waitSelectPushMsg), kSelectPushMsg);
}

void MultipleButton::onExit() {
    auto* nc = engine::NotificationCenter::getInstance();
    nc->removeObserver(this, kCountMsg);
    nc->removeObserver(this, kPushMsg);
    nc->removeObserver(this, kSelectPushMsg);
    BaseButton::onExit();
}
