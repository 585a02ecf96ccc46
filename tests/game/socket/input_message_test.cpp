/*
 * Checks that a message copies its JSON value and starts with one reference owned by the caller,
 * and that a delegate calls a member function on its target even if that call releases the
 * delegate. Both types are reference counted: messages are released by hand, while a delegate from
 * create() waits in the autorelease pool until it is drained. Two tests drain the pool, note the
 * live count and compare it at the end, so a leaked or doubly released object shows up.
 */
#include <gtest/gtest.h>

#include "engine/base/Values.h"
#include "socket/Delegate_OnMessage.h"
#include "socket/InputMessage.h"

namespace {

struct Screen : engine::Ref {
    int calls = 0;
    InputMessage* last = nullptr;
    Delegate_OnMessage* registration = nullptr;  // held as a registry would
    void onMsg(InputMessage* m) {
        ++calls;
        last = m;
    }
    // A handler that unregisters itself while being called.
    void onMsgUnregister(InputMessage*) {
        ++calls;
        // Drops the registry's reference while invoke() is still running, and sets the pointer to
        // null.
        engine::safeRelease(registration);
    }
    // A handler that keeps the message for later.
    void onMsgKeep(InputMessage* m) {
        // Without this reference the message would go with the sender's release, and last would
        // dangle.
        m->retain();
        last = m;
    }
};

} // namespace

TEST(InputMessage, CopiesTheValueAndBelongsToTheCaller) {
    Json::Value v;
    v["m"]["status"] = 1;
    InputMessage* m = InputMessage::CreateInputMessage(20002, v, 0, -5);
    // Changing the source after creation exposes a shared value: the message must still read 1,
    // not 2.
    v["m"]["status"] = 2;
    EXPECT_EQ(m->value["m"]["status"].asInt(), 1);
    EXPECT_EQ(m->getMsgId(), 20002);
    EXPECT_EQ(m->getIsCode(), 0);
    EXPECT_EQ(m->getUid(), -5);
    EXPECT_EQ(m->retainCount(), 1u);
    EXPECT_FALSE(engine::AutoreleasePool::getInstance()->contains(m));
    m->release();
}

TEST(Delegate_OnMessage, CallsTheTargetsHandler) {
    engine::AutoreleasePool::getInstance()->drain();
    long before = engine::Ref::liveCount();
    {
        Screen screen;
        Delegate_OnMessage* d = Delegate_OnMessage::create(&screen, msg_selector(Screen::onMsg));
        InputMessage* m = InputMessage::CreateInputMessage(1, Json::Value(), 0, 0);
        EXPECT_EQ(d->getTarget(), &screen);
        EXPECT_TRUE(d->invoke(m));
        EXPECT_EQ(screen.calls, 1);
        EXPECT_EQ(screen.last, m);
        m->release();

        // With a null target or a null handler there is nothing to call, so invoke() reports
        // false.
        EXPECT_FALSE(Delegate_OnMessage::create(nullptr, msg_selector(Screen::onMsg))->invoke(nullptr));
        EXPECT_FALSE(Delegate_OnMessage::create(&screen, nullptr)->invoke(nullptr));
        engine::AutoreleasePool::getInstance()->drain();
    }
    // Compared after the inner scope closes, because screen is itself a Ref.
    EXPECT_EQ(engine::Ref::liveCount(), before);
}

TEST(Delegate_OnMessage, SurvivesAHandlerThatUnregistersItself) {
    engine::AutoreleasePool::getInstance()->drain();
    long before = engine::Ref::liveCount();
    {
        Screen screen;
        screen.registration = Delegate_OnMessage::create(&screen, msg_selector(Screen::onMsgUnregister));
        screen.registration->retain();
        engine::AutoreleasePool::getInstance()->drain();  // the registry's reference is the only one
        InputMessage* m = InputMessage::CreateInputMessage(1, Json::Value(), 0, 0);
        EXPECT_TRUE(screen.registration->invoke(m));  // frees the delegate only after the call
        EXPECT_EQ(screen.calls, 1);
        EXPECT_EQ(screen.registration, nullptr);
        m->release();
    }
    EXPECT_EQ(engine::Ref::liveCount(), before);
}

TEST(Delegate_OnMessage, KeptMessageOutlivesDispatch) {
    Screen screen;
    InputMessage* m = InputMessage::CreateInputMessage(7, Json::Value("kept"), 0, 0);
    Delegate_OnMessage::create(&screen, msg_selector(Screen::onMsgKeep))->invoke(m);
    m->release();  // the link's reference
    ASSERT_EQ(screen.last, m);
    EXPECT_EQ(screen.last->value.asString(), "kept");
    screen.last->release();
    engine::AutoreleasePool::getInstance()->drain();
}
