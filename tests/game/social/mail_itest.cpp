// The mail screen: pages of a box, ticking and deleting, reading a mail and
// going back to its page, and writing one.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "GameHeadLayer.h"
#include "engine/base/Values.h"
#include "engine/labels/LabelTTF.h"
#include "engine/views/TableView.h"
#include "engine/views/TableViewCell.h"
#include "social/ChatBtn.h"
#include "social/FriendLayer.h"
#include "social/MailLayer.h"
#include "social/MailListBar.h"
#include "social/MailListLayer.h"
#include "social/MailReadLayer.h"
#include "social/MailWriteLayer.h"
#include "social/NewMsgNotice.h"
#include "social/TapEditField.h"
#include "support/EditBoxTyping.h"
#include "ui/BaseButton.h"
#include "ui/GameEditBox.h"
#include "ui/MultipleButton.h"
#include "ui/RadioViewLayer.h"
#include "ui/VariableLabelTTF.h"
#include "game/social/SocialFixture.h"

using socialtest::SocialTest;

namespace {

// One mail as the server lists it. The sender and the "body of " text are looked for again by the
// reply and reading tests. createTime is a Json::Value so that it can be given as a number or as
// text.
Json::Value mail(int id, int type, const std::string& title, int read = 0, const Json::Value& createTime = 0) {
    Json::Value m;
    m["id"] = id;
    m["type"] = type;
    m["title"] = title;
    m["fromname"] = "张飞";
    m["time"] = "04-01";
    m["read"] = read;
    m["content"] = "body of " + title;
    m["createTime"] = createTime;
    return m;
}

// rows is the size of the whole box, not of this page: page(1, 25, ...) with two mails still means
// three pages.
Json::Value page(int current, int rows, const std::vector<Json::Value>& mails) {
    Json::Value m;
    m["currentpage"] = current;
    m["rowscount"] = rows;
    // Set as an array up front, so an empty list is sent as [] and not as null.
    m["mail"] = Json::Value(Json::arrayValue);
    for (const Json::Value& x : mails) m["mail"].append(x);
    return m;
}

// Opens the mail screen through the hub and finds its parts by type, mail id or caption. Answers
// and page changes can replace the nodes, so the helpers search anew on each call and keep no
// pointers.
class MailTest : public SocialTest {
protected:
    MailLayer* openMail() {
        // The result is not needed here: the paging test finds the chat button again by its tag in
        // the scene.
        ChatBtn::create();
        hub()->getNewMailMsgNotice()->pressBtn(nullptr, 0);
        harness().stepFrames(2);
        // Null if the press opened nothing, so callers check it before going on.
        return MailLayer::getInstance();
    }
    // Null when no mail screen is open or when it shows another page, such as the reading or
    // writing one.
    MailListLayer* list() {
        MailLayer* screen = MailLayer::getInstance();
        return screen ? testsupport::findFirstOf<MailListLayer>(screen->getContent()) : nullptr;
    }
    std::vector<MailListBar*> rows() {
        std::vector<MailListBar*> out;
        // The cast relies on ofType having matched the type name.
        for (engine::Node* n : ofType(list(), "MailListBar")) out.push_back(static_cast<MailListBar*>(n));
        return out;
    }
    // A mail's id is kept as the id of its row's check box, and that is how a row is matched to
    // its mail. Rows without a box are passed over.
    MailListBar* row(int id) {
        for (MailListBar* r : rows()) {
            if (r->getCheckBox() && r->getCheckBox()->getID() == id) return r;
        }
        return nullptr;
    }
    // The mail must be on the page shown, since a missing row would be dereferenced as null.
    void tick(int id) { tap(row(id)->getCheckBox()); }
    // Finds the caption's label and takes its direct parent as the button. The result is null if
    // the caption is absent, which the reading test uses to show that a button is not offered.
    BaseButton* button(engine::Node* page, const std::string& caption) {
        engine::Node* label = withText(page, caption);
        return label ? dynamic_cast<BaseButton*>(label->getParent()) : nullptr;
    }
    testsupport::EditBoxTyping keyboard;
};

TEST_F(MailTest, PagesOfABox) {
    struct Case {
        int rows;
        int pages;
    };
    // Ten mails make a page and a started page counts in full: 25 gives 3, 11 gives 2, while 30
    // gives exactly 3. A zero or negative count gives no pages.
    for (const Case& c : {Case{25, 3}, Case{30, 3}, Case{0, 0}, Case{-4, 0}, Case{1, 1}, Case{10, 1}, Case{11, 2}})
        EXPECT_EQ(MailListLayer::pageCount(c.rows), c.pages) << c.rows;

    MailLayer* screen = openMail();
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(GameHeadLayer::m_instance->isVisible());
    // While the screen is open the hub's mail button takes no touches and the chat button is
    // hidden. The end of the test checks that closing undoes both.
    EXPECT_FALSE(hub()->getNewMailMsgNotice()->getButton()->getIsTouch());
    EXPECT_FALSE(harness().scene()->getChildByTag(ChatBtnLayer::kTag)->isVisible());
    // Box, page and rows per page, all sent as text. The screen opens on box 3.
    EXPECT_EQ(sentArgs(MailListLayer::kMsgList), (std::vector<std::string>{"3", "1", "10"}));
    answer(MailListLayer::kMsgList, page(1, 25, {mail(1, 1, "first"), mail(2, 1, "second", 1)}));
    ASSERT_NE(list(), nullptr);
    EXPECT_EQ(list()->getTotalPages(), 3);
    EXPECT_NE(withText(list()->getPageCounter(), "3"), nullptr);
    // Two mails fill the two upper cells of four.
    engine::TableView* table = list()->getTableView();
    ASSERT_EQ(table->numberOfCells(), 4);
    // Index 3 is the top cell, so the first mail lands there, the second in cell 2, and the lowest
    // cell, 0, stays empty.
    EXPECT_NE(table->cellAtIndex(3) ? testsupport::findFirstOf<MailListBar>(table->cellAtIndex(3)) : nullptr, nullptr);
    EXPECT_EQ(testsupport::findFirstOf<MailListBar>(table->cellAtIndex(0)), nullptr);
    EXPECT_NE(withText(table->cellAtIndex(3), "first"), nullptr);
    EXPECT_NE(withText(table->cellAtIndex(2), "second"), nullptr);
    auto* readTitle = static_cast<engine::LabelTTF*>(withText(table->cellAtIndex(2), "second"));
    // "second" was sent with read = 1, and a mail already read has a grey title.
    EXPECT_EQ(readTitle->getColor(), engine::Color3B(166, 166, 166));

    BaseButton* previous = button(list(), "上一页");
    BaseButton* next = button(list(), "下一页");
    ASSERT_TRUE(previous && next);
    tap(previous);
    // The opening request was taken up by the check above, so an empty result means that the tap
    // on page 1 asked for nothing.
    EXPECT_TRUE(sentWithId(MailListLayer::kMsgList).empty());
    tap(next);
    EXPECT_EQ(sentArgs(MailListLayer::kMsgList), (std::vector<std::string>{"3", "2", "10"}));
    // The answer says page 3 although page 2 was asked for. The list goes by the answer, so it now
    // stands on the last page of three.
    answer(MailListLayer::kMsgList, page(3, 25, {mail(21, 1, "last")}));
    // Looked up again after the answer, so the tap does not depend on the old button still being
    // there.
    tap(button(list(), "下一页"));
    EXPECT_TRUE(sentWithId(MailListLayer::kMsgList).empty());

    MainMenuLayer::removeLayer(screen);
    harness().stepFrames(2);
    EXPECT_EQ(MailLayer::getInstance(), nullptr);
    EXPECT_TRUE(hub()->getNewMailMsgNotice()->getButton()->getIsTouch());
    EXPECT_TRUE(harness().scene()->getChildByTag(ChatBtnLayer::kTag)->isVisible());
}

TEST_F(MailTest, TickingSelectingAllAndDeleting) {
    ASSERT_NE(openMail(), nullptr);
    (void)sent();
    answer(MailListLayer::kMsgList, page(1, 3, {mail(3, 1, "c"), mail(5, 1, "e"), mail(7, 1, "g")}));
    harness().stepFrames(1);
    tick(7);
    tick(3);
    // The selection keeps the order of ticking, 7 before 3, and not the order of the rows.
    EXPECT_EQ(list()->getSelection(), (std::vector<int>{7, 3}));
    tap(list()->getSelectAllBox());
    // Select-all rebuilds the selection in row order, so the earlier 7, 3 becomes 3, 5, 7 with no
    // id twice.
    EXPECT_EQ(list()->getSelection(), (std::vector<int>{3, 5, 7}));
    for (int id : {3, 5, 7}) EXPECT_TRUE(row(id)->getCheckBox()->getBtnStatus()) << id;
    tick(5);
    EXPECT_EQ(list()->getSelection(), (std::vector<int>{3, 7}));
    // Unticking one row means not all are chosen any more, so the select-all box clears too, while
    // 3 and 7 stay selected.
    EXPECT_FALSE(list()->getSelectAllBox()->getBtnStatus());
    // Three taps add 5, remove it and add it again. It comes back at the end, giving 3, 7, 5 and
    // not its old place in the middle.
    tick(5);
    tick(5);
    tick(5);
    EXPECT_EQ(list()->getSelection(), (std::vector<int>{3, 7, 5}));
    // Unticking the select-all box empties the selection.
    tap(list()->getSelectAllBox());
    tap(list()->getSelectAllBox());
    EXPECT_TRUE(list()->getSelection().empty());
    tap(button(list(), "删除"));
    // Deleting with nothing selected sends no request.
    EXPECT_TRUE(sentWithId(MailListLayer::kMsgDelete).empty());

    answer(MailListLayer::kMsgList, page(1, 2, {mail(12, 1, "l"), mail(15, 1, "o")}));
    harness().stepFrames(1);
    tick(12);
    tick(15);
    tap(button(list(), "删除"));
    // All chosen ids travel in one argument, joined by commas.
    EXPECT_EQ(sentArgs(MailListLayer::kMsgDelete), std::vector<std::string>{"12,15"});
    answer(MailListLayer::kMsgDelete, R"({"status": 0})");
    EXPECT_TRUE(toasted("删除邮件失败"));
    // After a refusal the list is left as it is; a new list is asked for only once the status is
    // 1.
    EXPECT_TRUE(sentWithId(MailListLayer::kMsgList).empty());
    answer(MailListLayer::kMsgDelete, R"({"status": 1})");
    EXPECT_TRUE(toasted("删除邮件成功"));
    EXPECT_EQ(sentArgs(MailListLayer::kMsgList), (std::vector<std::string>{"3", "1", "10"}));
}

TEST_F(MailTest, ReadingAMailAndGoingBackToItsPage) {
    MailLayer* screen = openMail();
    ASSERT_NE(screen, nullptr);
    screen->radioUIBtnPressed(buttonWithId(screen->getTabBar(), MailLayer::kPlayerTab), 0);
    harness().stepFrames(1);
    // The opening request for box 3 may still be in the record, so the last request is the one the
    // tab press sent.
    EXPECT_EQ(sentWithId(MailListLayer::kMsgList).back().args.front(), "2");
    // The types matter later: 41 has type 2 and offers a reply, 42 has type 1 and does not.
    answer(MailListLayer::kMsgList, page(3, 30, {mail(41, 2, "from a player"), mail(42, 1, "system")}));
    harness().stepFrames(1);

    // The check-box strip and a drag do not open a mail.
    MailListBar* bar = row(41);
    ASSERT_NE(bar, nullptr);
    const engine::Rect box = testsupport::worldBoundingBox(bar);
    // 30 points from the left edge is still in the check-box strip, while 150, used below, is well
    // past it.
    tapAt(engine::Point(box.origin.x + 30, box.origin.y + box.size.height / 2));
    // Moves the finger 16 points upwards, which has to count as a drag and not as a tap on the
    // row.
    harness().drag(engine::Point(box.origin.x + 150, box.origin.y + 20), engine::Point(box.origin.x + 150, box.origin.y + 36));
    harness().stepFrames(2);
    EXPECT_EQ(testsupport::findFirstOf<MailReadLayer>(screen), nullptr);

    tapAt(engine::Point(box.origin.x + 150, box.origin.y + box.size.height / 2));
    harness().stepFrames(1);
    MailReadLayer* reading = testsupport::findFirstOf<MailReadLayer>(screen->getContent());
    ASSERT_NE(reading, nullptr);
    EXPECT_EQ(sentArgs(MailReadLayer::kMsgRead), std::vector<std::string>{"41"});
    // The answer carries no text, so the body checked below comes from the record the list already
    // held.
    answer(MailReadLayer::kMsgRead, R"({"status": 1})");
    EXPECT_EQ(reading->getBoxTab(), MailLayer::kPlayerTab);
    // The reading page remembers the box and page it was opened from; closing it turns them into
    // the next list request.
    EXPECT_EQ(reading->getListPage(), 3);
    EXPECT_NE(withText(reading, "body of from a player"), nullptr);
    ASSERT_NE(button(reading, "回复"), nullptr);
    ASSERT_NE(button(reading, "删除"), nullptr);

    // Closing goes back to page 3 of the same box.
    reading->pressedExitBtn();
    EXPECT_EQ(sentArgs(MailListLayer::kMsgList), (std::vector<std::string>{"2", "3", "10"}));
    harness().stepFrames(1);
    // Going back builds a new list, which has no rows until this answer arrives. The second mail's
    // row is measured only after that.
    answer(MailListLayer::kMsgList, page(3, 30, {mail(41, 2, "from a player"), mail(42, 1, "system")}));
    harness().stepFrames(1);

    // A system mail offers only "删除"; deleting returns to page 1.
    const engine::Rect second = testsupport::worldBoundingBox(row(42));
    tapAt(engine::Point(second.origin.x + 150, second.origin.y + second.size.height / 2));
    harness().stepFrames(1);
    reading = testsupport::findFirstOf<MailReadLayer>(screen->getContent());
    ASSERT_NE(reading, nullptr);
    (void)sent();
    answer(MailReadLayer::kMsgRead, R"({"status": 1})");
    EXPECT_EQ(button(reading, "回复"), nullptr);
    tap(button(reading, "删除"));
    EXPECT_EQ(sentArgs(MailReadLayer::kMsgDelete), std::vector<std::string>{"42"});
    answer(MailReadLayer::kMsgDelete, R"({"status": 0})");
    EXPECT_TRUE(toasted("删除邮件失败"));
    // A failed delete leaves the very same page object open, so the player can try again.
    EXPECT_EQ(testsupport::findFirstOf<MailReadLayer>(screen->getContent()), reading);
    answer(MailReadLayer::kMsgDelete, R"({"status": 1})");
    EXPECT_TRUE(toasted("删除邮件成功"));
    // The mail was opened from box 2, yet after a delete the list starts over at box 3, page 1.
    EXPECT_EQ(sentArgs(MailListLayer::kMsgList), (std::vector<std::string>{"3", "1", "10"}));
}

TEST_F(MailTest, ReplyFillsTheRecipientAndTheTabBarShowsWriting) {
    MailLayer* screen = openMail();
    ASSERT_NE(screen, nullptr);
    answer(MailListLayer::kMsgList, page(1, 1, {mail(41, 2, "from a player")}));
    harness().stepFrames(1);
    // Calls the row's press handler directly, leaving out the touch rules that the reading test
    // covers.
    row(41)->pressBarBtn();
    harness().stepFrames(1);
    // An answer without a status is enough for the page to show its buttons.
    answer(MailReadLayer::kMsgRead, "{}");
    MailReadLayer* reading = testsupport::findFirstOf<MailReadLayer>(screen->getContent());
    ASSERT_NE(reading, nullptr);
    tap(button(reading, "回复"));
    harness().stepFrames(1);
    MailWriteLayer* write = testsupport::findFirstOf<MailWriteLayer>(screen->getContent());
    ASSERT_NE(write, nullptr);
    EXPECT_EQ(write->getRecipientBox()->getText(), "张飞");
    // The writing page was reached through the reply and not through its tab, so the tab bar has
    // to be moved along with it.
    EXPECT_EQ(screen->getTabBar()->getSelectedId(), MailLayer::kWriteTab);
}

TEST_F(MailTest, TheTimeOfAMailIsLocalTime) {
    const char* before = std::getenv("TZ");
    // Copied at once, because the setenv calls below may invalidate the pointer that getenv
    // returned.
    const std::string saved = before ? before : "";
    setenv("TZ", "UTC", 1);
    EXPECT_EQ(MailReadLayer::timeText("0"), "1970-01-01 00:00");
    // The full time is 22:13:20; the seconds are cut off.
    EXPECT_EQ(MailReadLayer::timeText("1700000000"), "2023-11-14 22:13");
    setenv("TZ", "Asia/Shanghai", 1);
    EXPECT_EQ(MailReadLayer::timeText("0"), "1970-01-01 08:00");
    // TZ belongs to the whole process, so it is put back, or removed if it was not set. Otherwise
    // later tests would run in Shanghai time.
    if (before) setenv("TZ", saved.c_str(), 1);
    else unsetenv("TZ");
    // The whole text has to be a number: "12x" gives an empty time and not the time for 12.
    for (const char* bad : {"", "soon", "12x"}) EXPECT_EQ(MailReadLayer::timeText(bad), "") << bad;
    // In the list's record a "createTime" that is no number stays empty.
    for (const char* json : {R"({"createTime": "abc"})", R"({"createTime": {}})", R"({})"}) {
        engine::Dictionary* record = MailListLayer::mailRecord(socialtest::parse(json), 1);
        auto* t = dynamic_cast<engine::String*>(record->objectForKey("createTime"));
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->getString(), "") << json;
    }
    // The second argument is the list page, stored as text under "currentPage" beside the mail's
    // own fields.
    engine::Dictionary* record = MailListLayer::mailRecord(socialtest::parse(R"({"createTime": "86400"})"), 2);
    EXPECT_EQ(dynamic_cast<engine::String*>(record->objectForKey("createTime"))->getString(), "86400");
    EXPECT_EQ(dynamic_cast<engine::String*>(record->objectForKey("currentPage"))->getString(), "2");
}

