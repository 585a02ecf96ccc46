// The ticket list, the ticket detail with its rating and pictures, and the
// follow-up form, against the fake site.
#include "service/ServiceQuestionLayer.h"

#include "engine/views/ScrollView.h"
#include "engine/views/TableView.h"
#include "engine/views/TableViewCell.h"
#include "game/service/ServiceTestSupport.h"
#include "service/FullScreenImageLayer.h"
#include "service/ServiceAgainSubmitQLayer.h"
#include "service/ServiceQuestionListBar.h"
#include "service/ServiceQuetionTypeLayer.h"
#include "service/ServiceReadQuetionLayer.h"
#include "service/ServiceSubmitFAQ.h"
#include "service/ServiceSubmitFAQMainLayer.h"
#include "service/ServiceTTFBtn.h"
#include "ui/GameEditBox.h"
#include "ui/MultipleButton.h"
#include "ui/RadioButton.h"
#include "ui/VariableScrollLabel.h"

namespace servicetest {
namespace {

using testsupport::FakeServiceSite;
using Fields = std::vector<std::pair<std::string, std::string>>;

// Walks the ticket pages from list to detail to rating, picture viewer and follow-up, with a fake
// site answering the requests. The small builders here produce the JSON that the site returns, and
// a test sets a reply before the action that asks for it. The fixture then waits until the number
// of answered requests has risen, so counts are taken before a press and compared after. Pages sit
// on one stack: opening a page hides the one below, and closing it shows that one again and may
// make it reload. Table rows are indexed from the bottom, so the first of up to seven tickets is
// at index 6.
std::string ticket(int id, int ev, long long updated = 0) {
    return R"({"title": "问题)" + std::to_string(id) + R"(", "update_time": )" + std::to_string(updated) +
           R"(, "id": )" + std::to_string(id) + R"(, "ev": )" + std::to_string(ev) + R"(, "status": 3})";
}

// The comma goes before each ticket but the first, so an empty vector gives a valid empty list.
std::string list(const std::vector<std::string>& tickets) {
    std::string out;
    for (const std::string& t : tickets) out += (out.empty() ? "" : ",") + t;
    return R"({"r": 1, "m": {"list": [)" + out + "]}}";
}

// The entries differ on purpose. The first has two pictures, the second none and the third one, so
// two picture buttons are expected. The last gives qa as a string where the others give a number,
// and both forms have to be understood.
const char* const kConversation = R"({"r": 1, "m": [
    {"content": "充值没到账", "create_time": 0, "id": 1, "qa": 0, "work_order_id": 12, "image": ["t/a.png", "t/b.png"]},
    {"content": "已补发", "create_time": 60, "id": 2, "qa": 1, "work_order_id": 12, "image": []},
    {"content": "看图", "create_time": 120, "id": 3, "qa": "1", "work_order_id": 12, "image": ["t/c.png"]}]})";

