// The ticket tab's page stack, the text row button and the type picker,
// without a site.
#include "service/ServiceSubmitFAQMainLayer.h"

#include "engine/labels/LabelTTF.h"
#include "engine/views/TableView.h"
#include "engine/views/TableViewCell.h"
#include "game/service/ServiceTestSupport.h"
#include "service/ServiceAgainSubmitQLayer.h"
#include "service/ServiceQuetionTypeLayer.h"
#include "service/ServiceSubmitFAQ.h"
#include "service/ServiceTTFBtn.h"

namespace servicetest {
namespace {

// A page that counts its entering and leaving.
class CountingPage : public engine::Layer {
public:
    static CountingPage* create() {
        auto* p = new CountingPage();
        p->init();
        p->autorelease();
        return p;
    }
    // The counter goes up after the base class has entered, and in onExit before it leaves, so in
    // both cases the page is counted while it is running.
    void onEnter() override {
        engine::Layer::onEnter();
        ++enters;
    }
    void onExit() override {
        ++exits;
        engine::Layer::onExit();
    }
    int enters = 0;
    int exits = 0;
};

// The stack hangs directly under the hub, with neither the centre nor a site, so these tests drive
// it through its own calls.
class PageStackTest : public ServiceTest {
protected:
    void SetUp() override {
        ServiceTest::SetUp();
        stack = ServiceSubmitFAQMainLayer::create();
        hub->addChild(stack);
    }
    // The tag of a page is its depth, counted from 1, so page(1) is the form at the bottom.
    engine::Node* page(int tag) const { return stack->getContainer()->getChildByTag(tag); }
    // The row buttons of a picker, top row first.
    static std::vector<ServiceTTFBtn*> rows(ServiceQuetionTypeLayer* picker) {
        std::vector<ServiceTTFBtn*> out;
        engine::TableView* table = picker->getTable();
        // The table numbers its cells from the bottom, so counting down gives the rows from the
        // top. A row without a built cell is entered as null and not skipped, which keeps each
        // position equal to its row number.
        for (int i = table->numberOfCells() - 1; i >= 0; --i) {
            engine::TableViewCell* cell = table->cellAtIndex(i);
            out.push_back(cell ? testsupport::findFirstOf<ServiceTTFBtn>(cell) : nullptr);
        }
        return out;
    }
    static std::string caption(ServiceTTFBtn* row) { return row && row->getBtnName() ? row->getBtnName()->getString() : ""; }