TEST_F(MailTest, SendChecksInOrderAndASentMailEmptiesTheForm) {
    MailLayer* screen = openMail();
    ASSERT_NE(screen, nullptr);
    screen->radioUIBtnPressed(buttonWithId(screen->getTabBar(), MailLayer::kWriteTab), 0);
    harness().stepFrames(2);
    MailWriteLayer* write = testsupport::findFirstOf<MailWriteLayer>(screen->getContent());
    ASSERT_NE(write, nullptr);
    (void)sent();
    // The list request made on opening is not answered in this test, so the lock is released by
    // hand before the sends are tried.
    SocketDataAndLoad::unlockMsg(-1);
    struct Case {
        std::string recipient;
        std::string subject;
        bool typeBody;
        const char* toast;
    };
    // Each row breaks one rule and keeps the others, so the toast shows which check stopped it.
    // Length is counted in characters: "刘关张赵马" passes with five although it takes 15 bytes in
    // UTF-8, while "abcdef" fails with six.
    const Case cases[] = {
        {"", "战书", true, "请输入收件人"},
        {"刘关张赵马黄", "战书", true, "收件人字数最多五个"},
        {"abcdef", "战书", true, "收件人字数最多五个"},
        {"abcde", "", true, "请输入标题"},
        {"刘关张赵马", "一二三四五六", true, "标题字数最多五个"},
        {"刘关张赵马", "战书", false, "请输入邮件内容"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.toast);
        // Without this the toasts of earlier cases would still be listed and the comparison with a
        // single toast would fail.
        clearToasts();
        write->getRecipientBox()->setText(c.recipient);
        write->getSubjectBox()->setText(c.subject);
        // The untyped case goes back to the placeholder, so its text must not be taken for a body
        // the player wrote.
        if (c.typeBody) write->getBody()->setText("明日决战");
        else write->getBody()->showPlaceholder();
        write->pressSendBtn();
        EXPECT_EQ(toasts(), std::vector<std::string>{c.toast});
        EXPECT_TRUE(sentWithId(MailWriteLayer::kMsgSend, 1).empty());
    }
    waitOutToasts();
    // Five letters and five CJK characters pass.
    write->getRecipientBox()->setText("abcde");
    write->getSubjectBox()->setText("刘关张赵马");
    write->getBody()->showPlaceholder();
    tap(write->getBody()->getArea());
    ASSERT_NE(write->getBody()->getBox(), nullptr);
    // The first tap on the body removes the placeholder, leaving an empty field to type in.
    EXPECT_EQ(write->getBody()->getText(), "");
    ASSERT_TRUE(keyboard.type("明日决战"));
    ASSERT_TRUE(keyboard.pressReturn());
    harness().stepFrames(2);
    write->pressSendBtn();
    // The arguments go out as subject, body, recipient, which is not the order in which the fields
    // are checked.
    EXPECT_EQ(sentArgs(MailWriteLayer::kMsgSend), (std::vector<std::string>{"刘关张赵马", "明日决战", "abcde"}));
    answer(MailWriteLayer::kMsgSend, "{}");
    EXPECT_TRUE(toasted("发送邮件成功"));
    EXPECT_EQ(write->getRecipientBox()->getText(), "");
    EXPECT_EQ(write->getSubjectBox()->getText(), "");
    EXPECT_EQ(write->getBody()->getText(), MailWriteLayer::kBodyPlaceholder);
    // Emptying the form also resets the first-tap state. Without it the next tap would leave the
    // placeholder in the field as if it had been typed.
    EXPECT_TRUE(write->getBody()->isFirstTap());
    waitOutToasts();
    tap(write->getBody()->getArea());
    EXPECT_EQ(write->getBody()->getText(), "");
}

