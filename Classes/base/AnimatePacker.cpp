/*
 * Loads animation packs, XML files naming sprite sheets and animations, and hands out actions and
 * sprites by animation name. loadAnimations() parses a pack, adds its sheets to the shared frame
 * cache and puts the animations built from them into the shared animation cache; freeAnimations()
 * takes both out again. m_records holds the known names with the pack that owns each, while
 * m_sheetsByPack and m_namesByPack remember what a pack has to give back. The getters return null
 * for a name not in m_records, so its pack must be loaded first.
 */
#include "base/AnimatePacker.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "engine/actions/Animate.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/MessageBox.h"
#include "engine/platform/SAXParser.h"
#include "engine/sprites/Animation.h"
#include "engine/sprites/AnimationCache.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteFrame.h"
#include "engine/sprites/SpriteFrameCache.h"

using engine::Animation;
using engine::AnimationCache;
using engine::FiniteTimeAction;
using engine::Sprite;
using engine::SpriteFrameCache;

namespace {

// Fills a Pack from parser events. It remembers only the name of the element opened last and files
// each text by that name, without checking how elements are nested.
class PackReader : public engine::SAXDelegate {
public:
    explicit PackReader(AnimatePacker::Pack& out) : m_out(out) {}

    void startElement(const std::string& name, const engine::SAXAttributes&) override {
        m_current = name;
        if (name == "animation") m_out.animations.emplace_back();
    }
    // Forgetting the name here keeps the white space between elements out of the pack. Otherwise
    // the line break after a closed "spriteFrame" would be stored as one more frame.
    void endElement(const std::string&) override { m_current.clear(); }
    void text(const std::string& text) override {
        if (m_current == "plist") {
            m_out.sheets.push_back(text);
            return;
        }
        // The rest fills the last animation; before the first there is none.
        if (m_out.animations.empty()) return;
        AnimatePacker::AnimationRecord& rec = m_out.animations.back();
        if (m_current == "name") {
            rec.name = text;
        } else if (m_current == "delay") {
            // What is not a usable number of seconds counts as 0.
            double d = std::strtod(text.c_str(), nullptr);
            // NaN and negative numbers fail d > 0, and a value such as 1e60 fails the upper limit,
            // which matters because casting a double beyond float's range is undefined.
            rec.delay = d > 0 && d <= std::numeric_limits<float>::max() ? static_cast<float>(d) : 0.0f;
        } else if (m_current == "flipX") {
            rec.flipX = text == "true";
        } else if (m_current == "flipY") {
            rec.flipY = text == "true";
        } else if (m_current == "spriteFrame") {
            rec.frames.push_back(text);
        }
    }

private:
    AnimatePacker::Pack& m_out;
    std::string m_current;
};

void assertBox(const char* function, int line) {
    char text[256];
    std::snprintf(text, sizeof text, "%s function:%s line:%d", "Classes/base/AnimatePacker", function, line);
    engine::messageBox(text, "Assert error");
}

} // namespace

// Writes into out while reading, so after a false result out may hold the part before the error;
// callers must drop it.
bool AnimatePacker::parsePack(const char* data, std::size_t size, Pack& out, const std::string& source) {
    PackReader reader(out);
    engine::SAXParser parser(&reader);
    return parser.parseBuffer(data, size, source);
}

// Sheets are named relative to their pack: "a/b/run.xml" with "run.plist" gives "a/b/run.plist". A
// pack path without a slash leaves the sheet name as it is.
std::string AnimatePacker::sheetPath(const std::string& packPath, const std::string& sheet) {
    std::size_t slash = packPath.rfind('/');
    if (slash == std::string::npos) return sheet;
    return packPath.substr(0, slash + 1) + sheet;
}

bool AnimatePacker::isLoaded(const std::string& packPath) const {
    return std::find(m_loaded.begin(), m_loaded.end(), packPath) != m_loaded.end();
}

// The pointer leads into m_records, so it must not be kept past a freeAnimations() that erases the
// name.
const AnimatePacker::AnimationRecord* AnimatePacker::getRecord(const std::string& name) const {
    auto it = m_records.find(name);
    return it == m_records.end() ? nullptr : &it->second.record;
}

