#pragma once
// Reference counting. Objects start with one reference; autorelease() hands
// that reference to the pool, which drops it at the end of the frame.

#include <cstdint>

namespace engine {

class Ref {
public:
    Ref();
    virtual ~Ref();
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    void retain();
    void release();
    Ref* autorelease();
    unsigned int retainCount() const { return m_refCount; }
    // Unique per object for the life of the process; handy in logs and maps.
    uint64_t objectId() const { return m_id; }

    // Live Ref objects in the process (a leak check for tests).
    static long liveCount();

private:
    unsigned int m_refCount = 1;
    uint64_t m_id;
};

// Drains objects handed over by autorelease(). The director drains it at the
// end of every frame step; tests may drain it by hand.
class AutoreleasePool {
public:
    static AutoreleasePool* getInstance();
    void addObject(Ref* obj);
    void drain();
    bool contains(const Ref* obj) const;
    std::size_t size() const;
private:
    AutoreleasePool() = default;
};

template <class T>
inline void safeRelease(T*& p) {
    if (p) { p->release(); p = nullptr; }
}
template <class T>
inline void safeRetain(T* p) {
    if (p) p->retain();
}
// Replaces a retained member with another object, retaining the new one first.
template <class T, class U>
inline void assignRetained(T*& member, U* value) {
    if (value) value->retain();
    if (member) member->release();
    member = value;
}

} // namespace engine

// create() for classes with a no-argument init().
#define ENGINE_CREATE_FUNC(T)                          \
    static T* create() {                               \
        T* obj = new T();                              \
        if (obj->init()) { obj->autorelease(); return obj; } \
        delete obj;                                    \
        return nullptr;                                \
    }
