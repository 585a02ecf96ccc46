#pragma once
// A frame animation: sprite frames in playing order, the seconds each shows,
// how many times the sequence plays, and whether the sprite's earlier frame
// comes back at the end. engine::Animate plays it on a sprite.
//
// getFrameCount() counts every frame played (frames x loops), so Animate
// runs all loops; getFrames() holds each frame once.

#include <string>
#include <vector>

#include "engine/actions/AnimationFrames.h"
#include "engine/base/Types.h"

namespace engine {

class Array;
class SpriteFrame;
class Texture2D;

class Animation : public AnimationFrames {
public:
    static Animation* create();
    // SpriteFrame elements of the array, in order; other elements are skipped.
    static Animation* createWithSpriteFrames(const Array* frames, float delayPerUnit, unsigned int loops = 1);
    static Animation* createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                                             unsigned int loops = 1);
    ~Animation() override;

    // Null is ignored.
    void addSpriteFrame(SpriteFrame* frame);
    // The whole picture of an image file (a placeholder when it is missing
    // and placeholders are on); false when there is no picture.
    bool addSpriteFrameWithFileName(const std::string& filename);
    // `rect` in points.
    void addSpriteFrameWithTexture(Texture2D* texture, const Rect& rect);
    const std::vector<SpriteFrame*>& getFrames() const { return m_frames; }

    // A negative or non-finite delay becomes 0.
    void setDelayPerUnit(float seconds);
    void setLoops(unsigned int loops) { m_loops = loops; }
    unsigned int getLoops() const { return m_loops; }
    void setRestoreOriginalFrame(bool restore) { m_restoreOriginalFrame = restore; }
    // Seconds for every loop.
    float getDuration() const;

    Animation* clone() const;

    std::size_t getFrameCount() const override { return m_frames.size() * m_loops; }
    Ref* getFrameAt(std::size_t index) const override;
    float getDelayPerUnit() const override { return m_delayPerUnit; }
    bool getRestoreOriginalFrame() const override { return m_restoreOriginalFrame; }

private:
    Animation() = default;

    std::vector<SpriteFrame*> m_frames;  // retained
    float m_delayPerUnit = 0;
    unsigned int m_loops = 1;
    bool m_restoreOriginalFrame = false;
};

} // namespace engine
