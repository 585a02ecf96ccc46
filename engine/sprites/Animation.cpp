/*
 * Holds each frame once, with one reference of its own, and plays the list several times over by
 * wrapping the index rather than storing copies. The factories pass every frame through
 * addSpriteFrame(), which takes the reference that the destructor gives back.
 */
#include "engine/sprites/Animation.h"

#include <cmath>

#include "engine/base/Values.h"
#include "engine/sprites/SpriteFrame.h"

namespace engine {

Animation* Animation::create() {
    auto* a = new Animation();
    a->autorelease();
    return a;
}

Animation* Animation::createWithSpriteFrames(const Array* frames, float delayPerUnit, unsigned int loops) {
    Animation* a = create();
    if (frames) {
        // An element of another type casts to null, which addSpriteFrame() drops.
        for (Ref* o : *frames) a->addSpriteFrame(dynamic_cast<SpriteFrame*>(o));
    }
    a->setDelayPerUnit(delayPerUnit);
    a->setLoops(loops);
    return a;
}

Animation* Animation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                                             unsigned int loops) {
    Animation* a = create();
    for (SpriteFrame* f : frames) a->addSpriteFrame(f);
    a->setDelayPerUnit(delayPerUnit);
    a->setLoops(loops);
    return a;
}

Animation::~Animation() {
    for (SpriteFrame* f : m_frames) f->release();
}

void Animation::addSpriteFrame(SpriteFrame* frame) {
    if (!frame) return;
    frame->retain();
    m_frames.push_back(frame);
}

bool Animation::addSpriteFrameWithFileName(const std::string& filename) {
    SpriteFrame* f = SpriteFrame::create(filename);
    if (!f) return false;
    addSpriteFrame(f);
    return true;
}

void Animation::addSpriteFrameWithTexture(Texture2D* texture, const Rect& rect) {
    addSpriteFrame(SpriteFrame::createWithTexture(texture, rect));
}

void Animation::setDelayPerUnit(float seconds) {
    // The finite test also turns NaN and infinity into 0, so getDuration() cannot become negative
    // or NaN.
    m_delayPerUnit = std::isfinite(seconds) && seconds > 0 ? seconds : 0.0f;
}

float Animation::getDuration() const { return m_delayPerUnit * static_cast<float>(getFrameCount()); }

// The copy shares the frame objects and retains them again. The restore flag is no factory
// parameter, so it is copied separately.
Animation* Animation::clone() const {
    Animation* a = createWithSpriteFrames(m_frames, m_delayPerUnit, m_loops);
    a->m_restoreOriginalFrame = m_restoreOriginalFrame;
    return a;
}

Ref* Animation::getFrameAt(std::size_t index) const {
    // With 3 frames and 2 loops, index 4 gives frame 4 % 3 = 1 and index 6 gives null. Zero loops
    // give null for every index.
    if (m_frames.empty() || index >= getFrameCount()) return nullptr;
    return m_frames[index % m_frames.size()];
}

} // namespace engine
