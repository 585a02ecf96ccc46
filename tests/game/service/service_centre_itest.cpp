// The service centre from the settings page: its two tabs, the sub-tabs of
// the ticket tab and the stack they drop, and closing it.
#include "service/ServiceMainLayer.h"

#include "GameHeadLayer.h"
#include "GameMainLayer.h"
#include "game/service/ServiceTestSupport.h"
#include "login/SettingLayer.h"
#include "service/ServiceFAQ.h"
#include "service/ServiceQuestionLayer.h"
#include "service/ServiceReadQuetionLayer.h"
#include "service/ServiceSubmitFAQ.h"
#include "service/ServiceSubmitFAQMainLayer.h"
#include "ui/RadioButton.h"

namespace servicetest {
namespace {

// Walks the centre as a player does, by its tabs, and checks after each switch which page is up,
// how many requests the site has seen and whether the old page's global instance is gone. Counts
// of requests run on through a test, so a later wait names the total expected so far, not one
// more.
class ServiceCentreTest : public ServiceTest {
protected:
    void SetUp() override {
        ServiceTest::SetUp();
        startSite();
        // Set before any centre exists, because the test that goes through the settings page does
        // not use openCentre(), which sets this reply itself.
        site.setReply("faq/faqCategoryList", categoriesReply(3));
    }
    // Null when there is no such button under root or it is no RadioButton. The root matters: the
    // centre's ticket tab and the first sub-tab share one caption, so a sub-tab is looked up from
    // the stack.
    RadioButton* tab(engine::Node* root, const char* caption) {
        return dynamic_cast<RadioButton*>(buttonWithCaption(root, caption));
    }
};

TEST_F(ServiceCentreTest, TheSettingsRowOpensTheCentreOnTheFaqTab) {
    // The two buttons made in this test are never shown; they only carry the ID by which the
    // handlers choose what to open.
    BaseButton* entry = BaseButton::create();
    entry->setID(7);
    GameMainLayer::getInstance()->sendUserInit(entry, BaseButton::kButtonEvent);
    harness().stepFrames(2);
    // Held because the settings page is asked for its parent after the centre has taken its place.
    auto* settings = keep(dynamic_cast<SettingLayer*>(MainMenuLayer::getTopLayer()));
    ASSERT_NE(settings, nullptr);
    BaseButton* row = BaseButton::create();
    row->setID(SettingLayer::kRowService);
    settings->pressBtn(row, BaseButton::kButtonEvent);
    harness().stepFrames(1);

    auto* centre = keep(dynamic_cast<ServiceMainLayer*>(MainMenuLayer::getTopLayer()));
    ASSERT_NE(centre, nullptr);
    EXPECT_EQ(settings->getParent(), nullptr);
    ASSERT_TRUE(replied("faq/faqCategoryList"));
    auto* faq = dynamic_cast<ServiceFAQ*>(centre->getPage());
    ASSERT_NE(faq, nullptr);
    EXPECT_EQ(faq->getBars()->count(), 3u);
    EXPECT_EQ(tab(centre, "常见问题")->getSelectedId(), ServiceMainLayer::kTabFaq);
    EXPECT_EQ(tab(centre, "常见问题")->getPosition(), engine::Point(70, 420));
    // The title stands on the header picture (h/2 + 203), half its height and 3 points up.
    engine::Node* title = testsupport::findByText(centre, "image:0019_0008.png");
    ASSERT_NE(title, nullptr);
    // The 443 is half the window's height plus the header's 203: 240 + 203.
    EXPECT_EQ(title->getPosition(), engine::Point(160, 443 + title->getContentSize().height / 2 + 3));

    // The close button pops the centre.
    centre->closeBtnPressed(nullptr, 0);
    EXPECT_EQ(centre->getParent(), nullptr);
    EXPECT_TRUE(GameHeadLayer::getInstance()->isVisible());
    EXPECT_EQ(ServiceSubmitFAQMainLayer::getInstance(), nullptr);
}

TEST_F(ServiceCentreTest, TabsRebuildTheirPagesOnlyWhenTheyChange) {
    ServiceMainLayer* centre = openCentre(3);
    // Compares object ids and not pointers, since a new page could be allocated at the address of
    // the old one and pass for it.
    const uint64_t first = centre->getPage()->objectId();
    // The open tab pressed again rebuilds nothing.
    EXPECT_TRUE(tap(tab(centre, "常见问题")));
    EXPECT_EQ(centre->getPage()->objectId(), first);
    // Still the single request made on opening.
    EXPECT_EQ(site.count("faq/faqCategoryList"), 1u);

    EXPECT_TRUE(tap(tab(centre, "提交问题")));
    auto* stack = dynamic_cast<ServiceSubmitFAQMainLayer*>(centre->getPage());
    ASSERT_NE(stack, nullptr);
    EXPECT_EQ(ServiceSubmitFAQMainLayer::getInstance(), stack);
    EXPECT_EQ(stack->getDepth(), 1);
    EXPECT_NE(dynamic_cast<ServiceSubmitFAQ*>(stack->getTopPage()), nullptr);
    EXPECT_EQ(tab(stack, "提交问题")->getSelectedId(), ServiceSubmitFAQMainLayer::kTabSubmit);

    // Back on the FAQ tab: a fresh page that asks for the categories again.
    EXPECT_TRUE(tap(tab(centre, "常见问题")));
    ASSERT_TRUE(replied("faq/faqCategoryList", 2));
    EXPECT_NE(dynamic_cast<ServiceFAQ*>(centre->getPage()), nullptr);
    EXPECT_NE(centre->getPage()->objectId(), first);
    // Leaving the ticket tab must clear both global instances; otherwise they would point at
    // destroyed pages.
    EXPECT_EQ(ServiceSubmitFAQMainLayer::getInstance(), nullptr);
    EXPECT_EQ(ServiceSubmitFAQ::getInstance(), nullptr);
}

TEST_F(ServiceCentreTest, ASubTabDropsTheWholeStack) {
    ServiceMainLayer* centre = openCentre(3);
    EXPECT_TRUE(tap(tab(centre, "提交问题")));
    auto* stack = ServiceSubmitFAQMainLayer::getInstance();
    // The reply stays in force, so this one ticket answers both list requests of the test.
    site.setReply("question/orderList", R"({"r": 1, "m": {"list": [{"title": "t", "update_time": 0, "id": 12, "ev": 1, "status": 3}]}})");
    EXPECT_TRUE(tap(tab(stack, "已处理")));
    ASSERT_TRUE(replied("question/orderList"));
    auto* list = dynamic_cast<ServiceQuestionLayer*>(stack->getTopPage());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getType(), kServiceQuestionAnswered);

    // A ticket opened, then the other sub-tab: only its list is left, at depth 1.
    ServiceReadQuetionLayer* detail = ServiceReadQuetionLayer::create();
    stack->waitMsgAddLayer(detail);
    stack->waitMsgHideLayer();
    EXPECT_EQ(stack->getDepth(), 2);
    EXPECT_TRUE(tap(tab(stack, "未处理")));
    ASSERT_TRUE(replied("question/orderList", 2));
    // Index 1 is the second list request, the one sent by the unanswered sub-tab.
    EXPECT_EQ(site.requests("question/orderList")[1].field("status"), "0");
    EXPECT_EQ(stack->getDepth(), 1);
    // Checked beside the depth, because a correct depth alone would not show pages left behind in
    // the container.
    ASSERT_EQ(stack->getContainer()->getChildren().size(), 1u);
    auto* unanswered = dynamic_cast<ServiceQuestionLayer*>(stack->getTopPage());
    ASSERT_NE(unanswered, nullptr);
    EXPECT_EQ(unanswered->getType(), kServiceQuestionUnanswered);
    EXPECT_EQ(unanswered->getTag(), 1);
}

} // namespace
} // namespace servicetest