// Reads and parses the file itself and leaves the load state alone, so it also works for a pack
// that is not loaded. A missing or broken pack gives an empty list, and sheets without a known
// picture are left out.
std::vector<std::string> AnimatePacker::packPictures(const std::string& packPath) const {
    std::vector<std::string> pictures;
    bool found = false;
    std::vector<unsigned char> bytes = engine::FileUtils::getInstance()->getDataFromFile(packPath, &found);
    Pack pack;
    if (!found || !parsePack(reinterpret_cast<const char*>(bytes.data()), bytes.size(), pack, packPath)) return pictures;
    for (const std::string& sheet : pack.sheets) {
        std::string picture = SpriteFrameCache::getInstance()->sheetPicture(sheetPath(packPath, sheet));
        if (!picture.empty()) pictures.push_back(std::move(picture));
    }
    return pictures;
}

void AnimatePacker::loadAnimations(const std::string& packPath) {
    if (isLoaded(packPath)) return;

    bool found = false;
    std::vector<unsigned char> bytes = engine::FileUtils::getInstance()->getDataFromFile(packPath, &found);
    if (!found) {
        engine::log("AnimatePacker: no pack %s", packPath.c_str());
        return;
    }
    ++m_parseCount;
    Pack pack;
    if (!parsePack(reinterpret_cast<const char*>(bytes.data()), bytes.size(), pack, packPath)) {
        // Nothing of a broken pack is used; a later load reads it again.
        engine::log("AnimatePacker: pack %s is not well-formed", packPath.c_str());
        return;
    }
    // From here the pack counts as loaded, even if some of its animations are skipped below;
    // loading it again does nothing until it is freed.
    m_loaded.push_back(packPath);

    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    std::vector<std::string>& sheets = m_sheetsByPack[packPath];
    // The sheets go in before any animation is built, because the frames are looked up by name in
    // this cache. Names are stored as the pack gives them, and freeAnimations() builds the same
    // paths again.
    for (const std::string& sheet : pack.sheets) {
        frames->addSpriteFramesWithFile(sheetPath(packPath, sheet));
        sheets.push_back(sheet);
    }

    std::set<std::string>& names = m_namesByPack[packPath];
    for (AnimationRecord& rec : pack.animations) {
        std::vector<engine::SpriteFrame*> list;
        for (const std::string& f : rec.frames) {
            // Frames the sheets do not have are skipped.
            if (engine::SpriteFrame* frame = frames->findSpriteFrame(f)) list.push_back(frame);
        }
        Animation* animation = Animation::createWithSpriteFrames(list, rec.delay);
        if (!animation || rec.name.empty()) continue;
        AnimationCache::getInstance()->addAnimation(animation, rec.name);
        // A name another pack brought now belongs to this one.
        auto old = m_records.find(rec.name);
        // If packs A and B both bring "run" and B is loaded last, "run" leaves A's set. Freeing A
        // then keeps B's animation; without this step it would remove it.
        if (old != m_records.end() && old->second.pack != packPath) m_namesByPack[old->second.pack].erase(rec.name);
        names.insert(rec.name);
        m_records[rec.name] = Entry{rec, packPath};
    }
}

void AnimatePacker::freeAnimations(const std::string& packPath) {
    auto it = std::find(m_loaded.begin(), m_loaded.end(), packPath);
    if (it == m_loaded.end()) return;
    m_loaded.erase(it);

    for (const std::string& sheet : m_sheetsByPack[packPath])
        SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(sheetPath(packPath, sheet));
    m_sheetsByPack.erase(packPath);

    // Covers just the names the pack still owns, since those taken over by a later pack have left
    // this set.
    for (const std::string& name : m_namesByPack[packPath]) {
        AnimationCache::getInstance()->removeAnimationByName(name);
        m_records.erase(name);
    }
    m_namesByPack.erase(packPath);
}

// Asks m_records first, so an animation that other code put into the shared cache is not returned
// as one of a pack's.
Animation* AnimatePacker::animationFor(const std::string& name) const {
    if (m_records.find(name) == m_records.end()) return nullptr;
    return AnimationCache::getInstance()->animationByName(name);
}

engine::Animate* AnimatePacker::getAnimate(const std::string& name) {
    Animation* animation = animationFor(name);
    if (!animation) return nullptr;
    // With restoring off, a sprite stays on the last frame when the animation ends instead of
    // jumping back to the one it had before.
    animation->setRestoreOriginalFrame(false);
    return engine::Animate::create(animation);
}

