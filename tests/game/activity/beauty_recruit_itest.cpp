// The beauty recruitment: the carousel's positions, limits and wrap, the
// current beauty and the recruit button by her state, recruiting and the
// details dialog.
#include "activity/BellSysLayer.h"
#include "activity/BelleIntroDialog.h"
#include "game/activity/ActivityTestSupport.h"
#include "ui/CStrokeLabel.h"

namespace activitytest {
namespace {

using engine::Point;

class BeautyTest : public ActivityTest {
protected:
    void SetUp() override {
        ActivityTest::SetUp();
        // Portraits tall enough for their narrowed touch box.
        for (const char* p : {"MainView/mn_diaochan.png", "MainView/mn_xiaoqiao.png", "MainView/mn_daqiao.png", "MainView/b.png"})
            setImageSize(p, engine::Size(100, 200));
        // The frame puts the recruit button below the portraits.
        setImageSize("MainView/0025_0017.png", engine::Size(280, 290));
    }
    BellSysLayer* openBeauties(const char* list = nullptr) {
        if (list) answer(BellSysLayer::kListMsg, list);
        clearSent();
        auto* page = openPage<BellSysLayer>(1, 0);
        EXPECT_EQ(sentArgs(BellSysLayer::kListMsg), (Args{{}}));
        clearSent();
        return page;
    }
    static std::vector<float> xs(BellSysLayer* page) {
        std::vector<float> out;
        for (int i = 0; i < page->getCount(); ++i) out.push_back(page->getPortrait(i)->getPositionX());
        return out;
    }
    static std::string beauties(std::initializer_list<int> buttons) {
        std::string list;
        int id = 1;
        for (int b : buttons) {
            if (!list.empty()) list += ",";
            list += R"({"id":)" + std::to_string(id++) + R"(,"button":)" + std::to_string(b) +
                    R"(,"beautyImage":"b","beautyNameImage":"n","intro":"i","desc":"d","troopIntro":""})";
        }
        return R"({"m":{"list":[)" + list + "]}}";
    }
    BelleIntroDialog* introDialog() { return dynamic_cast<BelleIntroDialog*>(harness().findByType("BelleIntroDialog")); }
    static bool hasText(engine::Node* root, const std::string& text) {
        for (CStrokeLabel* l : allOf<CStrokeLabel>(root)) {
            if (l->queryText() == text) return true;
        }
        return false;
    }
};

TEST_F(BeautyTest, OneBeautyStandsCentredAndASwipeOnlyMovesAndReCentresHer) {
    const std::string one = beauties({3});
    BellSysLayer* page = openBeauties(one.c_str());
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->getCount(), 1);
    EXPECT_EQ(xs(page), (std::vector<float>{160}));
    EXPECT_EQ(page->getCurrentIndex(), 0);
    EXPECT_FLOAT_EQ(page->getLeftLimit(), 160 - 80);
    EXPECT_FLOAT_EQ(page->getRightLimit(), 160 + 160);
    EXPECT_EQ(page->getPortrait(0)->getOpacity(), 255);
    EXPECT_FLOAT_EQ(page->getPortrait(0)->getScale(), 1);

