#pragma once
// A member that holds one reference to a Ref object: setting it retains the
// new object, resetting it or destroying the holder releases the old one.
// Copies share the object (each copy holds its own reference); a move hands
// the reference over and leaves the source empty.
//
//   engine::RefPtr<engine::Sprite> m_title;
//   m_title = engine::Sprite::createWithSpriteFrameName(name);  // retained
//   m_title = nullptr;                                          // released
//
// The new object is retained before the old one is released, so setting
// the object a holder already holds, or one that only the old object keeps
// alive, is safe.

#include <cstddef>
#include <utility>

#include "engine/base/Ref.h"

namespace engine {

template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    RefPtr(T* object) : m_ptr(object) { retainObject(m_ptr); }
    RefPtr(const RefPtr& other) : m_ptr(other.m_ptr) { retainObject(m_ptr); }
    RefPtr(RefPtr&& other) noexcept : m_ptr(std::exchange(other.m_ptr, nullptr)) {}
    template <class U>
    RefPtr(const RefPtr<U>& other) : m_ptr(other.get()) { retainObject(m_ptr); }
    template <class U>
    RefPtr(RefPtr<U>&& other) noexcept : m_ptr(other.detach()) {}
    ~RefPtr() { releaseObject(m_ptr); }

    RefPtr& operator=(const RefPtr& other) {
        reset(other.m_ptr);
        return *this;
    }
    RefPtr& operator=(RefPtr&& other) noexcept {
        if (this != &other) {
            T* old = std::exchange(m_ptr, std::exchange(other.m_ptr, nullptr));
            releaseObject(old);
        }
        return *this;
    }
    RefPtr& operator=(T* object) {
        reset(object);
        return *this;
    }
    RefPtr& operator=(std::nullptr_t) {
        reset();
        return *this;
    }

    void reset(T* object = nullptr) {
        retainObject(object);
        T* old = std::exchange(m_ptr, object);
        releaseObject(old);
    }

    // Gives up the reference without releasing it; the caller owns it.
    [[nodiscard]] T* detach() { return std::exchange(m_ptr, nullptr); }

    T* get() const { return m_ptr; }
    T* operator->() const { return m_ptr; }
    T& operator*() const { return *m_ptr; }
    operator T*() const { return m_ptr; }

private:
    static void retainObject(T* p) {
        if (p) p->retain();
    }
    static void releaseObject(T* p) {
        if (p) p->release();
    }

    T* m_ptr = nullptr;
};

} // namespace engine