// A given animation replaces the cached one as the source of the first frame, but the flips still
// come from the record, so the name must be known either way.
Sprite* AnimatePacker::getAnimateSprite(const std::string& name, Animation* animation) {
    auto rec = m_records.find(name);
    if (rec == m_records.end()) return nullptr;
    if (!animation) animation = AnimationCache::getInstance()->animationByName(name);
    if (!animation || animation->getFrames().empty()) return nullptr;
    // The animation holds its frames, so this works even after a sheet
    // shared with another pack was freed.
    Sprite* sprite = Sprite::createWithSpriteFrame(animation->getFrames().front());
    if (!sprite) return nullptr;
    sprite->setFlipX(rec->second.record.flipX);
    sprite->setFlipY(rec->second.record.flipY);
    sprite->setAnchorPoint(engine::Point(0.5f, 0.5f));
    return sprite;
}

// With pingPong the reversed action follows the forward one, so frames 1 2 3 play as 1 2 3 3 2 1
// before repeating; both end frames show twice. If the reverse or the sequence cannot be made, the
// plain forward loop runs.
Sprite* AnimatePacker::getAnimateSpriteLoop(const std::string& name, bool pingPong) {
    Animation* animation = animationFor(name);
    Sprite* sprite = animation ? getAnimateSprite(name, animation) : nullptr;
    engine::Animate* forward = sprite ? getAnimate(name) : nullptr;
    if (!forward) return nullptr;
    engine::ActionInterval* loop = forward;
    if (pingPong) {
        engine::Animate* back = forward->reverse();
        engine::Sequence* both = back ? engine::Sequence::createWithTwoActions(forward, back) : nullptr;
        if (both) loop = both;
    }
    if (engine::RepeatForever* repeat = engine::RepeatForever::create(loop)) sprite->runAction(repeat);
    return sprite;
}

// Plays the animation once and then runs the given action on the same sprite. A null action means
// the animation alone. When null is returned, the given action has not been started.
Sprite* AnimatePacker::getAnimateSpriteEx(const std::string& name, FiniteTimeAction* then) {
    Animation* animation = animationFor(name);
    Sprite* sprite = animation ? getAnimateSprite(name, animation) : nullptr;
    engine::Animate* once = sprite ? getAnimate(name) : nullptr;
    if (!once) return nullptr;
    FiniteTimeAction* action = once;
    if (then) {
        if (engine::Sequence* seq = engine::Sequence::createWithTwoActions(once, then)) action = seq;
    }
    sprite->runAction(action);
    return sprite;
}

// The flips are part of the action because it may run on a sprite that getAnimateSprite() did not
// set up. They come first and take no time, so the first frame already faces the right way.
FiniteTimeAction* AnimatePacker::getSequence(const std::string& name) {
    const AnimationRecord* rec = getRecord(name);
    engine::Animate* animate = rec ? getAnimate(name) : nullptr;
    if (!animate) return nullptr;
    std::vector<FiniteTimeAction*> list{engine::FlipX::create(rec->flipX), engine::FlipY::create(rec->flipY), animate};
    return engine::Sequence::create(list);
}

// Entries that are not finite-time actions are skipped before counting. With fewer than two left
// it shows the assert box, then returns the single action, or null if there is none.
FiniteTimeAction* AnimatePacker::createSequence(engine::Array* actions) {
    std::vector<FiniteTimeAction*> list;
    if (actions) {
        for (engine::Ref* r : *actions) {
            if (auto* a = dynamic_cast<FiniteTimeAction*>(r)) list.push_back(a);
        }
    }
    if (list.size() < 2) {
        assertBox("createSequence", 336);
        return list.empty() ? nullptr : list.front();
    }
    return engine::Sequence::create(list);
}

// The argument list must end with a null pointer, since that alone stops the loop. Each argument
// is read as a FiniteTimeAction* without a check. A null first argument gives an empty list, and
// so the assert box and a null result.
FiniteTimeAction* AnimatePacker::createSequence(FiniteTimeAction* first, ...) {
    engine::Array* actions = engine::Array::create();
    va_list args;
    va_start(args, first);
    for (FiniteTimeAction* a = first; a; a = va_arg(args, FiniteTimeAction*)) actions->addObject(a);
    va_end(args);
    return createSequence(actions);
}