    ServiceSubmitFAQMainLayer* stack = nullptr;
};

// A push takes two calls, adding the new page and then hiding the one beneath. A pop shows the
// page beneath first and removes the top one after.
TEST_F(PageStackTest, PagesPushHideAndComeBackWithTheDepthAsTheirTag) {
    EXPECT_EQ(ServiceSubmitFAQMainLayer::getInstance(), stack);
    EXPECT_EQ(stack->getDepth(), 1);
    ASSERT_NE(dynamic_cast<ServiceSubmitFAQ*>(page(1)), nullptr);

    CountingPage* second = CountingPage::create();
    stack->waitMsgAddLayer(second);
    stack->waitMsgHideLayer();
    EXPECT_EQ(stack->getDepth(), 2);
    EXPECT_EQ(second->getTag(), 2);
    EXPECT_FALSE(page(1)->isVisible());
    // The covered page is still found in the container by its tag; it is only hidden and no longer
    // running.
    EXPECT_FALSE(page(1)->isRunning());
    // Off the scene its touches are off too.
    EXPECT_FALSE(isRegistered(static_cast<ServiceSubmitFAQ*>(page(1))));

    CountingPage* third = CountingPage::create();
    stack->waitMsgAddLayer(third);
    stack->waitMsgHideLayer();
    EXPECT_EQ(stack->getDepth(), 3);
    EXPECT_EQ(second->exits, 1);
    EXPECT_FALSE(second->isVisible());

    const int before = postedCount(ServiceSubmitFAQMainLayer::kRefreshMsg);
    stack->waitMsgShowLayer();
    // The closing page removes itself after the show call, so the depth is read only once it is
    // gone.
    third->removeFromParentAndCleanup(true);
    EXPECT_EQ(stack->getDepth(), 2);
    EXPECT_TRUE(second->isVisible());
    EXPECT_TRUE(second->isRunning());
    // Entered once when pushed and once more when uncovered.
    EXPECT_EQ(second->enters, 2);
    EXPECT_EQ(postedCount(ServiceSubmitFAQMainLayer::kRefreshMsg), before + 1);

    stack->waitMsgShowLayer();
    second->removeFromParentAndCleanup(true);
    EXPECT_EQ(stack->getDepth(), 1);
    EXPECT_TRUE(page(1)->isRunning());
    harness().stepFrames(1);
    EXPECT_TRUE(isRegistered(static_cast<ServiceSubmitFAQ*>(page(1))));

    // Nothing under the top page: nothing happens.
    stack->waitMsgShowLayer();
    stack->waitMsgAddLayer(nullptr);
    EXPECT_EQ(stack->getDepth(), 1);
    // The two returns posted one notice each; the show call with only the form left posted none.
    EXPECT_EQ(postedCount(ServiceSubmitFAQMainLayer::kRefreshMsg), before + 2);
}

TEST_F(PageStackTest, TheQuestionTypePickerListsItsRowsTopDownAndReportsTheChoice) {
    testsupport::Opener* opener = keep(testsupport::Opener::create());
    ServiceQuetionTypeLayer* picker = keep(ServiceQuetionTypeLayer::create());
    // The rows are built here, before the picker is on the stack. The opener and its selector are
    // kept for the moment a row is chosen.
    picker->showQuetionType(ServiceQuetionTypeLayer::kQuestionTypes, opener,
                            event_selector(testsupport::Opener::onEvent));
    stack->waitMsgAddLayer(picker);
    stack->waitMsgHideLayer();
    ASSERT_NE(picker->getTable(), nullptr);
    EXPECT_EQ(picker->getTable()->getViewSize(), engine::Size(320, 290));
    EXPECT_EQ(picker->getTable()->getPosition(), engine::Point(15, 85));

    // Every row once, from "登陆问题" down to "其他问题": the top eight show
    // first, the last one after scrolling down.
    const std::vector<std::string> names = {"登陆问题", "系统问题", "充值问题", "游戏问题", "游戏建议",
                                            "BUG问题", "投诉举报", "账号和密码问题", "其他问题"};
    engine::TableView* table = picker->getTable();
    std::vector<ServiceTTFBtn*> shown = rows(picker);
    ASSERT_EQ(shown.size(), names.size());
    for (std::size_t i = 0; i < 8; ++i) {
        ASSERT_NE(shown[i], nullptr) << i;
        EXPECT_EQ(caption(shown[i]), names[i]) << i;
        // The ids run with the rows from 227: row 0 has 227, row 7 has 234, and the ninth, checked
        // after the scroll, 235.
        EXPECT_EQ(shown[i]->getStrID()->getString(), std::to_string(227 + i));
    }
    EXPECT_EQ(shown[8], nullptr);
    table->setContentOffset(engine::Point(0, 0));
    shown = rows(picker);
    ASSERT_NE(shown[8], nullptr);
    EXPECT_EQ(caption(shown[8]), "其他问题");
    EXPECT_EQ(shown[8]->getStrID()->getString(), "235");
    std::vector<std::string> seen;
    for (const auto& [index, cell] : table->builtCells()) seen.push_back(caption(testsupport::findFirstOf<ServiceTTFBtn>(cell)));
    // unique only compares neighbours, hence the sort. It returns the end of the list when no
    // caption occurs twice, which would happen if a cell built during the scroll repeated another
    // row.
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(std::unique(seen.begin(), seen.end()), seen.end());

    // A row lights up while pressed and goes dark after.
    table->setContentOffset(engine::Point(0, table->getViewSize().height - table->getContentSize().height));
    harness().stepFrames(1);
    ServiceTTFBtn* charge = rows(picker)[2];
    ASSERT_NE(charge, nullptr);
    EXPECT_EQ(charge->getOpacity(), 0);
    const int finger = harness().press(harness().worldCentre(charge));
    EXPECT_EQ(charge->getOpacity(), 255);
    // A drag of more than 25 points is no choice.
    harness().move(finger, harness().worldCentre(charge) + engine::Point(0, 30));
    // The finger is back on the button when it lifts, so it is the 30 points travelled on the way,
    // past the limit of 25, that rule out the choice.
    harness().release(finger, harness().worldCentre(charge));
    EXPECT_EQ(charge->getOpacity(), 0);
    EXPECT_TRUE(opener->events.empty());

    // A tap chooses: the opener hears of the row, the picker empties and pops.
    table->stopDeceleration();
    // The top of the list is at view height minus content height, a negative offset when the list
    // is taller than its view. The drag may have moved it, so it is put back.
    table->setContentOffset(engine::Point(0, table->getViewSize().height - table->getContentSize().height));
    harness().stepFrames(1);
    // Fetched again, because scrolling may have rebuilt the cells and left the earlier pointer
    // stale.
    charge = rows(picker)[2];
    EXPECT_TRUE(tap(charge));
    ASSERT_EQ(opener->senders.size(), 1u);
    // The sender is the row button itself, so the opener can read both caption and id from it.
    EXPECT_EQ(opener->senders[0], charge);
    EXPECT_EQ(opener->events[0], 32u);
    EXPECT_TRUE(picker->getChildren().empty());
    // The picker has left the stack but can still be asked, because keep holds a reference to it.
    EXPECT_EQ(picker->getParent(), nullptr);
    EXPECT_EQ(stack->getContainer()->getChildren().size(), 1u);
    EXPECT_EQ(stack->getDepth(), 1);
    EXPECT_TRUE(page(1)->isVisible());
}

TEST_F(PageStackTest, TheReasonPickerHasFiveRowsAndAnyOtherKindNone) {
    ServiceQuetionTypeLayer* reasons = keep(ServiceQuetionTypeLayer::create());
    reasons->showQuetionType(ServiceQuetionTypeLayer::kBadRatingReasons, nullptr, nullptr);
    std::vector<ServiceTTFBtn*> shown = rows(reasons);
    ASSERT_EQ(shown.size(), 5u);
    EXPECT_EQ(caption(shown[0]), "游戏BUG");
    EXPECT_EQ(caption(shown[4]), "客服服务态度恶劣");
    // These ids do not continue the 227 series: row 3 has "4", one more than its place.
    EXPECT_EQ(shown[3]->getStrID()->getString(), "4");

    ServiceQuetionTypeLayer* other = keep(ServiceQuetionTypeLayer::create());
    other->showQuetionType(7, nullptr, nullptr);
    // A kind the picker doesn't know builds no table at all, so getTable can be null even after
    // showQuetionType.
    EXPECT_EQ(other->getTable(), nullptr);
    EXPECT_EQ(other->getRowCount(), 0);
}

// create() moves the class pointer to the new object while the old one waits in the autorelease
// pool. The old destructor therefore runs later and must clear the pointer only if it still names
// itself.
TEST_F(PageStackTest, AnOldPagesDestructorSparesTheNewPointer) {
    // Each older one is freed after a newer one took the class pointer.
    ServiceSubmitFAQMainLayer::create();
    ServiceSubmitFAQMainLayer* newer = keep(ServiceSubmitFAQMainLayer::create());
    ServiceSubmitFAQ::create();
    ServiceSubmitFAQ* newForm = keep(ServiceSubmitFAQ::create());
    ServiceAgainSubmitQLayer::create();
    ServiceAgainSubmitQLayer* newFollowUp = keep(ServiceAgainSubmitQLayer::create());
    // The count has to drop over the drain, which proves that older objects were really destroyed
    // and the pointer checks below mean something. The newer ones outlast it through keep.
    const long live = engine::Ref::liveCount();
    engine::AutoreleasePool::getInstance()->drain();
    EXPECT_LT(engine::Ref::liveCount(), live);
    EXPECT_EQ(ServiceSubmitFAQMainLayer::getInstance(), newer);
    EXPECT_EQ(ServiceSubmitFAQ::getInstance(), newForm);
    EXPECT_EQ(ServiceAgainSubmitQLayer::getInstance(), newFollowUp);
}

} // namespace
} // namespace servicetest
