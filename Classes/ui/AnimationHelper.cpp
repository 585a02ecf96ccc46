/*
 * Turns an array of names into an animation, either through the shared frame cache or from whole
 * image files. The frames follow the array's order and share one delay; an empty array still gives
 * an animation, just without frames.
 */
#include "ui/AnimationHelper.h"

#include "engine/sprites/Animation.h"
#include "engine/sprites/SpriteFrame.h"
#include "engine/sprites/SpriteFrameCache.h"

engine::Animation* AnimationHelper::createWithFrameArray(engine::Array* names, float delay) {
    if (!names) return nullptr;
    engine::Animation* animation = engine::Animation::create();
    if (!animation) return nullptr;
    for (engine::Ref* r : *names) {
        auto* name = dynamic_cast<engine::String*>(r);
        // An element that is no String is passed over, so the frames after it move up.
        if (!name) continue;
        animation->addSpriteFrame(engine::SpriteFrameCache::getInstance()->spriteFrameByName(name->getString()));
    }
    animation->setDelayPerUnit(delay);
    return animation;
}

engine::Animation* AnimationHelper::createWithFileArray(engine::Array* files, float delay) {
    if (!files) return nullptr;
    engine::Animation* animation = engine::Animation::create();
    if (!animation) return nullptr;
    for (engine::Ref* r : *files) {
        if (auto* file = dynamic_cast<engine::String*>(r)) animation->addSpriteFrameWithFileName(file->getString());
    }
    animation->setDelayPerUnit(delay);
    return animation;
}