// As a player writes one: a tap on each field, then its text; the typing goes
// where the last tap was, the body included.
TEST_F(MailTest, EachFieldTakesTheTypingWhereItIsTapped) {
    MailLayer* screen = openMail();
    ASSERT_NE(screen, nullptr);
    SocketDataAndLoad::unlockMsg(-1);
    tap(buttonWithId(screen->getTabBar(), MailLayer::kWriteTab));
    harness().stepFrames(2);
    MailWriteLayer* write = testsupport::findFirstOf<MailWriteLayer>(screen->getContent());
    ASSERT_NE(write, nullptr);
    (void)sent();
    // Return is not pressed between the fields, so the tap alone has to move the typing from one
    // to the next.
    tap(write->getRecipientBox());
    ASSERT_TRUE(keyboard.type("张飞"));
    tap(write->getSubjectBox());
    ASSERT_TRUE(keyboard.type("战书"));
    tap(write->getBody()->getArea());
    ASSERT_TRUE(keyboard.type("明日决战"));
    EXPECT_EQ(write->getRecipientBox()->getText(), "张飞");
    EXPECT_EQ(write->getSubjectBox()->getText(), "战书");
    EXPECT_EQ(write->getBody()->getText(), "明日决战");
    tap(button(write, "发送"));
    EXPECT_EQ(sentArgs(MailWriteLayer::kMsgSend), (std::vector<std::string>{"战书", "明日决战", "张飞"}));
    EXPECT_TRUE(toasts().empty());
}