    // The finger moves 60 points, the carousel 30; the release brings her back.
    harness().stepFrames(1);
    harness().drag(Point(200, 250), Point(140, 250), 3);
    EXPECT_FLOAT_EQ(page->getPortrait(0)->getPositionX(), 130);
    harness().step(0.3f);
    EXPECT_FLOAT_EQ(page->getPortrait(0)->getPositionX(), 160);
    EXPECT_EQ(page->getCurrentIndex(), 0);
}

TEST_F(BeautyTest, TwoBeautiesAndTheWrapPastTheLeftLimit) {
    const std::string two = beauties({3, 1});
    BellSysLayer* page = openBeauties(two.c_str());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(xs(page), (std::vector<float>{160, 240}));
    EXPECT_EQ(page->getCurrentIndex(), 0);
    // 80 points off the centre: faded to 255 - 350 / 4 and shrunk to 0.8.
    EXPECT_EQ(page->getPortrait(1)->getOpacity(), 168);
    EXPECT_FLOAT_EQ(page->getPortrait(1)->getScale(), 0.8f);
    harness().stepFrames(1);
    EXPECT_TRUE(page->getPortrait(0)->getIsTouch());
    EXPECT_FALSE(page->getPortrait(1)->getIsTouch());

    // Left limit 80: a portrait left of it moves n x 80 = 160 to the right first.
    page->changeStatus(Point(-50, 0));
    page->changeStatus(Point(-50, 0));
    EXPECT_EQ(xs(page), (std::vector<float>{60, 140}));
    EXPECT_EQ(page->getCurrentIndex(), 1);
    page->changeStatus(Point(-10, 0));
    EXPECT_EQ(xs(page), (std::vector<float>{60 + 160 - 10, 130}));
    // Moving right does not wrap on the left.
    page->changeStatus(Point(10, 0));
    EXPECT_EQ(xs(page), (std::vector<float>{220, 140}));
}

TEST_F(BeautyTest, TheRecruitButtonFollowsTheCurrentBeauty) {
    BellSysLayer* page = openBeauties();
    ASSERT_NE(page, nullptr);
    // Three beauties: the middle one (recruitable) is current.
    ASSERT_EQ(page->getCurrentIndex(), 1);
    EXPECT_EQ(page->getRecruitButton()->getImageName(), "0025_0009.png");
    EXPECT_TRUE(page->getCaption()->isVisible());
    ASSERT_TRUE(tap(page->getRecruitButton()));
    settle();
    EXPECT_EQ(sentArgs(BellSysLayer::kRecruitMsg), (Args{{"802"}}));
    EXPECT_EQ(sentArgs(BellSysLayer::kListMsg), (Args{{}}));
    EXPECT_EQ(toasts().back(), "招募成功");
    EXPECT_EQ(xs(page), (std::vector<float>{80, 160, 240}));

    // The recruited one: its picture, no caption, no press.
    page->changeStatus(Point(-80, 0));
    ASSERT_EQ(page->getCurrentIndex(), 2);
    EXPECT_EQ(page->getRecruitButton()->getImageName(), "0025_0028.png");
    EXPECT_FALSE(page->getCaption()->isVisible());
    clearSent();
    page->getAward();
    EXPECT_TRUE(sentIds().empty());
    EXPECT_EQ(introDialog(), nullptr);

    // Condition not met: the details, and the reason.
    page->changeStatus(Point(160, 0));
    ASSERT_EQ(page->getCurrentIndex(), 0);
    // As the tap does: the toast on show would take a real one.
    page->getAward(page->getRecruitButton(), BaseButton::kButtonEvent);
    BelleIntroDialog* intro = introDialog();
    ASSERT_NE(intro, nullptr);
    EXPECT_EQ(intro->getParent(), hub());
    EXPECT_TRUE(hasText(intro, "【不能招募】"));
    EXPECT_TRUE(hasText(intro, "(未达到)"));
    EXPECT_TRUE(hasText(intro, "武将简介: 闭月之貌。"));
    EXPECT_TRUE(hasText(intro, "魅惑"));
    EXPECT_TRUE(sentIds().empty());
}

TEST_F(BeautyTest, TheDetailsOfTheCentredPortraitAndTheirCloseButton) {
    BellSysLayer* page = openBeauties();
    ASSERT_NE(page, nullptr);
    page->changeStatus(Point(-80, 0));
    ASSERT_TRUE(tap(page->getPortrait(2)));
    BelleIntroDialog* intro = introDialog();
    ASSERT_NE(intro, nullptr);
    EXPECT_TRUE(hasText(intro, "【已经招募】"));
    EXPECT_TRUE(hasText(intro, "(已达到)"));
    // No ability text: "无".
    EXPECT_TRUE(hasText(intro, "无"));
    EXPECT_TRUE(hasImage(intro, "MainView/mn_daqiao.png"));
    BaseButton* close = nullptr;
    for (BaseButton* b : allOf<BaseButton>(intro)) close = b;
    ASSERT_TRUE(tap(close));
    EXPECT_EQ(introDialog(), nullptr);
}

TEST_F(BeautyTest, AnEmptyListHasNoCurrentBeauty) {
    BellSysLayer* page = openBeauties(R"({"m":{"list":[]}})");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->getCount(), 0);
    EXPECT_EQ(page->getCurrentIndex(), -1);
    harness().stepFrames(1);
    harness().drag(Point(200, 250), Point(100, 250), 3);
    page->getAward();
    EXPECT_TRUE(sentIds().empty());
    EXPECT_EQ(introDialog(), nullptr);
    // After a list with beauties, an empty one takes the current beauty away.
    push(BellSysLayer::kListMsg, fixtureReply(BellSysLayer::kListMsg));
    EXPECT_EQ(page->getCurrentIndex(), 1);
    push(BellSysLayer::kListMsg, R"({"m":{"list":"none"}})");
    EXPECT_EQ(page->getCurrentIndex(), -1);
    EXPECT_EQ(page->getCount(), 0);
}

} // namespace
} // namespace activitytest
