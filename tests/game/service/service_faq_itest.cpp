// The FAQ page against the fake site: the accordion of categories, the
// answers in the help popup, the search and the failure texts.
#include "service/ServiceFAQ.h"

#include <cmath>

#include "engine/views/ScrollView.h"
#include "engine/views/TableView.h"
#include "engine/views/TableViewCell.h"
#include "game/service/ServiceTestSupport.h"
#include "service/ServiceFAQListBar.h"
#include "service/ServiceShowFAQInfoDialog.h"
#include "service/ServiceTTFBtn.h"
#include "ui/GameEditBox.h"
#include "ui/ScrollTextLabel.h"

namespace servicetest {
namespace {

using testsupport::FakeServiceSite;

// Opens the centre on its FAQ page, sets the site's next reply, taps and then reads both the
// request that arrived and the layout that results. Bars are 60 high and each question row 36.5,
// and nearly every expected position below follows from these two numbers.
class ServiceFaqTest : public ServiceTest {
protected:
    void SetUp() override {
        ServiceTest::SetUp();
        startSite();
    }
    // Null when the centre could not be made or its page is not the FAQ page.
    ServiceFAQ* openFaq(int categories) {
        ServiceMainLayer* centre = openCentre(categories);
        return centre ? dynamic_cast<ServiceFAQ*>(centre->getPage()) : nullptr;
    }
    // Tops in the order of the categories: the first bar is at 0 and lower ones are negative, so
    // an open bar shows as a larger gap after it.
    std::vector<float> barTops(ServiceFAQ* faq) const {
        std::vector<float> out;
        for (engine::Ref* r : *faq->getBars()) out.push_back(static_cast<ServiceFAQListBar*>(r)->getPositionY());
        return out;
    }
    // Taps the bar; with questions, answers its request with them.
    void tapBar(ServiceFAQ* faq, int index, int questions, int firstId = 100) {
        // With -1 questions the reply is an empty list, which does no harm: that form is used to
        // fold an open bar, which sends no request.
        site.setReply("faq/faqDetailList", questionsReply(questions, firstId));
        // Taken before the tap, because the site's count includes earlier bars; waiting for one
        // more than this cannot be satisfied by an old request.
        const std::size_t before = site.count("faq/faqDetailList");
        EXPECT_TRUE(tap(faq->getBar(index)));
        if (questions >= 0) {
            EXPECT_TRUE(replied("faq/faqDetailList", before + 1));
        }
        harness().step(0.6f);  // the scroll to the bar
    }
    // Rows in the order of the questions. A child that is not a ServiceTTFBtn would appear as null
    // rather than be skipped, so the sizes still count every child.
    std::vector<ServiceTTFBtn*> rowsOf(ServiceFAQListBar* bar) const {
        std::vector<ServiceTTFBtn*> out;
        for (engine::Node* n : bar->getRowNode()->getChildren()) out.push_back(dynamic_cast<ServiceTTFBtn*>(n));
        return out;
    }
    // Unrotated nodes: the corners are enough.
    static engine::Rect worldBox(engine::Node* n) {
        // Minimum and absolute difference keep the box valid even if a parent mirrors the node.
        const engine::Point a = n->convertToWorldSpace(engine::Point(0, 0));
        const engine::Point b = n->convertToWorldSpace(engine::Point(n->getContentSize().width, n->getContentSize().height));
        return engine::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y));
    }
};

TEST_F(ServiceFaqTest, BarsStandSixtyApartInContentTwiceTheirNeed) {
    ServiceFAQ* faq = openFaq(5);
    ASSERT_NE(faq, nullptr);
    EXPECT_EQ(site.requests("faq/faqCategoryList").at(0).fields,
              (std::vector<std::pair<std::string, std::string>>{{"playerId", "1024"}}));
    EXPECT_EQ(barTops(faq), (std::vector<float>{0, -60, -120, -180, -240}));
    // Five bars need 300, less than the view's 310, so the view's height is doubled: 620. The
    // twelve bars further down need 720, which gives 1440.
    EXPECT_FLOAT_EQ(faq->getContentHeight(), 620);
    engine::ScrollView* view = faq->getCategoryView();
    EXPECT_EQ(view->getViewSize(), engine::Size(320, 310));
    EXPECT_EQ(view->getPosition(), engine::Point(15, 65));
    // The content's lower edge lies 310 below the view's, which brings its top 310 points into
    // view.
    EXPECT_EQ(view->getContentOffset(), engine::Point(0, 310 - 620));
    EXPECT_EQ(faq->getBar(0)->getFAQId()->getString(), "1");
    EXPECT_NE(labelWithText(faq->getBar(3), "类别4"), nullptr);

    site.setReply("faq/faqCategoryList", categoriesReply(12));
    // A refresh replaces the bars, so there are 12 afterwards and not 17, and none is open.
    faq->refleshFAQCategoryListData();
    ASSERT_TRUE(replied("faq/faqCategoryList", 2));
    EXPECT_EQ(faq->getBars()->count(), 12u);
    EXPECT_FLOAT_EQ(faq->getContentHeight(), 1440);
    EXPECT_EQ(faq->getOpenIndex(), -1);
}

