#pragma once
// Animations by name. Rendering thread only.

#include <cstddef>
#include <string>
#include <unordered_map>

namespace engine {

class Animation;

class AnimationCache {
public:
    static AnimationCache* getInstance();
    static void destroyInstance();

    // Retained; replaces an animation of the same name. Null or an empty
    // name is ignored.
    void addAnimation(Animation* animation, const std::string& name);
    // Null when there is none.
    Animation* animationByName(const std::string& name) const;
    void removeAnimationByName(const std::string& name);
    void removeAllAnimations();
    std::size_t count() const { return m_animations.size(); }

private:
    AnimationCache() = default;
    ~AnimationCache();
    AnimationCache(const AnimationCache&) = delete;
    AnimationCache& operator=(const AnimationCache&) = delete;

    std::unordered_map<std::string, Animation*> m_animations;  // retained
};

} // namespace engine