// Each test starts with the centre open on its submit tab, whose page stack receives the pages
// opened later. The two pointers are set again in SetUp, and nothing here owns the objects behind
// them.
class ServiceTicketsTest : public ServiceTest {
protected:
    void SetUp() override {
        ServiceTest::SetUp();
        startSite();
        centre = openCentre(1);
        ASSERT_NE(centre, nullptr);
        centre->pressRadioButton(buttonWithCaption(centre, "提交问题"), 32);
        // The stack exists once the submit tab has been pressed, so it cannot be fetched earlier.
        stack = ServiceSubmitFAQMainLayer::getInstance();
        ASSERT_NE(stack, nullptr);
    }
    // The sub-tab of the filter, its list answered with the reply.
    ServiceQuestionLayer* openList(const std::string& reply, bool answered = true) {
        site.setReply("question/orderList", reply);
        // Earlier lists may already have been answered, so the wait is for one more than the count
        // before the press.
        const std::size_t before = site.count("question/orderList");
        // The caption decides the status sent: 已处理 asks for status 3, 未处理 for status 0, whatever
        // status the tickets in the reply carry.
        stack->pressBtn(buttonWithCaption(stack, answered ? "已处理" : "未处理"), 32);
        EXPECT_TRUE(replied("question/orderList", before + 1));
        return dynamic_cast<ServiceQuestionLayer*>(stack->getTopPage());
    }
    // The row of the table at the index counted from the bottom.
    static ServiceQuestionListBar* row(ServiceQuestionLayer* page, int idx) {
        // Null stands for several cases: a page without a table, no cell at the index, or a cell
        // that holds no ticket.
        engine::TableViewCell* cell = page->getTable() ? page->getTable()->cellAtIndex(idx) : nullptr;
        return cell ? testsupport::findFirstOf<ServiceQuestionListBar>(cell) : nullptr;
    }
    // The detail of the list's top ticket, its conversation answered.
    ServiceReadQuetionLayer* openDetail(ServiceQuestionLayer* page, int idx, const std::string& reply = kConversation) {
        site.setReply("question/orderDetail", reply);
        const std::size_t before = site.count("question/orderDetail");
        page->pressBarBtn(row(page, idx), 32);
        EXPECT_TRUE(replied("question/orderDetail", before + 1));
        return dynamic_cast<ServiceReadQuetionLayer*>(stack->getTopPage());
    }
    void press(engine::Node* root, const std::string& caption) {
        BaseButton* b = buttonWithCaption(root, caption);
        ASSERT_NE(b, nullptr) << caption;
        // Waiting first means that a toast seen afterwards comes from this press and not from an
        // earlier one.
        waitToastsGone();
        EXPECT_TRUE(tap(b)) << caption;
    }
    // The first button under root without a caption and with the id.
    static BaseButton* plainButton(engine::Node* root, int id) {
        for (engine::Node* n : testsupport::findAllByType(root, "BaseButton")) {
            auto* b = static_cast<BaseButton*>(n);
            // Back buttons carry no caption and are told apart by id. Captioned buttons are
            // skipped, so one that shares the id is not taken by mistake.
            if (!b->getBtnName() && b->getID() == id) return b;
        }
        return nullptr;
    }
    RadioButton* rating(ServiceReadQuetionLayer* detail, int id) {
        // Looks at direct children only, unlike the search by type above, and expects the rating
        // buttons to sit right on the detail.
        for (engine::Node* n : detail->getChildren()) {
            auto* r = dynamic_cast<RadioButton*>(n);
            if (r && r->getID() == id) return r;
        }
        return nullptr;
    }

    ServiceMainLayer* centre = nullptr;
    ServiceSubmitFAQMainLayer* stack = nullptr;
};

TEST_F(ServiceTicketsTest, ThreeTicketsFillTheTopOfSevenRows) {
    ServiceQuestionLayer* page = openList(list({ticket(12, 0), ticket(15, 1, 1700000000), ticket(16, 0)}));
    ASSERT_NE(page, nullptr);
    // The list is asked for in one page of up to 999 tickets, so no test needs a second page.
    EXPECT_EQ(site.requests("question/orderList").back().fields,
              (Fields{{"playerId", "1024"}, {"status", "3"}, {"page", "1"}, {"pageSize", "999"}}));
    ASSERT_NE(page->getTable(), nullptr);
    // Three tickets still give seven cells. They take indexes 6, 5 and 4 in the order of the
    // reply, and indexes 3 to 0 are cells without a ticket.
    EXPECT_EQ(page->getTable()->numberOfCells(), 7);
    EXPECT_EQ(page->getTable()->getViewSize(), engine::Size(299, 255));
    EXPECT_EQ(row(page, 6)->getOrdierID()->getString(), "12");
    EXPECT_EQ(row(page, 5)->getOrdierID()->getString(), "15");
    EXPECT_EQ(row(page, 4)->getOrdierID()->getString(), "16");
    for (int i = 0; i < 4; ++i) EXPECT_EQ(row(page, i), nullptr) << i;
    // Rated answered tickets read "已回复", unrated ones "未评价"; dates in local time.
    EXPECT_NE(labelWithText(row(page, 6), "未评价"), nullptr);
    EXPECT_NE(labelWithText(row(page, 5), "已回复"), nullptr);
    EXPECT_NE(labelWithText(row(page, 6), "1970-01-01 00:00"), nullptr);
    EXPECT_NE(labelWithText(row(page, 5), "2023-11-14 22:13"), nullptr);

    ServiceQuestionLayer* open = openList(list({ticket(20, 0)}), false);
    // The same builder is used as before with its status of 3, yet the row reads as unanswered:
    // the filter of the sub-tab decides and not the ticket's own status field.
    EXPECT_EQ(site.requests("question/orderList").back().field("status"), "0");
    EXPECT_NE(labelWithText(row(open, 6), "未回复"), nullptr);

    std::vector<std::string> ten;
    for (int i = 0; i < 10; ++i) ten.push_back(ticket(30 + i, 0));
    ServiceQuestionLayer* many = openList(list(ten));
    // Above seven tickets there are no filler rows: ten tickets give ten cells, and the content
    // grows taller than the view's 255, so the list can scroll.
    EXPECT_EQ(many->getTable()->numberOfCells(), 10);
    EXPECT_GT(many->getTable()->getContentSize().height, 255);
}