TEST_F(ServiceFaqTest, OpeningABarPushesTheBarsBelowAndAnotherBarTakesItsPlace) {
    ServiceFAQ* faq = openFaq(6);
    tapBar(faq, 2, 4);
    // Category Ids start at 1, so the bar at index 2 asks for kind 3. The questions come as one
    // large page, not in steps.
    const auto asked = site.requests("faq/faqDetailList").at(0);
    EXPECT_EQ(asked.fields, (std::vector<std::pair<std::string, std::string>>{
                                {"playerId", "1024"}, {"kindId", "3"}, {"page", "1"}, {"pageSize", "999"}}));
    ServiceFAQListBar* two = faq->getBar(2);
    EXPECT_TRUE(two->isOpen());
    // Four rows of 36.5 make 146, and each bar below moves down by that much: bar 3 goes from -180
    // to -326.
    EXPECT_FLOAT_EQ(two->getMoreInfoHeight(), 146);
    EXPECT_EQ(barTops(faq), (std::vector<float>{0, -60, -120, -326, -386, -446}));
    EXPECT_EQ(faq->getOpenIndex(), 2);
    // Bar 2 at the top of the view.
    EXPECT_EQ(faq->getCategoryView()->getContentOffset(), engine::Point(0, 310 - faq->getContentHeight() + 120));
    const auto rows = rowsOf(two);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[1]->getStrID()->getString(), "101");
    // Row 1 stands one row height under the first, which is at -2.
    EXPECT_EQ(rows[1]->getPosition(), engine::Point(140, -2 - 36.5f));

    // Bar 4 opens: bar 2 folds, the bars under it come back, those under 4 go down.
    tapBar(faq, 4, 2, 400);
    EXPECT_FALSE(two->isOpen());
    EXPECT_TRUE(rowsOf(two).empty());
    EXPECT_EQ(barTops(faq), (std::vector<float>{0, -60, -120, -180, -240, -373}));
    EXPECT_EQ(faq->getOpenIndex(), 4);

    // The open bar tapped again folds without asking the site.
    tapBar(faq, 4, -1);
    EXPECT_EQ(site.count("faq/faqDetailList"), 2u);
    EXPECT_EQ(barTops(faq), (std::vector<float>{0, -60, -120, -180, -240, -300}));
    EXPECT_EQ(faq->getOpenIndex(), -1);

    // A question's answer opens in the help popup over the page.
    faq->getCategoryView()->setContentOffset(engine::Point(0, 310 - faq->getContentHeight()));
    tapBar(faq, 0, 3, 700);
    site.setReply("faq/faqDetail", R"({"r": 1, "m": {"answer": "请联系客服。"}})");
    EXPECT_TRUE(tap(rowsOf(faq->getBar(0))[2]));
    ASSERT_TRUE(replied("faq/faqDetail"));
    // The third row of a list that starts at 700.
    EXPECT_EQ(site.requests("faq/faqDetail").at(0).field("id"), "702");
    // Looked for under the page's content, which is where the page puts the answer, and not on the
    // scene as in the popup's own tests.
    auto* popup = testsupport::findFirstOf<ServiceShowFAQInfoDialog>(faq->getContent());
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getTextLabel()->getLabel()->getString(), "请联系客服。");
}

TEST_F(ServiceFaqTest, TwentyQuestionsOfTheLastBarCanAllBeReached) {
    ServiceFAQ* faq = openFaq(5);
    tapBar(faq, 4, 20);
    ServiceFAQListBar* last = faq->getBar(4);
    const auto rows = rowsOf(last);
    ASSERT_EQ(rows.size(), 20u);
    // The last bar's top at 240, 65 more for the bar, and 20 rows of 36.5 make 1035. The usual 620
    // would cut off the lower questions, so opening the bar has to enlarge the content.
    EXPECT_GE(faq->getContentHeight(), 240 + 65 + 20 * 36.5f);
    // Scrolled to the bottom, the last question lies inside the view and answers a tap.
    engine::ScrollView* view = faq->getCategoryView();
    // Offset 0 is the lower end of the content.
    view->setContentOffset(engine::Point(0, 0));
    harness().stepFrames(1);
    site.setReply("faq/faqDetail", R"({"r": 1, "m": {"answer": "最后一个"}})");
    const engine::Rect box = worldBox(rows.back());
    // The view stands at height 65 and is 310 high, so a row wholly inside it lies between 65 and
    // 375.
    EXPECT_GE(box.getMinY(), 65);
    EXPECT_LE(box.getMaxY(), 375);
    EXPECT_TRUE(tap(rows.back()));
    ASSERT_TRUE(replied("faq/faqDetail"));
    EXPECT_EQ(site.requests("faq/faqDetail").at(0).field("id"), "119");

    // Folded again, the content is as tall as before.
    auto* popup = testsupport::findFirstOf<ServiceShowFAQInfoDialog>(faq->getContent());
    ASSERT_NE(popup, nullptr);
    // The answer's popup must go first, since it keeps touches from the bars beneath it.
    popup->pressBtn(nullptr, 0);
    // Puts bar 4, whose top is 240 down the content, at the top of the view so that the tap can
    // reach it.
    view->setContentOffset(engine::Point(0, 310 - faq->getContentHeight() + 240));
    tapBar(faq, 4, -1);
    EXPECT_FALSE(last->isOpen());
    EXPECT_FLOAT_EQ(faq->getContentHeight(), 620);
}

