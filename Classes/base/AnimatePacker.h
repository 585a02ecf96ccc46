#pragma once
// Frame animations described in XML packs that sit next to their sprite
// sheets. A pack names its sheets and its animations:
//
//   <animations>
//     <plist>effect.plist</plist>              sheet, relative to the pack
//     <animation>
//       <name>hit</name>                       key in the animation cache
//       <delay>0.1</delay>                     seconds per frame
//       <flipX>true</flipX> <flipY>false</flipY>
//       <spriteFrame>hit_00.png</spriteFrame>  one per frame, in order
//     </animation>
//   </animations>
//
// Elements are recognised by name anywhere; the root's name does not
// matter; other elements and the text between elements are ignored.
//
// Loading a pack adds its sheets to the sprite-frame cache and its
// animations to the animation cache; a pack already loaded costs nothing.
// Freeing a pack removes its sheets' frames and the animations (and
// records) it brought, except names that a later pack took over.
//
// Reached through Singleton<AnimatePacker>::getInstance() (or
// AnimatePacker::getInstance()). Rendering thread only.

#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "base/Singleton.h"
#include "engine/base/Values.h"

namespace engine {
class Animate;
class Animation;
class FiniteTimeAction;
class Sprite;
} // namespace engine

class AnimatePacker : public Singleton<AnimatePacker> {
public:
    struct AnimationRecord {
        std::string name;
        float delay = 0;
        bool flipX = false;
        bool flipY = false;
        std::vector<std::string> frames;
    };
    // What a pack file says.
    struct Pack {
        std::vector<std::string> sheets;
        std::vector<AnimationRecord> animations;
    };

    // Reads a pack document. False when it is not well-formed XML; `out`
    // then holds what was read before the error.
    static bool parsePack(const char* data, std::size_t size, Pack& out, const std::string& source = "pack");
    // A sheet path as written in a pack, taken relative to the pack file.
    static std::string sheetPath(const std::string& packPath, const std::string& sheet);

    // The pictures of a pack's sheets (full paths), read from the pack and
    // its sheets without loading anything: what loadAnimations will decode,
    // for decoding it ahead (TextureCache::addImageAsync). Empty for a pack
    // that is missing or broken.
    std::vector<std::string> packPictures(const std::string& packPath) const;
    void loadAnimations(const std::string& packPath);
    void freeAnimations(const std::string& packPath);
    bool isLoaded(const std::string& packPath) const;
    // Packs in the order they were loaded.
    const std::vector<std::string>& getLoadedPacks() const { return m_loaded; }
    // The record of a loaded animation, or null.
    const AnimationRecord* getRecord(const std::string& name) const;
    // How many pack files have been read (a pack loaded twice is read once).
    std::size_t getParseCount() const { return m_parseCount; }

    // A new one-shot action of the animation (the sprite keeps the last
    // frame); null when the name is not loaded.
    engine::Animate* getAnimate(const std::string& name);
    // A sprite showing the first frame, flipped as the record says, anchor
    // at its centre, no action. `animation` skips the cache lookup. Null
    // when the animation is unknown or has no frame.
    engine::Sprite* getAnimateSprite(const std::string& name, engine::Animation* animation = nullptr);
    // That sprite playing the animation for ever; pingPong plays it forward
    // then backward in every loop.
    engine::Sprite* getAnimateSpriteLoop(const std::string& name, bool pingPong);
    // That sprite playing the animation once, then `then` when not null.
    engine::Sprite* getAnimateSpriteEx(const std::string& name, engine::FiniteTimeAction* then);
    // Flip x and flip y as the record says, then the animation.
    engine::FiniteTimeAction* getSequence(const std::string& name);

    // The finite actions of the array chained in order. Fewer than two: an
    // "Assert error" message box and the only action (null for none).
    engine::FiniteTimeAction* createSequence(engine::Array* actions);
    // The same for a null-terminated list of engine::FiniteTimeAction*.
    engine::FiniteTimeAction* createSequence(engine::FiniteTimeAction* first, ...);

private:
    friend class Singleton<AnimatePacker>;
    AnimatePacker() = default;

    struct Entry {
        AnimationRecord record;
        std::string pack;  // the pack that brought it
    };
    engine::Animation* animationFor(const std::string& name) const;

    std::vector<std::string> m_loaded;
    std::map<std::string, Entry> m_records;
    std::map<std::string, std::vector<std::string>> m_sheetsByPack;
    std::map<std::string, std::set<std::string>> m_namesByPack;
    std::size_t m_parseCount = 0;
};
