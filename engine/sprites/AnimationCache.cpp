/*
 * Keeps one reference per name in a map behind a single instance that is made on first use.
 * Lookups return the stored pointer without retaining it, so a caller that needs the animation
 * after its removal must retain it.
 */
#include "engine/sprites/AnimationCache.h"

#include "engine/sprites/Animation.h"

namespace engine {

namespace {
AnimationCache* g_instance = nullptr;
}

AnimationCache* AnimationCache::getInstance() {
    if (!g_instance) g_instance = new AnimationCache();
    return g_instance;
}

void AnimationCache::destroyInstance() {
    delete g_instance;
    g_instance = nullptr;
}

AnimationCache::~AnimationCache() { removeAllAnimations(); }

void AnimationCache::addAnimation(Animation* animation, const std::string& name) {
    if (!animation || name.empty()) return;
    // Retained before the old entry is released: adding the same object again under its name could
    // otherwise destroy it.
    animation->retain();
    auto it = m_animations.find(name);
    if (it != m_animations.end()) {
        it->second->release();
        it->second = animation;
    } else {
        m_animations.emplace(name, animation);
    }
}

Animation* AnimationCache::animationByName(const std::string& name) const {
    auto it = m_animations.find(name);
    return it != m_animations.end() ? it->second : nullptr;
}

void AnimationCache::removeAnimationByName(const std::string& name) {
    auto it = m_animations.find(name);
    if (it == m_animations.end()) return;
    Animation* a = it->second;
    // Erased first, so the map holds no dangling pointer once release() runs.
    m_animations.erase(it);
    a->release();
}

void AnimationCache::removeAllAnimations() {
    std::unordered_map<std::string, Animation*> old;
    old.swap(m_animations);
    for (auto& entry : old) entry.second->release();
}

} // namespace engine
