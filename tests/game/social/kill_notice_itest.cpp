// The kill banner: pushes 10996 queued and played one at a time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameHeadLayer.h"
#include "GameLayerManager.h"
#include "GameMainLayer.h"
#include "MainMenuLayer.h"
#include "base/GlobalData.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "engine/base/Values.h"
#include "engine/labels/LabelAtlas.h"
#include "engine/labels/LabelTTF.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/platform/UserDefault.h"
#include "engine/sprites/Sprite.h"
#include "social/KillNoticeLayer.h"
#include "socket/InputMessage.h"
#include "socket/SocketDataAndLoad.h"
#include "support/GameScreenFixture.h"
#include "support/NodeQuery.h"

using testsupport::findAll;
using testsupport::findByText;

namespace {

// Text that queryText gives for a banner's background. banners() compares against it, so the two
// must change together if the picture does.
const char* kBanner = "image:MainView/0028_0032.png";

// Builds the body by plain concatenation, so a name holding a quote or backslash would break the
// JSON. streak("甲", 8) gives {"m":{"type":1,"attackName":"甲","count":8}}.
std::string streak(const char* name, int count) {
    return std::string(R"({"m":{"type":1,"attackName":")") + name + R"(","count":)" + std::to_string(count) + "}}";
}
// Same scheme for type 2. The target comes last and is a string, so the tail closes its quote
// before the two braces.
std::string rank(const char* name, int r, const char* target) {
    return std::string(R"({"m":{"type":2,"attackName":")") + name + R"(","rank":)" + std::to_string(r) +
           R"(,"targetName":")" + target + "\"}}";
}

// Puts a bare KillNoticeLayer under link() and drives it with pushes and stepped time. The layer
// pointer holds no reference of its own, so a test that removes the layer has to retain it first.
class KillNoticeTest : public testsupport::GameScreenTest {
protected:
    bool startsWithHub() const override { return false; }
    void SetUp() override {
        GameScreenTest::SetUp();
        layer = KillNoticeLayer::create();
        // A fatal failure in SetUp keeps gtest from running the test body, so the tests use layer
        // without checking it again.
        ASSERT_NE(layer, nullptr);
        link()->addChild(layer);
    }
    // Visibility is not filtered, so a banner in its hidden pause is still found; the order test
    // relies on that.
    std::vector<engine::Node*> banners() {
        return findAll(link(), [](const engine::Node* n) { return n->queryText() == kBanner; });
    }
    // The names shown on the one banner on the scene, left to right.
    std::vector<std::string> pieces() {
        std::vector<std::string> out;
        auto bs = banners();
        // With no banner or several the result is empty, and front() on it would be undefined.
        // That is why the order test checks for one banner before it reads a name.
        if (bs.size() != 1) return out;
        // The background's first child is the moving content node, and the pieces are that node's
        // children in the order they were added.
        for (engine::Node* c : bs[0]->getChildren().front()->getChildren()) out.push_back(c->queryText());
        return out;
    }
    KillNoticeLayer* layer = nullptr;
};

TEST_F(KillNoticeTest, BannersPlayOneAtATimeInArrivalOrder) {
    push(10996, streak("甲", 8));
    push(10996, streak("乙", 9));
    push(10996, rank("丙", 1, "丁"));
    ASSERT_EQ(banners().size(), 1u);
    EXPECT_EQ(pieces().front(), "甲");
    // Three pushes leave two queued: the first one started at once and the playing banner is not
    // counted.
    EXPECT_EQ(layer->queuedCount(), 2u);
    EXPECT_FALSE(layer->isIdle());

    // 12 s of movement, then hidden for 1 s, then the next one.
    harness().step(12.05f);
    ASSERT_EQ(banners().size(), 1u);
    EXPECT_FALSE(banners()[0]->isVisible());
    // This makes 13.05 s in all, so the second banner is 0.05 s into its own run.
    harness().step(1.0f);
    ASSERT_EQ(banners().size(), 1u);
    EXPECT_TRUE(banners()[0]->isVisible());
    EXPECT_EQ(pieces().front(), "乙");
    // 26.05 s in all. Two full turns of 13 s are over and the third has just begun.
    harness().step(13.0f);
    ASSERT_EQ(banners().size(), 1u);
    EXPECT_EQ(pieces().front(), "丙");
    // 39.15 s lies past the third turn's end at 39 s, and with nothing left to play the banner is
    // taken away.
    harness().step(13.1f);
    EXPECT_TRUE(banners().empty());
    EXPECT_TRUE(layer->isIdle());
}

TEST_F(KillNoticeTest, BannerStartsOutsideAndCrossesTheWindow) {
    push(10996, streak("甲", 8));
    auto bs = banners();
    ASSERT_EQ(bs.size(), 1u);
    engine::Node* bg = bs[0];
    EXPECT_EQ(bg->getPosition(), engine::Point(160, 240 + 182));
    EXPECT_EQ(bg->getZOrder(), KillNoticeLayer::kBannerZ);
    engine::Node* content = bg->getChildren().front();
    const float w = bg->getContentSize().width;
    // The first piece starts at x = w, the right edge of the background, so nothing shows until
    // the content moves left.
    EXPECT_FLOAT_EQ(content->getChildren().front()->getPositionX(), w);
    harness().step(6.0f);
    // The run covers 2.5 widths in 12 s, so half the time gives 1.25 widths. The tolerance of 0.02
    // widths equals about 0.1 s of movement.
    EXPECT_NEAR(content->getPositionX(), -1.25f * w, 0.02f * w);
    harness().step(6.05f);
    // At 12.05 s the movement has ended, so the end position can be compared without a tolerance.
    EXPECT_FLOAT_EQ(content->getPositionX(), -2.5f * w);
}

TEST_F(KillNoticeTest, StreakPictureFollowsTheDigits) {
    struct Case { int count; const char* picture; };
    // 12 shares its picture with 8 and not with 10, while 100 has one of its own, so neither size
    // nor digit count alone picks it.
    for (Case c : {Case{10, "image:MainView/0028_0036.png"}, Case{12, "image:MainView/0028_0033.png"},
                   Case{8, "image:MainView/0028_0033.png"}, Case{100, "image:MainView/0028_0045.png"}}) {
        SCOPED_TRACE(c.count);
        push(10996, streak("甲", c.count));
        auto p = pieces();
        ASSERT_EQ(p.size(), 4u);
        EXPECT_EQ(p[0], "甲");
        EXPECT_EQ(p[1], "image:MainView/0028_0034.png");
        EXPECT_EQ(p[2], std::to_string(c.count));
        EXPECT_EQ(p[3], c.picture);
        engine::Node* content = banners()[0]->getChildren().front();
        auto* digits = dynamic_cast<engine::LabelAtlas*>(content->getChildren()[2]);
        ASSERT_NE(digits, nullptr);
        // The picture follows the digits at 13 points per character: 13 for "8", 26 for "10" and
        // 39 for "100".
        EXPECT_FLOAT_EQ(content->getChildren()[3]->getPositionX() - digits->getPositionX(),
                        13.0f * static_cast<float>(std::to_string(c.count).size()));
        auto* name = dynamic_cast<engine::LabelTTF*>(content->getChildren()[0]);
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->getColor(), engine::Color3B(0, 255, 126));
        // Lets the banner finish. Otherwise the next case would queue behind it and pieces() would
        // still show this one.
        harness().step(13.1f);
    }
}

TEST_F(KillNoticeTest, RankPicturesFallBackToFirstPlace) {
    struct Case { int rank; const char* first; const char* closing; };
    // Rank 4 has no pictures of its own and expects both pictures of rank 1.
    for (Case c : {Case{1, "MainView/0028_0043.png", "MainView/0028_0039.png"},
                   Case{2, "MainView/0028_0042.png", "MainView/0028_0038.png"},
                   Case{3, "MainView/0028_0041.png", "MainView/0028_0040.png"},
                   Case{4, "MainView/0028_0043.png", "MainView/0028_0039.png"}}) {
        SCOPED_TRACE(c.rank);
        push(10996, rank("甲", c.rank, "乙"));
        auto p = pieces();
        ASSERT_EQ(p.size(), 5u);
        EXPECT_EQ(p[1], "image:MainView/0028_0035.png");
        EXPECT_EQ(p[2], std::string("image:") + c.first);
        EXPECT_EQ(p[3], "乙");
        EXPECT_EQ(p[4], std::string("image:") + c.closing);
        harness().step(13.1f);
    }
}

TEST_F(KillNoticeTest, OtherTypesAreDroppedAndLeaveTheLayerIdle) {
    push(10996, R"({"m":{"type":3,"attackName":"甲"}})");
    // Here "m" is a string and not an object, so there is no type to read at all.
    push(10996, R"({"m":"nonsense"})");
    EXPECT_TRUE(layer->isIdle());
    EXPECT_EQ(layer->queuedCount(), 0u);
    EXPECT_TRUE(banners().empty());
    // A valid push after the dropped ones has to play at once, which shows they did not leave the
    // layer waiting.
    push(10996, streak("甲", 8));
    EXPECT_EQ(banners().size(), 1u);
}

TEST_F(KillNoticeTest, QueueKeepsOnlyTheNewestBanners) {
    push(10996, streak("first", 8));
    Json::Value v;
    v["m"]["type"] = 1;
    v["m"]["count"] = 8;
    // All of these arrive while "first" plays. Five more than the limit means p0 to p4 are pushed
    // out.
    for (std::size_t i = 0; i < KillNoticeLayer::kQueueLimit + 5; ++i) {
        v["m"]["attackName"] = "p" + std::to_string(i);
        // The handler is called directly with a message the test owns, hence the release after
        // each call.
        InputMessage* m = InputMessage::CreateInputMessage(10996, v, 0, 0);
        layer->getKillMsg(m);
        m->release();
    }
    EXPECT_EQ(layer->queuedCount(), KillNoticeLayer::kQueueLimit);
    // The oldest waiting ones went: after "first" comes p5.
    harness().step(13.05f);
    EXPECT_EQ(pieces().front(), "p5");
}

TEST_F(KillNoticeTest, LeavingTheSceneStopsListeningButTheBannerFinishes) {
    push(10996, streak("甲", 8));
    // Keeps the layer alive once its parent lets go, so its queue can still be read; the release
    // at the end balances this.
    layer->retain();
    layer->removeFromParent();
    EXPECT_EQ(SocketDataAndLoad::findMsgObj(KillNoticeLayer::kMsgKill), nullptr);
    push(10996, streak("乙", 8));
    EXPECT_EQ(layer->queuedCount(), 0u);
    // Steps past the 12 s run and the 1 s pause of the banner that was playing when the layer
    // left.
    harness().step(13.1f);
    EXPECT_TRUE(banners().empty());
    layer->release();
}

} // namespace
