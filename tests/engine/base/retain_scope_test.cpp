// The scoped holder that keeps a callback's own object alive.
#include <gtest/gtest.h>

#include "engine/base/RetainScope.h"

using engine::Ref;
using engine::RetainScope;

namespace {

// Drops what may be the last reference to obj, then returns early or not.
int dropAndLeave(Ref* obj, bool early) {
    RetainScope keep(obj);
    obj->release();
    const int seen = static_cast<int>(obj->retainCount());  // still valid here
    if (early) return seen;
    return seen + 10;
}

} // namespace

TEST(RetainScope, HoldsTheObjectUntilTheScopeIsLeftHoweverItIsLeft) {
    for (const bool early : {false, true}) {
        const long live = Ref::liveCount();
        Ref* obj = new Ref();
        EXPECT_EQ(dropAndLeave(obj, early), early ? 1 : 11);
        EXPECT_EQ(Ref::liveCount(), live) << "early " << early;  // freed when the scope ended
    }

    Ref* kept = new Ref();
    {
        RetainScope keep(kept);
        EXPECT_EQ(kept->retainCount(), 2u);
        RetainScope nothing(nullptr);
    }
    EXPECT_EQ(kept->retainCount(), 1u);
    kept->release();
}
