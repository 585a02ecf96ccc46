// The customer-service centre's ticket list, reached by taps from the hub,
// covered by a ticket's detail and uncovered by the detail's back button,
// again and again: the stack takes the list out while the detail is over
// it and puts it back after. Covered, the list does not hear the stack's
// refresh notice (the detail's follow-up page closing posts it); each time
// it is back, it answers it once, one reload of the list, and no "Assert
// error" box shows.
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/UserDefault.h"
#include "engine/views/TableView.h"
#include "support/WalkTaps.h"
#include "service/ServiceAgainSubmitQLayer.h"
#include "service/ServiceQuestionLayer.h"
#include "service/ServiceReadQuetionLayer.h"
#include "service/ServiceSubmitFAQMainLayer.h"
#include "support/FakeServiceSite.h"
#include "support/Harness.h"
#include "support/NodeQuery.h"
#include "support/ScreenWalkFixture.h"
#include "ui/BaseButton.h"

namespace {

using testsupport::Tap;
using namespace walktaps;

constexpr const char* kList = "question/orderList";
constexpr const char* kDetail = "question/orderDetail";

ServiceSubmitFAQMainLayer* stack() { return ServiceSubmitFAQMainLayer::getInstance(); }
ServiceQuestionLayer* ticketList() {
    return stack() ? testsupport::findFirstOf<ServiceQuestionLayer>(stack()) : nullptr;
}

// The back button of the top page of type Page: the one without a caption.
template <class Page>
Tap backOf(int id, const std::string& what) {
    return Tap::node([id]() -> engine::Node* {
        auto* page = stack() ? dynamic_cast<Page*>(stack()->getTopPage()) : nullptr;
        if (!page) return nullptr;
        for (engine::Node* n : testsupport::findAllByType(page, "BaseButton")) {
            auto* b = static_cast<BaseButton*>(n);
            if (!b->getBtnName() && b->getID() == id) return b;
        }
        return nullptr;
    }, what);
}

std::size_t assertBoxes() {
    std::size_t n = 0;
    for (const auto& r : testsupport::Harness::messageBoxes()) n += r.title == "Assert error" ? 1 : 0;
    return n;
}

class ServicePageCoverTest : public testsupport::ScreenWalkTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(site.start());
        ScreenWalkTest::SetUp();
        if (HasFatalFailure()) return;
        engine::UserDefault::getInstance()->setStringForKey("url", site.baseUrl());
        site.setReply(kList, R"({"r": 1, "m": {"list": [
            {"title": "问题12", "update_time": 0, "id": 12, "ev": 0, "status": 3}]}})");
        site.setReply(kDetail, R"({"r": 1, "m": [
            {"content": "充值没到账", "create_time": 0, "id": 1, "qa": 0, "work_order_id": 12, "image": []}]})");
    }
    // The site has had n requests of the route and the page the reply was for is built.
    bool awaitRequests(const char* route, std::size_t n) {
        return walk->waitFor([&] { return site.count(route) >= n && SocketDataAndLoad::Instance()->getLockedId() == -1; });
    }

    testsupport::FakeServiceSite site;
};

TEST_F(ServicePageCoverTest, UncoveredByTheDetailTheListAnswersItsRouteOnce) {
    // The settings page's service entry, the ticket tab and its answered tickets.
    for (const Tap& t : then(toFeature(7), {Tap::at(160, 130), Tap::text("提交问题"), Tap::text("已处理")}))
        ASSERT_TRUE(walk->tap(t)) << t.describe();
    ASSERT_TRUE(awaitRequests(kList, 1));
    ServiceQuestionLayer* list = ticketList();
    ASSERT_NE(list, nullptr);
    ASSERT_NE(list->getTable(), nullptr);

    for (std::size_t round = 1; round <= 3; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(walk->tap(Tap::type("ServiceQuestionListBar")));
        ASSERT_TRUE(awaitRequests(kDetail, round));
        EXPECT_EQ(stack()->getDepth(), 2);
        EXPECT_FALSE(list->isRunning());
        ASSERT_TRUE(walk->tap(Tap::text("追问")));
        EXPECT_EQ(stack()->getDepth(), 3);
        ASSERT_TRUE(walk->tap(backOf<ServiceAgainSubmitQLayer>(ServiceAgainSubmitQLayer::kBackId, "the follow-up's back")));
        EXPECT_EQ(stack()->getDepth(), 2);
        walk->waitFor([] { return false; }, 20);
        EXPECT_EQ(site.count(kList), round);

        ASSERT_TRUE(walk->tap(backOf<ServiceReadQuetionLayer>(ServiceReadQuetionLayer::kBackId, "the detail's back")));
        ASSERT_TRUE(awaitRequests(kList, round + 1));
        EXPECT_EQ(stack()->getDepth(), 1);
        EXPECT_TRUE(list->isRunning());
        EXPECT_EQ(ticketList(), list);
        // Once: no second reload comes after the first.
        walk->waitFor([] { return false; }, 20);
        EXPECT_EQ(site.count(kList), round + 1);
    }
    EXPECT_EQ(assertBoxes(), 0u);
}

} // namespace