TEST_F(ServiceTicketsTest, TickedTicketsAreDeletedByTheirIdsAndTheListReloads) {
    ServiceQuestionLayer* page = openList(list({ticket(12, 0), ticket(15, 1), ticket(16, 0)}));
    // Nothing ticked: nothing sent.
    press(page, "删除");
    EXPECT_EQ(site.count("question/deleteQuestion"), 0u);

    EXPECT_TRUE(tap(row(page, 6)->getCheckBox()));
    EXPECT_TRUE(tap(row(page, 5)->getCheckBox()));
    // The ids come in the order of the list, counted from the top.
    EXPECT_EQ(page->getTickedIds(), (std::vector<int>{12, 15}));
    EXPECT_TRUE(harness().logContains("当前被选中的按钮为:12,15,\n一共有2个。"));
    site.setReply("question/deleteQuestion", R"({"r": 1})");
    press(page, "删除");
    ASSERT_TRUE(replied("question/deleteQuestion"));
    // The request joins the ids without a comma at the end, while the log line above has one after
    // the last id.
    EXPECT_EQ(site.requests("question/deleteQuestion")[0].fields, (Fields{{"playerId", "1024"}, {"workId", "12,15"}}));
    EXPECT_TRUE(toasts().empty());
    // Reloaded: the ticks are gone.
    ASSERT_TRUE(replied("question/orderList", 2));
    EXPECT_TRUE(page->getTickedIds().empty());

    // Unticking 12 before deleting sends 15 alone; a refusal shows its text and reloads too.
    EXPECT_TRUE(tap(row(page, 6)->getCheckBox()));
    EXPECT_TRUE(tap(row(page, 5)->getCheckBox()));
    EXPECT_TRUE(tap(row(page, 6)->getCheckBox()));
    site.setReply("question/deleteQuestion", R"({"r": 0, "info": "工单不存在"})");
    press(page, "删除");
    ASSERT_TRUE(replied("question/deleteQuestion", 2));
    EXPECT_EQ(site.requests("question/deleteQuestion")[1].field("workId"), "15");
    EXPECT_TRUE(hasToast("工单不存在"));
    // The third list request shows that the reload does not depend on the deletion having worked.
    ASSERT_TRUE(replied("question/orderList", 3));
}

TEST_F(ServiceTicketsTest, SelectAllTicksEveryRowAndARowTickClearsSelectAll) {
    ServiceQuestionLayer* page = openList(list({ticket(12, 0), ticket(15, 1), ticket(16, 0)}));
    EXPECT_TRUE(tap(page->getSelectAll()));
    EXPECT_EQ(page->getTickedIds(), (std::vector<int>{12, 15, 16}));
    // Indexes 4 to 6 are the rows with tickets; the four below have no check box to look at.
    for (int i = 4; i <= 6; ++i) EXPECT_TRUE(row(page, i)->getCheckBox()->getBtnStatus()) << i;
    EXPECT_TRUE(harness().logContains("被全选的按钮有:12,15,16,\n一共有3个。"));

    EXPECT_TRUE(tap(row(page, 5)->getCheckBox()));
    EXPECT_EQ(page->getTickedIds(), (std::vector<int>{12, 16}));
    // Clearing select-all must not clear the remaining rows: after 15 is unticked, 12 and 16 stay
    // selected.
    EXPECT_FALSE(page->getSelectAll()->getBtnStatus());
    EXPECT_TRUE(row(page, 6)->getCheckBox()->getBtnStatus());
    EXPECT_TRUE(row(page, 4)->getCheckBox()->getBtnStatus());
    // Rows rebuilt by scrolling keep their ticks.
    page->getTable()->reloadData();
    EXPECT_TRUE(row(page, 6)->getCheckBox()->getBtnStatus());
    EXPECT_FALSE(row(page, 5)->getCheckBox()->getBtnStatus());

    // Ids the list does not show never leave.
    page->sendServeiceDeleteQuestionData({30, 16});
    ASSERT_TRUE(replied("question/deleteQuestion"));
    EXPECT_EQ(site.requests("question/deleteQuestion")[0].field("workId"), "16");
}