TEST_F(ServiceFaqTest, SearchesReplaceTheAccordionUntilTheReturnButton) {
    ServiceFAQ* faq = openFaq(5);
    // Leaves one bar open, so that the return at the end can show that the categories come back
    // closed.
    tapBar(faq, 1, 2);
    // An empty search box is answered with a toast and sends nothing.
    faq->pressSearchBtn(nullptr, 0);
    EXPECT_TRUE(hasToast("请输入需要搜索的内容"));
    EXPECT_EQ(site.count("faq/faqSearch"), 0u);

    // An empty result is a valid answer, not a failure: it has its own text, clears the box and
    // leaves the accordion in place.
    site.setReply("faq/faqSearch", R"({"r": 1, "m": {"list": []}})");
    faq->getSearchBox()->setText("无此问题");
    faq->pressSearchBtn(nullptr, 0);
    ASSERT_TRUE(replied("faq/faqSearch"));
    EXPECT_EQ(site.requests("faq/faqSearch").at(0).fields,
              (std::vector<std::pair<std::string, std::string>>{
                  {"playerId", "1024"}, {"page", "1"}, {"pageSize", "999"}, {"keywords", "无此问题"}}));
    EXPECT_TRUE(hasToast("没有找到您想要的内容"));
    EXPECT_EQ(faq->getSearchBox()->getText(), "");
    EXPECT_NE(faq->getCategoryView(), nullptr);
    EXPECT_EQ(faq->getSearchTable(), nullptr);

    site.setReply("faq/faqSearch", R"({"r": 1, "m": {"list": [
        {"Id": 11, "kind_id": 1, "question": "第一"}, {"Id": 12, "kind_id": 1, "question": "第二"},
        {"Id": 13, "kind_id": 2, "question": "第三"}]}})");
    faq->getSearchBox()->setText("问题");
    faq->pressSearchBtn(nullptr, 0);
    ASSERT_TRUE(replied("faq/faqSearch", 2));
    engine::TableView* table = faq->getSearchTable();
    ASSERT_NE(table, nullptr);
    // Results and accordion exclude each other: whichever one is shown, the other's getter gives
    // null.
    EXPECT_EQ(faq->getCategoryView(), nullptr);
    ASSERT_EQ(table->numberOfCells(), 3);
    // The first result is the lowest row.
    auto rowAt = [&](int i) { return testsupport::findFirstOf<ServiceTTFBtn>(table->cellAtIndex(i)); };
    EXPECT_NE(labelWithText(rowAt(0), "第一"), nullptr);
    EXPECT_NE(labelWithText(rowAt(2), "第三"), nullptr);
    // Confirms on screen that rows are stacked upwards, the third result above the first.
    EXPECT_GT(worldBox(rowAt(2)).getMinY(), worldBox(rowAt(0)).getMinY());
    ASSERT_NE(faq->getReturnButton(), nullptr);
    EXPECT_EQ(faq->getReturnButton()->getPosition(), engine::Point(280, 395));

    // A result's answer, then back to the categories, all closed.
    site.setReply("faq/faqDetail", R"({"r": 1, "m": {"answer": "答"}})");
    // The toast of the fruitless search may still be up and would swallow the tap on the row.
    waitToastsGone();
    EXPECT_TRUE(tap(rowAt(1)));
    ASSERT_TRUE(replied("faq/faqDetail"));
    EXPECT_EQ(site.requests("faq/faqDetail").at(0).field("id"), "12");
    testsupport::findFirstOf<ServiceShowFAQInfoDialog>(faq->getContent())->pressBtn(nullptr, 0);
    EXPECT_TRUE(tap(faq->getReturnButton()));
    // Returning asks the site again instead of bringing back the old bars, hence the second
    // category request.
    ASSERT_TRUE(replied("faq/faqCategoryList", 2));
    EXPECT_EQ(faq->getReturnButton(), nullptr);
    EXPECT_EQ(faq->getSearchTable(), nullptr);
    EXPECT_EQ(barTops(faq), (std::vector<float>{0, -60, -120, -180, -240}));
    tapBar(faq, 3, 1);
    // One row of 36.5 below bar 3 moves bar 4 from -240 to -276.5, so the accordion works as
    // before after the return.
    EXPECT_EQ(barTops(faq), (std::vector<float>{0, -60, -120, -180, -276.5f}));
}

