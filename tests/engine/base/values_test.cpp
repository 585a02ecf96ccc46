/*
 * Checks the ownership and ordering rules of the Array and Dictionary containers, using the live
 * object count to show that nothing leaks.
 */
#include <gtest/gtest.h>

#include "engine/base/Values.h"

using namespace engine;

TEST(Values, ArrayRetainsAndDictionaryKeepsInsertionOrder) {
    long before = Ref::liveCount();
    {
        Array* a = Array::create();
        a->retain();
        a->addObject(String::create("x"));
        a->addObject(String::create("7"));
        Dictionary* d = Dictionary::create();
        d->retain();
        d->setObject(String::create("1"), "b");
        d->setObject(String::create("2"), "a");
        d->setObject(String::create("3"), "b");
        // Draining drops the creation references, so the strings now live through their
        // containers, and a and d through the explicit retains.
        AutoreleasePool::getInstance()->drain();
        ASSERT_EQ(a->count(), 2u);
        EXPECT_EQ(a->objectAt<String>(1)->intValue(), 7);
        // Setting "b" again replaces its value but not its place.
        EXPECT_EQ(d->allKeys(), (std::vector<std::string>{"b", "a"}));
        EXPECT_EQ(d->valueForKey("b"), "3");
        a->release();
        d->release();
    }
    EXPECT_EQ(Ref::liveCount(), before);
}
