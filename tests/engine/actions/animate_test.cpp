#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ActionTestSupport.h"
#include "engine/actions/Actions.h"
#include "engine/base/Values.h"

using namespace engine;
using engine::testing::ActionTest;

namespace {

// Frames are text objects; the sprite records every frame it is shown.
class FakeAnimation : public AnimationFrames {
public:
    static FakeAnimation* create(std::vector<std::string> names, float delay, bool restore) {
        auto* a = new FakeAnimation();
        for (const auto& n : names) {
            String* s = String::create(n);
            // String::create gives no lasting ownership, so the animation takes a reference to
            // each frame and gives it back in its destructor.
            s->retain();
            a->m_frames.push_back(s);
        }
        a->m_delay = delay;
        a->m_restore = restore;
        a->autorelease();
        return a;
    }
    ~FakeAnimation() override {
        for (String* s : m_frames) s->release();
    }
    std::size_t getFrameCount() const override { return m_frames.size(); }
    Ref* getFrameAt(std::size_t i) const override { return i < m_frames.size() ? m_frames[i] : nullptr; }
    float getDelayPerUnit() const override { return m_delay; }
    bool getRestoreOriginalFrame() const override { return m_restore; }

private:
    std::vector<String*> m_frames;
    float m_delay = 0;
    bool m_restore = false;
};

// Being FrameDisplayable as well as a Node is what lets Animate show frames on it; a plain node is
// left alone.
class FakeSprite : public Node, public FrameDisplayable {
public:
    ENGINE_CREATE_FUNC(FakeSprite)
    ~FakeSprite() override { safeRelease(m_frame); }
    Ref* getAnimationFrame() const override { return m_frame; }
    void setAnimationFrame(Ref* frame) override {
        assignRetained(m_frame, frame);
        auto* s = dynamic_cast<String*>(frame);
        // Every set is logged, even of the frame already showing. Null or anything that is not a
        // String is logged as "?".
        shown.push_back(s ? s->getString() : "?");
    }
    std::string current() const {
        auto* s = dynamic_cast<String*>(m_frame);
        return s ? s->getString() : "";
    }
    std::vector<std::string> shown;

private:
    Ref* m_frame = nullptr;
};

using AnimateTest = ActionTest;

FakeSprite* spriteShowing(const char* frame) {
    FakeSprite* s = FakeSprite::create();
    s->setAnimationFrame(String::create(frame));
    // Forgets the starting frame, so the log holds just what the action does.
    s->shown.clear();
    return s;
}

// Three frames of 0.1 s change at 0.1 and 0.2 s and end at 0.3 s. A step landing exactly on a
// boundary already shows the next frame, and the last one puts "idle" back.
TEST_F(AnimateTest, EachFrameShowsForTheDelayAndTheOriginalComesBack) {
    FakeSprite* s = spriteShowing("idle");
    Animate* a = Animate::create(FakeAnimation::create({"a", "b", "c"}, 0.1f, true));
    EXPECT_FLOAT_EQ(a->getDuration(), 0.3f);
    run(s, a);
    mgr->update(0.05f);
    EXPECT_EQ(s->current(), "a");
    mgr->update(0.05f);
    EXPECT_EQ(s->current(), "b");
    mgr->update(0.1f);
    EXPECT_EQ(s->current(), "c");
    mgr->update(0.1f);
    EXPECT_EQ(s->shown, (std::vector<std::string>{"a", "b", "c", "idle"}));
    EXPECT_EQ(s->numberOfRunningActions(), 0u);
}

TEST_F(AnimateTest, WithoutRestoreTheLastFrameStays) {
    FakeSprite* s = spriteShowing("idle");
    run(s, Animate::create(FakeAnimation::create({"a", "b"}, 0.1f, false)));
    // Four steps for two frames: a step that stays within a frame must not set it again.
    advance(0.2, 0.05f);
    EXPECT_EQ(s->shown, (std::vector<std::string>{"a", "b"}));
}

TEST_F(AnimateTest, StoppingEarlyAlsoRestores) {
    FakeSprite* s = spriteShowing("idle");
    run(s, Animate::create(FakeAnimation::create({"a", "b"}, 0.1f, true)));
    mgr->update(0.1f);
    s->stopAllActions();
    EXPECT_EQ(s->current(), "idle");
}

// A round takes 0.3 s forward and 0.3 s back. 1.15 s is 23 steps, one short of the end of the
// second round at 1.2 s, so the log stops before a third "a" run begins.
TEST_F(AnimateTest, PingPongLoopPlaysForwardThenBackward) {
    FakeSprite* s = spriteShowing("idle");
    Animate* fwd = Animate::create(FakeAnimation::create({"a", "b", "c"}, 0.1f, false));
    run(s, RepeatForever::create(Sequence::createWithTwoActions(fwd, fwd->reverse())));
    advance(1.15, 0.05f);
    // The reverse starts on the frame the forward run ended on.
    EXPECT_EQ(s->shown, (std::vector<std::string>{"a", "b", "c", "c", "b", "a", "a", "b", "c", "c", "b", "a"}));
}

// Rounds last 0.2 s. The step that ends one also begins the next, so "idle" is followed at once by
// "a", and the log at 0.4 s ends with the first frame of round three.
TEST_F(AnimateTest, RestoringLoopShowsTheOriginalAfterEachRound) {
    FakeSprite* s = spriteShowing("idle");
    run(s, RepeatForever::create(Animate::create(FakeAnimation::create({"a", "b"}, 0.1f, true))));
    advance(0.4, 0.05f);
    EXPECT_EQ(s->shown, (std::vector<std::string>{"a", "b", "idle", "a", "b", "idle", "a"}));
}

// On a plain node the animation shows nothing but still runs out and is removed. A null animation
// gives no action at all, while an empty one gives a valid action whose single effect here is to
// set the original frame again.
TEST_F(AnimateTest, NonSpritesAndEmptyAnimationsAreLeftAlone) {
    Node* plain = node();
    run(plain, Animate::create(FakeAnimation::create({"a"}, 0.1f, true)));
    advance(0.2, 0.1f);
    EXPECT_EQ(plain->numberOfRunningActions(), 0u);
    EXPECT_EQ(Animate::create(nullptr), nullptr);
    Animate* empty = Animate::create(FakeAnimation::create({}, 0.1f, true));
    ASSERT_NE(empty, nullptr);
    FakeSprite* s = spriteShowing("idle");
    run(s, empty);
    mgr->update(kFrame);
    EXPECT_EQ(s->shown, (std::vector<std::string>{"idle"}));
}

// The copy is taken from the reversed action, so it must keep both the direction and the same
// animation object; the log then reads "b", "a".
TEST_F(AnimateTest, CloneSharesTheFramesAndStartsFresh) {
    auto* anim = FakeAnimation::create({"a", "b"}, 0.1f, false);
    Animate* a = Animate::create(anim);
    Animate* rev = a->reverse();
    Animate* copy = rev->clone();
    EXPECT_EQ(copy->getAnimation(), anim);
    EXPECT_TRUE(copy->isReversed());
    FakeSprite* s = spriteShowing("idle");
    run(s, copy);
    advance(0.2, 0.05f);
    EXPECT_EQ(s->shown, (std::vector<std::string>{"b", "a"}));
}

} // namespace