TEST_F(ServiceTicketsTest, TheDetailShowsTheConversationAndPushesOverTheList) {
    ServiceQuestionLayer* page = openList(list({ticket(12, 0)}));
    ServiceReadQuetionLayer* detail = openDetail(page, 6);
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(stack->getDepth(), 2);
    // The list is hidden and not removed, so going back can show the same page object.
    EXPECT_FALSE(page->isVisible());
    EXPECT_EQ(site.requests("question/orderDetail")[0].fields, (Fields{{"playerId", "1024"}, {"workId", "12"}}));
    engine::ScrollView* view = detail->getConversation();
    ASSERT_NE(view, nullptr);
    // An unrated answer: the panel takes the lower part.
    EXPECT_TRUE(detail->hasRatingPanel());
    // The view is 205 high here and 255 on a ticket without the rating panel, so the panel costs
    // it 50.
    EXPECT_EQ(view->getViewSize(), engine::Size(320, 205));
    EXPECT_EQ(view->getPosition(), engine::Point(15, 170));
    EXPECT_EQ(labelWithText(view, "客服回答:") != nullptr, true);
    EXPECT_NE(labelWithText(view, "你的提问:"), nullptr);
    EXPECT_NE(labelWithText(view, "1970-01-01 00:02"), nullptr);
    EXPECT_NE(buttonWithCaption(detail, "评价"), nullptr);
    EXPECT_EQ(buttonWithCaption(detail, "返回"), nullptr);
    EXPECT_NE(buttonWithCaption(detail, "追问"), nullptr);
    // Satisfied is selected before the player touches anything, which is why a rating can be sent
    // at once.
    EXPECT_TRUE(rating(detail, ServiceReadQuetionLayer::kSatisfiedId)->getSelectedId() ==
                ServiceReadQuetionLayer::kSatisfiedId);
    int pictures = 0;
    for (engine::Node* n : testsupport::findAllByType(view, "BaseButton"))
        if (static_cast<BaseButton*>(n)->getBtnName()->getString() == "查看图片") ++pictures;
    // Buttons are counted by entry and not by picture: the entry with two pictures gets one button
    // and the entry with none gets no button.
    EXPECT_EQ(pictures, 2);

    // "返回" of a plain ticket goes back to the list, which reloads.
    const std::size_t lists = site.count("question/orderList");
    detail->pressBtn(buttonWithCaption(detail, "追问"), 32);  // pushes the follow-up
    EXPECT_EQ(stack->getDepth(), 3);
    // The top page is now the follow-up form, and its back button is found by id as it has no
    // caption.
    static_cast<ServiceAgainSubmitQLayer*>(stack->getTopPage())->pressBtn(
        plainButton(stack->getTopPage(), ServiceAgainSubmitQLayer::kBackId), 32);
    EXPECT_EQ(stack->getDepth(), 2);
    EXPECT_TRUE(detail->isVisible());
    // This detail has no captioned 返回 button, so it is closed by its plain back button.
    BaseButton* close = plainButton(detail, ServiceReadQuetionLayer::kBackId);
    ASSERT_NE(close, nullptr);
    detail->pressBtn(close, 32);
    EXPECT_EQ(stack->getDepth(), 1);
    EXPECT_TRUE(page->isVisible());
    ASSERT_TRUE(replied("question/orderList", lists + 1));
}