TEST_F(MailTest, ThePageShownLastHoldsTheMailSendReplyAndHandsItBack) {
    // The friend page is opened first because it also handles the reply to this message, with a
    // toast of its own.
    FriendLayer* friends = open(FriendLayer::create(), true);
    ASSERT_NE(friends, nullptr);
    MailLayer* screen = openMail();
    ASSERT_NE(screen, nullptr);
    screen->radioUIBtnPressed(buttonWithId(screen->getTabBar(), MailLayer::kWriteTab), 0);
    harness().stepFrames(2);
    answer(MailWriteLayer::kMsgSend, "{}");
    EXPECT_TRUE(toasted("发送邮件成功"));
    // One handler gets each reply. The writing page took the message over, so the friend page
    // below it must stay quiet.
    EXPECT_FALSE(toasted("留言成功"));
    MainMenuLayer::removeLayer(screen);
    harness().stepFrames(2);
    // The same reply again, now that the mail screen is gone: it has to reach the friend page,
    // which got its place as handler back.
    answer(MailWriteLayer::kMsgSend, "{}");
    EXPECT_TRUE(toasted("留言成功"));
}

TEST_F(MailTest, AChangedPageReplacesOneStillWaiting) {
    MailLayer* screen = openMail();
    ASSERT_NE(screen, nullptr);
    // Taken before the two pages exist, to tell below whether the replaced one was freed.
    const long before = engine::Ref::liveCount();
    MailReadLayer* dropped = MailReadLayer::create();
    MailReadLayer* shown = MailReadLayer::create();
    screen->changePage(dropped, true);
    // Called before any frame has run, so the first page is still pending and gets replaced
    // unseen. The dropped pointer must not be used after this.
    screen->changePage(shown, false);
    harness().stepFrames(2);
    EXPECT_EQ(screen->getPendingPage(), nullptr);
    ASSERT_EQ(screen->getContent()->getChildrenCount(), 1u);
    EXPECT_EQ(screen->getContent()->getChildren().front(), shown);
    // At most one object more may remain, the page shown. The bound is not exact because the page
    // that was there before has left as well, which can lower the count.
    EXPECT_LE(engine::Ref::liveCount(), before + 1) << "the replaced page is gone";
    // A page never shown goes with the screen.
    screen->changePage(MailReadLayer::create(), true);
    MainMenuLayer::removeLayer(screen);
    harness().stepFrames(2);
    EXPECT_EQ(MailLayer::getInstance(), nullptr);
}

} // namespace
