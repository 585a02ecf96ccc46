/*
 * Makes sprites that turn grey once they have loaded. Each factory ends in make(), which runs the
 * given initialiser on a new object, then sets grey and autoreleases it, or deletes it and returns
 * null when the initialiser fails.
 */
#include "ui/GraySprite.h"

#include "engine/sprites/SpriteFrameCache.h"

template <class Init>
GraySprite* GraySprite::make(Init&& init) {
    auto* sprite = new GraySprite();
    if (init(sprite)) {
        sprite->setGrey(true);
        sprite->autorelease();
        return sprite;
    }
    delete sprite;
    return nullptr;
}

GraySprite* GraySprite::create(const std::string& file) {
    return make([&](GraySprite* s) { return s->initWithFile(file); });
}

GraySprite* GraySprite::createWithSpriteFrame(engine::SpriteFrame* frame) {
    if (!frame) return nullptr;
    return make([&](GraySprite* s) { return s->initWithSpriteFrame(frame); });
}

GraySprite* GraySprite::createWithSpriteFrameName(const std::string& name) {
    engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance()->spriteFrameByName(name);
    return frame ? createWithSpriteFrame(frame) : nullptr;
}