// Two conditions decide on the panel, and each is broken once here. Ticket 15 is answered but has
// ev 1, so it is already rated; ticket 16 has ev 0 but was opened from the unanswered list. The
// rated one also loses its follow-up button, while the unanswered one keeps it.
TEST_F(ServiceTicketsTest, OnlyAnsweredUnratedTicketsCanBeRated) {
    ServiceQuestionLayer* answered = openList(list({ticket(15, 1)}));
    ServiceReadQuetionLayer* rated = openDetail(answered, 6);
    EXPECT_FALSE(rated->hasRatingPanel());
    EXPECT_EQ(buttonWithCaption(rated, "追问"), nullptr);
    EXPECT_NE(buttonWithCaption(rated, "返回"), nullptr);
    EXPECT_EQ(rated->getConversation()->getViewSize(), engine::Size(320, 255));

    ServiceQuestionLayer* open = openList(list({ticket(16, 0)}), false);
    ServiceReadQuetionLayer* unanswered = openDetail(open, 6);
    EXPECT_FALSE(unanswered->hasRatingPanel());
    EXPECT_NE(buttonWithCaption(unanswered, "追问"), nullptr);
    EXPECT_NE(buttonWithCaption(unanswered, "返回"), nullptr);
    EXPECT_EQ(buttonWithCaption(unanswered, "评价"), nullptr);
}

// As sent, ev 1 is satisfied, 2 is so-so and 3 is dissatisfied. The reason goes along as des with
// 3 alone: in the last case a reason was picked first, but the later change to so-so leaves it
// out.
TEST_F(ServiceTicketsTest, TheRatingSendsEvAndOnlyForDissatisfiedAReason) {
    struct Case {
        const char* what;
        std::vector<int> presses;  // rating buttons, in order
        int reason;                // the picker's row (1 to 5), 0: none
        Fields sent;
    };
    const std::vector<Case> cases = {
        {"at once", {}, 0, {{"playerId", "1024"}, {"workId", "12"}, {"ev", "1"}}},
        {"dissatisfied, a reason",
         {ServiceReadQuetionLayer::kDissatisfiedId},
         4,
         {{"playerId", "1024"}, {"workId", "12"}, {"ev", "3"}, {"des", "4"}}},
        {"dissatisfied, a reason, then so-so",
         {ServiceReadQuetionLayer::kDissatisfiedId, ServiceReadQuetionLayer::kSoSoId},
         2,
         {{"playerId", "1024"}, {"workId", "12"}, {"ev", "2"}}},
    };
    site.setReply("question/evaluateQuestion", R"({"r": 1})");
    // The site counts requests over the whole test, so this number runs on through the cases and
    // the failed rating after them.
    std::size_t n = 0;
    for (const Case& c : cases) {
        // A successful rating closes the detail, so each case opens the list and the ticket again.
        ServiceQuestionLayer* page = openList(list({ticket(12, 0)}));
        // Held beyond its time on the stack, because its parent is read after the page has closed.
        ServiceReadQuetionLayer* detail = keep(openDetail(page, 6));
        for (int id : c.presses) {
            waitToastsGone();
            EXPECT_TRUE(tap(rating(detail, id))) << c.what;
            // The other ratings take effect with the tap and open no picker.
            if (id != ServiceReadQuetionLayer::kDissatisfiedId) continue;
            // The reason picker opens a moment later, over the detail.
            harness().step(0.05f);
            auto* picker = dynamic_cast<ServiceQuetionTypeLayer*>(stack->getTopPage());
            ASSERT_NE(picker, nullptr) << c.what;
            EXPECT_FALSE(detail->isVisible());
            // Rows count from the bottom but reasons from the top: with five rows, reason 4 is at
            // index 5 - 4 = 1 and reason 2 at index 3.
            engine::TableViewCell* cell = picker->getTable()->cellAtIndex(picker->getRowCount() - c.reason);
            ASSERT_TRUE(tap(testsupport::findFirstOf<ServiceTTFBtn>(cell)));
            EXPECT_EQ(detail->getReason(), c.reason);
            // Choosing a reason closes the picker, so the detail is the top page again and its
            // buttons can be tapped.
            EXPECT_TRUE(detail->isVisible());
        }
        press(detail, "评价");
        ASSERT_TRUE(replied("question/evaluateQuestion", ++n)) << c.what;
        EXPECT_EQ(site.requests("question/evaluateQuestion").back().fields, c.sent) << c.what;
        EXPECT_TRUE(hasToast("评价成功，谢谢你的支持")) << c.what;
        // The page closes, the list shows again.
        EXPECT_EQ(stack->getDepth(), 1) << c.what;
        // Closing takes the page out of the tree altogether, and does not merely hide it.
        EXPECT_EQ(detail->getParent(), nullptr);
    }
    // A failed rating closes the page all the same.
    site.setMode("question/evaluateQuestion", FakeServiceSite::Mode::ServerError);
    // The list and the detail still answer normally, as the error mode was set for the rating
    // address alone.
    ServiceReadQuetionLayer* detail = openDetail(openList(list({ticket(12, 0)})), 6);
    detail->sendServiceEvaluateQuestinData();
    ASSERT_TRUE(replied("question/evaluateQuestion", ++n));
    EXPECT_TRUE(hasToast("评价失败"));
    EXPECT_EQ(stack->getDepth(), 1);
}

