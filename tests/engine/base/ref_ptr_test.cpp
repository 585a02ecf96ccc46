// The holder of retained members.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/base/Values.h"

using engine::RefPtr;
using engine::Ref;

namespace {

// An object with one reference that only another object holds.
struct Holder : Ref {
    RefPtr<Ref> held;
};

} // namespace

TEST(RefPtr, RetainsOnSetAndReleasesOnResetAndDestruction) {
    Ref* obj = new Ref();
    {
        RefPtr<Ref> p = obj;
        EXPECT_EQ(obj->retainCount(), 2u);
        EXPECT_EQ(p.get(), obj);
        p = obj;  // the same object again
        EXPECT_EQ(obj->retainCount(), 2u);
        p = nullptr;
        EXPECT_EQ(obj->retainCount(), 1u);
        EXPECT_EQ(p, nullptr);
        p.reset(obj);
        EXPECT_EQ(obj->retainCount(), 2u);
    }
    EXPECT_EQ(obj->retainCount(), 1u);

    // Copies hold a reference each; a move hands its reference over.
    {
        RefPtr<Ref> a = obj;
        RefPtr<Ref> b = a;
        EXPECT_EQ(obj->retainCount(), 3u);
        RefPtr<Ref> c = std::move(a);
        EXPECT_EQ(a, nullptr);
        EXPECT_EQ(obj->retainCount(), 3u);
        b = c;
        EXPECT_EQ(obj->retainCount(), 3u);
        RefPtr<Ref> d;
        d = std::move(b);
        EXPECT_EQ(obj->retainCount(), 3u);
        Ref* detached = d.detach();
        EXPECT_EQ(d, nullptr);
        detached->release();
        EXPECT_EQ(obj->retainCount(), 2u);
    }
    EXPECT_EQ(obj->retainCount(), 1u);
    obj->release();
}

TEST(RefPtr, SettingWhatOnlyTheOldObjectKeepsAliveIsSafe) {
    const long live = Ref::liveCount();
    {
        // outer -> inner -> leaf; the holder moves from outer to leaf while
        // outer's release frees inner, which held leaf.
        auto* inner = new Holder();
        inner->held = engine::String::create("leaf");
        Ref* leaf = inner->held;
        engine::AutoreleasePool::getInstance()->drain();
        RefPtr<Holder> p = inner;
        inner->release();
        RefPtr<Ref> q = p;
        p = nullptr;
        EXPECT_EQ(inner->retainCount(), 1u);
        q = leaf;  // leaf is retained before inner goes
        EXPECT_EQ(leaf->retainCount(), 1u);

        // A derived holder converts to a base holder.
        RefPtr<engine::String> s = engine::String::create("s");
        RefPtr<Ref> base = s;
        EXPECT_EQ(base.get(), s.get());
        RefPtr<Ref> moved = std::move(s);
        EXPECT_EQ(s, nullptr);
        EXPECT_EQ(moved->retainCount(), 3u);  // base, moved, the pool
        std::vector<RefPtr<Ref>> list(3, base);
        EXPECT_EQ(base->retainCount(), 6u);
    }
    engine::AutoreleasePool::getInstance()->drain();
    EXPECT_EQ(Ref::liveCount(), live);
}
