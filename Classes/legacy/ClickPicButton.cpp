/*
 * Ties a sprite to the touch dispatcher while it is in the scene and turns a touch inside its hit
 * box into one call of the stored selector. onEnter and onExit pair the registration, and
 * onTouchBegan does all the work because it returns false even on a hit. showPicture can swap the
 * texture at any time.
 */
#include "legacy/ClickPicButton.h"

#include <cstdio>

#include "GameLayerManager.h"
#include "engine/base/RetainScope.h"
#include "engine/director/Director.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/render/Texture2D.h"
#include "engine/sprites/TextureCache.h"

ClickPicButton* ClickPicButton::create(const std::string& name, bool frameKind, engine::Ref* target,
                                       engine::SEL_EventHandler selector) {
    auto* b = new ClickPicButton();
    b->m_frameKind = frameKind;
    b->m_target = target;
    b->m_selector = selector;
    const bool ok = frameKind ? b->initWithSpriteFrameName(name) : b->initWithFile(name);
    if (!ok) {
        delete b;
        return nullptr;
    }
    b->autorelease();
    return b;
}

void ClickPicButton::showPicture(const std::string& file) { showPicture(this, file); }

bool ClickPicButton::showPicture(engine::Sprite* sprite, const std::string& file) {
    engine::Texture2D* texture = sprite ? engine::TextureCache::getInstance()->addImage(file) : nullptr;
    if (!texture) return false;
    sprite->setTexture(texture);
    const engine::Size size = texture->getContentSize();
    // The rect still describes the previous picture, so it is reset to the new texture's full
    // size.
    sprite->setTextureRect(engine::Rect(0, 0, size.width, size.height));
    sprite->setImageName(file);
    return true;
}

engine::Rect ClickPicButton::hitBox() const {
    engine::Rect box = boundingBox();
    // Raising the origin and cutting the height by the same amount keeps the top edge in place: a
    // box from y 100 to 180 becomes 130 to 180.
    box.origin.y += kDeadBand;
    box.size.height -= kDeadBand;
    return box;
}

void ClickPicButton::onEnter() {
    engine::Sprite::onEnter();
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority, true);
}

void ClickPicButton::onExit() {
    engine::Director::getInstance()->getTouchDispatcher()->removeDelegate(this);
    engine::Sprite::onExit();
}

bool ClickPicButton::onTouchBegan(engine::Touch* touch) {
    if (!m_enabled || !getParent()) return false;
    const engine::Point p = getParent()->convertTouchToNodeSpace(touch);
    if (!hitBox().containsPoint(p)) return false;
    // The callback may remove this button or its owner.
    engine::RetainScope keep(this);
    engine::Ref* target = m_target;
    // Without a target or a selector the call is skipped, but the sound still plays.
    if (target && m_selector) {
        engine::RetainScope keepTarget(target);
        (target->*m_selector)(this, kEvent);
    }
    char sound[64];
    std::snprintf(sound, sizeof sound, "Music/%s", kSound);
    GameLayerManager::playSoundEffects(sound);
    return false;
}