TEST_F(ServiceFaqTest, EachRequestShowsItsOwnFailureText) {
    ServiceFAQ* faq = openFaq(3);
    // Carries only the question id for pressBtn; it is never shown, so keep() holds it while the
    // cases run.
    ServiceTTFBtn* question = keep(ServiceTTFBtn::create("MainView/0019_0000.png", false));
    question->setStrID(engine::String::create("5"));
    struct Case {
        const char* route;
        FakeServiceSite::Mode mode;
        const char* reply;
        const char* toast;  // "" none
        std::function<void()> send;
    };
    // The routes differ. The category list shows the site's own info when r is 0 and otherwise a
    // text with an exclamation mark, even for an object where the array belongs. The question list
    // ignores the info and stays silent on a server error. The answer and the search use the fixed
    // text, also for values of the wrong type.
    const std::vector<Case> cases = {
        {"faq/faqCategoryList", FakeServiceSite::Mode::NotJson, "", "网络延迟，获取数据失败！",
         [&] { faq->refleshFAQCategoryListData(); }},
        {"faq/faqCategoryList", FakeServiceSite::Mode::Ok, R"({"r": 0, "info": "维护中"})", "维护中",
         [&] { faq->refleshFAQCategoryListData(); }},
        {"faq/faqCategoryList", FakeServiceSite::Mode::Ok, R"({"r": 1, "m": {"list": []}})", "网络延迟，获取数据失败！",
         [&] { faq->refleshFAQCategoryListData(); }},
        {"faq/faqDetailList", FakeServiceSite::Mode::ServerError, "", "", [&] { faq->getBar(0)->showMoreMsg(); }},
        {"faq/faqDetailList", FakeServiceSite::Mode::Ok, R"({"r": 0, "info": "不显示"})", "网络延迟，获取数据失败",
         [&] { faq->getBar(0)->showMoreMsg(); }},
        {"faq/faqDetailList", FakeServiceSite::Mode::Ok, R"({"r": 1})", "网络延迟，获取数据失败",
         [&] { faq->getBar(0)->showMoreMsg(); }},
        {"faq/faqDetail", FakeServiceSite::Mode::Close, "", "网络延迟，获取数据失败",
         [&] { faq->pressBtn(question, 32); }},
        {"faq/faqDetail", FakeServiceSite::Mode::Ok, R"({"r": 1, "m": {"answer": 7}})", "网络延迟，获取数据失败",
         [&] { faq->pressBtn(question, 32); }},
        {"faq/faqSearch", FakeServiceSite::Mode::Ok, R"({"r": 0})", "网络延迟，获取数据失败",
         [&] { faq->refleshFAQSearchData("x"); }},
        {"faq/faqSearch", FakeServiceSite::Mode::Ok, R"({"r": 1, "m": {"list": 3}})", "网络延迟，获取数据失败",
         [&] { faq->refleshFAQSearchData("x"); }},
    };
    for (const Case& c : cases) {
        // Toasts of the case before would otherwise be counted with this one's.
        waitToastsGone();
        site.setMode(c.route, c.mode);
        site.setReply(c.route, c.reply);
        // Read before sending, so that the wait below is for this case's request and not for an
        // earlier one.
        const std::size_t before = site.count("");
        c.send();
        ASSERT_TRUE(site.waitForRequests("", before + 1)) << c.route;
        // The request's arrival is not enough: the lock opens once the reply has been handled, and
        // one more frame follows before the toasts are read.
        ASSERT_TRUE(pumpUntil([] { return !formLocked(); })) << c.route;
        harness().stepFrames(1);
        const std::vector<std::string> shown = toasts();
        if (*c.toast) {
            // Compares the whole list, so a second toast beside the expected one fails as well.
            EXPECT_EQ(shown, std::vector<std::string>{c.toast}) << c.route << " " << c.reply;
        } else {
            EXPECT_TRUE(shown.empty()) << c.route;
        }
        // The view stays as it was.
        EXPECT_EQ(faq->getBars()->count(), 3u) << c.route;
        EXPECT_FALSE(faq->getBar(0)->isOpen());
        site.setMode(c.route, FakeServiceSite::Mode::Ok);
    }
}

} // namespace
} // namespace servicetest
