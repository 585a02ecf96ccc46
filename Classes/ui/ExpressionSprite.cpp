/*
 * Loads the sheet for one emoticon number into the shared frame cache, becomes a sprite of its
 * first frame and then loops through the rest. The sheet is read a second time as a plain
 * dictionary, only to learn how many frame names to look up. Where the sheet file or a second
 * frame is absent, the sprite simply stands still.
 */
#include "ui/ExpressionSprite.h"

#include <cstdio>
#include <vector>

#include "engine/actions/Animate.h"
#include "engine/actions/RepeatForever.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/PropertyList.h"
#include "engine/sprites/Animation.h"
#include "engine/sprites/SpriteFrame.h"
#include "engine/sprites/SpriteFrameCache.h"

namespace {
// For n = 3 and i = 1 this gives "bq_03_01.png".
std::string frameName(int n, int i) {
    char name[32];
    std::snprintf(name, sizeof name, "bq_%02d_%02d.png", n, i);
    return name;
}
} // namespace

ExpressionSprite* ExpressionSprite::create(int n) {
    auto* sprite = new ExpressionSprite();
    if (sprite->initWithNumber(n)) {
        sprite->autorelease();
        return sprite;
    }
    delete sprite;
    return nullptr;
}

bool ExpressionSprite::initWithNumber(int n) {
    if (n < 0 || n >= kCount) return false;
    char sheet[32];
    std::snprintf(sheet, sizeof sheet, "Expression/bq_%02d.plist", n);
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    bool haveSheet = engine::FileUtils::getInstance()->isFileExist(sheet);
    if (haveSheet) cache->addSpriteFramesWithFile(sheet);

    // Only a frame found here leads on to the animation; one from the second lookup below returns
    // early as a still picture.
    engine::SpriteFrame* first = cache->findSpriteFrame(frameName(n, 0));
    if (!first) {
        // No artwork: a still placeholder while placeholders are on.
        first = cache->spriteFrameByName(frameName(n, 0));
        if (!first || !initWithSpriteFrame(first)) return false;
        m_number = n;
        return true;
    }
    if (!initWithSpriteFrame(first)) return false;
    m_number = n;

    engine::Dictionary* dict = haveSheet ? engine::PropertyList::readDictionaryFromFile(sheet) : nullptr;
    engine::Dictionary* frames = dict ? dict->objectFor<engine::Dictionary>("frames") : nullptr;
    std::size_t count = frames ? frames->count() : 0;
    std::vector<engine::SpriteFrame*> list;
    // The entry count is the upper bound for the index, and names that are not in the cache are
    // skipped. Five entries with one name missing give a loop of four frames, 0.8 s long.
    for (std::size_t i = 0; i < count; ++i) {
        if (engine::SpriteFrame* f = cache->findSpriteFrame(frameName(n, static_cast<int>(i)))) list.push_back(f);
    }
    // A single frame is already on show from the init above, so no action is needed.
    if (list.size() > 1) {
        engine::Animation* animation = engine::Animation::createWithSpriteFrames(list, kFrameDelay);
        engine::Animate* animate = animation ? engine::Animate::create(animation) : nullptr;
        if (engine::RepeatForever* forever = animate ? engine::RepeatForever::create(animate) : nullptr)
            runAction(forever);
    }
    return true;
}