TEST_F(ServiceTicketsTest, EachPictureButtonDownloadsItsEntrysFirstPicture) {
    FakeServiceSite::Picture picture;
    picture.body = pngBytes();
    // Only t/a.png and t/c.png are set up. t/b.png, the second picture of the first entry, is not
    // expected to be asked for.
    site.setPicture("t/a.png", picture);
    site.setPicture("t/c.png", picture);
    ServiceReadQuetionLayer* detail = openDetail(openList(list({ticket(12, 0)})), 6);
    std::vector<BaseButton*> buttons;
    for (engine::Node* n : testsupport::findAllByType(detail->getConversation(), "BaseButton"))
        buttons.push_back(static_cast<BaseButton*>(n));
    // One button for the first entry and one for the third, in that order, which the expected
    // paths below rely on.
    ASSERT_EQ(buttons.size(), 2u);

    for (std::size_t i = 0; i < buttons.size(); ++i) {
        // The first viewer covers the page: the second button is pressed in code.
        if (i == 0) {
            EXPECT_TRUE(tap(buttons[i]));
        } else {
            // Calling the handler gets round the viewer on top while running the same code as a
            // tap.
            detail->pressViewImageBtn(buttons[i], 32);
        }
        EXPECT_TRUE(hasToast("正在加载，请稍等 ... ..."));
        // The transfer lock is taken when the button is pressed, before the request goes out, and
        // is released once the picture has arrived.
        EXPECT_EQ(SocketDataAndLoad::Instance()->getLockedId(), Service::kTransferLockId);
        EXPECT_TRUE(site.pictureRequests().size() == i);  // not before the delay
        // Steps past the delay before the download. Until then the number of picture requests is
        // still i.
        harness().step(1.6f);
        ASSERT_EQ(site.pictureRequests().size(), i + 1);
        EXPECT_EQ(site.pictureRequests().back(), i == 0 ? "t/a.png" : "t/c.png");
        EXPECT_FALSE(SocketDataAndLoad::Instance()->getLockedId() == Service::kTransferLockId);
    }
    // The first viewer is not replaced by the second; both are open at this point.
    EXPECT_EQ(testsupport::findAllByType(SocketDataAndLoad::Instance(), "FullScreenImageLayer").size(), 2u);

    // A path the check refuses is never fetched.
    ServiceReadQuetionLayer* hostile = openDetail(
        openList(list({ticket(12, 0)})), 6,
        R"({"r": 1, "m": [{"content": "x", "create_time": 0, "id": 1, "qa": 0, "image": ["../../etc/passwd"]}]})");
    hostile->pressViewImageBtn(testsupport::findFirstOf<BaseButton>(hostile->getConversation()), 32);
    harness().step(1.6f);
    // Still the two requests from before: the path is refused ahead of the download, even though
    // the same delay has passed.
    EXPECT_EQ(site.pictureRequests().size(), 2u);
    EXPECT_TRUE(hasToast("获取信息失败！"));
}

