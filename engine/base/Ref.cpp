/*
 * Counts references and live objects, and keeps the list of objects whose release waits for the
 * pool to drain.
 */
#include "engine/base/Ref.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <vector>

namespace engine {

namespace {
std::atomic<long> g_live{0};
std::atomic<uint64_t> g_nextId{1};
std::vector<Ref*>& poolObjects() {
    static std::vector<Ref*> objs;
    return objs;
}
} // namespace

Ref::Ref() : m_id(g_nextId++) { ++g_live; }
Ref::~Ref() { --g_live; }

void Ref::retain() { ++m_refCount; }

void Ref::release() {
    assert(m_refCount > 0);
    if (--m_refCount == 0) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::getInstance()->addObject(this);
    return this;
}

long Ref::liveCount() { return g_live.load(); }

AutoreleasePool* AutoreleasePool::getInstance() {
    static AutoreleasePool pool;
    return &pool;
}

// Takes no reference of its own: an object added twice is released twice by drain().
void AutoreleasePool::addObject(Ref* obj) { poolObjects().push_back(obj); }

void AutoreleasePool::drain() {
    // Releasing may autorelease more objects (destructors that create); keep
    // draining until the pool is empty.
    auto& objs = poolObjects();
    while (!objs.empty()) {
        std::vector<Ref*> batch;
        // Emptying the shared list first means objects autoreleased during a release land in it
        // for the next round, and the vector being walked never grows.
        batch.swap(objs);
        for (Ref* o : batch) o->release();
    }
}

// Objects in a batch that drain() is already releasing are not found.
bool AutoreleasePool::contains(const Ref* obj) const {
    const auto& objs = poolObjects();
    return std::find(objs.begin(), objs.end(), obj) != objs.end();
}

std::size_t AutoreleasePool::size() const { return poolObjects().size(); }

} // namespace engine