TEST_F(ServiceTicketsTest, AFollowUpIsSentAndTheDetailReloads) {
    ServiceReadQuetionLayer* detail = openDetail(openList(list({ticket(16, 0)}), false), 6);
    detail->pressBtn(buttonWithCaption(detail, "追问"), 32);
    // Held, since its parent is checked after sending has taken it off the stack.
    auto* form = keep(dynamic_cast<ServiceAgainSubmitQLayer*>(stack->getTopPage()));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(ServiceAgainSubmitQLayer::getInstance(), form);
    EXPECT_EQ(form->getWorkId()->getString(), "16");
    // The form repeats the first entry of the conversation with its time, where create_time 0
    // reads as the start of 1970 in the tests' time zone.
    EXPECT_NE(labelWithText(form, "充值没到账"), nullptr);
    EXPECT_NE(labelWithText(form, "1970-01-01 00:00"), nullptr);

    // Nothing written: nothing sent.
    press(form, "追问");
    EXPECT_TRUE(hasToast("请输入内容"));
    EXPECT_EQ(site.count("question/replyQuestion"), 0u);

    form->getContentLabel()->setString("还是没到账");
    site.setReply("question/replyQuestion", R"({"r": 1})");
    press(form, "追问");
    ASSERT_TRUE(replied("question/replyQuestion"));
    const auto sent = site.requests("question/replyQuestion")[0];
    // Without a picked picture the form travels as plain fields, not as a multipart body.
    EXPECT_FALSE(sent.multipart);
    EXPECT_EQ(sent.fields, (Fields{{"playerId", "1024"}, {"workId", "16"}, {"content", "还是没到账"}}));
    EXPECT_TRUE(hasToast("追问成功"));
    EXPECT_EQ(form->getParent(), nullptr);
    // The same detail object comes back to the top, and it asks for its conversation a second time
    // to show the new entry.
    EXPECT_EQ(stack->getTopPage(), detail);
    ASSERT_TRUE(replied("question/orderDetail", 2));

    // A refusal closes the form all the same.
    detail->pressBtn(buttonWithCaption(detail, "追问"), 32);
    // The pointer now means a second form. It is not held, so it must not be used after the reply
    // has closed it.
    form = dynamic_cast<ServiceAgainSubmitQLayer*>(stack->getTopPage());
    form->getContentLabel()->setString("再问");
    site.setReply("question/replyQuestion", R"({"r": 0})");
    press(form, "追问");
    ASSERT_TRUE(replied("question/replyQuestion", 2));
    EXPECT_TRUE(hasToast("追问失败"));
    // The text written in the form is gone with it, as a failed sending does not leave the form
    // open.
    EXPECT_EQ(stack->getTopPage(), detail);
}

TEST_F(ServiceTicketsTest, ALateReplyToAPageThatWentOnlyUnlocks) {
    site.setReply("question/orderList", list({ticket(12, 0)}));
    // openList is not used here because it waits for the reply, and the page has to be gone before
    // that comes.
    stack->pressBtn(buttonWithCaption(stack, "已处理"), 32);
    // The list goes before its reply is in.
    stack->pressBtn(buttonWithCaption(stack, "提交问题"), 32);
    ASSERT_TRUE(replied("question/orderList"));
    // The lock was taken for the request and not for the page, so it has to be released although
    // no page is left to show the answer.
    EXPECT_FALSE(formLocked());
    EXPECT_TRUE(toasts().empty());
    EXPECT_NE(dynamic_cast<ServiceSubmitFAQ*>(stack->getTopPage()), nullptr);

    // A detail closed before its reply; then the whole centre.
    ServiceReadQuetionLayer* detail = keep(ServiceReadQuetionLayer::create());
    // The ticket's values are strings here. Type 0 together with ev 0 gives a detail with the
    // captioned 返回 button that is pressed below.
    engine::Dictionary* t = engine::Dictionary::create();
    t->setObject(engine::String::create("12"), "id");
    t->setObject(engine::String::create("0"), "type");
    t->setObject(engine::String::create("0"), "ev");
    stack->waitMsgAddLayer(detail);
    detail->showMsg(t);
    detail->pressBtn(buttonWithCaption(detail, "返回"), 32);
    site.setReply("question/orderDetail", kConversation);
    ASSERT_TRUE(replied("question/orderDetail"));
    // The reply holds three entries and did arrive, but a closed page takes none of them in.
    EXPECT_TRUE(detail->getEntries()->empty());
    EXPECT_TRUE(toasts().empty());

    site.setReply("faq/faqCategoryList", categoriesReply(2));
    centre->pressRadioButton(buttonWithCaption(centre, "常见问题"), 32);
    // Removing the centre takes its tabs away while the category request is still open, so the
    // reply finds neither page nor stack.
    MainMenuLayer::removeLayer(centre);
    ASSERT_TRUE(replied("faq/faqCategoryList", 2));
    EXPECT_FALSE(formLocked());
}

} // namespace
} // namespace servicetest
